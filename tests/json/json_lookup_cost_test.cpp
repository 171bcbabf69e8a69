// Reading every element of an answer shaped to make lookups slow costs
// about what reading an ordinary answer with as many elements costs.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "json/json_document.h"
#include "tests/least_time.h"

namespace {

constexpr std::size_t kAnswerBytes = 64 * 1024;
constexpr std::array<const char*, 6> kMembers = {"trackName",     "version",        "trackViewUrl",
                                                 "fileSizeBytes", "formattedPrice", "artworkUrl60"};

// Reads the six members of every element of "results", as the program
// reads a search answer; returns how many values were found.
int ReadAllApps(const std::string& json) {
  JsonDocument document;
  document.ParseText(json);
  int found = 0;
  const std::int32_t count = document.GetMemberCount("results");
  for (std::int32_t app = 0; app < count; ++app) {
    const std::string prefix = "results.[" + std::to_string(app) + "].";
    for (const char* member : kMembers) {
      std::int32_t index = 0;
      document.GetValue(prefix + member, 0, nullptr, false, &index);
      if (index != 0) ++found;
    }
  }
  return found;
}

// `element(i)` repeated inside "results" (an array, or an object with
// `objectResults`) until the answer is kAnswerBytes long; `after` follows.
template <typename Element>
std::string Answer(Element element, bool objectResults = false, std::string_view after = {}) {
  std::string json = objectResults ? R"({"results":{)" : R"({"results":[)";
  for (int i = 0; json.size() < kAnswerBytes; ++i) {
    if (i > 0) json += ',';
    json += element(i);
  }
  json += objectResults ? "}" : "]";
  json += after;
  json += '}';
  return json;
}

std::string OrdinaryApp(std::int32_t i) {
  const std::string n = std::to_string(i);
  return R"({"trackName":"app )" + n + R"(","version":"1.)" + n + R"(","trackViewUrl":"u)" + n +
         R"(","fileSizeBytes":")" + n + R"(","formattedPrice":"p","artworkUrl60":"a"})";
}

struct HostileCase {
  const char* name;
  std::string json;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

class LookupCost : public testing::TestWithParam<HostileCase> {};

TEST_P(LookupCost, StaysNearThatOfAnOrdinaryAnswer) {
  const std::string& hostile = GetParam().json;
  JsonDocument document;
  document.ParseText(hostile);
  const std::int32_t elements = document.GetMemberCount("results");
  ASSERT_GT(elements, 2000);
  std::string ordinary = R"({"results":[)";
  for (std::int32_t i = 0; i < elements; ++i) ordinary += (i > 0 ? "," : "") + OrdinaryApp(i);
  ordinary += "]}";
  int foundOrdinary = 0;
  const auto ordinaryTime = LeastTime([&] { foundOrdinary = ReadAllApps(ordinary); }, 5);
  const auto hostileTime = LeastTime([&] { ReadAllApps(hostile); }, 5);
  EXPECT_EQ(foundOrdinary, 6 * elements);
  // Quadratic reading takes seconds here; linear reading a few times the
  // ordinary answer's milliseconds.
  EXPECT_LT(hostileTime.count(), 10 * ordinaryTime.count() + 0.05) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LookupCost,
    testing::Values(HostileCase{"EmptyElements", Answer([](int) { return std::string("{}"); })},
                    HostileCase{"OtherMembers",
                                Answer([](int i) { return R"({"x":)" + std::to_string(i) + "}"; })},
                    HostileCase{"Numbers", Answer([](int) { return std::string("0"); })},
                    // "results" named again and again after the array.
                    HostileCase{"RepeatedResults",
                                [] {
                                  std::string after;
                                  while (after.size() < kAnswerBytes / 2)
                                    after += R"(,"results":[{}])";
                                  std::string json = R"({"results":[)";
                                  for (int i = 0; json.size() + after.size() < kAnswerBytes; ++i) {
                                    json += i > 0 ? ",{}" : "{}";
                                  }
                                  return json + "]" + after + "}";
                                }()},
                    // An object whose members are named like elements, last first.
                    HostileCase{"ElementNamesBackwards",
                                [] {
                                  std::string json;
                                  for (int i = 5000; i >= 0 && json.size() < kAnswerBytes - 64;
                                       --i) {
                                    json += (json.empty() ? R"("[)" : R"(,"[)") +
                                            std::to_string(i) + R"(]":{})";
                                  }
                                  return R"({"results":{)" + json + "}}";
                                }()},
                    // Many top-level members after the array.
                    HostileCase{"ManyMembersAfter",
                                [] {
                                  std::string json = R"({"results":[)";
                                  for (int i = 0; json.size() < kAnswerBytes / 2; ++i)
                                    json += i ? ",{}" : "{}";
                                  json += "]";
                                  for (int i = 0; json.size() < kAnswerBytes; ++i) {
                                    json += ",\"m" + std::to_string(i) + "\":0";
                                  }
                                  return json + "}";
                                }()}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
