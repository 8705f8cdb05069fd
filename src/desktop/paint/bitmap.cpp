#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {
namespace {

bool Solid(Pixel pixel) { return pixel >> 24 == 255; }

}  // namespace

void Bitmap::Survey() {
  spans.clear();
  content = {width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const Pixel* row = Row(y);
    Span span{0, width};
    while (span.first < span.end && row[span.first] == 0) ++span.first;
    while (span.first < span.end && row[span.end - 1] == 0) --span.end;
    span.solid = std::all_of(row + span.first, row + span.end, Solid);
    spans.push_back(span);
    if (span.Empty()) continue;
    content = {std::min(content.left, span.first), std::min(content.top, y),
               std::max(content.right, span.end), y + 1};
  }
  if (content.Empty()) content = {};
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
    if (x - first > opaque.Width()) opaque = {first, middle, x, middle + 1};
  }
  if (opaque.Empty()) return;
  const auto across = [&](int y) {
    return std::all_of(Row(y) + opaque.left, Row(y) + opaque.right, Solid);
  };
  while (opaque.top > 0 && across(opaque.top - 1)) --opaque.top;
  while (opaque.bottom < height && across(opaque.bottom)) ++opaque.bottom;
}

Area Bitmap::ContentOfRows(int top, int bottom) const {
  top = std::max(top, 0);
  bottom = std::min(bottom, height);
  if (spans.empty()) return {0, top, width, bottom};
  Area found{width, top, 0, bottom};
  for (auto span = spans.begin() + top; span < spans.begin() + bottom; ++span) {
    if (span->Empty()) continue;
    found.left = std::min(found.left, span->first);
    found.right = std::max(found.right, span->end);
  }
  return found;
}

}  // namespace craterwind::desktop
