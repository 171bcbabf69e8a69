// The job the program does with a search answer, done by this project's
// JsonDocument and by two established parsers on the same text: parse the
// answer, then read six members of every app. Ends with one line giving
// JsonDocument's time divided by each peer's for parse + read of 200 apps.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "json/json_document.h"
#include "search_answer.h"

namespace {

constexpr std::array<const char*, 6> kFields = {"trackName",     "version",        "trackViewUrl",
                                                "fileSizeBytes", "formattedPrice", "artworkUrl60"};

const std::string& Answer(int apps) {
  static const std::map<int, std::string> answers = {{50, MakeSearchAnswer(50)},
                                                     {200, MakeSearchAnswer(200)}};
  return answers.at(apps);
}

void SetBytes(benchmark::State& state, int apps) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Answer(apps).size()));
}

// ---- JsonDocument ---------------------------------------------------------------

void ZorvaneParse(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps);
  JsonDocument document;
  for (auto _ : state) {
    document.ParseText(answer);
    benchmark::DoNotOptimize(document.GetNodeCount());
  }
  SetBytes(state, apps);
}

void ZorvaneParseRead(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps);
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
  SetBytes(state, apps);
}

// ---- RapidJSON --------------------------------------------------------------------

void RapidJsonParse(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps);
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(answer.data(), answer.size());
    benchmark::DoNotOptimize(document.HasParseError());
  }
  SetBytes(state, apps);
}

void RapidJsonParseRead(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps);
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
  SetBytes(state, apps);
}

// ---- nlohmann::json ----------------------------------------------------------------

void NlohmannParse(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps);
  for (auto _ : state) {
    const nlohmann::json document = nlohmann::json::parse(answer, nullptr, false);
    benchmark::DoNotOptimize(document.is_discarded());
  }
  SetBytes(state, apps);
}

void NlohmannParseRead(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  const std::string& answer = Answer(apps);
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
  SetBytes(state, apps);
}

BENCHMARK(ZorvaneParse)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(RapidJsonParse)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannParse)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZorvaneParseRead)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(RapidJsonParseRead)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannParseRead)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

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

 private:
  std::map<std::string, double> times_;
};

void PrintRatio(const char* label, double ours, double theirs, const char* end) {
  if (ours > 0 && theirs > 0) {
    std::printf("%s%.2f%s", label, ours / theirs, end);
  } else {
    std::printf("%sn/a%s", label, end);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("Search answer: %zu bytes for 50 apps, %zu bytes for 200 apps\n", Answer(50).size(),
              Answer(200).size());
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  const double ours = reporter.Time("ZorvaneParseRead/200");
  PrintRatio("json ratio vs rapidjson: ", ours, reporter.Time("RapidJsonParseRead/200"), ", ");
  PrintRatio("vs nlohmann: ", ours, reporter.Time("NlohmannParseRead/200"), "\n");
  return 0;
}
