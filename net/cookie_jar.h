#pragma once
// The cookies servers have set, kept per host name in memory for the HTTP
// session (which switches the platform's own cookie handling off). No
// expiry, domain or path rules apply, and nothing is saved.
//
// The jar is bounded as a browser's is, so that no server can make it
// grow, or the Cookie line sent back on every request, without end: a
// cookie whose name and value are longer than kMostCookieBytes is ignored,
// and a new cookie beyond kMostCookiesPerHost for its host, or beyond
// kMostCookies in all, takes the place of the oldest one.
#include <cstddef>
#include <string_view>

#include "net/cookie_table.h"
#include "net/text_types.h"

inline constexpr std::size_t kMostCookieBytes = 4096;
inline constexpr std::size_t kMostCookiesPerHost = 50;
inline constexpr std::size_t kMostCookies = 3000;

class CookieJar {
 public:
  // Takes the name and value of every Set-Cookie header line in a raw
  // response header block and stores them for `host`; an empty value or the
  // value "deleted" removes the cookie. False when there are no headers.
  bool StoreFromHeaders(std::string_view host, std::string_view headers);

  // The Cookie header value for `host`: "a=1; b=2", empty when none.
  Text GetCookies(std::string_view host) const;

#ifdef _WIN32
  // Copies the host's cookies into the system's cookie store.
  bool PushToSystem(std::string_view host, bool secure) const;
#endif

  const CookieTable& Table() const {
    return table_;
  }

 private:
  void Store(std::string_view host, std::string_view name, std::string_view value);

  CookieTable table_;
};
