// Streaming an answered request's body into a file.
#include <algorithm>
#include <vector>

#include "net/code_page.h"
#include "net/file_access.h"
#include "net/http_headers.h"
#include "net/http_session.h"
#include "net/win_http_request.h"

namespace {

constexpr std::uint32_t kStatusOk = 200;
constexpr std::uint32_t kStatusPartialContent = 206;

// Appends one batch of pieces; false when the file refused them.
bool WritePieces(HANDLE file, const std::vector<Bytes>& pieces) {
  for (const Bytes& piece : pieces) {
    DWORD written = 0;
    if (!WriteFile(file, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) ||
        written != piece.size()) {
      return false;
    }
  }
  return true;
}

}  // namespace

DownloadOutcome HttpSession::DownloadToFile(std::string_view folder, std::string_view fileName,
                                            std::int32_t bufferMegabytes,
                                            const DownloadProgress& progress,
                                            const TransferLimit& limit) {
  const Text path = Text(folder) + Text(fileName);

  // Which body this is decides how it may be written: a 206 continues the
  // file only when its range starts exactly where the file ends (or starts
  // at 0, which rewrites it); anything but 200 and such a 206 is no body of
  // this resource at all.
  const std::optional<Text> rangeHeader = HeaderValue(responseHeaders_, "Content-Range");
  const std::optional<ContentRange> range =
      rangeHeader ? ParseContentRange(*rangeHeader) : std::nullopt;
  bool append = false;
  std::int64_t total = 0;
  std::int64_t position = 0;
  if (statusCode_ == kStatusPartialContent) {
    if (!range || range->first < 0) return DownloadOutcome::kFailed;
    if (range->first > 0) {
      if (range->first != FileSize(path)) return DownloadOutcome::kFailed;
      append = true;
    }
    total = range->total > 0 ? range->total : 0;
    position = range->first;
  } else if (statusCode_ == kStatusOk) {
    const std::optional<Text> length = HeaderValue(responseHeaders_, "Content-Length");
    total = length ? LeadingInteger(*length) : 0;
  } else {
    return DownloadOutcome::kFailed;
  }
  if (!limit.Allows(total)) return DownloadOutcome::kTooLarge;

  // Creating (or truncating) the file is the first step that touches it.
  KernelHandle file;
  limit.Guarded([&] {
    if (!IsDirectory(folder) && !CreateFolder(folder)) return;
    file.reset(CreateFileW(ToWindowsWide(path, kCodePageGbk).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() != INVALID_HANDLE_VALUE) SetFilePointer(file.get(), 0, nullptr, FILE_END);
  });
  if (!file || file.get() == INVALID_HANDLE_VALUE) return DownloadOutcome::kFailed;
  const std::int32_t batchSize = ReadsPerWrite(bufferMegabytes);

  bool cutShort = false;
  bool tooLarge = false;
  bool ended = false;
  std::vector<Bytes> pieces;
  pieces.reserve(static_cast<std::size_t>(std::min(batchSize, 2048)));
  while (!ended) {
    pieces.clear();
    for (std::int32_t k = 0; k < batchSize; ++k) {
      if (limit.Reached()) {
        cutShort = true;
        ended = true;
        break;
      }
      // No single read may outlast the limit.
      if (limit.HasDeadline()) {
        SetOption(WINHTTP_OPTION_RECEIVE_TIMEOUT, limit.OperationTimeoutMs(kSessionTimeoutMs));
      }
      Bytes piece;
      const ReadStep step = ReadAvailable(request_.get(), piece);
      if (step != ReadStep::kData) {
        cutShort = step == ReadStep::kError;
        ended = true;
        break;
      }
      position += static_cast<std::int64_t>(piece.size());
      if (!limit.Allows(position)) {
        tooLarge = true;
        ended = true;
        break;
      }
      if (progress) limit.Guarded([&] { progress(total, position, total - position); });
      pieces.push_back(std::move(piece));
    }
    bool written = false;
    limit.Guarded([&] { written = WritePieces(file.get(), pieces); });
    if (!written)
      return limit.Stopped() ? DownloadOutcome::kAbandoned : DownloadOutcome::kIncomplete;
    if (IsClosed()) break;
  }
  if (tooLarge) {
    // Nothing of a body too large to be an answer is kept, nor resumed later.
    file.reset();
    limit.Guarded([&] { RemoveFile(path); });
    return DownloadOutcome::kTooLarge;
  }
  if (cutShort || (total > 0 && position != total)) return DownloadOutcome::kIncomplete;
  return DownloadOutcome::kComplete;
}
