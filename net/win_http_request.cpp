/*
 * Wraps the WinHTTP calls the networking code shares: splitting an address into host, port and
 * path, reading a request's final address, headers and status, offering TLS, setting timeouts,
 * reading the body piece by piece and sorting errors into failure kinds. The GBK overload of
 * CrackAddress converts and hands over to the wide one, so both share one set of checks.
 * StepTimeouts turns a TransferLimit into per-wait timeouts, which SetWinHttpTimeouts then applies
 * to a handle.
 */
#include "net/win_http_request.h"

#include <algorithm>

#include "net/code_page.h"

std::optional<WinHttpAddress> CrackAddress(std::string_view address) {
  return CrackAddress(std::wstring_view(ToWindowsWide(address, kCodePageGbk)));
}

std::optional<WinHttpAddress> CrackAddress(std::wstring_view address) {
  // Copied so that c_str gives WinHttpCrackUrl a zero-terminated string, which a string_view need
  // not be.
  const std::wstring wide(address);
  if (wide.empty()) return std::nullopt;
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // −1 lengths: take each component from the address itself.
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUserNameLength = static_cast<DWORD>(-1);
  parts.dwPasswordLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  // With null buffers and nonzero lengths, the parts come back as pointers into `wide`, so each is
  // copied before `wide` goes.
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
    return std::nullopt;
  }
  // Schemes other than http and https are refused.
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return std::nullopt;
  }
  WinHttpAddress cracked;
  if (parts.lpszHostName != nullptr)
    cracked.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  if (cracked.host.empty()) return std::nullopt;
  // When the address names no port, WinHTTP gives the scheme's default.
  cracked.port = parts.nPort;
  cracked.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (parts.lpszUrlPath != nullptr) {
    cracked.objectPath.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  }
  if (cracked.objectPath.empty()) cracked.objectPath = L"/";
  if (parts.lpszExtraInfo != nullptr) {
    cracked.objectPath.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  }
  return cracked;
}

std::optional<WinHttpAddress> QueryRequestAddress(HINTERNET request) {
  DWORD size = 0;
  // The first call, with no buffer, only asks for the size in bytes and is expected to fail with
  // ERROR_INSUFFICIENT_BUFFER.
  WinHttpQueryOption(request, WINHTTP_OPTION_URL, nullptr, &size);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  // The size is in bytes, so it is divided by the character size; the extra character is room for
  // the terminator.
  std::wstring url(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryOption(request, WINHTTP_OPTION_URL, url.data(), &size)) return std::nullopt;
  // After success `size` holds the bytes written without the terminator, so this trims the string
  // to the address.
  url.resize(size / sizeof(wchar_t));
  return CrackAddress(std::wstring_view(url));
}

bool OfferCurrentTls(HINTERNET session) {
  constexpr DWORD kUpToTls12 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 |
                               WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                               WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
  // Tries the set with TLS 1.3 first; a system that refuses that flag is asked again without it.
  for (DWORD protocols : {kUpToTls12 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3, kUpToTls12}) {
    if (WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols))
      return true;
  }
  return false;
}

HINTERNET OpenWinHttpSession(const wchar_t* agent, DWORD accessType, const wchar_t* proxy,
                             const wchar_t* bypass) {
  const HINTERNET session = WinHttpOpen(agent, accessType, proxy, bypass, 0);
  // Whether the TLS offer succeeds is ignored; the session is returned either way.
  if (session != nullptr) OfferCurrentTls(session);
  return session;
}

bool SetWinHttpTimeouts(HINTERNET handle, std::uint32_t ms) {
  return SetWinHttpTimeouts(handle, WinHttpTimeouts{ms, ms, ms, ms});
}

bool SetWinHttpTimeouts(HINTERNET handle, const WinHttpTimeouts& timeouts) {
  if (handle == nullptr) return false;
  const auto asInt = [](std::uint32_t ms) {
    // Clamped to the largest int, since the timeouts are passed as int: 0xFFFFFFFF becomes
    // 0x7FFFFFFF rather than turning negative.
    return static_cast<int>(std::min<std::uint32_t>(ms, 0x7FFFFFFF));
  };
  // The wait for the response headers has a timeout of its own, 90 s or
  // none unless it is set as well.
  DWORD headers = static_cast<DWORD>(asInt(timeouts.receive));
  // The result of this option is ignored; only WinHttpSetTimeouts decides the return value.
  WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headers, sizeof headers);
  return WinHttpSetTimeouts(handle, asInt(timeouts.resolve), asInt(timeouts.connect),
                            asInt(timeouts.send), asInt(timeouts.receive)) != FALSE;
}

WinHttpTimeouts StepTimeouts(const TransferLimit& limit, std::uint32_t connectCapMs,
                             std::uint32_t receiveCapMs, int waitsBeforeAnswer) {
  // With 9 s left, 3 waits, a connect cap of 5000 and a receive cap of 30000: resolve, connect and
  // send get 3000 each and receive gets 9000.
  const std::uint32_t connect = limit.OperationTimeoutMs(connectCapMs, waitsBeforeAnswer);
  return {connect, connect, limit.OperationTimeoutMs(receiveCapMs, waitsBeforeAnswer),
          limit.OperationTimeoutMs(receiveCapMs)};
}

std::optional<Text> QueryRawHeaders(HINTERNET request) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                      nullptr, &size, WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                           raw.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  raw.resize(size / sizeof(wchar_t));
  // Converted from UTF-16 to GBK text.
  return FromWindowsWide(raw, kCodePageGbk);
}

std::uint32_t QueryStatusCode(HINTERNET request) {
  // WINHTTP_QUERY_FLAG_NUMBER makes the status come back as a DWORD rather than text.
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return 0;
  }
  return status;
}

ReadStep ReadAvailable(HINTERNET request, Bytes& piece) {
  // Cleared first, so that on an error or at the end the caller finds `piece` empty.
  piece.clear();
  DWORD available = 0;
  if (request == nullptr || !WinHttpQueryDataAvailable(request, &available)) {
    return ReadStep::kError;
  }
  // Nothing available means the body has ended.
  if (available == 0) return ReadStep::kEnd;
  piece.assign(available, 0);
  DWORD read = 0;
  if (!WinHttpReadData(request, piece.data(), available, &read)) {
    piece.clear();
    return ReadStep::kError;
  }
  // Trimmed to the bytes actually read, which may be fewer than were available.
  piece.resize(read);
  return read == 0 ? ReadStep::kEnd : ReadStep::kData;
}

// Failures to resolve, connect or keep the connection count as unreachable and a timeout as timed
// out; every other error is kOther.
ExchangeFailureKind FailureOfError(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return ExchangeFailureKind::kUnreachable;
    case ERROR_WINHTTP_TIMEOUT:
      return ExchangeFailureKind::kTimedOut;
    default:
      return ExchangeFailureKind::kOther;
  }
}
