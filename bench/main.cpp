// craterwind-bench: runs the benchmarks and prints one table.
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "bench/goals.h"

namespace craterwind::bench {
namespace {

// Progress goes to the error stream, so that the output is the table alone.
class Collector final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      fmt::print(stderr, "{}: {}\n", run.run_name.function_name,
                 run.error_occurred ? run.error_message : "done");
      failed |= run.error_occurred;
      for (const auto& [name, counter] : run.counters) figures[name] = counter.value;
    }
  }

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
