#include "desktop/paint/brush.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "desktop/paint/blend.h"

namespace craterwind::desktop {
namespace {

Vec2 CentreOf(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

// Where samples of a bitmap can meet `paint`: a sample mixes the four pixels whose centres are
// around it, so one further than half a pixel outside meets only clear pixels.
Rect ReachOf(Area paint) {
  return Rect{{static_cast<float>(paint.left), static_cast<float>(paint.top)},
              {static_cast<float>(paint.Width()), static_cast<float>(paint.Height())}}
      .Grown(0.5f);
}

// As TruncateToInt would, for any value, but in line: a row's setup calls it twice.
int Floor(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::floor(std::clamp(value, -1e6f, 1e6f)));
}

// The rows of `content` that the samples of a walk from step `first` up to `end` mix.
std::pair<int, int> RowsCrossed(Walk walk, int first, int end, Area content) {
  const float from = walk.start.y + walk.step.y * static_cast<float>(first);
  const float to = walk.start.y + walk.step.y * static_cast<float>(end - 1);
  return {std::max(content.top, Floor(std::min(from, to) - 0.5f)),
          std::min(content.bottom, Floor(std::max(from, to) - 0.5f) + 2)};
}

// The steps of a walk, out of `count`, that lie inside `box`: the first, and the one after the
// last.
std::pair<int, int> StepsInside(Walk walk, int count, Rect box) {
  float first = 0;
  auto end = static_cast<float>(count);
  // Narrows the steps to those inside the box along one axis; false when none are.
  const auto within = [&](float start, float step, float least, float size) {
    const float toMin = least - start;
    const float toMax = toMin + size;
    if (std::abs(step) < 1e-6f) return !(toMin > 0 || toMax < 0);
    first = std::max(first, std::min(toMin / step, toMax / step));
    end = std::min(end, std::max(toMin / step, toMax / step));
    return true;
  };
  if (!within(walk.start.x, walk.step.x, box.min.x, box.size.x) ||
      !within(walk.start.y, walk.step.y, box.min.y, box.size.y) || !(first < end)) {
    return {};
  }
  return {static_cast<int>(std::ceil(first)), static_cast<int>(std::ceil(end))};
}

// Narrows the steps of walks that take one step, as the rows of a turned picture do, to those
// whose coordinate along one axis lies between two bounds. The step's reciprocal is found once a
// picture, so that a row's questions take a few multiplications where they took a dozen divisions.
class Along {
 public:
  explicit Along(float step)
      : level(!(std::abs(step) >= 1e-6f)), reciprocal(level ? 0 : 1 / step) {}

  // Of the steps from `first` up to `end`, counted from `start`, those between `least` and `most`;
  // none leaves `end` at or before `first`. A level walk keeps to one coordinate.
  void Narrow(float start, float least, float most, float& first, float& end) const {
    if (level) {
      if (!(start >= least && start <= most)) end = first;
      return;
    }
    const float toLeast = (least - start) * reciprocal;
    const float toMost = (most - start) * reciprocal;
    first = std::max(first, std::min(toLeast, toMost));
    end = std::min(end, std::max(toLeast, toMost));
  }

 private:
  bool level;
  float reciprocal;
};

int Up(float steps) { return static_cast<int>(std::ceil(steps)); }

// Reads one pixel of each cache line of `part` of the source with plain loads, row by row. Painted
// a frame's period apart, as the window's frames are, the title finds its turned pictures' bitmaps
// gone from the caches, as other programs ran in between, and the sampling's gathers, a few pixels
// of a diagonal walk at a time, waited on each line in turn: a sampled row took twice as long as
// with the lines at hand. A run of loads down the rows, with nothing waiting on them, lets the
// processor fetch many lines at once; its prefetch instructions did that less well here.
void Warm(const Bitmap& source, Area part) {
  constexpr int pixelsALine = 64 / sizeof(Pixel);
  if (part.Empty()) return;
  Pixel any = 0;
  for (int y = part.top; y < part.bottom; ++y) {
    const Pixel* row = source.Row(y);
    for (int x = part.left; x < part.right; x += pixelsALine) any |= row[x];
    any |= row[part.right - 1];
  }
  // What was read is of no use, but the reads must happen.
  [[maybe_unused]] const volatile Pixel read = any;
}

// How much of a pixel, centred `at`, lies between 0 and `length`.
float Coverage(float at, float length) {
  return Clamp01(std::min(at + 0.5f, length) - std::max(at - 0.5f, 0.0f));
}

bool Flat(const Affine& transform) {
  const float area = transform.xAxis.x * transform.yAxis.y - transform.xAxis.y * transform.yAxis.x;
  return !(std::abs(area) > 1e-6f);
}

// Rows of a bitmap, stretched across. It keeps the last even and the last odd one, since
// neighbouring rows of a target are mixed from the same two.
class ScaledRows {
 public:
  ScaledRows(const Bitmap& source, Area part, Walk walk, int count)
      : source(source), part(part), walk(walk), count(count) {}

  const Pixel* Get(int y) {
    Kept& kept = y % 2 == 0 ? even : odd;
    if (std::exchange(kept.y, y) != y) {
      kept.pixels.resize(static_cast<std::size_t>(count) + sampleOverrun);
      SampleAlong(kept.pixels.data(), count, source.Row(y), walk, part);
    }
    return kept.pixels.data();
  }

 private:
  struct Kept {
    int y = -1;
    std::vector<Pixel> pixels;
  };

  const Bitmap& source;
  Area part;
  Walk walk;
  int count;
  Kept even;
  Kept odd;
};

}  // namespace

void Brush::Fill(Area area, Color color) {
  area = area.Within(clip);
  if (area.Empty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    FillRow(target.Row(y) + area.left, area.Width(), color);
  }
}

void Brush::FillTurned(Rect box, const Affine& transform, Color color) {
  const Area area = Area::Around(transform.Bounds(box)).Within(clip);
  if (area.Empty() || Flat(transform)) return;
  // Into the box's own space, but measured in the target's pixels.
  const Vec2 scale{transform.xAxis.Length(), transform.yAxis.Length()};
  const Affine intoBox = Affine::Place(-box.min * scale, 0, scale) * transform.Inverse();
  const Vec2 size = box.size * scale;
  for (int y = area.top; y < area.bottom; ++y) {
    const Walk walk{intoBox * CentreOf(area.left, y), intoBox.xAxis};
    const auto [first, end] = StepsInside(walk, area.Width(), Rect{{}, size}.Grown(0.5f));
    row.clear();
    for (int step = first; step < end; ++step) {
      const Vec2 at = walk.start + walk.step * static_cast<float>(step);
      const float covered = Coverage(at.x, size.x) * Coverage(at.y, size.y);
      row.push_back(static_cast<Pixel>(covered * 255) * 0x01010101);
    }
    BlendRow(target.Row(y) + area.left + first, row.data(), end - first, color);
  }
}

void Brush::Copy(const Bitmap& source, int left, int top, Color tint) {
  const Area area = Area{left, top, left + source.Width(), top + source.Height()}.Within(clip);
  if (area.Empty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    const Span span = source.SpanOf(y - top);
    const int first = std::max(left + span.first, area.left);
    const int count = std::min(left + span.end, area.right) - first;
    if (count <= 0) continue;
    const Pixel* from = source.Row(y - top) + (first - left);
    if (span.solid && tint == palette::white) {
      std::copy_n(from, count, target.Row(y) + first);
    } else {
      BlendRow(target.Row(y) + first, from, count, tint);
    }
  }
}

void Brush::Stretch(const Bitmap& source, Area part, Area area, Color tint, Vec2 flip) {
  const Area seen = area.Within(clip);
  if (seen.Empty() || part.Empty()) return;
  const auto middle = [](Area of) {
    return (CentreOf(of.left, of.top) + CentreOf(of.right - 1, of.bottom - 1)) / 2;
  };
  const Vec2 step =
      flip * Vec2{static_cast<float>(part.Width()) / static_cast<float>(area.Width()),
                  static_cast<float>(part.Height()) / static_cast<float>(area.Height())};
  const auto startOf = [&](int y) {
    return middle(part) + (CentreOf(seen.left, y) - middle(area)) * step - CentreOf(0, 0);
  };
  ScaledRows rows(source, part, {startOf(0), {step.x, 0}}, seen.Width());
  row.resize(static_cast<std::size_t>(seen.Width()));
  for (int y = seen.top; y < seen.bottom; ++y) {
    const float down =
        std::clamp(startOf(y).y, static_cast<float>(part.top), static_cast<float>(part.bottom - 1));
    const auto upper = static_cast<int>(down);
    const int lower = std::min(upper + 1, part.bottom - 1);
    if (source.SpanOf(upper).Empty() && source.SpanOf(lower).Empty()) continue;
    const auto share = static_cast<unsigned>(std::lround((down - static_cast<float>(upper)) * 256));
    MixRows(row.data(), rows.Get(upper), rows.Get(lower), seen.Width(), share);
    BlendRow(target.Row(y) + seen.left, row.data(), seen.Width(), tint);
  }
}

// A row's setup rounds a dozen times, which the baseline instruction set does in a few instructions
// each and SSE4.1 in one. A copy with the newer instructions is chosen at the start where the
// processor has them; the rounding is exact either way, so the pixels are the same.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default"), flatten))
#endif
void Brush::Place(const Bitmap& source, const Affine& transform, Color tint) {
  const Area content = source.Content();
  if (content.Empty()) return;
  const Rect whole = ReachOf(source.Whole());
  // Each row is walked from the left of the picture's own reach, whatever the clip, so that an area
  // that cuts the picture paints the same samples as painting it whole does.
  const Area own = Area::Around(transform.Bounds(whole));
  const Area area = own.Within(clip);
  if (area.Empty() || Flat(transform)) return;
  const Rect reach = ReachOf(content);
  const Area painted = Area::Around(transform.Bounds(reach)).Within(area);
  if (painted.Empty()) return;
  const Affine intoSource = transform.Inverse();
  // What the painted rows can reach of the source's content, and the clear margin around it,
  // which the samples at its edge mix in. Finding the samples' own bounds row by row cost more
  // instructions than reading the rest of this.
  if (const Area reached = Area::Around(intoSource.Bounds(ReachOf(painted))).Within(content);
      !reached.Empty()) {
    Warm(source,
         Area{reached.left - 1, reached.top - 1, reached.right + 1, reached.bottom + 1}.Within(
             {-1, -1, source.Width() + 1, source.Height() + 1}));
  }
  const Sampler sampler(source, intoSource.xAxis, {-1, -1, source.Width() + 1, source.Height() + 1},
                        tint);
  const Along across(intoSource.xAxis.x);
  const Along down(intoSource.xAxis.y);
  rows.clear();
  for (int y = painted.top; y < painted.bottom; ++y) {
    // Samples are counted from the left of the picture's own reach, so that each falls where it
    // would if the walk were sampled all the way across.
    const Walk walk{intoSource * CentreOf(own.left, y), intoSource.xAxis};
    float from = 0;
    auto to = static_cast<float>(own.Width());
    across.Narrow(walk.start.x, reach.min.x, reach.Max().x, from, to);
    down.Narrow(walk.start.y, reach.min.y, reach.Max().y, from, to);
    if (!(from < to)) continue;
    int first = Up(from);
    int end = Up(to);
    if (first >= end) continue;
    // A row of the target that crosses a slight turn meets few rows of the source, whose spans
    // are often much narrower than the content; one that crosses a steep turn meets the tapered
    // ends of a limb, past which a quarter of its samples were clear. A row that crosses more rows
    // than the table holds, as in a large picture, is sampled across the content. The rows found
    // hold the walk from top to bottom, so only their columns narrow it.
    const auto [top, bottom] = RowsCrossed(walk, first, end, content);
    if (bottom - top <= Bitmap::rowsAtAGlance) {
      const Area crossed = source.ContentOfRows(top, bottom);
      if (crossed.Empty()) continue;
      const Rect columns = ReachOf(crossed);
      across.Narrow(walk.start.x, columns.min.x, columns.Max().x, from, to);
      if (!(from < to)) continue;
      first = Up(from);
      end = Up(to);
    }
    first = std::max(first, area.left - own.left);
    end = std::min(end, area.right - own.left);
    if (first >= end) continue;
    rows.push_back({target.Row(y) + own.left + first, {first, end}, walk.start - CentreOf(0, 0)});
  }
  sampler.Onto(rows);
}

}  // namespace craterwind::desktop
