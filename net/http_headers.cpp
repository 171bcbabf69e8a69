#include "net/http_headers.h"

#include "net/text_search.h"

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads the digits at the front of `text` and moves past them; nothing when
// there are none.
std::optional<std::int64_t> TakeNumber(std::string_view& text) {
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  const std::int64_t value = LeadingInteger(text);
  while (!text.empty() && IsDigit(text.front())) text.remove_prefix(1);
  return value;
}

}  // namespace

std::optional<Text> HeaderValue(std::string_view headers, std::string_view name) {
  while (!headers.empty()) {
    const std::size_t lineEnd = headers.find('\n');
    std::string_view line = headers.substr(0, lineEnd);
    headers = lineEnd == std::string_view::npos ? std::string_view{} : headers.substr(lineEnd + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (StartsWithIgnoringCase(line, name) && line.size() > name.size() &&
        line[name.size()] == ':') {
      return Text(TrimBlanks(line.substr(name.size() + 1)));
    }
  }
  return std::nullopt;
}

std::optional<ContentRange> ParseContentRange(std::string_view value) {
  value = TrimBlanks(value);
  if (!StartsWithIgnoringCase(value, "bytes")) return std::nullopt;
  value = TrimBlanks(value.substr(5));
  ContentRange range;
  if (!value.empty() && value.front() == '*') {
    value.remove_prefix(1);
  } else {
    const std::optional<std::int64_t> first = TakeNumber(value);
    if (!first || value.empty() || value.front() != '-') return std::nullopt;
    value.remove_prefix(1);
    const std::optional<std::int64_t> last = TakeNumber(value);
    if (!last || *last < *first) return std::nullopt;
    range.first = *first;
    range.last = *last;
  }
  if (value.empty() || value.front() != '/') return std::nullopt;
  value.remove_prefix(1);
  if (value == "*") return range;
  const std::optional<std::int64_t> total = TakeNumber(value);
  if (!total || !TrimBlanks(value).empty()) return std::nullopt;
  range.total = *total;
  return range;
}
