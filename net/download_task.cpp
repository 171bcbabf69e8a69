#include "net/download_task.h"

#include <atomic>
#include <memory>

#include "net/http_headers.h"
#include "net/message_pump_wait.h"
#include "net/windows_handles.h"

namespace {

constexpr std::uint32_t kStatusOk = 200;
constexpr std::uint32_t kStatusPartialContent = 206;
// How long the caller waits past the time limit before it gives the worker
// up; the worker normally ends by the limit on its own.
constexpr std::chrono::seconds kStopGrace{5};

// Everything the worker uses, owned by the job, which the worker and the
// caller share: a caller who stops waiting leaves the worker nothing that
// goes away under it. The worker has its own session and a copy of the
// caller's cookies; the caller takes both back when the download ends in
// time.
struct DownloadJob {
  explicit DownloadJob(const CookieJar& callerCookies) : cookies(callerCookies) {}

  CookieJar cookies;
  HttpSession session{cookies};
  Text address;
  // The caller's, touched only in the limit's guarded steps.
  HeldFile* file = nullptr;
  std::int32_t bufferMegabytes = 16;
  DownloadProgress progress;
  Text body;
  std::shared_ptr<TransferStop> stop = std::make_shared<TransferStop>();
  TransferLimit limit;
  std::atomic<DownloadOutcome> outcome{DownloadOutcome::kFailed};
};

DWORD WINAPI DownloadWorker(void* argument) {
  const std::unique_ptr<std::shared_ptr<DownloadJob>> handoff(
      static_cast<std::shared_ptr<DownloadJob>*>(argument));
  DownloadJob& job = **handoff;
  job.outcome = RunDownload(job.session, job.address, *job.file, job.bufferMegabytes, job.progress,
                            job.body, job.limit);
  return 0;
}

// Opens, prepares and sends one request; false at the first step that fails.
bool SendRequest(HttpSession& session, std::string_view address, std::string_view verb,
                 std::string_view range, std::string_view body, const TransferLimit& limit) {
  if (limit.Reached() || !session.Open(address, verb)) return false;
  // Cookies are the jar's business, not WinHTTP's.
  if (!session.SetOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES)) return false;
  if (!session.AddDefaultHeaders()) return false;
  session.SetHeader("Range", range);
  return session.Send(body, false, limit);
}

// True when a partial answer is one the file can take: it continues the
// file exactly where it ends, or it is the whole body from its first byte,
// which rewrites the file.
bool FileCanTake(const HttpSession& session, std::int64_t fileSize) {
  if (session.GetStatusCode() != kStatusPartialContent) return false;
  const std::optional<Text> header = HeaderValue(session.GetResponseHeaders(), "Content-Range");
  const std::optional<ContentRange> range = header ? ParseContentRange(*header) : std::nullopt;
  if (!range) return false;
  const bool continues = range->first == fileSize && range->total > fileSize;
  const bool whole = range->first == 0 && (range->total < 0 || range->last + 1 == range->total);
  return continues || whole;
}

}  // namespace

DownloadOutcome RunDownload(HttpSession& session, std::string_view address, HeldFile& file,
                            std::int32_t bufferMegabytes, const DownloadProgress& progress,
                            std::string_view body, const TransferLimit& limit) {
  const std::string_view verb = body.empty() ? "GET" : "POST";
  std::int64_t existing = 0;
  limit.GuardedLook([&] { existing = file.Size(); });
  const Text range = existing > 0 ? "bytes=" + std::to_string(existing) + "-" : Text();
  if (!SendRequest(session, address, verb, range, body, limit)) return DownloadOutcome::kFailed;
  // A server that answers another range or has nothing beyond the file's
  // end: fetch the whole body again. (One that ignores the range sends the
  // whole body at once, with a 200 or a 206 from byte 0, and that rewrites
  // the file.) If the second request fails, the file stays as it was.
  if (existing > 0 && session.GetStatusCode() != kStatusOk && !FileCanTake(session, existing) &&
      !SendRequest(session, address, verb, {}, body, limit)) {
    return DownloadOutcome::kFailed;
  }
  return session.DownloadToFile(file, bufferMegabytes, progress, limit);
}

DownloadOutcome DownloadTask(HttpSession& session, std::string_view address, HeldFile& file,
                             std::int32_t bufferMegabytes, const DownloadProgress& progress,
                             std::string_view body, std::chrono::milliseconds timeLimit,
                             std::int64_t sizeLimit, const std::atomic<bool>* stop) {
  auto job = std::make_shared<DownloadJob>(session.Cookies());
  job->address = address;
  job->file = &file;
  job->bufferMegabytes = bufferMegabytes;
  job->progress = progress;
  job->body = body;
  job->limit = TransferLimit::For(timeLimit, sizeLimit, job->stop);
  auto* handoff = new std::shared_ptr<DownloadJob>(job);
  const KernelHandle thread(CreateThread(nullptr, 0, DownloadWorker, handoff, 0, nullptr));
  if (!thread) {
    delete handoff;
    return DownloadOutcome::kFailed;
  }

  const PumpWaitEnd end = WaitPumpingMessages(thread.get(), timeLimit + kStopGrace, stop);
  if (end == PumpWaitEnd::kSignalled) {
    session.TakeExchange(job->session);
    session.Cookies() = job->cookies;
    return job->outcome;
  }
  // Given up: once stopped, the worker touches neither the file nor the
  // progress callback again, and closing its handles ends the exchange it
  // is blocked in (or it ends by its own deadline). It finishes alone,
  // with the job it shares.
  job->stop->Stop();
  job->session.Cancel();
  if (end == PumpWaitEnd::kQuit) return DownloadOutcome::kAbandoned;
  if (end == PumpWaitEnd::kStopped) return DownloadOutcome::kStopped;
  session.GiveUpTimedOut();
  return job->stop->AnyStepRun() ? DownloadOutcome::kIncomplete : DownloadOutcome::kFailed;
}
