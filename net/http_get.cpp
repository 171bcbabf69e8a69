#include "net/http_get.h"

#include "net/http_headers.h"
#include "net/transfer_limit.h"
#include "net/win_http_request.h"
#include "net/windows_handles.h"

namespace {

constexpr wchar_t kAgent[] = L"Mozilla/5.0 (compatible; Zorvane)";

}  // namespace

Bytes HttpGet(std::string_view address, const HttpGetLimits& limits) {
  const TransferLimit limit(TransferLimit::Clock::now() + limits.timeLimit);
  const std::optional<WinHttpAddress> cracked = CrackAddress(address);
  if (!cracked) return {};

  const WinHttpHandle session(WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_NO_PROXY,
                                          WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return {};
  const WinHttpHandle connection(
      WinHttpConnect(session.get(), cracked->host.c_str(), cracked->port, 0));
  if (!connection) return {};
  const WinHttpHandle request(WinHttpOpenRequest(
      connection.get(), L"GET", cracked->objectPath.c_str(), nullptr, WINHTTP_NO_REFERER,
      WINHTTP_DEFAULT_ACCEPT_TYPES, cracked->secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return {};

  SetWinHttpTimeouts(request.get(), limit.OperationTimeoutMs(limits.connectTimeoutMs),
                     limit.OperationTimeoutMs(limits.receiveTimeoutMs));
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return {};
  }
  const std::uint32_t status = QueryStatusCode(request.get());
  if (status < 200 || status > 299) return {};

  const std::optional<Text> headers = QueryRawHeaders(request.get());
  const std::optional<Text> length =
      headers ? HeaderValue(*headers, "Content-Length") : std::nullopt;
  const std::int64_t announced = length ? LeadingInteger(*length) : -1;
  if (announced > 0 && static_cast<std::uint64_t>(announced) > limits.maxBytes) return {};

  Bytes body;
  Bytes piece;
  for (;;) {
    if (limit.Reached()) return {};
    DWORD timeout = limit.OperationTimeoutMs(limits.receiveTimeoutMs);
    WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    const ReadStep step = ReadAvailable(request.get(), piece);
    if (step == ReadStep::kError) return {};
    if (step == ReadStep::kEnd) break;
    if (body.size() + piece.size() > limits.maxBytes) return {};
    body.insert(body.end(), piece.begin(), piece.end());
  }
  if (announced >= 0 && static_cast<std::uint64_t>(announced) != body.size()) return {};
  return body;
}
