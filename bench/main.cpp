// craterwind-bench: runs the benchmarks and prints one table.
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include "bench/goals.h"
#include "engine/core/error.h"
#include "engine/core/files.h"

namespace craterwind::bench {
namespace {

// The programs under test inherit the error stream, and would bury the table under their logs.
// Returns what was the error stream before.
std::FILE* DivertLogs() {
  const std::string log = ProgramFolder() + "/bench.log";
  std::FILE* console = fdopen(dup(STDERR_FILENO), "w");
  std::setbuf(console, nullptr);
  fmt::print(console, "The programs' logs go to {}\n", log);
  if (std::freopen(log.c_str(), "w", stderr) == nullptr) Fail("cannot write {}", log);
  return console;
}

class Collector final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      fmt::print(console, "{}: {}\n", run.run_name.function_name,
                 run.error_occurred ? run.error_message : "done");
      failed |= run.error_occurred;
      for (const auto& [name, counter] : run.counters) figures[name] = counter.value;
    }
  }

  std::FILE* console = DivertLogs();
  Figures figures;
  bool failed = false;
};

}  // namespace

bool Register(const char* name, Figures (*measure)()) {
  const auto run = [measure](benchmark::State& state) {
    try {
      while (state.KeepRunning()) {
        for (const auto& [figure, value] : measure()) state.counters[figure] = value;
      }
    } catch (const std::exception& failure) {
      state.SkipWithError(failure.what());
    }
  };
  return benchmark::RegisterBenchmark(name, run)->Iterations(1) != nullptr;
}

}  // namespace craterwind::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
  craterwind::bench::Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  fmt::print("{}", craterwind::bench::Table(collector.figures));
  return collector.failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
