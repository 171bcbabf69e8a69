// The system cookie store lives in WinInet, whose header cannot share a
// translation unit with WinHTTP's.
#include <windows.h>
#include <wininet.h>

#include "net/cookie_jar.h"

bool CookieJar::PushToSystem(std::string_view host, bool secure) const {
  const Text address = Text(secure ? "https://" : "http://") + Text(host);
  for (const Text& key : table_.KeyNames(host)) {
    const Text value = table_.Get(host, key);
    InternetSetCookieA(address.c_str(), key.c_str(), value.c_str());
  }
  return true;
}
