#include "net/cookie_jar.h"

#include "net/reg_exp.h"
#include "net/text_search.h"

namespace {

// Name and value come from the Set-Cookie line alone: neither may reach past
// its line break, or the header lines that follow would be stored and sent
// back. The value runs to the first ";" (attributes follow it) and may hold
// "=", as base64 values do.
constexpr std::string_view kSetCookiePattern = "^Set-Cookie:[ \\t]*([^=;\\r\\n]*)=([^;\\r\\n]*)";

}  // namespace

bool CookieJar::StoreFromHeaders(std::string_view host, std::string_view headers) {
  if (headers.empty()) return false;
  RegExp setCookie;
  if (!setCookie.Create(kSetCookiePattern)) return false;
  const std::int32_t count = setCookie.Execute(headers);
  for (std::int32_t i = 1; i <= count; ++i) {
    const Text name = setCookie.SubMatch(i, 1);
    const Text value = setCookie.SubMatch(i, 2);
    const std::string_view trimmedName = TrimBlanks(name);
    const std::string_view trimmedValue = TrimBlanks(value);
    if (trimmedValue.empty() || trimmedValue == "deleted") {
      table_.Delete(host, trimmedName);
    } else if (trimmedName.size() + trimmedValue.size() <= kMostCookieBytes) {
      Store(host, trimmedName, trimmedValue);
    }
  }
  return true;
}

void CookieJar::Store(std::string_view host, std::string_view name, std::string_view value) {
  if (!table_.Set(host, name, value)) return;
  if (table_.EntryCount(host) > kMostCookiesPerHost) {
    if (const std::optional<Text> oldest = table_.OldestKey(host)) table_.Delete(host, *oldest);
  }
  if (table_.EntryCount() > kMostCookies) {
    if (const auto oldest = table_.OldestEntry()) table_.Delete(oldest->first, oldest->second);
  }
}

Text CookieJar::GetCookies(std::string_view host) const {
  Text line;
  for (const Text& key : table_.KeyNames(host)) {
    if (!line.empty()) line += "; ";
    line += key;
    line += '=';
    line += table_.Get(host, key);
  }
  return line;
}
