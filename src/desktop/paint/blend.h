// The inner loops of painting: rows of pixels, four or eight at a time.
#pragma once

#include <span>

#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

// Lays `source`, multiplied by `tint`, over `target`.
void BlendRow(Pixel* target, const Pixel* source, int count, Color tint);
void FillRow(Pixel* target, int count, Color color);
// `from` moved toward `to` by `share` out of 255.
Pixel Mixed(Pixel from, Pixel to, unsigned share);
// Likewise for two rows, with a share out of 256.
void MixRows(Pixel* row, const Pixel* from, const Pixel* to, int count, unsigned share);

// A straight walk over a bitmap, in its pixels; (0, 0) is the centre of the first.
struct Walk {
  Vec2 start;
  Vec2 step;
};

// SampleAlong writes whole groups of four, so `row` needs this much room beyond `count`.
inline constexpr int sampleOverrun = 3;

// Steps of a walk, from `first` up to `end`.
struct Steps {
  int first = 0;
  int end = 0;
};

// A walk that a row of the target takes: the samples from step `steps.first` up to `steps.end` of
// the walk from `start`, laid over the target from `target` on.
struct SampledRow {
  Pixel* target = nullptr;
  Steps steps;
  Vec2 start;
};

// One coordinate of the walks, in the fixed point of the inner loop: its step, and the least and
// most that a sample may take, counted from `origin`.
struct FixedAxis {
  int step = 0;
  int origin = 0;
  int least = 0;
  int most = 0;
};

// Samples a bitmap along walks that take the same step, as the rows of a turned picture do. What
// follows from the step, the limits and the bitmap is worked out once, for the picture, so that a
// row costs little more than its groups of samples.
class Sampler {
 public:
  // Each sample is mixed from the four pixels around it, and stays between the pixels of
  // `limits`, which may take in the bitmap's margin.
  Sampler(const Bitmap& source, Vec2 step, Area limits, Color tint);

  // Lays what each row's walk meets at its steps, multiplied by the tint, over its target, whose
  // first pixel takes the first step. The samples fall on the same places whatever steps are
  // taken. A picture's rows are given at once: setting up the inner loop for each row took 8 % of
  // the title's sampling, whose rows are some sixty samples long.
  void Onto(std::span<const SampledRow> rows) const;

  // What every row shares, for the inner loops.
  struct Shared {
    const Pixel* pixels;  // the corner of the bitmap's margin
    int stride;
    FixedAxis across;
    FixedAxis down;
  };

 private:
  Shared shared;
  Color tint;
};

// Samples a level walk along the middle of one row, which is half the work.
void SampleAlong(Pixel* row, int count, const Pixel* source, Walk walk, Area limits);

}  // namespace craterwind::desktop
