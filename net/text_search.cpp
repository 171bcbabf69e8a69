/*
 * Finds byte patterns in GBK text only where a character starts, comparing ASCII letters without
 * regard to case when asked, and builds the marker cutting and small text helpers on that search.
 * TextSearcher::Find walks character boundaries from the remembered boundary_, and MatchesAt
 * compares the pattern at one candidate. Successive forward searches with one searcher share a
 * single walk, which TextBetween uses for its two markers.
 */
#include "net/text_search.h"

#include <algorithm>

#include "net/text_encoding.h"

namespace {

bool StartsTwoByteCharacter(std::string_view text, size_t at) {
  return GbkCharacterLength(text, at) == 2;
}

unsigned char FoldAsciiLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// The caller keeps at + pattern.size() within the text, because text is read at every pattern
// index without a check.
bool MatchesAt(std::string_view text, size_t at, std::string_view pattern, bool caseInsensitive) {
  size_t i = 0;
  while (i < pattern.size()) {
    const auto want = static_cast<unsigned char>(pattern[i]);
    const auto have = static_cast<unsigned char>(text[at + i]);
    if (caseInsensitive && StartsTwoByteCharacter(pattern, i)) {
      // A trail byte may be an ASCII letter; it must not be folded.
      if (want != have || pattern[i + 1] != text[at + i + 1]) return false;
      i += 2;
      continue;
    }
    const bool equal = want == have || (caseInsensitive && want < 0x80 &&
                                        FoldAsciiLetter(want) == FoldAsciiLetter(have));
    if (!equal) return false;
    ++i;
  }
  return true;
}

}  // namespace

std::int32_t TextSearcher::Find(std::string_view pattern, std::int32_t start) {
  // A start below 1 counts as 1, so 0 or a negative start searches the whole text.
  if (start < 1) start = 1;
  const size_t first = static_cast<size_t>(start) - 1;
  // first < size is tested before the subtraction, so it cannot wrap. With a 5-byte text, a 3-byte
  // pattern and start 4, first is 3 and 3 > 2, which gives -1.
  if (text_.empty() || pattern.empty() || first >= text_.size() ||
      pattern.size() > text_.size() - first) {
    return -1;
  }
  if (boundary_ > first) boundary_ = 0;  // a search further back walks again
  for (size_t at = first; at + pattern.size() <= text_.size(); ++at) {
    // Boundaries only move forward with the candidate, so one walk serves
    // every candidate, and the next search from here on.
    size_t next = boundary_;
    // With a two-byte character at 0, the candidate 1 walks next to 2 and is skipped because next
    // != at. boundary_ stays 0, the last boundary before the candidate, so the walk for the next
    // candidate resumes from there.
    while (next < at) {
      boundary_ = next;
      next += StartsTwoByteCharacter(text_, next) ? 2 : 1;
    }
    if (next != at) continue;
    // Recording the candidate lets the next candidate's walk begin here.
    boundary_ = at;
    if (MatchesAt(text_, at, pattern, caseInsensitive_)) return static_cast<std::int32_t>(at + 1);
  }
  return -1;
}

std::int32_t FindText(std::string_view text, std::string_view pattern, std::int32_t start,
                      bool caseInsensitive) {
  return TextSearcher(text, caseInsensitive).Find(pattern, start);
}

Text TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
  TextSearcher searcher(text);
  // The end marker is searched for from just past the start marker, so the two cannot overlap. In
  // "a<b>c", "<" is at 2, s is 3 and ">" is at 4, which gives "b".
  const std::int32_t p = searcher.Find(startMarker);
  if (p == -1) return {};
  const std::int32_t s = p + static_cast<std::int32_t>(startMarker.size());
  const std::int32_t q = searcher.Find(endMarker, s);
  if (q == -1) return {};
  return Text(text.substr(static_cast<size_t>(s) - 1, static_cast<size_t>(q - s)));
}

Text TextAfter(std::string_view text, std::string_view marker) {
  const std::int32_t p = FindText(text, marker);
  if (p == -1) return {};
  // p - 1 is the marker's 0-based start, and adding its size skips the marker.
  return Text(text.substr(static_cast<size_t>(p) - 1 + marker.size()));
}

Text TextBefore(std::string_view text, std::string_view marker) {
  const std::int32_t p = FindText(text, marker);
  if (p == -1) return {};
  return Text(text.substr(0, static_cast<size_t>(p) - 1));
}

std::string_view TrimBlanks(std::string_view text) {
  // Only space and tab are trimmed; line breaks and other control characters stay.
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsAllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The size test comes first because MatchesAt reads the text at every index of the prefix.
  return text.size() >= prefix.size() && MatchesAt(text, 0, prefix, true);
}

Text LowerAscii(std::string_view text) {
  Text lower(text);
  for (std::size_t at = 0; at < lower.size();) {
    // Stepping by whole characters keeps trail bytes, whose range 0x40 and up includes the
    // capitals, from being lowered.
    const std::size_t length = GbkCharacterLength(lower, at);
    if (length == 1)
      lower[at] = static_cast<char>(FoldAsciiLetter(static_cast<unsigned char>(lower[at])));
    at += length;
  }
  return lower;
}
