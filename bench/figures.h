// How a benchmark is declared. It reports named figures, of which goals.cpp makes the table's rows.
#pragma once

#include <map>
#include <string>

namespace craterwind::bench {

using Figures = std::map<std::string, double>;

// `measure` runs once, and throws when it cannot measure what it should.
bool Register(const char* name, Figures (*measure)());

}  // namespace craterwind::bench

#define CRATERWIND_BENCHMARK(measure) \
  [[maybe_unused]] const bool registered##measure = ::craterwind::bench::Register(#measure, measure)
