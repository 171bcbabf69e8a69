#include "net/http_get.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "net/http_headers.h"
#include "net/transfer_limit.h"
#include "net/win_http_request.h"
#include "net/windows_handles.h"

namespace {

constexpr wchar_t kAgent[] = L"Mozilla/5.0 (compatible; Zorvane)";

// One GET, owned by the helper thread that makes it and by the caller who
// waits for it, so that a caller who gives up at the deadline leaves the
// helper nothing that goes away under it.
struct GetJob {
  Text address;
  HttpGetLimits limits;
  TransferLimit limit;
  // The handles, for the caller to close when it gives up; see Cancel.
  std::mutex handlesMutex;
  bool cancelled = false;
  WinHttpHandle session;
  WinHttpHandle connection;
  WinHttpHandle request;
  Bytes body;

  // Keeps a new handle unless the caller has given up; then closes it.
  bool Keep(WinHttpHandle& holder, HINTERNET handle) {
    const std::lock_guard lock(handlesMutex);
    if (cancelled) {
      if (handle != nullptr) WinHttpCloseHandle(handle);
      return false;
    }
    holder.reset(handle);
    return handle != nullptr;
  }

  // Closes the handles from the caller's thread, which ends a call the
  // helper is blocked in on Windows; the helper lets them go unclosed.
  void Cancel() {
    const std::lock_guard lock(handlesMutex);
    cancelled = true;
    for (const WinHttpHandle* holder : {&request, &connection, &session}) {
      if (*holder) WinHttpCloseHandle(holder->get());
    }
  }
};

// In synchronous mode WinHTTP calls this on the helper's thread before it
// follows a redirect: the next hop gets the time left, not its own full
// timeouts.
void CALLBACK OnRedirect(HINTERNET request, DWORD_PTR context, DWORD status, void*, DWORD) {
  if (status != WINHTTP_CALLBACK_STATUS_REDIRECT || context == 0) return;
  const GetJob& job = *reinterpret_cast<const GetJob*>(context);
  SetWinHttpTimeouts(request, job.limit.OperationTimeoutMs(job.limits.connectTimeoutMs),
                     job.limit.OperationTimeoutMs(job.limits.receiveTimeoutMs));
}

// The whole exchange, on the helper thread; the body stays empty on any
// failure.
void Fetch(GetJob& job) {
  const TransferLimit& limit = job.limit;
  const HttpGetLimits& limits = job.limits;
  const std::optional<WinHttpAddress> cracked = CrackAddress(job.address);
  if (!cracked) return;
  if (!job.Keep(job.session, WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_NO_PROXY,
                                         WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0))) {
    return;
  }
  if (!job.Keep(job.connection,
                WinHttpConnect(job.session.get(), cracked->host.c_str(), cracked->port, 0))) {
    return;
  }
  if (!job.Keep(job.request,
                WinHttpOpenRequest(job.connection.get(), L"GET", cracked->objectPath.c_str(),
                                   nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                   cracked->secure ? WINHTTP_FLAG_SECURE : 0))) {
    return;
  }
  const HINTERNET request = job.request.get();
  SetWinHttpTimeouts(request, limit.OperationTimeoutMs(limits.connectTimeoutMs),
                     limit.OperationTimeoutMs(limits.receiveTimeoutMs));
  WinHttpSetStatusCallback(request, OnRedirect, WINHTTP_CALLBACK_FLAG_REDIRECT, 0);
  if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                          reinterpret_cast<DWORD_PTR>(&job)) ||
      !WinHttpReceiveResponse(request, nullptr) || limit.Reached()) {
    return;
  }
  const std::uint32_t status = QueryStatusCode(request);
  if (status < 200 || status > 299) return;

  const std::optional<Text> headers = QueryRawHeaders(request);
  const std::optional<Text> length =
      headers ? HeaderValue(*headers, "Content-Length") : std::nullopt;
  const std::int64_t announced = length ? LeadingInteger(*length) : -1;
  if (announced > 0 && static_cast<std::uint64_t>(announced) > limits.maxBytes) return;

  Bytes body;
  Bytes piece;
  for (;;) {
    if (limit.Reached()) return;
    DWORD timeout = limit.OperationTimeoutMs(limits.receiveTimeoutMs);
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    const ReadStep step = ReadAvailable(request, piece);
    if (step == ReadStep::kError) return;
    if (step == ReadStep::kEnd) break;
    if (body.size() + piece.size() > limits.maxBytes) return;
    body.insert(body.end(), piece.begin(), piece.end());
  }
  if (announced >= 0 && static_cast<std::uint64_t>(announced) != body.size()) return;
  job.body = std::move(body);
}

DWORD WINAPI GetWorker(void* argument) {
  const std::unique_ptr<std::shared_ptr<GetJob>> handoff(
      static_cast<std::shared_ptr<GetJob>*>(argument));
  GetJob& job = **handoff;
  Fetch(job);
  // Handles the caller closed are let go; the others close here.
  const std::lock_guard lock(job.handlesMutex);
  for (WinHttpHandle* holder : {&job.request, &job.connection, &job.session}) {
    if (job.cancelled) {
      static_cast<void>(holder->release());
    } else {
      holder->reset();
    }
  }
  return 0;
}

}  // namespace

// The exchange runs on a helper thread: a server can hold a blocking
// WinHTTP call past every timeout (Wine times each receive alone, so
// headers that trickle in never time out), and only a caller that need
// not wait for that call can keep the deadline whatever the server does.
Bytes HttpGet(std::string_view address, const HttpGetLimits& limits) {
  auto job = std::make_shared<GetJob>();
  job->address = address;
  job->limits = limits;
  job->limit = TransferLimit::For(limits.timeLimit);
  auto* handoff = new std::shared_ptr<GetJob>(job);
  // Icon loading makes many of these at once: a small stack keeps their
  // address space small in the 32-bit program.
  constexpr SIZE_T kStackBytes = 256 * 1024;
  const KernelHandle thread(CreateThread(nullptr, kStackBytes, GetWorker, handoff,
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread) {
    delete handoff;
    return {};
  }
  const auto limitMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(limits.timeLimit).count();
  const DWORD waitMs =
      limitMs <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(limitMs, 0x7FFFFFFF));
  if (WaitForSingleObject(thread.get(), waitMs) == WAIT_OBJECT_0) return std::move(job->body);
  job->Cancel();
  return {};
}
