#pragma once
#include <string_view>

#include "net/text_types.h"

// Percent-encodes the UTF-8 form of a GBK text for a query string. Only
// ' ( ) * - . _ digits and ASCII letters pass; everything else, space
// included, becomes %XX with upper-case hex digits.
Text UrlEncode(std::string_view text);
