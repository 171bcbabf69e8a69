#include "net/http_session.h"

#include <algorithm>

#include "net/code_page.h"
#include "net/http_headers.h"
#include "net/reg_exp.h"
#include "net/text_encoding.h"
#include "net/text_search.h"
#include "net/win_http_request.h"

namespace {

// The process-wide WinHTTP session. It is deliberately never closed at
// exit: the process's end releases it, after every user is gone. Its lock
// and handle have nothing to destroy, so that a download worker left
// running at exit may still reach them while static objects go away.
SRWLOCK sharedSessionLock = SRWLOCK_INIT;
HINTERNET sharedSession = nullptr;

class SharedSessionLock {
 public:
  SharedSessionLock() { AcquireSRWLockExclusive(&sharedSessionLock); }
  ~SharedSessionLock() { ReleaseSRWLockExclusive(&sharedSessionLock); }
  SharedSessionLock(const SharedSessionLock&) = delete;
  SharedSessionLock& operator=(const SharedSessionLock&) = delete;
};

HINTERNET SharedSession() {
  const SharedSessionLock lock;
  return sharedSession;
}

// Basic credentials are "user:password": a user name cannot hold a colon.
bool CanBeBasicUser(std::string_view user) {
  return user.find(':') == std::string_view::npos;
}

std::wstring UpperVerb(std::string_view verb) {
  Text upper(verb);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return ToWindowsWide(upper, kCodePageGbk);
}

// The charset a header block or a document names, lower-cased; empty when
// it names none.
Text NamedCharset(RegExp& charset, std::string_view text) {
  charset.Execute(text);
  return LowerAscii(charset.SubMatch(1, 1));
}

}  // namespace

HttpSession::HttpSession(CookieJar& cookies) : cookies_(cookies) {
  Init();
}

HttpSession::~HttpSession() {
  Close(false);
}

void HttpSession::Init(bool closeShared) {
  Close(closeShared);
  const SharedSessionLock lock;
  if (sharedSession != nullptr) return;
  // The agent goes into the request headers instead, hence none here.
  sharedSession = OpenWinHttpSession(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS);
  SetWinHttpTimeouts(sharedSession, kSessionTimeoutMs);
}

void HttpSession::Close(bool closeShared) {
  request_.Reset();
  connection_.reset();
  ownSession_.reset();
  if (closeShared) {
    const SharedSessionLock lock;
    if (sharedSession != nullptr && WinHttpCloseHandle(sharedSession)) sharedSession = nullptr;
  }
  host_.clear();
  responseHeaders_.clear();
  statusCode_ = 0;
  failure_ = {};
}

void HttpSession::GiveUpTimedOut() {
  CloseRequest();
  responseHeaders_.clear();
  statusCode_ = 0;
  failure_ = {ExchangeFailureKind::kTimedOut, std::nullopt};
}

bool HttpSession::Open(std::string_view address, std::string_view verb,
                       std::optional<std::uint32_t> timeoutMs, std::optional<std::string_view> user,
                       std::optional<std::string_view> password, bool disableRedirects) {
  CloseRequest();
  host_.clear();
  secure_ = false;
  const std::optional<WinHttpAddress> cracked = CrackAddress(address);
  if (!cracked || !OpenRequest(*cracked, verb, SharedSession())) return false;
  // A request without the settings asked for is not the one asked for.
  if (!ApplyRequestSettings(timeoutMs, user, password, disableRedirects)) {
    CloseRequest();
    return false;
  }
  return true;
}

bool HttpSession::OpenViaProxy(std::string_view address, std::string_view verb,
                               std::string_view proxy, std::string_view proxyUser,
                               std::string_view proxyPassword,
                               std::optional<std::uint32_t> timeoutMs,
                               std::optional<std::string_view> user,
                               std::optional<std::string_view> password, bool disableRedirects) {
  CloseRequest();
  ownSession_.reset();
  host_.clear();
  secure_ = false;
  const std::optional<WinHttpAddress> cracked = CrackAddress(address);
  if (!cracked) return false;
  // A plain "host:port" serves every scheme; Wine does not understand the
  // per-scheme form "http=host:port".
  const std::wstring proxyName =
      proxy.empty() ? std::wstring() : ToWindowsWide(Text(proxy), kCodePageAnsi);
  ownSession_.reset(OpenWinHttpSession(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxyName.c_str(),
                                       WINHTTP_NO_PROXY_BYPASS));
  SetWinHttpTimeouts(ownSession_.get(), kSessionTimeoutMs);
  if (!OpenRequest(*cracked, verb, ownSession_.get())) return false;
  // A request without the proxy's credentials or the settings asked for is
  // not the one asked for.
  if (!SetProxyCredentials(proxyUser, proxyPassword) ||
      !ApplyRequestSettings(timeoutMs, user, password, disableRedirects)) {
    CloseRequest();
    ownSession_.reset();
    return false;
  }
  return true;
}

bool HttpSession::OpenRequest(const WinHttpAddress& address, std::string_view verb,
                              HINTERNET session) {
  if (request_.Stopped()) return false;
  host_ = FromWindowsWide(address.host, kCodePageGbk);
  secure_ = address.secure;
  connection_.reset(WinHttpConnect(session, address.host.c_str(), address.port, 0));
  if (!connection_) return false;
  return request_.Reset(WinHttpOpenRequest(
      connection_.get(), UpperVerb(verb).c_str(), address.objectPath.c_str(), nullptr,
      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure_ ? WINHTTP_FLAG_SECURE : 0));
}

bool HttpSession::ApplyRequestSettings(std::optional<std::uint32_t> timeoutMs,
                                       std::optional<std::string_view> user,
                                       std::optional<std::string_view> password,
                                       bool disableRedirects) {
  if (timeoutMs && !SetRequestTimeouts(*timeoutMs)) return false;
  if (user && password && !SetCredentials(*user, *password)) return false;
  return !disableRedirects || SetOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS);
}

void HttpSession::Cancel() {
  request_.Stop();
}

void HttpSession::TakeExchange(HttpSession& other) {
  if (other.request_.Stopped()) return;
  request_.Reset(other.request_.Release());
  connection_ = std::move(other.connection_);
  ownSession_ = std::move(other.ownSession_);
  host_ = std::move(other.host_);
  secure_ = other.secure_;
  responseHeaders_ = std::move(other.responseHeaders_);
  statusCode_ = other.statusCode_;
  failure_ = other.failure_;
  other.Close();
}

void HttpSession::CloseRequest() {
  request_.Reset();
  connection_.reset();
}

bool HttpSession::IsClosed() const {
  return !connection_ || !request_;
}

bool HttpSession::SetSessionTimeouts(std::uint32_t ms) {
  return SetWinHttpTimeouts(SharedSession(), ms);
}

bool HttpSession::SetRequestTimeouts(std::uint32_t ms) {
  return request_.WithHandle([&](HINTERNET request) { return SetWinHttpTimeouts(request, ms); });
}

bool HttpSession::SetOption(std::uint32_t option, std::uint32_t value) {
  DWORD data = value;
  return request_.WithHandle([&](HINTERNET request) {
    return WinHttpSetOption(request, option, &data, sizeof data) != FALSE;
  });
}

bool HttpSession::SetCredentials(std::string_view user, std::string_view password) {
  if (!CanBeBasicUser(user)) return false;
  const std::wstring wideUser = ToWindowsWide(user, kCodePageAnsi);
  const std::wstring widePassword = ToWindowsWide(password, kCodePageAnsi);
  return request_.WithHandle([&](HINTERNET request) {
    return WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_SERVER, WINHTTP_AUTH_SCHEME_BASIC,
                                 wideUser.c_str(), widePassword.c_str(), nullptr) != FALSE;
  });
}

bool HttpSession::SetProxyCredentials(std::string_view user, std::string_view password) {
  if (!CanBeBasicUser(user)) return false;
  const std::wstring wideUser = ToWindowsWide(user, kCodePageAnsi);
  const std::wstring widePassword = ToWindowsWide(password, kCodePageAnsi);
  return request_.WithHandle([&](HINTERNET request) {
    return WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC,
                                 wideUser.c_str(), widePassword.c_str(), nullptr) != FALSE;
  });
}

bool HttpSession::AddHeaderLines(std::string_view lines, DWORD flags) {
  const std::wstring wide = ToWindowsWide(lines, kCodePageGbk);
  return request_.WithHandle([&](HINTERNET request) {
    return WinHttpAddRequestHeaders(request, wide.c_str(), static_cast<DWORD>(wide.size()),
                                    flags) != FALSE;
  });
}

bool HttpSession::SetHeader(std::string_view name, std::string_view value) {
  if (value.empty()) return false;
  // Replace together with add means "add or replace" on every WinHTTP;
  // replace with add-if-new fails both for a new header and for an
  // existing one under Wine.
  return AddHeaderLines(Text(name) + ":" + Text(value),
                        WINHTTP_ADDREQ_FLAG_REPLACE | WINHTTP_ADDREQ_FLAG_ADD);
}

bool HttpSession::RemoveHeader(std::string_view name) {
  return AddHeaderLines(Text(name) + ":", WINHTTP_ADDREQ_FLAG_REPLACE);
}

bool HttpSession::AddHeaders(std::string_view block, std::string_view cookie) {
  Text lines(block);
  if (!cookie.empty()) lines += "\r\nCookie:" + Text(cookie);
  return AddHeaderLines(lines, WINHTTP_ADDREQ_FLAG_REPLACE | WINHTTP_ADDREQ_FLAG_ADD);
}

bool HttpSession::AddDefaultHeaders() {
  return AddHeaders(kDefaultRequestHeaders, GetCookies());
}

Text HttpSession::GetCookies() const {
  return cookies_.GetCookies(host_);
}

Text HttpSession::GetRedirectLocation() const {
  return HeaderValue(responseHeaders_, "Location").value_or(Text());
}

bool HttpSession::BeginStep(const TransferLimit& limit, int waitsBeforeAnswer) {
  return !limit.Reached() && request_.WithHandle([&](HINTERNET request) {
    if (limit.HasDeadline()) {
      SetWinHttpTimeouts(
          request, StepTimeouts(limit, kSessionTimeoutMs, kSessionTimeoutMs, waitsBeforeAnswer));
    }
    return true;
  });
}

bool HttpSession::Send(std::string_view body, bool pushToSystem, const TransferLimit& limit) {
  responseHeaders_.clear();
  statusCode_ = 0;
  failure_ = {};
  // Resolving, connecting and sending come before the answer.
  if (!BeginStep(limit, 3)) {
    NoteFailedStep(limit, ERROR_SUCCESS, true);
    return false;
  }
  const auto length = static_cast<DWORD>(body.size());
  if (length > 0) SetHeader("Content-Length", std::to_string(length));
  void* data = length > 0 ? const_cast<char*>(body.data()) : WINHTTP_NO_REQUEST_DATA;
  answerHost_ = host_;
  answerSecure_ = secure_;
  // WinHTTP sends the added headers, the Cookie line among them, again to
  // wherever a redirect leads; OnRedirect sees every redirect first. In
  // synchronous mode the callback runs on this thread, inside these calls.
  WinHttpSetStatusCallback(request_.get(), &HttpSession::OnStatus, WINHTTP_CALLBACK_FLAG_REDIRECT,
                           0);
  sendLimit_ = &limit;
  SetLastError(ERROR_SUCCESS);
  const bool answered = WinHttpSendRequest(request_.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data,
                                           length, length, reinterpret_cast<DWORD_PTR>(this)) &&
                        BeginStep(limit, 1) && WinHttpReceiveResponse(request_.get(), nullptr);
  const DWORD error = answered ? ERROR_SUCCESS : GetLastError();
  sendLimit_ = nullptr;
  if (!answered) {
    NoteFailedStep(limit, error, true);
    return false;
  }
  const std::optional<Text> headers = QueryRawHeaders(request_.get());
  if (!headers) {
    failure_ = {ExchangeFailureKind::kOther, std::nullopt};
    return false;
  }
  responseHeaders_ = *headers;
  statusCode_ = QueryStatusCode(request_.get());
  failure_ = FailureOfAnswer(statusCode_, responseHeaders_, std::chrono::system_clock::now());
  // The platform knows best where its redirects really led.
  if (const std::optional<WinHttpAddress> answered = QueryRequestAddress(request_.get())) {
    answerHost_ = FromWindowsWide(answered->host, kCodePageGbk);
    answerSecure_ = answered->secure;
  }

  cookies_.StoreFromHeaders(answerHost_, responseHeaders_);
  if (pushToSystem) cookies_.PushToSystem(answerHost_, answerSecure_);
  return !responseHeaders_.empty();
}

void HttpSession::NoteFailedStep(const TransferLimit& limit, DWORD error, bool beforeAnswer) {
  const bool deadline = limit.Reached() && !limit.Stopped();
  ExchangeFailureKind kind = FailureOfError(error);
  // Within the body a broken connection is an answer cut short, not a
  // service out of reach.
  if (!beforeAnswer && kind == ExchangeFailureKind::kUnreachable) kind = ExchangeFailureKind::kOther;
  failure_ = {deadline ? ExchangeFailureKind::kTimedOut : kind, std::nullopt};
}

void CALLBACK HttpSession::OnStatus(HINTERNET, DWORD_PTR context, DWORD status, void* information,
                                    DWORD) {
  if (status != WINHTTP_CALLBACK_STATUS_REDIRECT || context == 0 || information == nullptr) return;
  reinterpret_cast<HttpSession*>(context)->OnRedirect(static_cast<const wchar_t*>(information));
}

void HttpSession::OnRedirect(const wchar_t* newAddress) {
  // Every hop (resolve, connect, send, then wait for the answer) shares the
  // time left instead of having its own full timeouts.
  if (sendLimit_ != nullptr) BeginStep(*sendLimit_, 3);
  // The new address may come as the Location was written, relative: a path
  // stays on this host. "//host/path" names a host without a scheme, and
  // platforms differ on it: some go to that host, Wine stays on this one and
  // takes it all as a path.
  std::wstring address(newAddress);
  const bool schemeRelative = address.starts_with(L"//");
  if (schemeRelative) address.insert(0, answerSecure_ ? L"https:" : L"http:");
  const std::optional<WinHttpAddress> target = CrackAddress(std::wstring_view(address));
  if (!target) return;
  const Text targetHost = FromWindowsWide(target->host, kCodePageGbk);
  if (targetHost == answerHost_) return;
  // Cookies are only ever sent to the host that set them; while the host is
  // in doubt, none are sent.
  RemoveHeader("Cookie");
  answerHost_ = schemeRelative ? Text() : targetHost;
  answerSecure_ = target->secure;
  if (!schemeRelative) SetHeader("Cookie", cookies_.GetCookies(answerHost_));
}

Text HttpSession::ReadResponseText() {
  return ReadResponseText(TransferLimit::For(kResponseTextTimeLimit, kMostAnswerBytes));
}

Text HttpSession::ReadResponseText(const TransferLimit& limit) {
  const std::optional<Text> announced = HeaderValue(responseHeaders_, "Content-Length");
  const std::int64_t total = announced ? LeadingInteger(*announced) : 0;
  if (!limit.Allows(total)) return {};
  Bytes body;
  Bytes piece;
  while (!IsClosed()) {
    // Past the deadline, cancelled or failed: the body is not all there.
    if (!BeginStep(limit, 1)) return {};
    const ReadStep step = ReadAvailable(request_.get(), piece);
    if (step == ReadStep::kError) return {};
    if (step == ReadStep::kEnd) break;
    if (!limit.Allows(static_cast<std::int64_t>(body.size() + piece.size()))) return {};
    body.insert(body.end(), piece.begin(), piece.end());
  }
  if (total != 0 && static_cast<std::uint64_t>(total) != body.size()) return {};

  // GBK text ends at its first zero byte.
  const auto zero = std::find(body.begin(), body.end(), 0);
  const Text text(body.begin(), zero);

  RegExp charset;
  if (!charset.Create("charset=[^\\w]?([-\\w]+)")) return text;
  if (NamedCharset(charset, responseHeaders_) == "utf-8") return Utf8ToText(text);
  if (NamedCharset(charset, std::string_view(text).substr(0, 1024)) == "utf-8") {
    return Utf8ToText(text);
  }
  return text;
}

std::int32_t ReadsPerWrite(std::int32_t bufferMegabytes) {
  return std::clamp(bufferMegabytes, 2, 256) * (1048576 / 8192);
}
