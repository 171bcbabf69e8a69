/*
 * Picks an App Store app number out of the keyword box text. LookupAppId trims the text, then
 * sends anything starting with "http" to StorePageAppId and everything else to IdDigits.
 * StorePageAppId checks the scheme and that the host is one of kStoreHosts, then hands each path
 * segment to IdDigits and returns the first one that matches.
 */
#include "app/store_lookup.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 2> kStoreHosts = {"apps.apple.com", "itunes.apple.com"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The digits that follow "id" at the start of `text` up to `end`; nothing
// unless they are all of it and there are some, and not too many.
std::optional<Text> IdDigits(std::string_view text) {
  if (!StartsWithIgnoringCase(text, "id")) return std::nullopt;
  const std::string_view digits = text.substr(2);
  // An "id" with no digits, or with more than kMostAppIdDigits of them, gives nothing.
  if (digits.empty() || digits.size() > kMostAppIdDigits) return std::nullopt;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
  }
  return Text(digits);
}

// "host" or "host:port", without user information.
bool IsStoreAuthority(std::string_view authority) {
  std::string_view host = authority;
  if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    const std::string_view port = authority.substr(colon + 1);
    // A port passes only with one to five digits, so "apps.apple.com:" with nothing after the
    // colon fails.
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port) {
      if (!IsDigit(c)) return false;
    }
  }
  // One trailing dot is cut, so "apps.apple.com." matches too.
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  for (const std::string_view store : kStoreHosts) {
    if (EqualIgnoringCase(host, store)) return true;
  }
  return false;
}

std::optional<Text> StorePageAppId(std::string_view address) {
  std::string_view rest;
  for (const std::string_view scheme : {"https://", "http://"}) {
    if (StartsWithIgnoringCase(address, scheme)) rest = address.substr(scheme.size());
  }
  if (rest.empty()) return std::nullopt;
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  if (!IsStoreAuthority(rest.substr(0, authorityEnd))) return std::nullopt;
  // A host followed straight by '?', by '#' or by nothing has no path, and so no id.
  if (authorityEnd == std::string_view::npos || rest[authorityEnd] != '/') return std::nullopt;
  const std::string_view path = rest.substr(authorityEnd, rest.find_first_of("?#") - authorityEnd);
  // Path segments after the first slash; the app's is "id" and digits.
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (std::optional<Text> digits = IdDigits(path.substr(start, end - start))) return digits;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Text> LookupAppId(std::string_view keywordBoxText) {
  const std::string_view text = Trimmed(keywordBoxText);
  // Text that starts with "http" but is not a store address gives nothing; it is never retried as
  // "id" and digits.
  if (StartsWithIgnoringCase(text, "http")) return StorePageAppId(text);
  return IdDigits(text);
}
