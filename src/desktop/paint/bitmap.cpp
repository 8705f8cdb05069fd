/*
 * Scans a finished bitmap for what painting may skip or copy. Survey trims each row to a span,
 * gathers the spans into the content area and a table of column ranges, then calls FindOpaque,
 * which reads that content. Pixels changed afterwards need another Survey.
 */
#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {
namespace {

bool Solid(Pixel pixel) { return pixel >> 24 == 255; }

}  // namespace

void Bitmap::Survey() {
  spans.clear();
  // Starts inside out, so that the first row with content sets all four edges.
  content = {width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const Pixel* row = Row(y);
    Span span{0, width};
    while (span.first < span.end && row[span.first] == 0) ++span.first;
    while (span.first < span.end && row[span.end - 1] == 0) --span.end;
    // Also true for a clear row, as all_of holds for an empty range.
    span.solid = std::all_of(row + span.first, row + span.end, Solid);
    spans.push_back(span);
    if (span.Empty()) continue;
    content = {std::min(content.left, span.first), std::min(content.top, y),
               std::max(content.right, span.end), y + 1};
  }
  if (content.Empty()) content = {};
  const auto rows = static_cast<std::size_t>(height);
  columnsOfRows.assign(rows * levelsOfRows, {width, 0});
  for (std::size_t y = 0; y < rows; ++y) {
    if (!spans[y].Empty()) columnsOfRows[y] = {spans[y].first, spans[y].end};
  }
  // At level 2, `half` is 2: row 5 joins the runs of rows 5-6 and 7-8. Runs that would pass the
  // last row stay empty.
  for (std::size_t level = 1, half = 1; level < levelsOfRows; ++level, half *= 2) {
    const Columns* halves = columnsOfRows.data() + (level - 1) * rows;
    Columns* runs = columnsOfRows.data() + level * rows;
    for (std::size_t y = 0; y + 2 * half <= rows; ++y) {
      runs[y] = {std::min(halves[y].left, halves[y + half].left),
                 std::max(halves[y].right, halves[y + half].right)};
    }
  }
  FindOpaque();
}

void Bitmap::FindOpaque() {
  opaque = {};
  if (content.Empty()) return;
  const int middle = height / 2;
  const Pixel* row = Row(middle);
  for (int x = 0; x < width;) {
    if (!Solid(row[x])) {
      ++x;
      continue;
    }
    const int first = x;
    while (x < width && Solid(row[x])) ++x;
    // Of equally wide runs, the leftmost stays.
    if (x - first > opaque.Width()) opaque = {first, middle, x, middle + 1};
  }
  if (opaque.Empty()) return;
  const auto across = [&](int y) {
    return std::all_of(Row(y) + opaque.left, Row(y) + opaque.right, Solid);
  };
  while (opaque.top > 0 && across(opaque.top - 1)) --opaque.top;
  while (opaque.bottom < height && across(opaque.bottom)) ++opaque.bottom;
}

}  // namespace craterwind::desktop
