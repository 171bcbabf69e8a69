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

// Searches in one text that share one walk over its characters. A search
// from a position at or after the previous search's start continues the
// walk where that search left it, so finding every occurrence of a marker
// costs one pass over the text, not one pass per occurrence.
class TextSearcher {
 public:
  explicit TextSearcher(std::string_view text, bool caseInsensitive = true)
      : text_(text), caseInsensitive_(caseInsensitive) {}

  // What FindText(text, pattern, start) gives.
  std::int32_t Find(std::string_view pattern, std::int32_t start = 1);

 private:
  std::string_view text_;
  bool caseInsensitive_;
  // A character boundary no later than any start searched from since it
  // was reached; the walk goes on from here.
  std::size_t boundary_ = 0;
};

// The bytes between the first start marker and the first end marker after it,
// untrimmed; empty when either marker is missing.
Text TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);

// The bytes after the first occurrence of the marker; empty when absent.
Text TextAfter(std::string_view text, std::string_view marker);

// The bytes before the first occurrence of the marker; empty when absent.
Text TextBefore(std::string_view text, std::string_view marker);

// The text without the spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// Whether the text is one or more ASCII digits and nothing else.
bool IsAllDigits(std::string_view text);

// Whether `text` begins with `prefix`, compared as FindText compares:
// ASCII letters without regard to case, two-byte characters exactly.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// The text with its ASCII capitals lower-cased; the bytes of two-byte
// characters stay as they are (a trail byte may look like a capital).
Text LowerAscii(std::string_view text);
