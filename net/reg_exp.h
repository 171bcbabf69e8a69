#pragma once
// A regular expression over GBK text: create with a pattern and options, run
// it on a text, then read the matches and their groups by 1-based index, or
// replace. Matching works on characters (the text's UTF-16 form), so the
// trail byte of a two-byte character is never mistaken for an ASCII one.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "net/reg_exp_program.h"
#include "net/text_types.h"

class RegExp {
 public:
  // Each option is on when not given. Returns false for a pattern the
  // engine cannot compile; the instance then matches nothing.
  bool Create(std::string_view pattern, std::optional<bool> ignoreCase = std::nullopt,
              std::optional<bool> multiLine = std::nullopt,
              std::optional<bool> global = std::nullopt);

  Text GetPattern() const { return pattern_; }
  std::int32_t MatchCount() const { return static_cast<std::int32_t>(matches_.size()); }

  // The text of match i; empty text for an index outside the matches.
  Text MatchValue(std::int32_t i) const;

  // Group j of match i (both from 1); empty text when either is outside the
  // matches or the group took no part in the match.
  Text SubMatch(std::int32_t i, std::int32_t j) const;

  // Number of groups of match 1; 0 when there is no match.
  std::int32_t SubMatchCount() const;

  // Runs the pattern on `text`: all matches with the global option, else the
  // first. Keeps them for the accessors and returns their number.
  std::int32_t Execute(std::string_view text);

  // `text` with the matches (all, or the first) replaced. In `replacement`,
  // $1..$99 stand for a group, $& for the match, $` and $' for the text
  // before and after it, and $$ for a dollar sign.
  Text Replace(std::string_view text, std::string_view replacement) const;

 private:
  struct Match {
    Text value;
    std::vector<Text> groups;
  };

  // Every match of the program in `subject` as capture positions.
  std::vector<std::vector<std::int64_t>> FindAll(std::u16string_view subject) const;

  Text pattern_;
  std::optional<RegExpProgram> program_;
  bool global_ = true;
  std::vector<Match> matches_;
};
