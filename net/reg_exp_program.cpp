/*
 * Turns a pattern into a small instruction program and runs it over UTF-16 text. RegExpCompiler
 * parses the pattern by recursive descent into a Node tree. It then lays the tree out as unit
 * tests (kChar, kAny, kClass), assertions, kSplit and kJump branches and kSave capture marks,
 * ending in kMatch, and collects character classes into the program's table. Searcher simulates
 * the program breadth first: at each subject position it keeps the live threads in priority order,
 * at most one per instruction, so the first-listed alternative and the earliest start win. Kept
 * across searches on one subject, it remembers instruction and position pairs that cannot match
 * and skips them.
 */
#include "net/reg_exp_program.h"

#include <algorithm>
#include <utility>

#include "net/number_text.h"

namespace {

using Op = RegExpProgram::Op;
using Assertion = RegExpProgram::Assertion;
using UnitClass = RegExpProgram::UnitClass;
using UnitRange = RegExpProgram::UnitRange;

// Limits that keep a pathological pattern from building a huge program.
constexpr std::size_t kMaxInstructions = 20000;
// Counts in braces above this reject the pattern; readNumber stops growing at one more than this,
// so a long digit run cannot overflow int.
constexpr int kMaxRepeatCount = 1000;
// Each '(' passes nesting + 1 to ParseAlternation, so this bounds both group depth and recursion.
constexpr int kMaxNesting = 200;
// Stored in Node::max for *, + and {n,}; EmitRepeat then emits a loop instead of optional copies.
constexpr int kUnbounded = -1;

// Only ASCII letters fold. The compiler folds the unit it stores in kChar and UnitMatches folds
// the subject unit, so 'Q' and 'q' both meet a stored 'q'.
char16_t FoldCase(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Class ranges are stored unfolded, so under ignoreCase a unit is tested again in its other case:
// [a-c] accepts 'B' through 'b'.
char16_t OtherCase(char16_t unit) {
  if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit + (u'a' - u'A'));
  if (unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - (u'a' - u'A'));
  return unit;
}

// '.' refuses these units, and in multi-line mode ^ and $ treat them as line ends.
bool IsLineBreak(char16_t unit) {
  return unit == u'\n' || unit == u'\r' || unit == u'\u2028' || unit == u'\u2029';
}

bool IsWordUnit(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
         (unit >= u'0' && unit <= u'9') || unit == u'_';
}

// The ranges of \d, \w and \s; their negations are the same ranges negated.
std::vector<UnitRange> DigitRanges() {
  return {{u'0', u'9'}};
}
std::vector<UnitRange> WordRanges() {
  return {{u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}};
}
std::vector<UnitRange> SpaceRanges() {
  return {{u'\t', u'\r'},         {u' ', u' '},           {u'\u00A0', u'\u00A0'},
          {u'\u1680', u'\u1680'}, {u'\u2000', u'\u200A'}, {u'\u2028', u'\u2029'},
          {u'\u202F', u'\u202F'}, {u'\u205F', u'\u205F'}, {u'\u3000', u'\u3000'},
          {u'\uFEFF', u'\uFEFF'}};
}

// Everything not in `ranges` (which must be sorted and disjoint).
std::vector<UnitRange> Complement(const std::vector<UnitRange>& ranges) {
  // `next` is the first unit not yet covered, and each gap before a range is emitted. Its type is
  // char32_t, so after a range ending at 0xFFFF it becomes 0x10000 and no tail is added. {'0','9'}
  // gives [0, '/'] and [':', 0xFFFF].
  std::vector<UnitRange> result;
  char32_t next = 0;
  for (const UnitRange& range : ranges) {
    if (range.first > next) {
      result.push_back({static_cast<char16_t>(next), static_cast<char16_t>(range.first - 1)});
    }
    next = static_cast<char32_t>(range.last) + 1;
  }
  if (next <= 0xFFFF) result.push_back({static_cast<char16_t>(next), u'\uFFFF'});
  return result;
}

// A parse tree node. kGroup and kRepeat always hold exactly one child, while kConcat and
// kAlternate hold any number; unit is read only for kUnit, and min, max and greedy only for
// kRepeat.
struct Node {
  enum class Kind { kEmpty, kUnit, kAny, kClass, kGroup, kConcat, kAlternate, kRepeat, kAssert };
  Kind kind = Kind::kEmpty;
  char16_t unit = 0;
  // Class index, group number (0 for a non-capturing group) or assertion.
  std::uint32_t index = 0;
  int min = 0;
  int max = 0;
  bool greedy = true;
  std::vector<Node> children;
};

Node MakeNode(Node::Kind kind, std::uint32_t index = 0) {
  Node node;
  node.kind = kind;
  node.index = index;
  return node;
}

}  // namespace

// Parses a pattern into a tree, then lays the tree out as instructions.
class RegExpCompiler {
 public:
  // The options go straight into the program: EmitNode reads ignoreCase to fold literals, and
  // matching reads both options.
  RegExpCompiler(std::u16string_view pattern, bool ignoreCase, bool multiLine) : pattern_(pattern) {
    program_.ignoreCase_ = ignoreCase;
    program_.multiLine_ = multiLine;
  }

  std::optional<RegExpProgram> Run() {
    Node root;
    // Parsing stops at a ')' it cannot close, so at_ short of the end means an unbalanced pattern
    // such as "a)b".
    if (!ParseAlternation(root, 0) || at_ != pattern_.size()) return std::nullopt;
    // Capture slots 0 and 1 are the whole match.
    Append(Op::kSave, 0);
    if (!EmitNode(root)) return std::nullopt;
    Append(Op::kSave, 1);
    Append(Op::kMatch);
    // EmitNode checks the size only before each node, so the finished program is checked again
    // here.
    if (program_.code_.size() > kMaxInstructions) return std::nullopt;
    program_.groupCount_ = groupCount_;
    return std::move(program_);
  }

 private:
  bool AtEnd() const { return at_ >= pattern_.size(); }
  char16_t Peek() const { return pattern_[at_]; }
  bool Accept(char16_t unit) {
    if (AtEnd() || Peek() != unit) return false;
    ++at_;
    return true;
  }

  bool ParseAlternation(Node& out, int nesting) {
    if (nesting > kMaxNesting) return false;
    Node first;
    if (!ParseSequence(first, nesting)) return false;
    if (AtEnd() || Peek() != u'|') {
      out = std::move(first);
      return true;
    }
    out = MakeNode(Node::Kind::kAlternate);
    out.children.push_back(std::move(first));
    // An empty branch, as in "a|", becomes an empty kConcat that matches the empty string.
    while (Accept(u'|')) {
      Node next;
      if (!ParseSequence(next, nesting)) return false;
      out.children.push_back(std::move(next));
    }
    return true;
  }

  bool ParseSequence(Node& out, int nesting) {
    out = MakeNode(Node::Kind::kConcat);
    while (!AtEnd() && Peek() != u'|' && Peek() != u')') {
      Node atom;
      bool repeatable = true;
      if (!ParseAtom(atom, repeatable, nesting)) return false;
      if (!ParseQuantifier(atom, repeatable)) return false;
      out.children.push_back(std::move(atom));
    }
    return true;
  }

  bool ParseAtom(Node& out, bool& repeatable, int nesting) {
    // ParseSequence calls this only while a unit remains, so the read needs no end check.
    const char16_t unit = pattern_[at_++];
    switch (unit) {
      case u'(': {
        std::uint32_t group = 0;
        if (Accept(u'?')) {
          if (!Accept(u':')) return false;  // look-around is not supported
        } else {
          // Groups are numbered by opening parenthesis before the inner pattern is parsed: in
          // "(a(b))" the outer group is 1 and the inner one 2.
          group = static_cast<std::uint32_t>(++groupCount_);
        }
        Node inner;
        if (!ParseAlternation(inner, nesting + 1) || !Accept(u')')) return false;
        out = MakeNode(Node::Kind::kGroup, group);
        out.children.push_back(std::move(inner));
        return true;
      }
      case u'[':
        return ParseClass(out);
      case u'.':
        out = MakeNode(Node::Kind::kAny);
        return true;
      case u'^':
        out = AssertNode(Assertion::kLineStart);
        // Because assertions are not repeatable, ParseQuantifier rejects "^*" and "$+".
        repeatable = false;
        return true;
      case u'$':
        out = AssertNode(Assertion::kLineEnd);
        repeatable = false;
        return true;
      case u'\\':
        return ParseEscape(out, repeatable);
      case u'*':
      case u'+':
      case u'?':
        return false;  // nothing to repeat
      case u'{': {
        // A brace that does not form a quantifier is an ordinary character.
        const std::size_t before = at_ - 1;
        // Rewinds to the brace so ReadBraceQuantifier can read it. A complete quantifier here, as
        // in a pattern starting "{2}", has nothing to repeat and fails; "{x" restores the position
        // and gives a literal '{'.
        at_ = before;
        int min = 0;
        int max = 0;
        if (ReadBraceQuantifier(min, max)) return false;
        at_ = before + 1;
        out = UnitNode(unit);
        return true;
      }
      default:
        out = UnitNode(unit);
        return true;
    }
  }

  bool ParseEscape(Node& out, bool& repeatable) {
    if (AtEnd()) return false;
    const char16_t unit = pattern_[at_++];
    switch (unit) {
      case u'b':
        out = AssertNode(Assertion::kWordBoundary);
        repeatable = false;
        return true;
      case u'B':
        out = AssertNode(Assertion::kNotWordBoundary);
        repeatable = false;
        return true;
      case u'd':
      case u'D':
      case u'w':
      case u'W':
      case u's':
      case u'S':
        // The negated shorthands come already complemented, so the class itself is not marked
        // negated.
        out = ClassNode(ShorthandRanges(unit), false);
        return true;
      default:
        if (unit >= u'1' && unit <= u'9') return false;  // back-references are not supported
        char16_t literal = 0;
        if (!EscapedUnit(unit, literal)) return false;
        out = UnitNode(literal);
        return true;
    }
  }

  // The unit an escape outside the shorthand classes stands for.
  bool EscapedUnit(char16_t unit, char16_t& literal) {
    switch (unit) {
      case u'n':
        literal = u'\n';
        return true;
      case u'r':
        literal = u'\r';
        return true;
      case u't':
        literal = u'\t';
        return true;
      case u'f':
        literal = u'\f';
        return true;
      case u'v':
        literal = u'\v';
        return true;
      // \0 is the zero unit. ParseEscape rejects \1 to \9 before they get here, but inside a class
      // they reach the default case and stand for themselves.
      case u'0':
        literal = 0;
        return true;
      case u'x':
        return ReadHexUnit(2, unit, literal);
      case u'u':
        return ReadHexUnit(4, unit, literal);
      default:
        // Any other escaped character stands for itself.
        literal = unit;
        return true;
    }
  }

  // \xHH or \uHHHH; with too few hex digits the letter stands for itself.
  bool ReadHexUnit(int digits, char16_t letter, char16_t& literal) {
    // All digits must be present and valid: "\x4G" gives 'x' and leaves "4G" as ordinary units,
    // while "\x41" gives unit 0x41.
    if (at_ + static_cast<std::size_t>(digits) <= pattern_.size()) {
      int value = 0;
      bool valid = true;
      for (int i = 0; i < digits && valid; ++i) {
        const int digit = HexValue(pattern_[at_ + static_cast<std::size_t>(i)]);
        valid = digit >= 0;
        value = value * 16 + digit;
      }
      if (valid) {
        at_ += static_cast<std::size_t>(digits);
        literal = static_cast<char16_t>(value);
        return true;
      }
    }
    literal = letter;
    return true;
  }

  std::vector<UnitRange> ShorthandRanges(char16_t letter) {
    switch (letter) {
      case u'd':
        return DigitRanges();
      case u'D':
        return Complement(DigitRanges());
      case u'w':
        return WordRanges();
      case u'W':
        return Complement(WordRanges());
      case u's':
        return SpaceRanges();
      default:
        return Complement(SpaceRanges());
    }
  }

  bool ParseClass(Node& out) {
    // '^' negates only right after '['; anywhere else in the class it is an ordinary unit.
    const bool negated = Accept(u'^');
    std::vector<UnitRange> ranges;
    while (!AtEnd() && Peek() != u']') {
      std::vector<UnitRange> item;
      char16_t first = 0;
      if (!ParseClassItem(item, first)) return false;
      if (!item.empty()) {
        ranges.insert(ranges.end(), item.begin(), item.end());
        continue;
      }
      // A single unit; it may start a range "a-z".
      char16_t last = first;
      // A dash starts a range only when a unit other than ']' follows it, so in "[a-]" and "[-a]"
      // the dash is literal.
      if (at_ + 1 < pattern_.size() && Peek() == u'-' && pattern_[at_ + 1] != u']') {
        ++at_;
        std::vector<UnitRange> endItem;
        if (!ParseClassItem(endItem, last)) return false;
        if (!endItem.empty()) {
          // "a-\d": the dash is an ordinary character.
          ranges.push_back({first, first});
          ranges.push_back({u'-', u'-'});
          ranges.insert(ranges.end(), endItem.begin(), endItem.end());
          continue;
        }
        // A reversed range such as "[z-a]" fails the pattern.
        if (last < first) return false;
      }
      ranges.push_back({first, last});
    }
    if (!Accept(u']')) return false;
    out = ClassNode(std::move(ranges), negated);
    return true;
  }

  // One member of a class: either a set of ranges (a shorthand escape) in
  // `ranges`, or a single unit in `unit` with `ranges` left empty.
  bool ParseClassItem(std::vector<UnitRange>& ranges, char16_t& unit) {
    if (AtEnd()) return false;
    const char16_t next = pattern_[at_++];
    if (next != u'\\') {
      unit = next;
      return true;
    }
    if (AtEnd()) return false;
    const char16_t escaped = pattern_[at_++];
    switch (escaped) {
      case u'd':
      case u'D':
      case u'w':
      case u'W':
      case u's':
      case u'S':
        ranges = ShorthandRanges(escaped);
        return true;
      case u'b':
        // Inside a class, \b is the backspace unit, not a word boundary.
        unit = u'\b';
        return true;
      default:
        return EscapedUnit(escaped, unit);
    }
  }

  bool ParseQuantifier(Node& atom, bool repeatable) {
    if (AtEnd()) return true;
    int min = 0;
    int max = 0;
    switch (Peek()) {
      case u'*':
        ++at_;
        max = kUnbounded;
        break;
      case u'+':
        ++at_;
        min = 1;
        max = kUnbounded;
        break;
      case u'?':
        ++at_;
        max = 1;
        break;
      case u'{':
        // If the brace does not form {n}, {n,} or {n,m}, the atom stays unquantified and the brace
        // is read next as a literal atom, so "a{x}" matches those four units.
        if (!ReadBraceQuantifier(min, max)) return true;
        break;
      default:
        return true;
    }
    // A quantifier after an assertion fails the whole pattern instead of being read literally.
    if (!repeatable) return false;
    // A trailing '?' makes the repeat lazy, so in "a+?" the split prefers leaving the loop.
    const bool greedy = !Accept(u'?');
    Node repeat = MakeNode(Node::Kind::kRepeat);
    repeat.min = min;
    repeat.max = max;
    repeat.greedy = greedy;
    repeat.children.push_back(std::move(atom));
    atom = std::move(repeat);
    return true;
  }

  // Reads {n}, {n,} or {n,m} at the current position and moves past it;
  // leaves the position alone and returns false when there is none.
  bool ReadBraceQuantifier(int& min, int& max) {
    std::size_t at = at_ + 1;
    auto readNumber = [&](int& value) {
      const std::size_t start = at;
      value = 0;
      while (at < pattern_.size() && pattern_[at] >= u'0' && pattern_[at] <= u'9') {
        value = std::min(value * 10 + (pattern_[at] - u'0'), kMaxRepeatCount + 1);
        ++at;
      }
      return at > start;
    };
    if (!readNumber(min)) return false;
    max = min;
    if (at < pattern_.size() && pattern_[at] == u',') {
      ++at;
      // An empty maximum means no upper bound: "{3,}" gives min 3 and kUnbounded, while "{,5}" has
      // no minimum and is no quantifier.
      if (!readNumber(max)) max = kUnbounded;
    }
    if (at >= pattern_.size() || pattern_[at] != u'}') return false;
    // This covers cases such as "{1001}" or "{5,2}"; EmitRepeat fails whenever max is below min,
    // as it is for min 1 and max 0.
    if (min > kMaxRepeatCount || max > kMaxRepeatCount || (max != kUnbounded && max < min)) {
      // Valid shape, unusable counts: the pattern is rejected by the caller
      // through an impossible quantifier.
      min = 1;
      max = 0;
    }
    at_ = at + 1;
    return true;
  }

  Node UnitNode(char16_t unit) {
    Node node = MakeNode(Node::Kind::kUnit);
    node.unit = unit;
    return node;
  }

  Node AssertNode(Assertion assertion) {
    return MakeNode(Node::Kind::kAssert, static_cast<std::uint32_t>(assertion));
  }

  Node ClassNode(std::vector<UnitRange> ranges, bool negated) {
    // Each class node adds its own table entry, with the ranges sorted by first unit, even when
    // the same class already exists.
    std::sort(ranges.begin(), ranges.end(),
              [](const UnitRange& a, const UnitRange& b) { return a.first < b.first; });
    program_.classes_.push_back(UnitClass{std::move(ranges), negated});
    return MakeNode(Node::Kind::kClass, static_cast<std::uint32_t>(program_.classes_.size() - 1));
  }

  std::size_t Append(Op op, std::uint32_t arg = 0, std::uint32_t arg2 = 0) {
    program_.code_.push_back({op, arg, arg2});
    // The returned index lets a split or jump be patched once its targets are known.
    return program_.code_.size() - 1;
  }
  std::uint32_t Here() const { return static_cast<std::uint32_t>(program_.code_.size()); }

  bool EmitNode(const Node& node) {
    // The check runs before each node, so a huge repeat stops emitting early.
    if (program_.code_.size() > kMaxInstructions) return false;
    switch (node.kind) {
      case Node::Kind::kEmpty:
        return true;
      case Node::Kind::kUnit:
        // The unit is folded at compile time to match the folding of subject units in UnitMatches.
        Append(Op::kChar, program_.ignoreCase_ ? FoldCase(node.unit) : node.unit);
        return true;
      case Node::Kind::kAny:
        Append(Op::kAny);
        return true;
      case Node::Kind::kClass:
        Append(Op::kClass, node.index);
        return true;
      case Node::Kind::kAssert:
        Append(Op::kAssert, node.index);
        return true;
      case Node::Kind::kGroup:
        if (node.index == 0) return EmitNode(node.children.front());
        // Group n records its start in slot 2n and its end in slot 2n + 1, next to the whole-match
        // slots 0 and 1.
        Append(Op::kSave, 2 * node.index);
        if (!EmitNode(node.children.front())) return false;
        Append(Op::kSave, 2 * node.index + 1);
        return true;
      case Node::Kind::kConcat:
        for (const Node& child : node.children) {
          if (!EmitNode(child)) return false;
        }
        return true;
      case Node::Kind::kAlternate:
        return EmitAlternation(node);
      case Node::Kind::kRepeat:
        return EmitRepeat(node);
    }
    return false;
  }

  // Each branch except the last is guarded by a split that tries it first and otherwise goes on to
  // the next branch; every branch jumps to the common end. For "a|b" the layout is: 0 split 1,3; 1
  // char a; 2 jump 4; 3 char b; 4 the code that follows.
  bool EmitAlternation(const Node& node) {
    std::vector<std::size_t> jumpsToEnd;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      const bool last = i + 1 == node.children.size();
      std::size_t split = 0;
      if (!last) split = Append(Op::kSplit, Here() + 1);
      if (!EmitNode(node.children[i])) return false;
      if (!last) {
        jumpsToEnd.push_back(Append(Op::kJump));
        program_.code_[split].arg2 = Here();
      }
    }
    for (std::size_t jump : jumpsToEnd) program_.code_[jump].arg = Here();
    return true;
  }

  // A split that prefers continuing into the body when greedy.
  void PatchSplit(std::size_t split, std::uint32_t body, std::uint32_t exit, bool greedy) {
    // addThread follows arg before arg2, so arg is the preferred path.
    program_.code_[split].arg = greedy ? body : exit;
    program_.code_[split].arg2 = greedy ? exit : body;
  }

  bool EmitRepeat(const Node& node) {
    // This rejects the min 1, max 0 marker that ReadBraceQuantifier sets for unusable counts.
    if (node.max != kUnbounded && node.max < node.min) return false;
    const Node& body = node.children.front();
    // The required copies are the body emitted min times in a row; {0} emits nothing here.
    for (int i = 0; i < node.min; ++i) {
      if (!EmitNode(body)) return false;
    }
    if (node.max == kUnbounded) {
      // Greedy "a*" lays out as: 0 split 1,3; 1 char a; 2 jump 0; 3 exit. A lazy loop swaps the
      // split's targets.
      const std::size_t split = Append(Op::kSplit);
      if (!EmitNode(body)) return false;
      Append(Op::kJump, static_cast<std::uint32_t>(split));
      PatchSplit(split, static_cast<std::uint32_t>(split + 1), Here(), node.greedy);
      return true;
    }
    // Each optional copy is entered only after the one before it matched.
    std::vector<std::size_t> splits;
    // "a{2,4}" lays out as: a, a, split, a, split, a. Both splits lead to the end, so skipping one
    // optional copy skips the rest.
    for (int i = node.min; i < node.max; ++i) {
      splits.push_back(Append(Op::kSplit));
      if (!EmitNode(body)) return false;
    }
    for (std::size_t split : splits) {
      PatchSplit(split, static_cast<std::uint32_t>(split + 1), Here(), node.greedy);
    }
    return true;
  }

  std::u16string_view pattern_;
  std::size_t at_ = 0;
  int groupCount_ = 0;
  RegExpProgram program_;
};

std::optional<RegExpProgram> RegExpProgram::Compile(std::u16string_view pattern, bool ignoreCase,
                                                    bool multiLine) {
  return RegExpCompiler(pattern, ignoreCase, multiLine).Run();
}

bool RegExpProgram::ClassContains(const UnitClass& unitClass, char16_t unit) const {
  auto inRanges = [&](char16_t u) {
    return std::any_of(unitClass.ranges.begin(), unitClass.ranges.end(),
                       [u](const UnitRange& r) { return u >= r.first && u <= r.last; });
  };
  // Negation is applied after the case test, so under ignoreCase [^a] rejects both 'a' and 'A'.
  const bool contained = inRanges(unit) || (ignoreCase_ && inRanges(OtherCase(unit)));
  return contained != unitClass.negated;
}

bool RegExpProgram::UnitMatches(const Instruction& instruction, char16_t unit) const {
  switch (instruction.op) {
    case Op::kChar:
      // The kChar argument is already folded under ignoreCase, so only the subject unit needs
      // folding here.
      return static_cast<std::uint32_t>(ignoreCase_ ? FoldCase(unit) : unit) == instruction.arg;
    case Op::kAny:
      return !IsLineBreak(unit);
    case Op::kClass:
      return ClassContains(classes_[instruction.arg], unit);
    default:
      return false;
  }
}

bool RegExpProgram::AssertionHolds(Assertion assertion, std::u16string_view subject,
                                   std::size_t at) const {
  switch (assertion) {
    case Assertion::kLineStart:
      // Without multi-line, ^ holds only at 0 and $ only at the end. The at == size test comes
      // first, so subject[at] is read only inside the text.
      return at == 0 || (multiLine_ && IsLineBreak(subject[at - 1]));
    case Assertion::kLineEnd:
      return at == subject.size() || (multiLine_ && IsLineBreak(subject[at]));
    case Assertion::kWordBoundary:
    case Assertion::kNotWordBoundary: {
      const bool before = at > 0 && IsWordUnit(subject[at - 1]);
      const bool after = at < subject.size() && IsWordUnit(subject[at]);
      // A boundary is a position where exactly one neighbour is a word unit: in "ab", position 0
      // is a boundary and position 1 is not.
      return (before != after) == (assertion == Assertion::kWordBoundary);
    }
  }
  return false;
}

namespace {

// One live alternative: where it is in the program and what it captured.
struct Thread {
  // pc indexes the program's code; captures has one slot per group start and end, -1 until a kSave
  // sets it.
  std::uint32_t pc;
  std::vector<std::int64_t> captures;
};

}  // namespace

bool RegExpProgram::Search(std::u16string_view subject, std::size_t from,
                           std::vector<std::int64_t>& captures) const {
  return Searcher(*this, subject).Search(from, captures);
}

// Both tables have one entry per instruction. A zero in deadAt_ means no mark, because marks store
// the position plus one.
RegExpProgram::Searcher::Searcher(const RegExpProgram& program, std::u16string_view subject)
    : program_(program),
      subject_(subject),
      deadAt_(program.code_.size(), 0),
      visited_(program.code_.size(), static_cast<std::size_t>(-1)) {}

void RegExpProgram::Searcher::MarkDeadEnds(std::size_t position) {
  // firstDeadEnd_ stays empty until some search records a dead end, and from then on it covers
  // positions 0 to the subject size.
  if (position >= firstDeadEnd_.size()) return;
  for (std::int32_t at = firstDeadEnd_[position]; at >= 0; at = deadEnds_[at].next) {
    // Each instruction keeps only its latest mark, and IsDeadEnd compares it with one position, so
    // a mark left from another position does not count.
    deadAt_[deadEnds_[at].pc] = position + 1;
  }
}

bool RegExpProgram::Searcher::IsDeadEnd(std::uint32_t pc, std::size_t position) const {
  return deadAt_[pc] == position + 1;
}

bool RegExpProgram::Searcher::Search(std::size_t from, std::vector<std::int64_t>& captures) {
  const std::vector<Instruction>& code = program_.code_;
  // Two slots per group plus the whole-match pair: 2 groups give 6.
  const std::size_t slots = 2 * static_cast<std::size_t>(program_.groupCount_ + 1);
  std::vector<Thread> current;
  std::vector<Thread> next;
  std::vector<Thread> pending;
  // Every thread that waited for a unit, with its position: those beyond
  // the match found become dead ends for the searches after this one.
  std::vector<std::pair<std::size_t, std::uint32_t>> waited;
  bool matched = false;

  // Follows the non-consuming instructions from `start` in priority order
  // and adds the threads that wait for a unit (or have matched) to `list`.
  // visited_ keeps priority order and stops loops over empty bodies.
  const std::size_t firstStamp = nextStamp_;
  // Each position from `from` to the end gets its own stamp in this search, and nextStamp_ moves
  // past all of them, so stamps of earlier positions and searches do not collide and visited_ is
  // not cleared. Starting at 3 in a 10-unit subject reserves 9 stamps.
  nextStamp_ += subject_.size() - from + 2;
  auto addThread = [&](std::vector<Thread>& list, Thread start, std::size_t at) {
    const std::size_t stamp = firstStamp + (at - from);
    pending.push_back(std::move(start));
    while (!pending.empty()) {
      Thread thread = std::move(pending.back());
      pending.pop_back();
      // A later arrival at the same instruction and position has lower priority and is dropped.
      if (visited_[thread.pc] == stamp) continue;
      visited_[thread.pc] = stamp;
      const Instruction& instruction = code[thread.pc];
      switch (instruction.op) {
        case Op::kJump:
          thread.pc = instruction.arg;
          pending.push_back(std::move(thread));
          break;
        case Op::kSplit: {
          // The second branch gets its own copy of the captures, because each branch may go on to
          // save different positions.
          Thread second{instruction.arg2, thread.captures};
          thread.pc = instruction.arg;
          pending.push_back(std::move(second));
          // It is pushed last so it is popped first: arg is explored before arg2.
          pending.push_back(std::move(thread));
          break;
        }
        case Op::kSave:
          thread.captures[instruction.arg] = static_cast<std::int64_t>(at);
          ++thread.pc;
          pending.push_back(std::move(thread));
          break;
        case Op::kAssert:
          if (program_.AssertionHolds(static_cast<Assertion>(instruction.arg), subject_, at)) {
            ++thread.pc;
            pending.push_back(std::move(thread));
          }
          break;
        case Op::kMatch:
          list.push_back(std::move(thread));
          break;
        default:
          // Only consuming instructions reach here; one known to fail from this position is
          // dropped without being queued.
          if (IsDeadEnd(thread.pc, at)) break;
          waited.emplace_back(at, thread.pc);
          list.push_back(std::move(thread));
          break;
      }
    }
  };

  // `at` goes up to subject_.size(), so matches that end there, or are empty there, are found.
  for (std::size_t at = from; at <= subject_.size(); ++at) {
    // A new attempt starting here has the lowest priority of all.
    MarkDeadEnds(at);
    if (!matched) addThread(current, Thread{0, std::vector<std::int64_t>(slots, -1)}, at);
    // Before any match, an empty list only means the starts so far failed; the next position
    // brings a new start.
    if (current.empty()) {
      if (matched) break;
      continue;
    }
    // The marks for at + 1 must be set before the surviving threads are advanced into that
    // position.
    MarkDeadEnds(at + 1);
    for (Thread& thread : current) {
      const Instruction& instruction = code[thread.pc];
      // The threads before this one have higher priority and have already moved into `next`; if
      // one of them matches later, its captures replace these.
      if (instruction.op == Op::kMatch) {
        captures = std::move(thread.captures);
        matched = true;
        break;  // lower-priority threads can no longer win
      }
      // At the end of the text no unit is left, so threads that wait for a unit die there.
      if (at < subject_.size() && program_.UnitMatches(instruction, subject_[at])) {
        ++thread.pc;
        addThread(next, std::move(thread), at + 1);
      }
    }
    current.swap(next);
    next.clear();
  }
  if (!matched) return false;

  // Past the end of the match no thread was cut off for a match of higher
  // priority (that match would have been the one found), so every thread
  // that waited there was followed to its end and none completed a match:
  // from its point and position no match can be completed at all.
  const auto end = static_cast<std::size_t>(captures[1]);
  // captures[1] is always set here, because kMatch comes only after the final kSave of slot 1.
  for (const auto& [position, pc] : waited) {
    if (position <= end) continue;
    // Dead ends are kept as one linked list per position: firstDeadEnd_ holds the head index into
    // deadEnds_, and each entry links to the one added before it.
    if (firstDeadEnd_.empty()) firstDeadEnd_.assign(subject_.size() + 1, -1);
    deadEnds_.push_back({pc, firstDeadEnd_[position]});
    firstDeadEnd_[position] = static_cast<std::int32_t>(deadEnds_.size() - 1);
  }
  return true;
}
