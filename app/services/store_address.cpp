#include "app/services/store_address.h"

#include <array>

#include "net/text_search.h"

namespace {

constexpr std::array<std::string_view, 2> kStoreHosts = {"apps.apple.com", "itunes.apple.com"};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// The length of the blank that starts `text`: an ASCII blank, the GBK
// ideographic space A1 A1, or a lone A0 byte (a no-break space a paste can
// bring); 0 for anything else.
std::size_t BlankAt(std::string_view text) {
  const auto byte = [&text](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  switch (byte(0)) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
      return 1;
    case 0xA1:
      return byte(1) == 0xA1 ? 2 : 0;
    case 0xA0:
      // Followed by a byte that cannot end a GBK pair, it stands alone.
      return byte(1) < 0x40 || byte(1) == 0x7F || byte(1) == 0xFF ? 1 : 0;
    default:
      return 0;
  }
}

// The length of the character that starts `text`, a GBK pair counted whole.
std::size_t CharacterAt(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  return lead >= 0x81 && lead <= 0xFE && text.size() > 1 ? 2 : 1;
}

// Walks the text by characters, since A1 may also end a GBK pair.
std::string_view Trimmed(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size()) {
    const std::size_t blank = BlankAt(text.substr(first));
    if (blank == 0) break;
    first += blank;
  }
  std::size_t end = first;
  for (std::size_t at = first; at < text.size();) {
    const std::size_t blank = BlankAt(text.substr(at));
    at += blank ? blank : CharacterAt(text.substr(at));
    if (!blank) end = at;
  }
  return text.substr(first, end - first);
}

// The digits that follow "id" at the start of `text`; nothing unless they
// are all of the rest and there are some, and not too many.
std::optional<Text> IdDigits(std::string_view text) {
  if (!StartsWithIgnoringCase(text, "id")) return std::nullopt;
  const std::string_view digits = text.substr(2);
  if (digits.size() > kMostAppIdDigits || !IsAllDigits(digits)) return std::nullopt;
  return Text(digits);
}

// "host" or "host:port", without user information.
bool IsStoreAuthority(std::string_view authority) {
  std::string_view host = authority;
  if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    const std::string_view port = authority.substr(colon + 1);
    if (port.size() > 5 || !IsAllDigits(port)) return false;
  }
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  for (const std::string_view store : kStoreHosts) {
    if (EqualIgnoringCase(host, store)) return true;
  }
  return false;
}

// "host" or "host:port" of an http or https address on a store host.
bool IsStoreAddress(std::string_view address) {
  std::string_view rest;
  for (const std::string_view scheme : {"https://", "http://"}) {
    if (StartsWithIgnoringCase(address, scheme)) rest = address.substr(scheme.size());
  }
  if (rest.empty()) return false;
  return IsStoreAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

}  // namespace

Text ExtractAppId(std::string_view address) {
  std::string_view path = address.substr(0, address.find_first_of("?#"));
  if (const std::size_t scheme = path.find("://"); scheme != std::string_view::npos) {
    const std::size_t pathStart = path.find('/', scheme + 3);
    path = pathStart == std::string_view::npos ? std::string_view() : path.substr(pathStart);
  }
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return IdDigits(path.substr(slash + 1)).value_or(Text());
}

std::optional<Text> LookupAppId(std::string_view keywordBoxText) {
  const std::string_view text = Trimmed(keywordBoxText);
  if (StartsWithIgnoringCase(text, "http")) {
    if (!IsStoreAddress(text)) return std::nullopt;
    Text id = ExtractAppId(text);
    if (id.empty()) return std::nullopt;
    return id;
  }
  return IdDigits(text);
}
