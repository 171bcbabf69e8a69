/*
 * Reads pieces of a raw HTTP response header block: a named header's value found line by line, a
 * Content-Range value split into first, last and total byte numbers, and a Retry-After value
 * (seconds or a fixed-form GMT date) turned into a wait from a given now. The helpers in the
 * anonymous namespaces consume digits or literal text from the front of a string_view they move
 * forward, so each parser reads left to right and gives up at the first piece that is not what it
 * expects.
 */
#include "net/http_headers.h"

#include <algorithm>

#include "net/text_search.h"

namespace {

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
    // A last line without '\n' is taken whole, and the loop ends once nothing is left.
    headers = lineEnd == std::string_view::npos ? std::string_view{} : headers.substr(lineEnd + 1);
    // Strips CR so that CR LF and bare LF lines read alike.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The colon must follow the name at once: "location: /a" matches "Location", but "Location :
    // /a" and "Locations: /a" do not.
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
  // Skips "bytes": "bytes 300-999/1000" leaves "300-999/1000".
  value = TrimBlanks(value.substr(5));
  ContentRange range;
  // "*" is an unsatisfied range, so first and last stay −1.
  if (!value.empty() && value.front() == '*') {
    value.remove_prefix(1);
  } else {
    const std::optional<std::int64_t> first = TakeNumber(value);
    if (!first || value.empty() || value.front() != '-') return std::nullopt;
    value.remove_prefix(1);
    const std::optional<std::int64_t> last = TakeNumber(value);
    // A range that runs backwards, such as "5-3", is refused.
    if (!last || *last < *first) return std::nullopt;
    range.first = *first;
    range.last = *last;
  }
  if (value.empty() || value.front() != '/') return std::nullopt;
  value.remove_prefix(1);
  // An unknown total keeps −1.
  if (value == "*") return range;
  const std::optional<std::int64_t> total = TakeNumber(value);
  // Trailing blanks may follow the total; "bytes 0-9/10x" is refused.
  if (!total || !TrimBlanks(value).empty()) return std::nullopt;
  range.total = *total;
  return range;
}

namespace {

// Reads exactly `count` digits at the front of `text` and moves past them.
std::optional<int> TakeDigits(std::string_view& text, std::size_t count) {
  // Only 2 or 4 digits are ever asked for, so `value` fits in an int.
  if (text.size() < count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return value;
}

bool TakeText(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// "Sun, 06 Nov 1994 08:49:37 GMT" as a point in time.
std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text) {
  using namespace std::chrono;
  constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::size_t comma = text.find(", ");
  // The weekday must be exactly three characters before ", "; its letters are not checked.
  if (comma != 3) return std::nullopt;
  text.remove_prefix(comma + 2);
  const std::optional<int> day = TakeDigits(text, 2);
  if (!day || !TakeText(text, " ") || text.size() < 3) return std::nullopt;
  int month = 0;
  for (int m = 0; m < 12; ++m) {
    if (text.starts_with(kMonths[m])) month = m + 1;
  }
  // Safe because the check above left at least three characters.
  text.remove_prefix(3);
  if (month == 0 || !TakeText(text, " ")) return std::nullopt;
  const std::optional<int> year = TakeDigits(text, 4);
  if (!year || !TakeText(text, " ")) return std::nullopt;
  const std::optional<int> hour = TakeDigits(text, 2);
  if (!hour || !TakeText(text, ":")) return std::nullopt;
  const std::optional<int> minute = TakeDigits(text, 2);
  if (!minute || !TakeText(text, ":")) return std::nullopt;
  const std::optional<int> second = TakeDigits(text, 2);
  // The text must end with " GMT" exactly, and a second of 60 is let through as a leap second.
  if (!second || text != " GMT" || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(*day))};
  // Rejects days the month lacks, such as 31 Feb.
  if (!date.ok()) return std::nullopt;
  // In seconds: the clock's own unit (nanoseconds here) overflows before
  // the year 2262, and a date in the header may be any year.
  return sys_seconds(sys_days(date)) + hours(*hour) + minutes(*minute) + seconds(*second);
}

}  // namespace

std::optional<std::int64_t> RetryAfterSeconds(std::string_view value,
                                              std::chrono::system_clock::time_point now) {
  value = TrimBlanks(value);
  std::int64_t seconds = 0;
  // Only digits: a plain count such as "120". Anything else must be a date.
  if (!value.empty() && std::all_of(value.begin(), value.end(), IsDigit)) {
    seconds = LeadingInteger(value);
  } else {
    const std::optional<std::chrono::sys_seconds> date = ParseHttpDate(value);
    if (!date) return std::nullopt;
    // Whole seconds from `now` rounded up (a wait of 0.4 s still asks for a
    // wait): the date is whole, so that is its distance from now's second.
    seconds = (*date - std::chrono::floor<std::chrono::seconds>(now)).count();
  }
  // "0", a date already past, or more than a day ("86401") give nothing.
  if (seconds <= 0 || seconds > kMostRetryAfterSeconds) return std::nullopt;
  return seconds;
}
