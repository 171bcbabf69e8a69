#include "app/history/release_date.h"

#include <cstddef>

namespace {

// Reads fixed-width decimal fields from the front of a text.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return text_.empty(); }

  // The next `digits` characters as a number; -1 unless all are digits.
  int Number(std::size_t digits) {
    if (text_.size() < digits) return -1;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      const char c = text_[i];
      if (c < '0' || c > '9') return -1;
      value = value * 10 + (c - '0');
    }
    text_.remove_prefix(digits);
    return value;
  }

  // Takes `c` when it comes next.
  bool Take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }

  // Takes a run of digits, at least one.
  bool TakeDigits() {
    std::size_t count = 0;
    while (count < text_.size() && text_[count] >= '0' && text_[count] <= '9') ++count;
    text_.remove_prefix(count);
    return count > 0;
  }

 private:
  std::string_view text_;
};

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool InRange(int value, int lowest, int highest) {
  return value >= lowest && value <= highest;
}

// "Z", or a sign and hours with optional minutes, then the end.
bool ZoneEnds(FieldReader& reader) {
  if (reader.Take('Z') || reader.Take('z')) return reader.AtEnd();
  if (!reader.Take('+') && !reader.Take('-')) return reader.AtEnd();
  if (!InRange(reader.Number(2), 0, 23)) return false;
  if (reader.AtEnd()) return true;
  reader.Take(':');
  return InRange(reader.Number(2), 0, 59) && reader.AtEnd();
}

// hh:mm[:ss[.fraction]] and the zone.
bool TimeEnds(FieldReader& reader) {
  if (!InRange(reader.Number(2), 0, 23) || !reader.Take(':') || !InRange(reader.Number(2), 0, 59))
    return false;
  if (reader.Take(':')) {
    // 60: a leap second.
    if (!InRange(reader.Number(2), 0, 60)) return false;
    if ((reader.Take('.') || reader.Take(',')) && !reader.TakeDigits()) return false;
  }
  return ZoneEnds(reader);
}

}  // namespace

Text ReleaseDateOf(std::string_view timestamp) {
  FieldReader reader(timestamp);
  const int year = reader.Number(4);
  if (year < 1 || !reader.Take('-')) return {};
  const int month = reader.Number(2);
  if (!InRange(month, 1, 12) || !reader.Take('-')) return {};
  const int day = reader.Number(2);
  if (!InRange(day, 1, DaysInMonth(year, month))) return {};
  const bool whole =
      reader.AtEnd() ||
      ((reader.Take('T') || reader.Take('t') || reader.Take(' ')) && TimeEnds(reader));
  return whole ? Text(timestamp.substr(0, 10)) : Text();
}
