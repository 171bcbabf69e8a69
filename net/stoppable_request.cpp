/*
 * Keeps the request handle and the stopped flag under one mutex, so Reset, Release, WithHandle and
 * Stop never interleave, and no handle is handed out after Stop.
 */
#include "net/stoppable_request.h"

#include "net/win_http_request.h"

bool StoppableRequest::Reset(HINTERNET handle) {
  const std::lock_guard lock(mutex_);
  handle_.reset(handle);
  // A handle given after Stop is taken and closed at once, so it never serves a step.
  if (stopped_) handle_.reset();
  return handle_ != nullptr;
}

HINTERNET StoppableRequest::Release() {
  const std::lock_guard lock(mutex_);
  return stopped_ ? nullptr : handle_.release();
}

void StoppableRequest::Stop() {
  const std::lock_guard lock(mutex_);
  stopped_ = true;
  // 0 would mean no timeout at all.
  if (handle_) SetWinHttpTimeouts(handle_.get(), 1);
}

bool StoppableRequest::Stopped() const {
  const std::lock_guard lock(mutex_);
  return stopped_;
}
