// The inner loops of painting: rows of pixels, four or eight at a time.
#pragma once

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

// Lays what the walk meets at those steps, multiplied by `tint`, over `target`, whose first pixel
// takes the first step. Each sample is mixed from the four pixels around it, and stays between the
// pixels of `limits`, which may take in the bitmap's margin. The samples fall on the same places
// whatever steps are taken.
void SampleOnto(Pixel* target, Steps steps, const Bitmap& source, Walk walk, Area limits,
                Color tint);
// The same for a level walk along the middle of one row, which is half the work.
void SampleAlong(Pixel* row, int count, const Pixel* source, Walk walk, Area limits);

}  // namespace craterwind::desktop
