#pragma once
// Finding and cutting marker-delimited parts of GBK text (raw HTTP headers,
// for instance). Positions are 1-based byte positions; −1 means not found.
#include <cstdint>
#include <string_view>

#include "net/text_types.h"

// First position at or after `start` where `pattern` occurs, never inside a
// two-byte character. Case-insensitive folding applies to ASCII letters only;
// two-byte characters of the pattern must match both bytes exactly.
std::int32_t FindText(std::string_view text, std::string_view pattern, std::int32_t start = 1,
                      bool caseInsensitive = true);

// The bytes between the first start marker and the first end marker after it,
// untrimmed; empty when either marker is missing.
Text TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);

// The bytes after the first occurrence of the marker; empty when absent.
Text TextAfter(std::string_view text, std::string_view marker);

// The bytes before the first occurrence of the marker; empty when absent.
Text TextBefore(std::string_view text, std::string_view marker);

// The text without the spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);
