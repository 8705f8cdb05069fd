/*
 * Tests and edits the solid rows of a column through its list of runs alone. Queries scan the list
 * from the front, so the first run that holds a row decides. Edits replace a run in place or erase
 * it and append what is left, so a pointer from Within must not be kept across one.
 */
#include "terrain/column.h"

#include <algorithm>
#include <utility>

namespace craterwind::terrain {

const Range* Column::Within(int point) const {
  const auto run = std::ranges::find_if(Ranges, [point](Range r) { return r.isWithin(point); });
  return run == Ranges.end() ? nullptr : &*run;
}

bool Column::HoldsAll(Range rows) const {
  // Jumps from run to run: for rows 2 to 8 over runs 0-5 and 6-9 it tests row 2, then 6, and ends
  // at 10.
  for (int row = rows.Min; row <= rows.Max;) {
    const Range* run = Within(row);
    if (run == nullptr) return false;
    row = run->Max + 1;
  }
  return true;
}

bool Column::HoldsAny(Range rows) const {
  return std::ranges::any_of(Ranges, [rows](Range r) { return Range::Sum(r, rows).has_value(); });
}

bool Column::DelRange(Range delr) {
  bool changed = false;
  for (std::size_t i = 0; i < Ranges.size();) {
    // A copy, since the erase and AddRange below move the elements.
    const Range run = Ranges[i];
    const bool reachesBelow = run.Min < delr.Min;
    const bool reachesAbove = run.Max > delr.Max;
    if ((reachesBelow && !reachesAbove && run.Max <= delr.Min) ||
        (reachesAbove && !reachesBelow && run.Min >= delr.Max)) {
      ++i;
      continue;
    }
    Ranges.erase(Ranges.begin() + static_cast<std::ptrdiff_t>(i));
    changed = true;
    const int gap = delr.Min == delr.Max ? 1 : 0;  // equal ends delete that one row
    // A run 0-20 cut by 5-10 leaves 0-5 and 10-20; cut by 5-5 it leaves 0-4 and 6-20.
    if (reachesBelow) AddRange({run.Min, delr.Min - gap});
    if (reachesAbove) AddRange({delr.Max + gap, run.Max});
    if (reachesBelow && reachesAbove) break;
  }
  return changed;
}

bool Column::SingleDelRange(int pos) {
  const Range* holder = Within(pos);
  if (holder == nullptr) return false;
  const Range run = *holder;
  Ranges.erase(Ranges.begin() + (holder - Ranges.data()));
  if (run.Min < pos) AddRange({run.Min, pos - 1});
  if (run.Max > pos) AddRange({pos + 1, run.Max});
  return true;
}

bool Column::SumRange(Range addr) {
  for (Range& run : Ranges) {
    // The exchange returns the run as it was, so rows already covered report no change.
    if (const auto sum = Range::Sum(addr, run)) return std::exchange(run, *sum) != *sum;
  }
  AddRange(addr);
  return true;
}

}  // namespace craterwind::terrain
