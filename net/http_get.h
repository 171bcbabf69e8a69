#pragma once
// The plain HTTP GET service: the body of a successful answer, or nothing.
// Safe to call from any thread; each call has its own WinHTTP session.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/exchange_failure.h"
#include "net/text_types.h"

#ifdef _WIN32
#include <windows.h>
#endif

struct HttpGetLimits {
  // The whole exchange, from connecting to the last byte.
  std::chrono::milliseconds timeLimit{30000};
  // Larger bodies are refused.
  std::size_t maxBytes = 16 * 1024 * 1024;
  // Each resolve and connect, and each send and receive.
  std::uint32_t connectTimeoutMs = 10000;
  std::uint32_t receiveTimeoutMs = 15000;
  // The calling thread owns windows: it handles their messages while it
  // waits, as WaitPumpingMessages does. A WM_QUIT ends the wait at once
  // (empty bytes) and is posted again for the thread's message loop.
  bool handleMessages = false;
};

// GETs an http or https address (GBK text). Returns the body bytes of a 2xx
// answer that arrived whole within the limits; empty bytes on any failure:
// another scheme, no connection, another status, a body shorter or longer
// than announced, too large, or too slow. Redirects are followed, all hops
// within the time limit. Returns by the time limit whatever the server
// does. Message handlers that run while it waits may call it again.
Bytes HttpGet(std::string_view address, const HttpGetLimits& limits = {});
#ifdef _WIN32
// The same GET, which another thread may end early: once the event `stop`
// is signalled the exchange is stopped and the call returns empty bytes at
// once (also when it is signalled before the call). A call that handles
// messages (limits.handleMessages) does not watch it.
Bytes HttpGet(std::string_view address, const HttpGetLimits& limits, HANDLE stop);

// A GET's body, or why there is none.
struct HttpGetResult {
  Bytes body;
  // kNone with the body of a 2xx answer that arrived whole. A body that is
  // not all there within the limits, or not all there in time (kTimedOut),
  // is none.
  ExchangeFailure failure;
};
// HttpGet telling why it brought no body.
HttpGetResult HttpGetResultOf(std::string_view address, const HttpGetLimits& limits = {},
                              HANDLE stop = nullptr);
#endif
