#include "net/http_get.h"

#include <algorithm>
#include <memory>

#include "net/http_headers.h"
#include "net/message_pump_wait.h"
#include "net/stoppable_request.h"
#include "net/transfer_limit.h"
#include "net/win_http_request.h"
#include "net/windows_handles.h"

namespace {

constexpr wchar_t kAgent[] = L"Mozilla/5.0 (compatible; Zorvane)";

// One GET, owned by the helper thread that makes it and by the caller who
// waits for it, so that a caller who gives up at the deadline leaves the
// helper nothing that goes away under it. The helper alone makes and
// closes the handles; the caller who gives up stops the request.
struct GetJob {
  Text address;
  HttpGetLimits limits;
  TransferLimit limit;
  WinHttpHandle session;
  WinHttpHandle connection;
  StoppableRequest request;
  Bytes body;
  ExchangeFailure failure{ExchangeFailureKind::kOther, std::nullopt};

  // Lets a call that may block begin unless the deadline has passed or the
  // caller has given up, with the timeouts StepTimeouts gives it.
  bool BeginStep(int waitsBeforeAnswer) {
    return !limit.Reached() && request.WithHandle([&](HINTERNET handle) {
      SetWinHttpTimeouts(handle, StepTimeouts(limit, limits.connectTimeoutMs,
                                              limits.receiveTimeoutMs, waitsBeforeAnswer));
      return true;
    });
  }
  // Ends the exchange without a body: by the deadline, or for `kind`.
  void Fail(ExchangeFailureKind kind) {
    failure = {limit.Reached() ? ExchangeFailureKind::kTimedOut : kind, std::nullopt};
  }
};

// In synchronous mode WinHTTP calls this on the helper's thread before it
// follows a redirect: the next hop (resolve, connect, send, then wait for
// the answer) shares the time left instead of having its own full timeouts.
void CALLBACK OnRedirect(HINTERNET, DWORD_PTR context, DWORD status, void*, DWORD) {
  if (status != WINHTTP_CALLBACK_STATUS_REDIRECT || context == 0) return;
  reinterpret_cast<GetJob*>(context)->BeginStep(3);
}

// The whole exchange, on the helper thread; the body stays empty on any
// failure.
void Fetch(GetJob& job) {
  const HttpGetLimits& limits = job.limits;
  const std::optional<WinHttpAddress> cracked = CrackAddress(job.address);
  if (!cracked) return;
  job.session.reset(OpenWinHttpSession(kAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS));
  if (!job.session) return;
  job.connection.reset(WinHttpConnect(job.session.get(), cracked->host.c_str(), cracked->port, 0));
  if (!job.connection) return;
  if (!job.request.Reset(WinHttpOpenRequest(
          job.connection.get(), L"GET", cracked->objectPath.c_str(), nullptr, WINHTTP_NO_REFERER,
          WINHTTP_DEFAULT_ACCEPT_TYPES, cracked->secure ? WINHTTP_FLAG_SECURE : 0))) {
    return;
  }
  const HINTERNET request = job.request.get();
  WinHttpSetStatusCallback(request, OnRedirect, WINHTTP_CALLBACK_FLAG_REDIRECT, 0);
  // Resolving, connecting and sending come before the answer.
  SetLastError(ERROR_SUCCESS);
  if (!job.BeginStep(3) ||
      !WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                          reinterpret_cast<DWORD_PTR>(&job)) ||
      !job.BeginStep(1) || !WinHttpReceiveResponse(request, nullptr) || job.limit.Reached()) {
    job.Fail(FailureOfError(GetLastError()));
    return;
  }
  const std::uint32_t status = QueryStatusCode(request);
  const std::optional<Text> headers = QueryRawHeaders(request);
  job.failure = FailureOfAnswer(status, headers.value_or(Text()), std::chrono::system_clock::now());
  if (job.failure.kind != ExchangeFailureKind::kNone) return;
  // From here on the answer came; a body that is not all there is no body.
  job.failure.kind = ExchangeFailureKind::kOther;

  const std::optional<Text> length =
      headers ? HeaderValue(*headers, "Content-Length") : std::nullopt;
  const std::int64_t announced = length ? LeadingInteger(*length) : -1;
  if (announced > 0 && static_cast<std::uint64_t>(announced) > limits.maxBytes) return;

  Bytes body;
  Bytes piece;
  for (;;) {
    if (!job.BeginStep(1)) {
      job.Fail(ExchangeFailureKind::kOther);
      return;
    }
    const ReadStep step = ReadAvailable(request, piece);
    if (step == ReadStep::kError) {
      job.Fail(ExchangeFailureKind::kOther);
      return;
    }
    if (step == ReadStep::kEnd) break;
    if (body.size() + piece.size() > limits.maxBytes) return;
    body.insert(body.end(), piece.begin(), piece.end());
  }
  if (announced >= 0 && static_cast<std::uint64_t>(announced) != body.size()) return;
  job.body = std::move(body);
  job.failure.kind = ExchangeFailureKind::kNone;
}

DWORD WINAPI GetWorker(void* argument) {
  const std::unique_ptr<std::shared_ptr<GetJob>> handoff(
      static_cast<std::shared_ptr<GetJob>*>(argument));
  GetJob& job = **handoff;
  Fetch(job);
  // The connection goes now, not when the last owner lets the job go.
  job.request.Reset();
  job.connection.reset();
  job.session.reset();
  return 0;
}

}  // namespace

// The exchange runs on a helper thread: a server can hold a blocking
// WinHTTP call past every timeout (Wine times each receive alone, so
// headers that trickle in never time out), and only a caller that need
// not wait for that call can keep the deadline whatever the server does.
Bytes HttpGet(std::string_view address, const HttpGetLimits& limits) {
  return HttpGetResultOf(address, limits).body;
}

Bytes HttpGet(std::string_view address, const HttpGetLimits& limits, HANDLE stop) {
  return HttpGetResultOf(address, limits, stop).body;
}

HttpGetResult HttpGetResultOf(std::string_view address, const HttpGetLimits& limits, HANDLE stop) {
  const HttpGetResult stopped{{}, {ExchangeFailureKind::kOther, std::nullopt}};
  const bool watchesStop = stop && !limits.handleMessages;
  if (watchesStop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return stopped;
  auto job = std::make_shared<GetJob>();
  job->address = address;
  job->limits = limits;
  job->limit = TransferLimit::For(limits.timeLimit);
  auto* handoff = new std::shared_ptr<GetJob>(job);
  // Icon loading makes several of these at once: a small stack keeps their
  // address space small in the 32-bit program.
  constexpr SIZE_T kStackBytes = 256 * 1024;
  const KernelHandle thread(CreateThread(nullptr, kStackBytes, GetWorker, handoff,
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread) {
    delete handoff;
    return stopped;
  }
  const auto limitMs = std::max<long long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(limits.timeLimit).count(), 0);
  const auto waitMs = static_cast<DWORD>(std::min<long long>(limitMs, 0x7FFFFFFF));
  bool ended = false;
  bool timedOut = false;
  if (limits.handleMessages) {
    const PumpWaitEnd end = WaitPumpingMessages(thread.get(), std::chrono::milliseconds(limitMs));
    ended = end == PumpWaitEnd::kSignalled;
    timedOut = end == PumpWaitEnd::kTimedOut;
  } else if (watchesStop) {
    // The helper's end comes first: a body that is whole is kept even when
    // the stop comes at the same moment.
    const HANDLE ends[] = {thread.get(), stop};
    const DWORD end = WaitForMultipleObjects(2, ends, FALSE, waitMs);
    ended = end == WAIT_OBJECT_0;
    timedOut = end == WAIT_TIMEOUT;
  } else {
    const DWORD end = WaitForSingleObject(thread.get(), waitMs);
    ended = end == WAIT_OBJECT_0;
    timedOut = end == WAIT_TIMEOUT;
  }
  if (ended) return {std::move(job->body), job->failure};
  // Given up or stopped: the helper's blocked call ends at its next wait and
  // it ends soon after, so helpers given up on do not pile up.
  job->request.Stop();
  if (timedOut) return {{}, {ExchangeFailureKind::kTimedOut, std::nullopt}};
  return stopped;
}
