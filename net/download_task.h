#pragma once
// Fetching one address into one file on a worker thread, resuming a partial
// file with a range request when the server supports it. The calling thread
// waits until the worker ends but keeps dispatching its window messages.
#include <chrono>
#include <cstdint>
#include <string_view>

#include "net/download_outcome.h"
#include "net/http_session.h"
#include "net/transfer_limit.h"

// How long a download may take in all before it is given up.
inline constexpr std::chrono::seconds kDownloadTimeLimit{120};

// Downloads `address` into folder + fileName with `session` (which must not
// be used by anyone else meanwhile) and returns how it ended. `body` makes
// the request a POST. The download ends by itself once `timeLimit` has
// passed; a WM_QUIT arriving meanwhile ends the wait at once (kAbandoned)
// and is posted again, while the worker stops at its next step.
DownloadOutcome DownloadTask(HttpSession& session, std::string_view address,
                             std::string_view folder, std::string_view fileName,
                             std::int32_t bufferMegabytes = 16,
                             const DownloadProgress& progress = {}, std::string_view body = {},
                             std::chrono::milliseconds timeLimit = kDownloadTimeLimit);

// The worker's part, on the calling thread: request, resume decision and
// download, ending when `limit` is reached.
DownloadOutcome RunDownload(HttpSession& session, std::string_view address, std::string_view folder,
                            std::string_view fileName, std::int32_t bufferMegabytes,
                            const DownloadProgress& progress, std::string_view body,
                            const TransferLimit& limit);
