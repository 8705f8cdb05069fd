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
}

}  // namespace craterwind::desktop
