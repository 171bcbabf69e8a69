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

// The file opened for writing at its end (others may read it meanwhile,
// not write it); INVALID_HANDLE_VALUE when it cannot be.
KernelHandle OpenForWriting(std::string_view path, DWORD disposition) {
  // Deletable while open: a caller that gave the transfer up may delete the
  // file in the middle of a write; it goes when the write lets go of it.
  KernelHandle file(CreateFileW(ToWindowsWide(path, kCodePageGbk).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() != INVALID_HANDLE_VALUE) SetFilePointer(file.get(), 0, nullptr, FILE_END);
  return file;
}

// Appends one batch of pieces to the file; false when it refused them.
bool AppendPieces(std::string_view path, const std::vector<Bytes>& pieces) {
  if (pieces.empty()) return true;
  const KernelHandle file = OpenForWriting(path, OPEN_EXISTING);
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  for (const Bytes& piece : pieces) {
    DWORD written = 0;
    if (!WriteFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) ||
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
  // The file is open only within the guarded steps: once the transfer is
  // stopped nothing of it holds the file, so whoever stopped it may delete
  // the file, or give its name to the next download, at once.
  bool created = false;
  limit.Guarded([&] {
    if (!IsDirectory(folder) && !CreateFolder(folder)) return;
    created =
        OpenForWriting(path, append ? OPEN_ALWAYS : CREATE_ALWAYS).get() != INVALID_HANDLE_VALUE;
  });
  if (!created) return DownloadOutcome::kFailed;
  const std::int32_t batchSize = ReadsPerWrite(bufferMegabytes);

  bool cutShort = false;
  bool tooLarge = false;
  bool ended = false;
  std::vector<Bytes> pieces;
  pieces.reserve(static_cast<std::size_t>(std::min(batchSize, 2048)));
  while (!ended) {
    pieces.clear();
    for (std::int32_t k = 0; k < batchSize; ++k) {
      // No single read may outlast the limit, nor begin after it.
      if (!BeginStep(limit, 1)) {
        NoteFailedStep(limit, ERROR_SUCCESS, false);
        cutShort = true;
        ended = true;
        break;
      }
      Bytes piece;
      SetLastError(ERROR_SUCCESS);
      const ReadStep step = ReadAvailable(request_.get(), piece);
      if (step == ReadStep::kError) NoteFailedStep(limit, GetLastError(), false);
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
    limit.Guarded([&] { written = AppendPieces(path, pieces); });
    if (!written)
      return limit.Stopped() ? DownloadOutcome::kAbandoned : DownloadOutcome::kIncomplete;
    if (IsClosed()) break;
  }
  if (tooLarge) {
    // Nothing of a body too large to be an answer is kept, nor resumed later.
    limit.Guarded([&] { RemoveFile(path); });
    return DownloadOutcome::kTooLarge;
  }
  if (cutShort || (total > 0 && position != total)) return DownloadOutcome::kIncomplete;
  return DownloadOutcome::kComplete;
}
