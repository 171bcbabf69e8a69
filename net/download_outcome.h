#pragma once
// What a download into a file reports to its caller.
#include <cstdint>
#include <functional>

enum class DownloadOutcome {
  kComplete,    // the whole body is in the file
  kIncomplete,  // the file holds only part of the body: a read failed, the
                // body ended short of its announced length, or time ran out
  kFailed,      // the file was not touched: no answer, a refused status,
                // or the file could not be opened
  kAbandoned,   // the caller stopped waiting (the program is quitting)
  kStopped,     // the caller stopped it (the user did): nothing more is
                // written to the file
  kTooLarge,    // the body is larger than a download may be: a file begun
                // for it has been removed
};

// Called on the downloading thread after every read with the announced
// total (0 when unknown), the bytes done so far in the server's numbering
// (a resumed download starts at the resume offset) and total − done. It
// must not wait for the thread that started the download, which may be
// waiting for it to return (see TransferStop).
using DownloadProgress =
    std::function<void(std::int64_t total, std::int64_t done, std::int64_t remaining)>;
