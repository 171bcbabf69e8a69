#pragma once
// Fetching one address into one held file on a worker thread, resuming a
// partial file with a range request when the server supports it. The
// calling thread waits until the worker ends but keeps dispatching its
// window messages.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "net/download_outcome.h"
#include "net/held_file.h"
#include "net/http_session.h"
#include "net/transfer_limit.h"

// How long a download may take in all before it is given up.
inline constexpr std::chrono::seconds kDownloadTimeLimit{120};

// Downloads `address` into `file` and returns how it ended.
// `body` makes the request a POST. The worker uses a session and cookie jar
// of its own, starting from a copy of `session`'s jar; when it ends in time
// `session` takes over its exchange (request, connection and answer, as if
// it had made it) and its cookies. A body larger than `sizeLimit` is
// kTooLarge. The download ends by itself once `timeLimit` has passed; the
// wait ends by then (or a few seconds later, when a server holds a call
// that the worker is blocked in), a WM_QUIT arriving meanwhile ends it at
// once (kAbandoned) and is posted again, and `stop` set by a message
// handled meanwhile ends it at once too (kStopped). A worker given up is
// cancelled and finishes alone: it no longer touches the file, the
// progress callback or anything of the caller's, so the caller may
// destroy them.
DownloadOutcome DownloadTask(HttpSession& session, std::string_view address, HeldFile& file,
                             std::int32_t bufferMegabytes = 16,
                             const DownloadProgress& progress = {}, std::string_view body = {},
                             std::chrono::milliseconds timeLimit = kDownloadTimeLimit,
                             std::int64_t sizeLimit = kMostAnswerBytes,
                             const std::atomic<bool>* stop = nullptr);

// The worker's part, on the calling thread: request, resume decision and
// download, ending when `limit` is reached (its deadline, its size limit,
// or its stop).
DownloadOutcome RunDownload(HttpSession& session, std::string_view address, HeldFile& file,
                            std::int32_t bufferMegabytes, const DownloadProgress& progress,
                            std::string_view body, const TransferLimit& limit);
