#include "desktop/paint/blend.h"

#include <bit>
#include <cstring>

namespace craterwind::desktop {
namespace {

// The compiler's portable vectors. Seen as Halves, every other channel of four pixels has sixteen
// bits to itself, which is room for a multiplication.
using Quad = Pixel __attribute__((vector_size(16)));
using Halves = std::uint16_t __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Pair = std::uint64_t __attribute__((vector_size(16)));

constexpr int lanes = 4;
constexpr std::uint64_t twoAlphas = 0xFF000000'FF000000;
constexpr int fractionBits = 16;

// Sampling does much of its arithmetic on the lanes' addresses, which the baseline instruction set
// can multiply only in halves. A copy for AVX2 is chosen at the start where the processor has it;
// the two give the same pixels.
#if defined(__x86_64__)
#define CRATERWIND_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define CRATERWIND_ALSO_FOR_AVX2
#endif

Quad Load(const Pixel* from, int count = lanes) {
  Quad quad{};
  std::memcpy(&quad, from, sizeof(Pixel) * static_cast<std::size_t>(count));
  return quad;
}

void Store(Pixel* to, Quad quad, int count = lanes) {
  std::memcpy(to, &quad, sizeof(Pixel) * static_cast<std::size_t>(count));
}

Halves RedAndBlue(Quad quad) { return std::bit_cast<Halves>(quad) & 0xFF; }
Halves AlphaAndGreen(Quad quad) { return std::bit_cast<Halves>(quad) >> 8; }
// Of channels that were multiplied by factors out of 256.
Quad Joined(Halves redAndBlue, Halves alphaAndGreen) {
  return std::bit_cast<Quad>(redAndBlue >> 8 | (alphaAndGreen & 0xFF00));
}
Halves Twice(Quad factor) { return std::bit_cast<Halves>(factor | factor << 16); }

Quad Over(Quad source, Quad target) {
  const Halves left = Twice(256 - (source >> 24));
  return source + Joined(RedAndBlue(target) * left, AlphaAndGreen(target) * left);
}

Quad Between(Quad from, Quad to, Halves share) {
  const Halves rest = 256 - share;
  return Joined(RedAndBlue(from) * rest + RedAndBlue(to) * share,
                AlphaAndGreen(from) * rest + AlphaAndGreen(to) * share);
}

// Most of a picture is wholly clear or wholly solid, and needs no arithmetic.
template <class Shade>
void Blend(Pixel* target, const Pixel* source, int count, Shade shade) {
  for (; count >= lanes; count -= lanes, source += lanes, target += lanes) {
    const Quad quad = shade(Load(source));
    const auto pair = std::bit_cast<Pair>(quad);
    if ((pair[0] & pair[1] & twoAlphas) == twoAlphas) {
      Store(target, quad);
    } else if ((pair[0] | pair[1]) != 0) {
      Store(target, Over(quad, Load(target)));
    }
  }
  for (; count > 0; --count, ++source, ++target) {
    *target = Over(shade(Quad{*source}), Quad{*target})[0];
  }
}

// The pixels at four places, and those to their right.
std::pair<Quad, Quad> Gather(const Pixel* pixels, Ints at) {
  const auto two = [&](int lane) {
    std::uint64_t pair = 0;
    std::memcpy(&pair, pixels + at[lane], sizeof pair);
    return pair;
  };
  const auto first = std::bit_cast<Quad>(Pair{two(0), two(1)});
  const auto second = std::bit_cast<Quad>(Pair{two(2), two(3)});
  return {__builtin_shufflevector(first, second, 0, 2, 4, 6),
          __builtin_shufflevector(first, second, 1, 3, 5, 7)};
}

int FixedPoint(float pixels) {
  constexpr float farthest = 16000;
  return pixels > -farthest ? static_cast<int>(std::min(pixels, farthest) * (1 << fractionBits))
                            : -static_cast<int>(farthest) * (1 << fractionBits);
}

// One coordinate of a walk, four samples at a time, in fixed point. The sums are unsigned because
// the lanes past the end of a row may overflow.
class Axis {
 public:
  // From step `skipped` on.
  Axis(float start, float step, int first, int end, int skipped = 0)
      : at(static_cast<Pixel>(FixedPoint(start)) +
           (Quad{0, 1, 2, 3} + static_cast<Pixel>(skipped)) * static_cast<Pixel>(FixedPoint(step))),
        stride(static_cast<Pixel>(FixedPoint(step)) * lanes),
        least(first * (1 << fractionBits)),
        most(std::max((end - 1) * (1 << fractionBits) - 1, least)) {}

  Ints Next() {
    auto now = std::bit_cast<Ints>(at);
    at += stride;
    now = now < least ? least : now;
    return now > most ? most : now;
  }

 private:
  Quad at;
  Pixel stride;
  int least;
  int most;
};

Halves FractionOf(Ints coordinate) {
  return Twice(((std::bit_cast<Quad>(coordinate) & 0xFFFF) + 0x80) >> 8);
}

}  // namespace

void BlendRow(Pixel* target, const Pixel* source, int count, Color tint) {
  if (tint == palette::white) {
    Blend(target, source, count, [](Quad quad) { return quad; });
    return;
  }
  const Quad factors = Quad{} + Premultiplied(tint);
  const Halves redAndBlue = RedAndBlue(factors) + 1;
  const Halves alphaAndGreen = AlphaAndGreen(factors) + 1;
  Blend(target, source, count, [=](Quad quad) {
    return Joined(RedAndBlue(quad) * redAndBlue, AlphaAndGreen(quad) * alphaAndGreen);
  });
}

void FillRow(Pixel* target, int count, Color color) {
  const Quad paint = Quad{} + Premultiplied(color);
  for (; count >= lanes; count -= lanes, target += lanes) {
    Store(target, color.a == 255 ? paint : Over(paint, Load(target)));
  }
  if (count > 0) Store(target, Over(paint, Load(target, count)), count);
}

Pixel Mixed(Pixel from, Pixel to, unsigned share) {
  return Between(Quad{from}, Quad{to}, Twice(Quad{share + (share >> 7)}))[0];
}

void MixRows(Pixel* row, const Pixel* from, const Pixel* to, int count, unsigned share) {
  const Halves shares = Twice(Quad{} + share);
  for (; count >= lanes; count -= lanes, row += lanes, from += lanes, to += lanes) {
    Store(row, Between(Load(from), Load(to), shares));
  }
  for (; count > 0; --count) *row++ = Between(Quad{*from++}, Quad{*to++}, shares)[0];
}

CRATERWIND_ALSO_FOR_AVX2 void SampleAlong(Pixel* row, int count, const Pixel* source, Walk walk,
                                          Area limits) {
  Axis across(walk.start.x, walk.step.x, limits.left, limits.right);
  for (; count > 0; count -= lanes, row += lanes) {
    const Ints x = across.Next();
    const auto [left, right] = Gather(source, x >> fractionBits);
    const Quad samples = Between(left, right, FractionOf(x));
    Store(row, samples);
  }
}

CRATERWIND_ALSO_FOR_AVX2 void SampleRow(Pixel* row, Steps steps, const Bitmap& source, Walk walk,
                                        Area limits) {
  Axis across(walk.start.x, walk.step.x, limits.left, limits.right, steps.first);
  Axis down(walk.start.y, walk.step.y, limits.top, limits.bottom, steps.first);
  const Pixel* pixels = source.Row(0);
  const int stride = source.Stride();
  for (int count = steps.end - steps.first; count > 0; count -= lanes, row += lanes) {
    const Ints x = across.Next();
    const Ints y = down.Next();
    const Ints at = (y >> fractionBits) * stride + (x >> fractionBits);
    const auto [topLeft, topRight] = Gather(pixels, at);
    const auto [bottomLeft, bottomRight] = Gather(pixels + stride, at);
    // Even near its paint, a part of a figure is clear in places, such as between its limbs.
    const auto any = std::bit_cast<Pair>(topLeft | topRight | bottomLeft | bottomRight);
    if ((any[0] | any[1]) == 0) {
      Store(row, Quad{});
      continue;
    }
    const Halves rightward = FractionOf(x);
    const Quad samples = Between(Between(topLeft, topRight, rightward),
                                 Between(bottomLeft, bottomRight, rightward), FractionOf(y));
    Store(row, samples);
  }
}

}  // namespace craterwind::desktop
