/*
 * Tests RegExp, which compiles a pattern with Create and, with Execute, records the matches found
 * in GBK text, read back through one-based MatchValue and SubMatch indexes. As the tests show,
 * case is ignored, ^ and $ match at line breaks and matching is global unless the three optional
 * Create arguments turn these off. Other tests cover Replace substitution, patterns that are
 * rejected, global matching that stays linear in time, and global matches that agree with
 * successive RegExpProgram::Search calls on the wide text.
 */
#include "net/reg_exp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/code_page.h"
#include "tests/least_time.h"

namespace {

// After "charset=" one optional non-word character, such as a quote, is skipped before the run of
// word characters and hyphens is captured. For charset="" the first quote is skipped, the second
// cannot start the group, and so nothing matches.
constexpr const char* kCharsetPattern = "charset=[^\\w]?([-\\w]+)";

struct FirstGroupCase {
  const char* pattern;
  const char* text;
  const char* group1;
};

class RegExpFirstGroup : public testing::TestWithParam<FirstGroupCase> {};

TEST_P(RegExpFirstGroup, FindsGroupOneOfTheFirstMatch) {
  const FirstGroupCase& c = GetParam();
  RegExp regExp;
  ASSERT_TRUE(regExp.Create(c.pattern));
  regExp.Execute(c.text);
  // SubMatch takes a one-based match and group; when nothing matched it gives empty text.
  EXPECT_EQ(regExp.SubMatch(1, 1), c.group1) << c.pattern << " on " << c.text;
}

// Among the cases: case is ignored even inside a negated class, so ([^a]+) on AAB gives B; a{,2}
// has no lower bound and is read literally; a repeated group keeps its last pass, so ([a-c-])+
// gives the final hyphen; and (.)\B on "a bc" gives b, the first character not followed by a word
// boundary.
INSTANTIATE_TEST_SUITE_P(
    CharsetAndBasics, RegExpFirstGroup,
    testing::Values(
        FirstGroupCase{kCharsetPattern, "Content-Type: text/html; charset=UTF-8\r\n", "UTF-8"},
        FirstGroupCase{kCharsetPattern, "CONTENT-TYPE: TEXT/HTML; CHARSET=utf-8", "utf-8"},
        FirstGroupCase{kCharsetPattern, "<meta charset=\"gb2312\">", "gb2312"},
        FirstGroupCase{kCharsetPattern, "<meta charset='utf-8' />", "utf-8"},
        FirstGroupCase{kCharsetPattern, "charset=x-mac_chinese,more", "x-mac_chinese"},
        FirstGroupCase{kCharsetPattern, "no charset here", ""},
        FirstGroupCase{kCharsetPattern, "charset=\"\"", ""},
        // Alternation prefers the earlier branch; greedy and lazy repeats.
        FirstGroupCase{"(a|ab)c", "abc", "ab"}, FirstGroupCase{"(a+)", "caaat", "aaa"},
        FirstGroupCase{"(a+?)", "caaat", "a"}, FirstGroupCase{"<(.*)>", "<a><b>", "a><b"},
        FirstGroupCase{"<(.*?)>", "<a><b>", "a"}, FirstGroupCase{"x(\\d{2,3})", "x1 x12345", "123"},
        FirstGroupCase{"x(\\d{2})", "x1234", "12"}, FirstGroupCase{"(?:ab)+(c)", "ababc", "c"},
        FirstGroupCase{"a{2,}(b)", "aab", "b"},
        FirstGroupCase{"(\\w+)@", "mail: user_1@host", "user_1"},
        FirstGroupCase{"([^\\s]+)\\s*$", "one two  ", "two"},
        FirstGroupCase{"([\\x41-\\u0043]+)", "xxABCD", "ABC"},
        FirstGroupCase{"\\b(is)\\b", "this is", "is"}, FirstGroupCase{"(.)\\B", "a bc", "b"},
        FirstGroupCase{"a{,2}(x)", "a{,2}x", "x"}, FirstGroupCase{"([a-c-])+", "zz-ab-", "-"},
        FirstGroupCase{"(A)", "xa", "a"}, FirstGroupCase{"([^a]+)", "AAB", "B"},
        // A GBK character whose trail byte is "\\" or a letter stays whole.
        FirstGroupCase{"(.)\\\\", "運\\", "運"}, FirstGroupCase{"(\\w+)", "中文abc", "abc"},
        FirstGroupCase{"([^=;]*)=", "運誠=1", "運誠"}));

TEST(RegExp, ExecuteFindsEveryMatchWhenGlobal) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("(\\w)=(\\d*)"));
  // b= counts as a match because \d* may match nothing, leaving group 2 empty.
  EXPECT_EQ(regExp.Execute("a=1; b=; c=33"), 3);
  EXPECT_EQ(regExp.MatchValue(1), "a=1");
  EXPECT_EQ(regExp.MatchValue(3), "c=33");
  EXPECT_EQ(regExp.SubMatch(2, 1), "b");
  EXPECT_EQ(regExp.SubMatch(2, 2), "");
  EXPECT_EQ(regExp.SubMatch(3, 2), "33");
  // SubMatchCount is the number of groups in a match; with no match it is 0, as shown further
  // down.
  EXPECT_EQ(regExp.SubMatchCount(), 2);
}

TEST(RegExp, WithoutGlobalOnlyTheFirstMatchIsKept) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("\\d", std::nullopt, std::nullopt, false));
  EXPECT_EQ(regExp.Execute("1 2 3"), 1);
  EXPECT_EQ(regExp.MatchValue(1), "1");
}

TEST(RegExp, CaseMattersWhenIgnoreCaseIsOff) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("abc", false));
  EXPECT_EQ(regExp.Execute("ABC abc"), 1);
  EXPECT_EQ(regExp.MatchValue(1), "abc");
}

TEST(RegExp, AnchorsMatchAtLineBreaksOnlyInMultiLineMode) {
  const char* text = "x: 1\r\ny: 2\r\n";
  RegExp multiLine;
  ASSERT_TRUE(multiLine.Create("^(\\w):"));
  EXPECT_EQ(multiLine.Execute(text), 2);
  EXPECT_EQ(multiLine.SubMatch(2, 1), "y");

  RegExp singleLine;
  ASSERT_TRUE(singleLine.Create("^(\\w):", std::nullopt, false));
  EXPECT_EQ(singleLine.Execute(text), 1);

  RegExp lineEnd;
  ASSERT_TRUE(lineEnd.Create("(\\d)$"));
  EXPECT_EQ(lineEnd.Execute("1\n2\n3"), 3);
}

TEST(RegExp, EmptyMatchesAdvanceOneCharacterAtATime) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("x*"));
  EXPECT_EQ(regExp.Execute("axxb"), 4);  // "", "xx", "", "" (before a, xx, b, end)
  EXPECT_EQ(regExp.MatchValue(2), "xx");
}

TEST(RegExp, IndexesOutsideTheMatchesGiveEmptyText) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create(kCharsetPattern));
  EXPECT_EQ(regExp.Execute("nothing"), 0);
  EXPECT_EQ(regExp.SubMatchCount(), 0);
  EXPECT_EQ(regExp.MatchValue(1), "");
  EXPECT_EQ(regExp.SubMatch(1, 1), "");
  regExp.Execute("charset=utf-8");
  // Match 0 and groups beyond the pattern's one group are out of range and give empty text.
  EXPECT_EQ(regExp.SubMatch(0, 1), "");
  EXPECT_EQ(regExp.SubMatch(1, 2), "");
  EXPECT_EQ(regExp.SubMatch(2, 1), "");
}

TEST(RegExp, ASecondCreateReplacesPatternOptionsAndMatches) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create(kCharsetPattern));
  ASSERT_EQ(regExp.Execute("charset=utf-8"), 1);
  ASSERT_TRUE(regExp.Create("(\\d)", false, std::nullopt, false));
  EXPECT_EQ(regExp.GetPattern(), "(\\d)");
  // Create discards the matches from the previous Execute.
  EXPECT_EQ(regExp.MatchCount(), 0);  // the old matches are gone
  EXPECT_EQ(regExp.SubMatch(1, 1), "");
  EXPECT_EQ(regExp.Execute("charset=x 1 2"), 1);  // the new pattern, not global
  EXPECT_EQ(regExp.SubMatch(1, 1), "1");
  // A pattern that fails to compile matches nothing, not the one before.
  EXPECT_FALSE(regExp.Create("("));
  EXPECT_EQ(regExp.GetPattern(), "(");
  EXPECT_EQ(regExp.Execute("1"), 0);
}

TEST(RegExp, RejectsPatternsItCannotRun) {
  for (const char* pattern :
       {"(", "a)", "[a", "*a", "a**", "(?=a)", "(a)\\1", "a{3,2}", "a{5000}", "[z-a]", "\\"}) {
    RegExp regExp;
    EXPECT_FALSE(regExp.Create(pattern)) << pattern;
    EXPECT_EQ(regExp.Execute("aaa"), 0) << pattern;
  }
}

TEST(RegExp, GroupsThatTookNoPartAreEmpty) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("(a)|(b)"));
  ASSERT_EQ(regExp.Execute("b"), 1);
  EXPECT_EQ(regExp.SubMatch(1, 1), "");
  EXPECT_EQ(regExp.SubMatch(1, 2), "b");
}

TEST(RegExp, ReplaceSubstitutesGroupsAndSpecialSequences) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("(\\w+)=(\\w+)"));
  EXPECT_EQ(regExp.Replace("a=1, b=2", "$2:$1"), "1:a, 2:b");
  EXPECT_EQ(regExp.Replace("x a=1 y", "[$&|$`|$']"), "x [a=1|x | y] y");
  // $$ gives one dollar sign; $3 names no group and $0 is not a group reference, so both are
  // copied as they stand, as is a lone $.
  EXPECT_EQ(regExp.Replace("a=1", "$$ $3 $0 $"), "$ $3 $0 $");

  RegExp first;
  ASSERT_TRUE(first.Create("\\d", std::nullopt, std::nullopt, false));
  EXPECT_EQ(first.Replace("1 2 3", "#"), "# 2 3");

  RegExp chinese;
  ASSERT_TRUE(chinese.Create("运"));
  // The pattern and the replacement are both GBK Chinese characters, and each is matched and
  // replaced as a whole character.
  EXPECT_EQ(chinese.Replace("运動运", "運"), "運動運");
}

TEST(RegExp, LongSubjectsAreMatchedWithoutRecursion) {
  // A header of a megabyte without the closing character: a recursive
  // matcher would exhaust a worker thread's stack here.
  const std::string text = "Set-Cookie: a=" + std::string(1 << 20, 'x');
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("Set-Cookie: ?([^=;]*)=([^=;]*);"));
  // The closing ; never appears, so the first pattern finds nothing; without it, group 2 takes all
  // 1 << 20 = 1048576 x characters.
  EXPECT_EQ(regExp.Execute(text), 0);
  ASSERT_TRUE(regExp.Create("Set-Cookie: ?([^=;]*)=([^=;]*)"));
  ASSERT_EQ(regExp.Execute(text), 1);
  EXPECT_EQ(regExp.SubMatch(1, 2).size(), std::size_t{1} << 20);
}

struct Pathological {
  const char* pattern;
  char16_t unit;  // the subject repeats it
};

// Global matching of patterns whose alternatives outlive each match: each
// search from the end of the last match would read the rest of the subject
// again. Measured against the plainest global match of the same subject.
TEST(RegExp, GlobalMatchingTakesTimeLinearInTheSubject) {
  const Pathological cases[] = {
      {"a+b|a", u'a'},          {"a*a*a*b|a", u'a'},
      {"(x+x+)+y|x", u'x'},     {"\\w+@|\\w", u'w'},
      {"[^;]*;|.", u'v'},       {"(a*)*b|a", u'a'},
      {"a{0,40}b|a", u'a'},     {"(?:a|aa)+c|a", u'a'},
      {"(.*)z|.", u'q'},        {"^(\\w+\\s?)*$|\\w", u'k'},
      {"(a|b|ab)*x|a|b", u'a'}, {"a+?b|a", u'a'},
  };
  // Each subject is 20000 copies of one ASCII unit, so the cast to char gives one byte per unit.
  constexpr std::size_t kUnits = 20'000;
  for (const Pathological& c : cases) {
    const std::string subject(kUnits, static_cast<char>(c.unit));
    RegExp plain;
    // The baseline is a single literal of the repeated unit, which matches once per unit.
    ASSERT_TRUE(plain.Create(std::string(1, static_cast<char>(c.unit))));
    RegExp pathological;
    ASSERT_TRUE(pathological.Create(c.pattern)) << c.pattern;
    std::int32_t matches = 0;
    const auto plainTime = LeastTime([&] { plain.Execute(subject); });
    const auto pathologicalTime = LeastTime([&] { matches = pathological.Execute(subject); });
    EXPECT_GE(matches, 1) << c.pattern;
    // The pathological pattern may take at most 50 times the baseline plus a fixed slack of 0.05
    // in the units that count() returns.
    EXPECT_LT(pathologicalTime.count(), 50 * plainTime.count() + 0.05) << c.pattern;
  }
}

// The searches of a global match learn from each other; what they find must
// be what each search finds alone.
TEST(RegExp, GlobalMatchesAreThoseOfSearchesMadeOneByOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"a+b|a", "aaabaaa aab"},
      {"(a|ab)(c|bcd)(d*)", "abcdabcd abcd"},
      {"x*", "axxbx"},
      {"(\\w+)=([^;\\r\\n]*)", "a=1; b=2\r\nc=3"},
      {"\\bfoo\\b|o+", "foo fooo foo"},
      {"(a*)+?b|a", "aaab aab ab b"},
      {"^\\w+$|\\d", "ab1\ncd2\n"},
      {"(?:a|aa)+c|a", "aaacaaaa"},
      {"", "abc"},
  };
  // The empty pattern matches once before each of the three characters and once at the end, four
  // times in all.
  for (const auto& [pattern, text] : cases) {
    RegExp global;
    ASSERT_TRUE(global.Create(pattern)) << pattern;
    const std::int32_t count = global.Execute(text);
    // The program is compiled directly on the wide text and searched one match at a time, with
    // nothing shared between searches.
    const std::optional<RegExpProgram> program =
        RegExpProgram::Compile(ToWide(pattern, kCodePageGbk), true, true);
    ASSERT_TRUE(program);
    const WideText subject = ToWide(text, kCodePageGbk);
    std::size_t from = 0;
    std::vector<std::int64_t> captures;
    std::int32_t alone = 0;
    // Search fills captures with start and end offsets in wide units, and entries 0 and 1 hold the
    // whole match.
    while (from <= subject.size() && program->Search(subject, from, captures)) {
      ++alone;
      const Text value = FromWide(
          std::u16string_view(subject).substr(static_cast<std::size_t>(captures[0]),
                                              static_cast<std::size_t>(captures[1] - captures[0])),
          kCodePageGbk);
      // alone has just been incremented, so it is the one-based index of this match.
      EXPECT_EQ(global.MatchValue(alone), value) << pattern << " match " << alone;
      const auto end = static_cast<std::size_t>(captures[1]);
      // After an empty match the next search starts one unit further on, or it would find the same
      // empty match again. For x* on axxbx this gives "", xx, "", x, "" at starts 0, 1, 3, 4 and
      // 5, and the loop ends once from reaches 6.
      from = end > static_cast<std::size_t>(captures[0]) ? end : end + 1;
    }
    EXPECT_EQ(count, alone) << pattern;
  }
}

TEST(RegExp, CopiesKeepPatternAndMatches) {
  RegExp regExp;
  ASSERT_TRUE(regExp.Create("(\\d)"));
  regExp.Execute("7");
  // The copy is taken after Execute, so it must keep both the pattern and the recorded match.
  const RegExp copy = regExp;
  EXPECT_EQ(copy.GetPattern(), "(\\d)");
  EXPECT_EQ(copy.SubMatch(1, 1), "7");
}

}  // namespace
