#pragma once
// Where the two web services are. Both settings are read by one rule: a
// setting names "host", "host:port" or either after "https://" or
// "http://"; without a scheme the service is asked over HTTPS, so that
// nobody on the way reads the keyword or rewrites the answer; plain HTTP is
// only for a setting that asks for it (a local test service).
#include <string_view>

#include "net/text_types.h"

inline constexpr std::string_view kDefaultSearchHost = "itunes.apple.com";
inline constexpr std::string_view kDefaultHistoryHost = "history.zorvane.com";

// "scheme://host[:port]" of a setting as above, trailing slashes dropped.
Text ServiceBase(std::string_view setting);

// The search service: ZORVANE_SEARCH_HOST when set and not empty, the public
// App Store search host otherwise.
Text SearchBase();

// The version-history service: ZORVANE_HISTORY_BASE when set and not empty,
// kDefaultHistoryHost otherwise.
Text HistoryBase();
