// The solid rows of one column of pixels, kept as runs so that a dig reads no pixels.
#pragma once

#include <vector>

#include "terrain/range.h"

namespace craterwind::terrain {

struct Column {
  int X = 0;
  // In no order. They may touch or overlap after a SumRange.
  std::vector<Range> Ranges;

  Range& AddRange(Range run) { return Ranges.emplace_back(run); }
  bool isWithin(int point) const { return Within(point) != nullptr; }
  // The first run that holds the row, or null.
  const Range* Within(int point) const;
  bool HoldsAll(Range rows) const;
  bool HoldsAny(Range rows) const;

  // Deletes the rows BETWEEN the two ends of `delr`; a run that stops exactly on an end loses that
  // row too. These three tell whether a run has changed.
  bool DelRange(Range delr);
  bool SingleDelRange(int pos);
  // Merges the rows into the first run that shares one with them, and only into that.
  bool SumRange(Range addr);
};

}  // namespace craterwind::terrain
