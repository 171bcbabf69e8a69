#pragma once
// The WinHTTP steps shared by the HTTP session and the plain GET service.
#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/text_types.h"

struct WinHttpAddress {
  std::wstring host;
  INTERNET_PORT port = 0;
  bool secure = false;
  // Path and query; "/" when the address has no path.
  std::wstring objectPath;
};

// Splits a GBK address; nothing when it is not an http or https address.
std::optional<WinHttpAddress> CrackAddress(std::string_view address);
// The same for an address WinHTTP gives in UTF-16.
std::optional<WinHttpAddress> CrackAddress(std::wstring_view address);

// Where the request went last, redirects included; nothing when the
// platform cannot tell.
std::optional<WinHttpAddress> QueryRequestAddress(HINTERNET request);

// Sets the resolve, connect, send and receive timeouts of a session or
// request handle, and the wait for the response headers.
bool SetWinHttpTimeouts(HINTERNET handle, std::uint32_t ms);
// The same with resolve and connect apart from send, receive and the wait
// for the response headers.
bool SetWinHttpTimeouts(HINTERNET handle, std::uint32_t connectMs, std::uint32_t receiveMs);

// The raw response headers (CR LF line breaks) as GBK text; nothing when
// they cannot be read.
std::optional<Text> QueryRawHeaders(HINTERNET request);

// The response's status code; 0 when unknown.
std::uint32_t QueryStatusCode(HINTERNET request);

enum class ReadStep { kData, kEnd, kError };
// One read of whatever the server has sent so far into `piece`.
ReadStep ReadAvailable(HINTERNET request, Bytes& piece);
