/*
 * Joins GBK text to the UTF-16 matcher: Create converts and compiles the pattern, and FindAll runs
 * the compiled program over a wide subject and returns one capture-position vector per match.
 * Execute turns those positions back into GBK slices for the 1-based accessors. Replace splices in
 * wide form and converts once at the end. The accessors read only matches_, so they reflect the
 * last Execute.
 */
#include "net/reg_exp.h"

#include "net/code_page.h"

namespace {

// The GBK text of subject units [start, end); empty for an unset group.
Text Slice(std::u16string_view subject, std::int64_t start, std::int64_t end) {
  // Unset capture slots hold -1, so a negative start, or an end before the start, gives empty text
  // instead of a bad substr.
  if (start < 0 || end < start) return {};
  return FromWide(
      subject.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)),
      kCodePageGbk);
}

}  // namespace

bool RegExp::Create(std::string_view pattern, std::optional<bool> ignoreCase,
                    std::optional<bool> multiLine, std::optional<bool> global) {
  pattern_ = Text(pattern);
  global_ = global.value_or(true);
  matches_.clear();
  // The pattern is converted before compiling, so pattern and subject positions are both counted
  // in UTF-16 units.
  program_ = RegExpProgram::Compile(ToWide(pattern, kCodePageGbk), ignoreCase.value_or(true),
                                    multiLine.value_or(true));
  return program_.has_value();
}

Text RegExp::MatchValue(std::int32_t i) const {
  if (i < 1 || i > MatchCount()) return {};
  return matches_[static_cast<std::size_t>(i - 1)].value;
}

Text RegExp::SubMatch(std::int32_t i, std::int32_t j) const {
  if (i < 1 || i > MatchCount()) return {};
  const std::vector<Text>& groups = matches_[static_cast<std::size_t>(i - 1)].groups;
  if (j < 1 || j > static_cast<std::int32_t>(groups.size())) return {};
  return groups[static_cast<std::size_t>(j - 1)];
}

std::int32_t RegExp::SubMatchCount() const {
  // Every match has the same number of groups, because each capture vector from the searcher has
  // the program's fixed slot count.
  if (matches_.empty()) return 0;
  return static_cast<std::int32_t>(matches_.front().groups.size());
}

std::vector<std::vector<std::int64_t>> RegExp::FindAll(std::u16string_view subject) const {
  std::vector<std::vector<std::int64_t>> found;
  // With no compiled program there are no matches: Execute gives 0 and Replace copies the whole
  // text.
  if (!program_) return found;
  // One searcher serves every search on this subject, so the dead ends learned in one search prune
  // the later ones.
  RegExpProgram::Searcher searcher(*program_, subject);
  std::size_t from = 0;
  std::vector<std::int64_t> captures;
  // The loop stops once `from` passes the end, which an empty match at the end causes: the empty
  // pattern on "ab" matches at 0, 1 and 2, and then from becomes 3.
  while (from <= subject.size() && searcher.Search(from, captures)) {
    const auto end = static_cast<std::size_t>(captures[1]);
    // After an empty match the next attempt starts one unit further on.
    from = end > static_cast<std::size_t>(captures[0]) ? end : end + 1;
    found.push_back(std::move(captures));
    if (!global_) break;
  }
  return found;
}

std::int32_t RegExp::Execute(std::string_view text) {
  matches_.clear();
  const WideText subject = ToWide(text, kCodePageGbk);
  for (const std::vector<std::int64_t>& captures : FindAll(subject)) {
    Match match{Slice(subject, captures[0], captures[1]), {}};
    // Slots 2 and 3 are group 1, slots 4 and 5 are group 2, and so on; an unset group still takes
    // its place as empty text.
    for (std::size_t slot = 2; slot + 1 < captures.size(); slot += 2) {
      match.groups.push_back(Slice(subject, captures[slot], captures[slot + 1]));
    }
    matches_.push_back(std::move(match));
  }
  return MatchCount();
}

Text RegExp::Replace(std::string_view text, std::string_view replacement) const {
  const WideText subject = ToWide(text, kCodePageGbk);
  const WideText with = ToWide(replacement, kCodePageGbk);
  WideText result;
  // `copied` is the first subject unit not yet copied; the text between matches is taken from
  // there up to each match start.
  std::size_t copied = 0;
  for (const std::vector<std::int64_t>& captures : FindAll(subject)) {
    const auto start = static_cast<std::size_t>(captures[0]);
    const auto end = static_cast<std::size_t>(captures[1]);
    result.append(subject, copied, start - copied);
    auto appendSlot = [&](std::size_t group) {
      const std::int64_t first = captures[2 * group];
      const std::int64_t last = captures[2 * group + 1];
      if (first >= 0 && last >= first) {
        result.append(subject, static_cast<std::size_t>(first),
                      static_cast<std::size_t>(last - first));
      }
    };
    // All slot pairs minus the whole-match pair: 6 slots mean 2 groups.
    const std::size_t groupCount = captures.size() / 2 - 1;
    for (std::size_t k = 0; k < with.size(); ++k) {
      const char16_t unit = with[k];
      const char16_t next = k + 1 < with.size() ? with[k + 1] : u'\0';
      // A dollar at the very end of the replacement is kept as a plain unit.
      if (unit != u'$' || next == u'\0') {
        result.push_back(unit);
        continue;
      }
      if (next == u'$') {
        result.push_back(u'$');
        ++k;
      } else if (next == u'&') {
        appendSlot(0);
        ++k;
      } else if (next == u'`') {
        result.append(subject, 0, start);
        ++k;
      } else if (next == u'\'') {
        result.append(subject.substr(end));
        ++k;
      } else if (next >= u'0' && next <= u'9') {
        // Two digits when they name a group, else one; $0 is literal.
        const std::size_t one = static_cast<std::size_t>(next - u'0');
        const char16_t second = k + 2 < with.size() ? with[k + 2] : u'\0';
        const std::size_t two = (second >= u'0' && second <= u'9')
                                    ? one * 10 + static_cast<std::size_t>(second - u'0')
                                    : 0;
        // With 3 groups, "$12" is over the count and becomes group 1 followed by a literal 2,
        // while "$01" reads as 1 and gives group 1.
        if (two >= 1 && two <= groupCount) {
          appendSlot(two);
          k += 2;
        } else if (one >= 1 && one <= groupCount) {
          appendSlot(one);
          ++k;
        } else {
          // When neither reading names a group, as with "$7" and 3 groups, the dollar is kept and
          // the digit is copied as an ordinary unit on the next pass.
          result.push_back(unit);
        }
      } else {
        result.push_back(unit);
      }
    }
    copied = end;
  }
  // The rest of the text after the last match, or all of it when nothing matched.
  result.append(subject, copied);
  return FromWide(result, kCodePageGbk);
}
