// Streaming an answered request's body into a file.
#include <algorithm>
#include <vector>

#include "net/held_file.h"
#include "net/http_headers.h"
#include "net/http_session.h"
#include "net/win_http_request.h"

namespace {

constexpr std::uint32_t kStatusOk = 200;
constexpr std::uint32_t kStatusPartialContent = 206;

// Appends one batch of pieces to the file; false when it refused them.
bool AppendPieces(HeldFile& file, const std::vector<Bytes>& pieces) {
  for (const Bytes& piece : pieces) {
    if (!file.Append(piece)) return false;
  }
  return true;
}

}  // namespace

DownloadOutcome HttpSession::DownloadToFile(HeldFile& file, std::int32_t bufferMegabytes,
                                            const DownloadProgress& progress,
                                            const TransferLimit& limit) {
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
      std::int64_t size = -1;
      limit.GuardedLook([&] { size = file.Size(); });
      if (range->first != size) return DownloadOutcome::kFailed;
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

  // Emptying the file for a body from its start is the first step that
  // touches it.
  bool ready = append;
  if (!append) limit.Guarded([&] { ready = file.Truncate(); });
  if (!ready) return DownloadOutcome::kFailed;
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
    limit.Guarded([&] { written = AppendPieces(file, pieces); });
    if (!written)
      return limit.Stopped() ? DownloadOutcome::kAbandoned : DownloadOutcome::kIncomplete;
    if (IsClosed()) break;
  }
  if (tooLarge) {
    // Nothing of a body too large to be an answer is kept, nor resumed later.
    limit.Guarded([&] { file.Truncate(); });
    return DownloadOutcome::kTooLarge;
  }
  if (cutShort || (total > 0 && position != total)) return DownloadOutcome::kIncomplete;
  return DownloadOutcome::kComplete;
}
