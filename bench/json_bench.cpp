// The job the program does with a search answer, done by this project's
// JsonDocument and by two established parsers on the same text: parse the
// answer, then read six members of every app. The answers come from three
// generators (see search_answer.h), each as the service sends it (compact)
// and laid out by a pretty-printer (indented). Prints the least CPU time of
// each benchmark ("least: <name> <microseconds>"), then, for each answer
// that all three parsers ran, JsonDocument's time for parse + read of 200
// apps divided by each peer's, and last the worst ratio over the answers
// against each peer in one line.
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

// One answer to parse: its generator and form.
struct AnswerShape {
  AnswerKind kind;
  AnswerForm form;
  auto operator<=>(const AnswerShape&) const = default;
};

// The answers' names in the benchmarks' names and the printed lines.
constexpr std::array<std::pair<const char*, AnswerShape>, 6> kShapes = {{
    {"compact", {AnswerKind::kStore, AnswerForm::kCompact}},
    {"indented", {AnswerKind::kStore, AnswerForm::kIndented}},
    {"prose_compact", {AnswerKind::kProse, AnswerForm::kCompact}},
    {"prose_indented", {AnswerKind::kProse, AnswerForm::kIndented}},
    {"lists_compact", {AnswerKind::kLists, AnswerForm::kCompact}},
    {"lists_indented", {AnswerKind::kLists, AnswerForm::kIndented}},
}};

const std::string& Answer(int apps, AnswerShape shape) {
  static std::map<std::pair<int, AnswerShape>, std::string> answers;
  const auto key = std::make_pair(apps, shape);
  auto found = answers.find(key);
  if (found == answers.end()) {
    found = answers.emplace(key, MakeSearchAnswer(apps, shape.form, shape.kind)).first;
  }
  return found->second;
}

void SetBytes(benchmark::State& state, const std::string& answer) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(answer.size()));
}

// ---- JsonDocument ---------------------------------------------------------------

void ZorvaneParse(benchmark::State& state, AnswerShape shape) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, shape);
  JsonDocument document;
  for (auto _ : state) {
    document.ParseText(answer);
    benchmark::DoNotOptimize(document.GetNodeCount());
  }
  SetBytes(state, answer);
}

void ZorvaneParseRead(benchmark::State& state, AnswerShape shape) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, shape);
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

void RapidJsonParse(benchmark::State& state, AnswerShape shape) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, shape);
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(answer.data(), answer.size());
    benchmark::DoNotOptimize(document.HasParseError());
  }
  SetBytes(state, answer);
}

void RapidJsonParseRead(benchmark::State& state, AnswerShape shape) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, shape);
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

void NlohmannParse(benchmark::State& state, AnswerShape shape) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, shape);
  for (auto _ : state) {
    const nlohmann::json document = nlohmann::json::parse(answer, nullptr, false);
    benchmark::DoNotOptimize(document.is_discarded());
  }
  SetBytes(state, answer);
}

void NlohmannParseRead(benchmark::State& state, AnswerShape shape) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps, shape);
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

using BenchmarkFunction = void (*)(benchmark::State&, AnswerShape);

// Each job on each answer, of 50 and of 200 apps: "<Job>/<answer>/<apps>".
void RegisterBenchmarks() {
  const std::array<std::pair<const char*, BenchmarkFunction>, 6> jobs = {{
      {"ZorvaneParse", ZorvaneParse},
      {"RapidJsonParse", RapidJsonParse},
      {"NlohmannParse", NlohmannParse},
      {"ZorvaneParseRead", ZorvaneParseRead},
      {"RapidJsonParseRead", RapidJsonParseRead},
      {"NlohmannParseRead", NlohmannParseRead},
  }};
  for (const auto& [job, function] : jobs) {
    for (const auto& [answer, shape] : kShapes) {
      benchmark::RegisterBenchmark((std::string(job) + "/" + answer).c_str(), function, shape)
          ->Arg(50)
          ->Arg(200)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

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

// The ratios of parse + read of 200 apps of one answer; nothing unless all
// three parsers ran it.
std::optional<std::pair<double, double>> Ratios(const RecordingReporter& reporter,
                                                const char* answer) {
  const std::string suffix = std::string("/") + answer + "/200";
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
  RegisterBenchmarks();
  for (const auto& [answer, shape] : kShapes) {
    std::printf("Search answer %s of 200 apps: %zu bytes\n", answer, Answer(200, shape).size());
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  for (const auto& [name, time] : reporter.Times()) {
    std::printf("least: %s %.1f\n", name.c_str(), time);
  }
  std::optional<std::pair<double, double>> worst;
  for (const auto& [answer, shape] : kShapes) {
    const auto ratios = Ratios(reporter, answer);
    if (!ratios) continue;
    std::printf("%s: json ratio vs rapidjson: %.2f, vs nlohmann: %.2f\n", answer, ratios->first,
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
