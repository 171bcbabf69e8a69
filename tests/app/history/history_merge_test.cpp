/*
 * Tests MergeHistoryAnswers with a table of cases, each giving the answers, whether the merge is
 * readable, how many answers were readable, and the merged rows printed as number, version,
 * identifier and date. The expected rows show that the first readable answer fixes the order,
 * while later answers add only rows not yet known, keyed by version and identifier together, and
 * supply a date where none was known. They also show that rows are numbered afresh from 1, and
 * that a failure is told only when no answer is readable.
 */
#include "app/history/history_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The row number is always "?", so the numbers in the expected listings come from the merge
// itself.
HistoryVersion Row(const char* version, const char* identifier, const char* date = "") {
  return HistoryVersion{"?", version, identifier, date};
}

HistoryAnswer Readable(std::vector<HistoryVersion> versions) {
  HistoryAnswer answer;
  answer.readable = true;
  answer.versions = std::move(versions);
  return answer;
}

// Default-built, so it is not readable and has no rows.
const HistoryAnswer kFailed{};

// "number version identifier date" per merged row.
std::vector<std::string> Listing(const MergedHistory& merged) {
  std::vector<std::string> lines;
  for (const HistoryVersion& v : merged.answer.versions) {
    // An empty date leaves a trailing space, as in "2 1.0 10 ".
    lines.push_back(v.rowNumber + " " + v.version + " " + v.identifier + " " + v.releaseDate);
  }
  return lines;
}

TEST(MergeHistoryAnswers, FirstAnswerOrdersTheRowsOthersAddWhatOnlyTheyKnow) {
  struct Case {
    const char* name;
    std::vector<HistoryAnswer> answers;
    bool readable;
    std::size_t answered;
    std::vector<std::string> rows;
  };
  // In "overlapping and distinct rows", 3.0/30 keeps its first place and takes the date only the
  // second answer knows, while 2.0 and 0.9 follow in the second answer's order.
  const std::vector<Case> cases = {
      {"none asked", {}, false, 0, {}},
      {"all failed", {kFailed, kFailed}, false, 0, {}},
      {"one failed, one good",
       {kFailed, Readable({Row("2.0", "20"), Row("1.0", "10")})},
       true, 1, {"1 2.0 20 ", "2 1.0 10 "}},
      {"overlapping and distinct rows",
       {Readable({Row("3.0", "30"), Row("1.0", "10")}),
        Readable({Row("2.0", "20"), Row("3.0", "30", "2020-01-02"), Row("0.9", "9")})},
       true, 2, {"1 3.0 30 2020-01-02", "2 1.0 10 ", "3 2.0 20 ", "4 0.9 9 "}},
      {"a date already known is kept",
       {Readable({Row("3.0", "30", "2020-01-01")}), Readable({Row("3.0", "30", "2021-05-05")})},
       true, 2, {"1 3.0 30 2020-01-01"}},
      {"one version under two identifiers stays two rows",
       {Readable({Row("1.0", "10")}), Readable({Row("1.0", "11"), Row("1.0", "10")})},
       true, 2, {"1 1.0 10 ", "2 1.0 11 "}},
      {"an empty but readable answer counts as answered",
       {Readable({}), kFailed, Readable({Row("1.0", "10")})},
       true, 2, {"1 1.0 10 "}},
      {"repeats inside one answer are one row",
       {Readable({Row("1.0", "10"), Row("1.0", "10")})}, true, 1, {"1 1.0 10 "}},
  };
  for (const Case& c : cases) {
    const MergedHistory merged = MergeHistoryAnswers(c.answers);
    EXPECT_EQ(merged.answer.readable, c.readable) << c.name;
    EXPECT_EQ(merged.answered, c.answered) << c.name;
    EXPECT_EQ(Listing(merged), c.rows) << c.name;
  }
}

TEST(MergeHistoryAnswers, WithNoAnswerTheFirstServicesFailureIsTold) {
  HistoryAnswer timedOut, refused;
  timedOut.failure.kind = ExchangeFailureKind::kTimedOut;
  refused.failure.kind = ExchangeFailureKind::kUnreachable;
  const HistoryAnswer failed[] = {timedOut, refused};
  // When every answer has failed, the kind of the first failure is told; a single readable answer
  // clears it to kNone.
  EXPECT_EQ(MergeHistoryAnswers(failed).answer.failure.kind, ExchangeFailureKind::kTimedOut);
  const HistoryAnswer oneGood[] = {timedOut, Readable({Row("1.0", "10")})};
  EXPECT_EQ(MergeHistoryAnswers(oneGood).answer.failure.kind, ExchangeFailureKind::kNone);
}

// Pairs whose texts run together alike ("1.0" "12" and "1.01" "2") are
// different rows.
TEST(MergeHistoryAnswers, PairsThatConcatenateAlikeStayApart) {
  // Joined, both pairs would read "1.012", so the key must keep version and identifier apart.
  const HistoryAnswer answers[] = {Readable({Row("1.0", "12")}), Readable({Row("1.01", "2")})};
  EXPECT_EQ(MergeHistoryAnswers(answers).answer.versions.size(), 2u);
}

}  // namespace
