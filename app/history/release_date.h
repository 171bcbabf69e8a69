#pragma once
// The release date of a version as the history list shows it: the calendar
// date of an ISO 8601 timestamp that the version-history service gives.
#include <string_view>

#include "net/text_types.h"

// "YYYY-MM-DD" of `timestamp` when it is an ISO 8601 date in the extended
// form, alone or followed by "T" (or a blank) and a time of day
// ("hh:mm", "hh:mm:ss", with a decimal fraction of the second) with an
// optional zone ("Z", "+hh", "+hh:mm", "+hhmm", or with "-"). The date is
// taken as written, not moved to another zone. Empty for anything else: a
// month or day that does not exist, an hour past 23, a number, trailing
// text.
Text ReleaseDateOf(std::string_view timestamp);
