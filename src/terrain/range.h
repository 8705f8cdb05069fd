// A run of rows in one column of pixels: the unit of both the ground and the stamps that dig it.
#pragma once

#include <optional>

namespace craterwind::terrain {

// Both ends belong to the run, so it covers Length() + 1 rows.
struct Range {
  int Min = 0;
  int Max = 0;

  constexpr int Length() const { return Max > Min ? Max - Min : Min - Max; }
  constexpr bool isWithin(int point) const { return Min <= point && point <= Max; }

  // The two as one run when they share a row; runs that merely touch stay apart.
  static constexpr std::optional<Range> Sum(Range a, Range b) {
    if (a.Max < b.Min || b.Max < a.Min) return std::nullopt;
    return Range{a.Min < b.Min ? a.Min : b.Min, a.Max > b.Max ? a.Max : b.Max};
  }

  friend constexpr Range operator+(Range run, int rows) { return {run.Min + rows, run.Max + rows}; }
  friend constexpr Range operator-(Range run, int rows) { return run + -rows; }
  friend constexpr bool operator==(Range, Range) = default;
};

}  // namespace craterwind::terrain
