#pragma once
// A compiled regular expression and the matcher that runs it.
//
// The syntax is the familiar script dialect: literals, ".", classes "[...]"
// with ranges and negation, the escapes \w \W \d \D \s \S \b \B \n \r \t \f
// \v \xHH \uHHHH, groups "(...)" (numbered from 1 in the order of their
// opening parenthesis) and "(?:...)", alternation "|", the anchors "^" and
// "$", and the quantifiers * + ? {n} {n,} {n,m}, each greedy or, followed by
// "?", lazy. Back-references and look-around are not supported; a pattern
// that uses them fails to compile.
//
// The matcher simulates all alternatives in step (a Pike machine), so its
// time is linear in the subject and it never recurses: a hostile header or
// document cannot make it run away or exhaust a worker thread's stack. Its
// choice among alternatives is the one a backtracking matcher would make
// (leftmost match, earlier alternative first, greedy or lazy as written).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class RegExpProgram {
 public:
  // Case folding covers the ASCII letters. With `multiLine`, "^" and "$"
  // also match just after and just before a line break.
  static std::optional<RegExpProgram> Compile(std::u16string_view pattern, bool ignoreCase,
                                              bool multiLine);

  // Number of capturing groups, not counting the whole match.
  int GroupCount() const { return groupCount_; }

  // Finds the leftmost match that starts at or after `from`. On success
  // `captures` holds 2 × (GroupCount() + 1) positions: start and end of the
  // whole match, then of each group; −1 for a group that took no part.
  bool Search(std::u16string_view subject, std::size_t from,
              std::vector<std::int64_t>& captures) const;

  enum class Op : std::uint8_t {
    kChar,    // one given unit
    kAny,     // any unit but a line break
    kClass,   // a unit of classes_[arg]
    kSplit,   // continue at `arg` first, at `arg2` second
    kJump,    // continue at `arg`
    kSave,    // record the position in capture slot `arg`
    kAssert,  // a zero-width test, `arg` is an Assertion
    kMatch,
  };
  enum class Assertion : std::uint8_t {
    kLineStart,
    kLineEnd,
    kWordBoundary,
    kNotWordBoundary,
  };
  struct Instruction {
    Op op = Op::kMatch;
    std::uint32_t arg = 0;
    std::uint32_t arg2 = 0;
  };
  struct UnitRange {
    char16_t first;
    char16_t last;
  };
  struct UnitClass {
    std::vector<UnitRange> ranges;
    bool negated = false;
  };

 private:
  friend class RegExpCompiler;

  bool ClassContains(const UnitClass& unitClass, char16_t unit) const;
  bool UnitMatches(const Instruction& instruction, char16_t unit) const;
  bool AssertionHolds(Assertion assertion, std::u16string_view subject, std::size_t at) const;

  std::vector<Instruction> code_;
  std::vector<UnitClass> classes_;
  int groupCount_ = 0;
  bool ignoreCase_ = false;
  bool multiLine_ = false;
};
