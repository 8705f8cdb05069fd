#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

void Bitmap::Survey() {
  spans.clear();
  content = {width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const Pixel* row = Row(y);
    Span span{0, width};
    while (span.first < span.end && row[span.first] == 0) ++span.first;
    while (span.first < span.end && row[span.end - 1] == 0) --span.end;
    span.solid = std::all_of(row + span.first, row + span.end,
                             [](Pixel pixel) { return pixel >> 24 == 255; });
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
  for (std::size_t level = 1, half = 1; level < levelsOfRows; ++level, half *= 2) {
    const Columns* halves = columnsOfRows.data() + (level - 1) * rows;
    Columns* runs = columnsOfRows.data() + level * rows;
    for (std::size_t y = 0; y + 2 * half <= rows; ++y) {
      runs[y] = {std::min(halves[y].left, halves[y + half].left),
                 std::max(halves[y].right, halves[y + half].right)};
    }
  }
}

}  // namespace craterwind::desktop
