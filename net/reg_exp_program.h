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
// The matcher simulates all alternatives in step (a Pike machine), so one
// search takes time linear in the subject and never recurses: a hostile
// header or document cannot make it run away or exhaust a worker thread's
// stack. Its choice among alternatives is the one a backtracking matcher
// would make (leftmost match, earlier alternative first, greedy or lazy as
// written).
//
// Finding every match (a global match) repeats the search from the end of
// each match. Alternatives that outlive a match (a+ in "a+b|a" runs on
// looking for its "b") would make each search read the rest of the subject
// again, quadratic in all; a Searcher keeps, from search to search, the
// points of the program and positions of the subject from which no match
// can be completed, so no search follows them again and all the matches
// together take time linear in the subject (times the program's length).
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

  // Successive searches of one subject, each from at or after where the
  // previous match ended.
  class Searcher {
   public:
    Searcher(const RegExpProgram& program, std::u16string_view subject);
    bool Search(std::size_t from, std::vector<std::int64_t>& captures);

   private:
    void MarkDeadEnds(std::size_t position);
    bool IsDeadEnd(std::uint32_t pc, std::size_t position) const;

    const RegExpProgram& program_;
    std::u16string_view subject_;
    // Per position, a list through deadEnds_ of the program points that
    // cannot complete a match from there; -1 ends a list.
    std::vector<std::int32_t> firstDeadEnd_;
    struct DeadEnd {
      std::uint32_t pc;
      std::int32_t next;
    };
    std::vector<DeadEnd> deadEnds_;
    // deadAt_[pc] == position + 1: pc is a dead end at that position.
    std::vector<std::size_t> deadAt_;
    // visited_[pc] == the stamp of a position: pc was followed there in
    // this search. Stamps grow from search to search.
    std::vector<std::size_t> visited_;
    std::size_t nextStamp_ = 0;
  };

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
