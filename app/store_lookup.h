#pragma once
// What the keyword box holds when a user pasted an app rather than typed a
// keyword: a store page address of the App Store, or "id" and the app's
// number. Only the digits are ever taken from it.
#include <optional>
#include <string_view>

#include "net/text_types.h"

// The most digits an app number may have (App Store numbers have ten).
inline constexpr std::size_t kMostAppIdDigits = 18;

// The app number when `keywordBoxText` (surrounding blanks ignored) is
// - an http or https address on apps.apple.com or itunes.apple.com (any
//   case, optional port) whose path holds "/id" and digits ending a path
//   segment, with or without a query or fragment; or
// - "id" followed by digits and nothing else.
// Plain numbers, other hosts and anything else give nothing: a keyword.
std::optional<Text> LookupAppId(std::string_view keywordBoxText);
