#pragma once
// The app a store page address names, by one rule for every address the
// program reads: a result row's address (whose history is asked for) and
// what the keyword box holds when a user pasted an app rather than typed a
// keyword. Only the digits are ever taken from it.
#include <optional>
#include <string_view>

#include "net/text_types.h"

// The most digits an app number may have (App Store numbers have ten).
inline constexpr std::size_t kMostAppIdDigits = 18;

// The app number of an address whose path (the part before any "?" or "#",
// after "scheme://host" when there is one) ends in a segment "/id" (any
// case) and 1 to kMostAppIdDigits digits, a trailing slash allowed:
// ".../cn/app/name/id12345?mt=8" and ".../id12345" give "12345". Empty
// otherwise. The host is not looked at: a result row's address is the
// service's own.
Text ExtractAppId(std::string_view address);

// The app number when `keywordBoxText` (surrounding blanks ignored) is
// - an http or https address on apps.apple.com or itunes.apple.com (any
//   case, optional port) that ExtractAppId takes a number from; or
// - "id" followed by digits and nothing else.
// Plain numbers, other hosts and anything else give nothing: a keyword.
std::optional<Text> LookupAppId(std::string_view keywordBoxText);
