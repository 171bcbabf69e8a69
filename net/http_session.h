#pragma once
// The program's HTTP client: one connection and one request at a time over
// WinHTTP. It cracks an address, connects, opens a request, adds headers,
// sends, receives the raw response headers (handing their cookies to the
// cookie jar), then reads the body as text or streams it into a file.
//
// All instances share one process-wide WinHTTP session, opened by the first
// Init and kept until the process ends. An instance is used by one thread
// at a time; only Cancel may come from another.
//
// Order of one exchange: Open → SetOption / AddDefaultHeaders / SetHeader /
// AddHeaders → Send → GetResponseHeaders, then ReadResponseText or
// DownloadToFile → CloseRequest (or the next Open, which closes first).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/cookie_jar.h"
#include "net/download_outcome.h"
#include "net/exchange_failure.h"
#include "net/stoppable_request.h"
#include "net/text_types.h"
#include "net/transfer_limit.h"
#include "net/windows_handles.h"

class HeldFile;
struct WinHttpAddress;

// The request header block every download sends (CR LF between lines).
inline constexpr std::string_view kDefaultRequestHeaders =
    "User-Agent:Mozilla/5.0 (compatible; MSIE 11.0; Windows NT 6.1)\r\n"
    "Accept:text/html, application/xhtml+xml, */*\r\n"
    "Accept-Language:zh-cn\r\n"
    "Cache-Control:no-cache\r\n"
    "Connection:keep-alive\r\n"
    "Content-Type:application/x-www-form-urlencoded";

// Timeout of each resolve, connect, send and receive of the shared session.
inline constexpr std::uint32_t kSessionTimeoutMs = 60000;

// How long ReadResponseText may take when its caller gives no limit.
inline constexpr std::chrono::seconds kResponseTextTimeLimit{60};

class HttpSession {
 public:
  // Cookies received are stored in `cookies` and sent back from it; the jar
  // must outlive the session.
  explicit HttpSession(CookieJar& cookies);
  // Closes the request and connection; the shared session stays open.
  ~HttpSession();
  // Handles have a single owner.
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Closes this instance's handles, then opens the shared session if there
  // is none yet (no proxy, no agent string, 60 s timeouts).
  void Init(bool closeShared = false);

  // Closes request, connection and the proxy session of this instance, and
  // the shared session too when asked. Forgets host and response headers.
  void Close(bool closeShared = false);

  // Connects to the address's host and port and opens a request for its
  // path and query ("/" when it has no path) with the verb upper-cased,
  // then gives it the timeouts, credentials and redirect setting asked for.
  // False, with nothing left open, when any of them cannot be set.
  bool Open(std::string_view address, std::string_view verb,
            std::optional<std::uint32_t> timeoutMs = std::nullopt,
            std::optional<std::string_view> user = std::nullopt,
            std::optional<std::string_view> password = std::nullopt, bool disableRedirects = false);

  // Like Open, through the named proxy ("host:port") with a session of its
  // own. False, with nothing left open, when the proxy credentials or the
  // settings cannot be set.
  bool OpenViaProxy(std::string_view address, std::string_view verb, std::string_view proxy,
                    std::string_view proxyUser, std::string_view proxyPassword,
                    std::optional<std::uint32_t> timeoutMs = std::nullopt,
                    std::optional<std::string_view> user = std::nullopt,
                    std::optional<std::string_view> password = std::nullopt,
                    bool disableRedirects = false);

  // Closes request and connection; a proxy session stays.
  void CloseRequest();
  bool IsClosed() const;

  // Ends the exchange in progress from any thread (see StoppableRequest):
  // the call it is blocked in ends at its next wait, no further step
  // begins, and the instance opens nothing afterwards. Its handles stay
  // until the thread using the instance closes them.
  void Cancel();

  // Takes over the other instance's exchange: its request, connection and
  // proxy session, host and answer. The other is left idle; nothing is
  // taken over from a cancelled one. Both must be idle in their own threads
  // meanwhile.
  void TakeExchange(HttpSession& other);

  CookieJar& Cookies() { return cookies_; }

  bool SetSessionTimeouts(std::uint32_t ms);
  bool SetRequestTimeouts(std::uint32_t ms);
  bool SetOption(std::uint32_t option, std::uint32_t value);
  // Basic credentials; names and passwords are in the machine's code page.
  // False for a user name holding ":", which Basic credentials cannot carry.
  bool SetCredentials(std::string_view user, std::string_view password);
  bool SetProxyCredentials(std::string_view user, std::string_view password);

  // Adds or replaces the line "name:value"; an empty value adds nothing and
  // gives false.
  bool SetHeader(std::string_view name, std::string_view value);
  bool RemoveHeader(std::string_view name);
  // Adds a block of header lines and, when `cookie` is not empty, a Cookie
  // line.
  bool AddHeaders(std::string_view block, std::string_view cookie = {});
  // Adds kDefaultRequestHeaders and the jar's cookies for the host.
  bool AddDefaultHeaders();

  Text GetResponseHeaders() const { return responseHeaders_; }
  Text GetCookies() const;
  // The value of the "Location" header; empty when there is none.
  Text GetRedirectLocation() const;

  // Sends the request with `body` (GBK text; empty for none) and receives
  // the answer's headers; true when headers arrived, whatever the status.
  // The cookies of the answer are kept for the host that sent it, which a
  // redirect may have changed; a redirect to another host takes that host's
  // cookies along instead of this one's. With a deadline in `limit`, no
  // step of the exchange, and no hop of a redirect, is given longer than
  // the time left.
  bool Send(std::string_view body = {}, bool pushToSystem = false, const TransferLimit& limit = {});

  // The whole body as GBK text, converted from UTF-8 when the headers or
  // the document's first 1024 bytes name that charset. Empty when the body
  // is shorter or longer than "Content-Length" announced, larger than the
  // limit allows, or not all there by its deadline (by default
  // kResponseTextTimeLimit from the call, and kMostAnswerBytes).
  Text ReadResponseText();
  Text ReadResponseText(const TransferLimit& limit);

  // Streams the body into `file`, appending when the answer is a 206 whose
  // range starts at the file's current size, rewriting it for a 200. Any
  // other status leaves the file untouched. Reads are written in batches of
  // ReadsPerWrite(bufferMegabytes). Stops early when `limit` is reached; a
  // body larger than it allows is kTooLarge (refused before anything is
  // written when its length is announced, emptied from the file when it
  // is found while reading). Every step that touches the file, and every
  // progress call, is one of the limit's guarded steps: once the limit is
  // stopped, the caller may let the file go.
  DownloadOutcome DownloadToFile(HeldFile& file, std::int32_t bufferMegabytes = 16,
                                 const DownloadProgress& progress = {},
                                 const TransferLimit& limit = {});

  // HTTP status of the last answer received; 0 before one.
  std::uint32_t GetStatusCode() const { return statusCode_; }
  // Why the exchange brought no whole answer: how Send failed, what the
  // answer's status says, or that the body was cut short (by the deadline:
  // kTimedOut). kNone while it goes well.
  ExchangeFailure Failure() const { return failure_; }
  // The caller gave the exchange up at its deadline (another instance made
  // it and finishes alone): the request and connection are closed, the
  // answer forgotten, and Failure() says the service did not answer in time.
  void GiveUpTimedOut();
  Text GetHost() const { return host_; }
  bool IsSecure() const { return secure_; }

 private:
  // False when one of the settings cannot be made.
  bool ApplyRequestSettings(std::optional<std::uint32_t> timeoutMs,
                            std::optional<std::string_view> user,
                            std::optional<std::string_view> password, bool disableRedirects);
  // Lets a call that may block begin, unless the limit is reached or the
  // exchange cancelled, with the timeouts StepTimeouts gives it.
  bool BeginStep(const TransferLimit& limit, int waitsBeforeAnswer);
  bool AddHeaderLines(std::string_view lines, DWORD flags);
  bool OpenRequest(const WinHttpAddress& address, std::string_view verb, HINTERNET session);
  // Keeps why a step failed: the deadline of `limit`, or the WinHTTP
  // `error`, which tells more before the answer than within its body.
  void NoteFailedStep(const TransferLimit& limit, DWORD error, bool beforeAnswer);
  static void CALLBACK OnStatus(HINTERNET request, DWORD_PTR context, DWORD status,
                                void* information, DWORD informationLength);
  void OnRedirect(const wchar_t* newAddress);

  CookieJar& cookies_;
  WinHttpHandle ownSession_;
  WinHttpHandle connection_;
  // The only handle Cancel touches, from its own thread.
  StoppableRequest request_;
  Text host_;
  Text responseHeaders_;
  bool secure_ = false;
  // The host whose answer Send is waiting for: host_, or where a redirect
  // led.
  Text answerHost_;
  bool answerSecure_ = false;
  // The limit of the Send in progress, for the redirects it follows.
  const TransferLimit* sendLimit_ = nullptr;
  std::uint32_t statusCode_ = 0;
  ExchangeFailure failure_;
};

// Reads per file write for a buffer size in megabytes: the size is held to
// 2..256 and each megabyte is 128 reads of 8 KiB.
std::int32_t ReadsPerWrite(std::int32_t bufferMegabytes);
