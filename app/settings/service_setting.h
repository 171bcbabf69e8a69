#pragma once
// What a user may give as a service's address in the settings, as typed or
// as read back from the settings file: "host", "host:port" or either after
// "http://" or "https://", and nothing more (no path, no user, no query),
// so that a setting can only ever name where a request goes.
#include <cstddef>
#include <string_view>
#include <vector>

#include "net/text_types.h"

// Empty when the setting is acceptable; otherwise the message that says
// what is wrong with it. An empty setting is not acceptable.
Text CheckServiceSetting(std::string_view setting);

// The most version-history services the settings may list.
inline constexpr std::size_t kMostHistoryServices = 8;

// The non-blank lines of a list of services (one per line, as the settings
// box holds them), trimmed.
std::vector<Text> ServiceListLines(std::string_view list);

// Empty when every line of the list is an acceptable setting and there are
// no more than kMostHistoryServices of them; otherwise the first fault, with
// the number of its line among the non-blank ones.
Text CheckServiceList(std::string_view list);
