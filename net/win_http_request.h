#pragma once
// The WinHTTP steps shared by the HTTP session and the plain GET service.
#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/exchange_failure.h"
#include "net/text_types.h"
#include "net/transfer_limit.h"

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

// Lets a session offer TLS 1.0 to 1.3 (1.2 where the system has no 1.3):
// Windows 7's WinHTTP offers only SSL 3 and TLS 1.0 unless told, and the
// store's services refuse those. False when the system refuses both sets; the
// session then keeps its own choice.
bool OfferCurrentTls(HINTERNET session);
// `WinHttpOpen` with the same arguments, then `OfferCurrentTls`.
HINTERNET OpenWinHttpSession(const wchar_t* agent, DWORD accessType, const wchar_t* proxy,
                             const wchar_t* bypass);

// Milliseconds each wait of a request may take.
struct WinHttpTimeouts {
  std::uint32_t resolve = 0;
  std::uint32_t connect = 0;
  std::uint32_t send = 0;
  // Each receive, and the wait for the response headers.
  std::uint32_t receive = 0;
};

// Sets the resolve, connect, send and receive timeouts of a session or
// request handle, and the wait for the response headers.
bool SetWinHttpTimeouts(HINTERNET handle, const WinHttpTimeouts& timeouts);
// The same, all of them `ms`.
bool SetWinHttpTimeouts(HINTERNET handle, std::uint32_t ms);

// The timeouts of the next blocking call within `limit`, each wait at most
// its cap (resolving and connecting `connectCapMs`, sending and receiving
// `receiveCapMs`). The `waitsBeforeAnswer` waits the call makes one after
// another before it waits for the answer (resolve, connect and send, for
// sending a request) share the time left, so that together they end by the
// deadline; the wait for the answer may take all of it, since Wine takes
// the receive timeout when the request is sent and a later one is lost.
WinHttpTimeouts StepTimeouts(const TransferLimit& limit, std::uint32_t connectCapMs,
                             std::uint32_t receiveCapMs, int waitsBeforeAnswer);

// The raw response headers (CR LF line breaks) as GBK text; nothing when
// they cannot be read.
std::optional<Text> QueryRawHeaders(HINTERNET request);

// The response's status code; 0 when unknown.
std::uint32_t QueryStatusCode(HINTERNET request);

// What the WinHTTP error of a failed send or wait for the answer says.
ExchangeFailureKind FailureOfError(DWORD error);

enum class ReadStep { kData, kEnd, kError };
// One read of whatever the server has sent so far into `piece`.
ReadStep ReadAvailable(HINTERNET request, Bytes& piece);
