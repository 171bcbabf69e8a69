#pragma once
// The WinHTTP request of an exchange that one thread makes and another may
// stop.
//
// Stopping closes nothing. WinHTTP gives the value of a closed handle to
// the next handle it makes, in any thread, so a handle closed by the
// stopping thread could be the next call's way into another exchange; and
// under Wine closing it does not even end a call blocked on it. Instead
// Stop cuts the request's timeouts to the least, which ends a blocked call
// at its next wait, and no step of the exchange begins after it. The thread
// that makes the exchange closes the handle, as it would anyway.
#include <windows.h>
#include <winhttp.h>

#include <mutex>

#include "net/windows_handles.h"

class StoppableRequest {
 public:
  StoppableRequest() = default;
  StoppableRequest(const StoppableRequest&) = delete;
  StoppableRequest& operator=(const StoppableRequest&) = delete;

  // The handle, for the calls of the thread that makes the exchange that
  // may block (after WithHandle has let the step begin) or that only read.
  HINTERNET get() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }

  // Makes `handle` the request, closing the one before. After Stop the new
  // one is closed at once instead. False when no request is held after.
  bool Reset(HINTERNET handle = nullptr);
  // Hands the request over to the caller; null after Stop.
  HINTERNET Release();

  // Runs `call(handle)`, WinHTTP calls that return at once (options,
  // headers, the timeouts of the step about to begin), unless the exchange
  // is stopped or has no request; its result, or false then, when no step
  // may begin. Stop waits for it, so it never undoes Stop's timeouts.
  template <typename Call>
  bool WithHandle(Call&& call) {
    const std::lock_guard lock(mutex_);
    return !stopped_ && handle_ && call(handle_.get());
  }

  // From any thread: no step begins after this, and the one in progress
  // ends at its next wait.
  void Stop();
  bool Stopped() const;

 private:
  mutable std::mutex mutex_;
  bool stopped_ = false;
  WinHttpHandle handle_;
};
