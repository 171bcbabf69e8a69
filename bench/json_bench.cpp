// The job the program does with a search answer, done by this project's
// JsonDocument and by two established parsers on the same text: parse the
// answer, then read six members of every app, on the answer as the service
// sends it (compact) and laid out by a pretty-printer (indented). Prints the
// least CPU time of each benchmark ("least: <name> <microseconds>"), then,
// for each form that all three parsers ran, JsonDocument's time for parse +
// read of 200 apps divided by each peer's, and last the worse ratio of the
// two forms against each peer in one line.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "json/json_document.h"
#include "search_answer.h"

namespace {

constexpr std::array<const char*, 6> kFields = {"trackName",     "version",        "trackViewUrl",
                                                "fileSizeBytes", "formattedPrice", "artworkUrl60"};

const std::string& Answer(int apps, AnswerForm form) {
  static std::map<std::pair<int, AnswerForm>, std::string> answers;
  const auto key = std::make_pair(apps, form);
  auto found = answers.find(key);
  if (found == answers.end()) found = answers.emplace(key, MakeSearchAnswer(apps, form)).first;
  return found->second;
}

void SetBytes(benchmark::State& state, const std::string& answer) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(answer.size()));
}

// ---- JsonDocument ---------------------------------------------------------------

void ZorvaneParse(benchmark::State& state, AnswerForm form) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, form);
  JsonDocument document;
  for (auto _ : state) {
    document.ParseText(answer);
    benchmark::DoNotOptimize(document.GetNodeCount());
  }
  SetBytes(state, answer);
}

void ZorvaneParseRead(benchmark::State& state, AnswerForm form) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, form);
  JsonDocument document;
  for (auto _ : state) {
    document.ParseText(answer);
    const std::int32_t count = document.GetMemberCount("results");
    std::size_t bytes = 0;
    for (std::int32_t app = 0; app < count; ++app) {
      const std::string prefix = "results.[" + std::to_string(app) + "].";
      for (const char* field : kFields) bytes += document.GetValue(prefix + field).size();
    }
    if (count != apps || bytes == 0) state.SkipWithError("JsonDocument read the answer wrongly");
    benchmark::DoNotOptimize(bytes);
  }
  SetBytes(state, answer);
}

// ---- RapidJSON --------------------------------------------------------------------

void RapidJsonParse(benchmark::State& state, AnswerForm form) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, form);
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(answer.data(), answer.size());
    benchmark::DoNotOptimize(document.HasParseError());
  }
  SetBytes(state, answer);
}

void RapidJsonParseRead(benchmark::State& state, AnswerForm form) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, form);
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(answer.data(), answer.size());
    std::size_t bytes = 0;
    std::size_t count = 0;
    const auto results = document.FindMember("results");
    if (results != document.MemberEnd() && results->value.IsArray()) {
      count = results->value.Size();
      for (const auto& app : results->value.GetArray()) {
        for (const char* field : kFields) {
          const auto member = app.FindMember(field);
          if (member == app.MemberEnd() || !member->value.IsString()) continue;
          const std::string value(member->value.GetString(), member->value.GetStringLength());
          bytes += value.size();
        }
      }
    }
    if (count != static_cast<std::size_t>(apps) || bytes == 0) {
      state.SkipWithError("RapidJSON read the answer wrongly");
    }
    benchmark::DoNotOptimize(bytes);
  }
  SetBytes(state, answer);
}

// ---- nlohmann::json ----------------------------------------------------------------

void NlohmannParse(benchmark::State& state, AnswerForm form) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, form);
  for (auto _ : state) {
    const nlohmann::json document = nlohmann::json::parse(answer, nullptr, false);
    benchmark::DoNotOptimize(document.is_discarded());
  }
  SetBytes(state, answer);
}

void NlohmannParseRead(benchmark::State& state, AnswerForm form) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, form);
  for (auto _ : state) {
    const nlohmann::json document = nlohmann::json::parse(answer, nullptr, false);
    std::size_t bytes = 0;
    std::size_t count = 0;
    const auto results = document.find("results");
    if (results != document.end() && results->is_array()) {
      count = results->size();
      for (const auto& app : *results) {
        for (const char* field : kFields) {
          const auto member = app.find(field);
          if (member == app.end() || !member->is_string()) continue;
          const std::string value = member->get_ref<const std::string&>();
          bytes += value.size();
        }
      }
    }
    if (count != static_cast<std::size_t>(apps) || bytes == 0) {
      state.SkipWithError("nlohmann::json read the answer wrongly");
    }
    benchmark::DoNotOptimize(bytes);
  }
  SetBytes(state, answer);
}

#define ZORVANE_BENCHMARK_FORMS(function)                      \
  BENCHMARK_CAPTURE(function, compact, AnswerForm::kCompact)   \
      ->Arg(50)                                                \
      ->Arg(200)                                               \
      ->Unit(benchmark::kMicrosecond);                         \
  BENCHMARK_CAPTURE(function, indented, AnswerForm::kIndented) \
      ->Arg(50)                                                \
      ->Arg(200)                                               \
      ->Unit(benchmark::kMicrosecond)

ZORVANE_BENCHMARK_FORMS(ZorvaneParse);
ZORVANE_BENCHMARK_FORMS(RapidJsonParse);
ZORVANE_BENCHMARK_FORMS(NlohmannParse);
ZORVANE_BENCHMARK_FORMS(ZorvaneParseRead);
ZORVANE_BENCHMARK_FORMS(RapidJsonParseRead);
ZORVANE_BENCHMARK_FORMS(NlohmannParseRead);

// Prints as usual and keeps, for each benchmark, the least CPU time per
// iteration over its repetitions: the machine is shared, and the least time
// is the one least disturbed by others.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.str();
      const double time = run.GetAdjustedCPUTime();
      const auto known = times_.find(name);
      if (known == times_.end() || time < known->second) times_[name] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time of one run; 0 when it did not run.
  double Time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0.0 : found->second;
  }
  const std::map<std::string, double>& Times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

// The ratios of parse + read of 200 apps in one form; nothing unless all
// three parsers ran it.
std::optional<std::pair<double, double>> Ratios(const RecordingReporter& reporter,
                                                const char* form) {
  const std::string suffix = std::string("/") + form + "/200";
  const double ours = reporter.Time("ZorvaneParseRead" + suffix);
  const double rapidjson = reporter.Time("RapidJsonParseRead" + suffix);
  const double nlohmann = reporter.Time("NlohmannParseRead" + suffix);
  if (ours <= 0 || rapidjson <= 0 || nlohmann <= 0) return std::nullopt;
  return std::make_pair(ours / rapidjson, ours / nlohmann);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("Search answer of 200 apps: %zu bytes compact, %zu bytes indented\n",
              Answer(200, AnswerForm::kCompact).size(), Answer(200, AnswerForm::kIndented).size());
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  for (const auto& [name, time] : reporter.Times()) {
    std::printf("least: %s %.1f\n", name.c_str(), time);
  }
  std::optional<std::pair<double, double>> worst;
  for (const char* form : {"compact", "indented"}) {
    const auto ratios = Ratios(reporter, form);
    if (!ratios) continue;
    std::printf("%s: json ratio vs rapidjson: %.2f, vs nlohmann: %.2f\n", form, ratios->first,
                ratios->second);
    if (!worst) worst = ratios;
    worst->first = std::max(worst->first, ratios->first);
    worst->second = std::max(worst->second, ratios->second);
  }
  if (worst) {
    std::printf("json ratio vs rapidjson: %.2f, vs nlohmann: %.2f\n", worst->first, worst->second);
  }
  return 0;
}
