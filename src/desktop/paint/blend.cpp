#include "desktop/paint/blend.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Groups of eight pixels, in the copy for AVX2. The helpers below take them only there, into which
// they are all inlined, so no call passes such a group by the baseline's rules. Clang insists that
// every function that takes one be compiled for AVX, which the helpers shared with groups of four
// cannot be, so what it builds takes four at a time.
#if defined(__x86_64__) && !defined(__clang__)
#define CRATERWIND_EIGHT_LANES 1
#pragma GCC diagnostic ignored "-Wpsabi"
#else
#define CRATERWIND_EIGHT_LANES 0
#endif

namespace craterwind::desktop {
namespace {

// The compiler's portable vectors, of four pixels or, where the processor has wider registers, of
// eight. Seen as Halves, every other channel has sixteen bits to itself, which is room for a
// multiplication.
template <int count>
struct Lanes;
template <>
struct Lanes<4> {
  using Pixels = Pixel __attribute__((vector_size(16)));
  using Halves = std::uint16_t __attribute__((vector_size(16)));
  using Ints = std::int32_t __attribute__((vector_size(16)));
  using Pairs = std::uint64_t __attribute__((vector_size(16)));
};
template <>
struct Lanes<8> {
  using Pixels = Pixel __attribute__((vector_size(32)));
  using Halves = std::uint16_t __attribute__((vector_size(32)));
  using Ints = std::int32_t __attribute__((vector_size(32)));
  using Pairs = std::uint64_t __attribute__((vector_size(32)));
};
template <class Pixels>
constexpr int countOf = sizeof(Pixels) / sizeof(Pixel);
template <class Pixels>
using HalvesOf = typename Lanes<countOf<Pixels>>::Halves;
template <class Pixels>
using PairsOf = typename Lanes<countOf<Pixels>>::Pairs;

using Quad = Lanes<4>::Pixels;
using Halves = Lanes<4>::Halves;
using Pair = Lanes<4>::Pairs;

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

template <class Pixels = Quad>
Pixels Load(const Pixel* from, int count = countOf<Pixels>) {
  Pixels pixels{};
  std::memcpy(&pixels, from, sizeof(Pixel) * static_cast<std::size_t>(count));
  return pixels;
}

template <class Pixels>
void Store(Pixel* to, Pixels pixels, int count = countOf<Pixels>) {
  std::memcpy(to, &pixels, sizeof(Pixel) * static_cast<std::size_t>(count));
}

// The first `count` pixels of a group, the rest clear, and their store: for a group of four
// through memory.
inline Quad LoadFirst(const Pixel* from, int count, Quad) { return Load<Quad>(from, count); }

#if CRATERWIND_EIGHT_LANES
// For eight, each a masked move. Every sampled row of a picture ends in such a group, whose copy
// through memory took a hundred instructions, more than the group's sampling.
__attribute__((target("avx2"))) __m256i FirstLanes(int count) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

__attribute__((target("avx2"))) Lanes<8>::Pixels LoadFirst(const Pixel* from, int count,
                                                           Lanes<8>::Pixels) {
  return std::bit_cast<Lanes<8>::Pixels>(
      _mm256_maskload_epi32(reinterpret_cast<const int*>(from), FirstLanes(count)));
}

__attribute__((target("avx2"))) void Store(Pixel* to, Lanes<8>::Pixels pixels, int count) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(to), FirstLanes(count),
                         std::bit_cast<__m256i>(pixels));
}
#endif

template <class Pixels>
HalvesOf<Pixels> RedAndBlue(Pixels pixels) {
  return std::bit_cast<HalvesOf<Pixels>>(pixels) & 0xFF;
}
template <class Pixels>
HalvesOf<Pixels> AlphaAndGreen(Pixels pixels) {
  return std::bit_cast<HalvesOf<Pixels>>(pixels) >> 8;
}
// Of channels that were multiplied by factors out of 256.
template <class Halves>
auto Joined(Halves redAndBlue, Halves alphaAndGreen) {
  using Pixels = typename Lanes<sizeof(Halves) / sizeof(Pixel)>::Pixels;
  return std::bit_cast<Pixels>(redAndBlue >> 8 | (alphaAndGreen & 0xFF00));
}
template <class Pixels>
HalvesOf<Pixels> Twice(Pixels factor) {
  return std::bit_cast<HalvesOf<Pixels>>(factor | factor << 16);
}

template <class Pixels>
Pixels Over(Pixels source, Pixels target) {
  const HalvesOf<Pixels> left = Twice(256 - (source >> 24));
  return source + Joined(RedAndBlue(target) * left, AlphaAndGreen(target) * left);
}

template <class Pixels>
Pixels Between(Pixels from, Pixels to, HalvesOf<Pixels> share) {
  const HalvesOf<Pixels> rest = 256 - share;
  return Joined(RedAndBlue(from) * rest + RedAndBlue(to) * share,
                AlphaAndGreen(from) * rest + AlphaAndGreen(to) * share);
}

// The same with the channels kept apart, shifted back to eight bits, as a mix that follows would
// split them again.
template <class Pixels>
std::pair<HalvesOf<Pixels>, HalvesOf<Pixels>> BetweenApart(Pixels from, Pixels to,
                                                           HalvesOf<Pixels> share) {
  const HalvesOf<Pixels> rest = 256 - share;
  return {(RedAndBlue(from) * rest + RedAndBlue(to) * share) >> 8,
          (AlphaAndGreen(from) * rest + AlphaAndGreen(to) * share) >> 8};
}

template <class Pixels>
bool AllClear(Pixels pixels) {
  const auto pairs = std::bit_cast<PairsOf<Pixels>>(pixels);
  std::uint64_t any = 0;
  for (int pair = 0; pair < countOf<Pixels> / 2; ++pair) any |= pairs[pair];
  return any == 0;
}

template <class Pixels>
bool AllSolid(Pixels pixels) {
  const auto pairs = std::bit_cast<PairsOf<Pixels>>(pixels);
  std::uint64_t all = twoAlphas;
  for (int pair = 0; pair < countOf<Pixels> / 2; ++pair) all &= pairs[pair];
  return all == twoAlphas;
}

#if CRATERWIND_EIGHT_LANES
// AVX tests a whole register at once.
__attribute__((target("avx2"))) bool AllClear(Lanes<8>::Pixels pixels) {
  const auto bits = std::bit_cast<__m256i>(pixels);
  return _mm256_testz_si256(bits, bits) != 0;
}

__attribute__((target("avx2"))) bool AllSolid(Lanes<8>::Pixels pixels) {
  const auto alphas = std::bit_cast<__m256i>(Lanes<8>::Pairs{} + twoAlphas);
  return _mm256_testc_si256(std::bit_cast<__m256i>(pixels), alphas) != 0;
}
#endif

// Multiplies pixels by a tint other than white, in groups of any size.
class Tinted {
 public:
  explicit Tinted(Color tint)
      : redAndBlue(RedAndBlue(Quad{} + Premultiplied(tint)) + 1),
        alphaAndGreen(AlphaAndGreen(Quad{} + Premultiplied(tint)) + 1) {}

  template <class Pixels>
  Pixels operator()(Pixels pixels) const {
    return Joined(RedAndBlue(pixels) * Widened<Pixels>(redAndBlue),
                  AlphaAndGreen(pixels) * Widened<Pixels>(alphaAndGreen));
  }

 private:
  // The factors are the same for every pixel.
  template <class Pixels>
  static HalvesOf<Pixels> Widened(Halves factors) {
    if constexpr (countOf<Pixels> == lanes) {
      return factors;
    } else {
      return __builtin_shufflevector(factors, factors, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6,
                                     7);
    }
  }

  Halves redAndBlue;
  Halves alphaAndGreen;
};

constexpr auto untinted = [](auto pixels) { return pixels; };

// Most of a picture is wholly clear or wholly solid, and needs no arithmetic.
template <int count, class Shade>
void Blend(Pixel* target, const Pixel* source, int left, Shade shade) {
  using Pixels = typename Lanes<count>::Pixels;
  for (; left >= count; left -= count, source += count, target += count) {
    const Pixels pixels = shade(Load<Pixels>(source));
    if (AllSolid(pixels)) {
      Store(target, pixels);
    } else if (!AllClear(pixels)) {
      Store(target, Over(pixels, Load<Pixels>(target)));
    }
  }
  if constexpr (count > lanes) {
    // The last few in one group, lanes past the row left as they are.
    if (left > 0) {
      const Pixels pixels = shade(LoadFirst(source, left, Pixels{}));
      Store(target, Over(pixels, LoadFirst(target, left, Pixels{})), left);
    }
    return;
  }
  for (; left > 0; --left, ++source, ++target) {
    *target = Over(shade(Quad{*source}), Quad{*target})[0];
  }
}

template <int count>
void Blend(Pixel* target, const Pixel* source, int left, Color tint) {
  if (tint == palette::white) {
    Blend<count>(target, source, left, untinted);
  } else {
    Blend<count>(target, source, left, Tinted(tint));
  }
}

// The pixels at four places, and those to their right.
std::pair<Quad, Quad> Gather(const Pixel* pixels, Lanes<4>::Ints at) {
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

#if CRATERWIND_EIGHT_LANES
long long PairAt(const Pixel* pixels, Pixel at) {
  long long pair = 0;
  std::memcpy(&pair, pixels + at, sizeof pair);
  return pair;
}

// The pairs at lanes `first` and `first + 1`, and at `second` and `second + 1`, in the halves.
__attribute__((target("avx2"))) __m256 PairsAt(const Pixel* pixels, Lanes<8>::Pixels at, int first,
                                               int second) {
  return _mm256_castsi256_ps(
      _mm256_set_epi64x(PairAt(pixels, at[second + 1]), PairAt(pixels, at[second]),
                        PairAt(pixels, at[first + 1]), PairAt(pixels, at[first])));
}

// The same at eight places, in the copy for AVX2. Each half of a wide register holds four pairs,
// which are sorted within the halves alone. The places are never before `pixels`, so they need no
// widening of their sign.
__attribute__((target("avx2"))) std::pair<Lanes<8>::Pixels, Lanes<8>::Pixels> Gather(
    const Pixel* pixels, Lanes<8>::Ints at) {
  const auto places = std::bit_cast<Lanes<8>::Pixels>(at);
  const __m256 firstOfEach = PairsAt(pixels, places, 0, 4);
  const __m256 lastOfEach = PairsAt(pixels, places, 2, 6);
  return {std::bit_cast<Lanes<8>::Pixels>(_mm256_shuffle_ps(firstOfEach, lastOfEach, 0x88)),
          std::bit_cast<Lanes<8>::Pixels>(_mm256_shuffle_ps(firstOfEach, lastOfEach, 0xDD))};
}
#endif

int FixedPoint(float pixels) {
  constexpr float farthest = 16000;
  return pixels > -farthest ? static_cast<int>(std::min(pixels, farthest) * (1 << fractionBits))
                            : -static_cast<int>(farthest) * (1 << fractionBits);
}

// Steps of `step` pixels that stay between the pixels `first` and `end`, counted from `origin`
// pixels before 0.
FixedAxis Fixed(float step, int first, int end, int origin) {
  const int least = (first + origin) * (1 << fractionBits);
  return {.step = FixedPoint(step),
          .origin = origin << fractionBits,
          .least = least,
          .most = std::max((end + origin - 1) * (1 << fractionBits) - 1, least)};
}

// One coordinate of a walk, a group of samples at a time, in fixed point. The sums are unsigned
// because the lanes past the end of a row may overflow.
template <int count>
class Axis {
 public:
  using Pixels = typename Lanes<count>::Pixels;
  using Ints = typename Lanes<count>::Ints;

  // From step `skipped` on.
  Axis(float start, const FixedAxis& axis, int skipped = 0)
      : at(static_cast<Pixel>(FixedPoint(start)) + static_cast<Pixel>(axis.origin) +
           (Counting() + static_cast<Pixel>(skipped)) * static_cast<Pixel>(axis.step)),
        origin(static_cast<Pixel>(axis.origin)),
        step(static_cast<Pixel>(axis.step)),
        least(Ints{} + axis.least),
        most(Ints{} + axis.most) {}

  // The same coordinate of another walk with the same step and limits, which are not worked out
  // again: spreading them across the lanes costs more than a row's start.
  Axis Restarted(float start, int skipped) const {
    Axis axis = *this;
    axis.at = static_cast<Pixel>(FixedPoint(start)) + origin +
              (Counting() + static_cast<Pixel>(skipped)) * step;
    return axis;
  }

  Ints Next() {
    auto now = std::bit_cast<Ints>(at);
    at += step * count;
    now = now < least ? least : now;
    return now > most ? most : now;
  }

 private:
  static Pixels Counting() {
    Pixels steps{};
    for (int lane = 0; lane < count; ++lane) steps[lane] = static_cast<Pixel>(lane);
    return steps;
  }

  Pixels at;
  Pixel origin;
  Pixel step;
  // As vectors, which the wider instruction sets compare with a single instruction.
  Ints least;
  Ints most;
};

// The share of the next pixel, out of 256 and rounded, in both halves of each lane, from a
// coordinate's fraction. x86 takes three steps for the five of the portable sum: the fraction is
// spread to both halves first, and rounded by its average with 127, which keeps the carry.
template <class Ints>
auto FractionOf(Ints coordinate) {
  using Pixels = typename Lanes<sizeof(Ints) / sizeof(Pixel)>::Pixels;
  return Twice(((std::bit_cast<Pixels>(coordinate) & 0xFFFF) + 0x80) >> 8);
}

// Where the top left pixel of each sample lies, counted from the corner of the margin.
template <class Ints>
Ints PlacesOf(Ints x, Ints y, int stride) {
  return (y >> fractionBits) * stride + (x >> fractionBits);
}

// The same, for a bitmap whose stride is below this. The rows always are: a coordinate has sixteen
// bits of fraction in 32.
constexpr int narrowerThan = 1 << 15;
template <class Ints>
Ints NarrowPlacesOf(Ints x, Ints y, int stride) {
  return PlacesOf(x, y, stride);
}

#if defined(__x86_64__)
inline Halves FractionOf(Lanes<4>::Ints coordinate) {
  const auto words = std::bit_cast<Halves>(coordinate);
  const Halves fractions = __builtin_shufflevector(words, words, 0, 0, 2, 2, 4, 4, 6, 6);
  return std::bit_cast<Halves>(_mm_avg_epu16(std::bit_cast<__m128i>(fractions),
                                             std::bit_cast<__m128i>(Halves{} + 0x7F))) >>
         7;
}

// The row times the stride in one multiplication of halves, which takes the row from the upper
// half of `y`: the baseline instruction set has no multiplication of whole lanes, and AVX2's takes
// twice as long. The coordinates are never below 0, so the row and the stride both fit in sixteen
// signed bits.
inline Lanes<4>::Ints NarrowPlacesOf(Lanes<4>::Ints x, Lanes<4>::Ints y, int stride) {
  const auto rows = _mm_madd_epi16(std::bit_cast<__m128i>(y), _mm_set1_epi32(stride << 16));
  return std::bit_cast<Lanes<4>::Ints>(rows) + (x >> fractionBits);
}
#endif

#if CRATERWIND_EIGHT_LANES
__attribute__((target("avx2"))) Lanes<8>::Halves FractionOf(Lanes<8>::Ints coordinate) {
  using Halves = Lanes<8>::Halves;
  const auto words = std::bit_cast<Halves>(coordinate);
  const Halves fractions =
      __builtin_shufflevector(words, words, 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14);
  return std::bit_cast<Halves>(_mm256_avg_epu16(std::bit_cast<__m256i>(fractions),
                                                std::bit_cast<__m256i>(Halves{} + 0x7F))) >>
         7;
}

__attribute__((target("avx2"))) Lanes<8>::Ints NarrowPlacesOf(Lanes<8>::Ints x, Lanes<8>::Ints y,
                                                              int stride) {
  const auto rows = _mm256_madd_epi16(std::bit_cast<__m256i>(y), _mm256_set1_epi32(stride << 16));
  return std::bit_cast<Lanes<8>::Ints>(rows) + (x >> fractionBits);
}
#endif

// Mixes each sample from the four pixels around it: across by the fraction of `x`, then down by
// that of `y`, each mix rounded down to eight bits.
template <class Pixels, class Ints>
Pixels MixedAround(Pixels topLeft, Pixels topRight, Pixels bottomLeft, Pixels bottomRight, Ints x,
                   Ints y) {
  const auto rightward = FractionOf(x);
  const auto [topRedAndBlue, topAlphaAndGreen] = BetweenApart(topLeft, topRight, rightward);
  const auto [bottomRedAndBlue, bottomAlphaAndGreen] =
      BetweenApart(bottomLeft, bottomRight, rightward);
  const auto downward = FractionOf(y);
  const auto upward = 256 - downward;
  return Joined(topRedAndBlue * upward + bottomRedAndBlue * downward,
                topAlphaAndGreen * upward + bottomAlphaAndGreen * downward);
}

// Samples a walk over a bitmap, a group of `count` at a time, and lays them over a row of the
// target. Every group takes the same path: at a figure's edges, where clear, flat and solid groups
// meet within a few groups, tests that spared the clear ones their mix and blend, the flat ones
// their mix and the solid ones their blend were mispredicted so often that they cost more than
// they saved (with them the title took 7 % more of a core). The pixels are the same: a mix of
// four equal pixels is that pixel, and a solid or a clear sample laid over a pixel gives the
// sample or the pixel exactly.
template <int count, bool narrow, class Shade>
void SampleGroups(Pixel* target, Steps steps, Axis<count> across, Axis<count> down,
                  const Pixel* pixels, int stride, Shade shade) {
  using Pixels = typename Lanes<count>::Pixels;
  using Ints = typename Lanes<count>::Ints;
  for (int left = steps.end - steps.first; left > 0; left -= count, target += count) {
    const Ints x = across.Next();
    const Ints y = down.Next();
    const Ints at = narrow ? NarrowPlacesOf(x, y, stride) : PlacesOf(x, y, stride);
    const auto [topLeft, topRight] = Gather(pixels, at);
    const auto [bottomLeft, bottomRight] = Gather(pixels + stride, at);
    const Pixels samples = shade(MixedAround(topLeft, topRight, bottomLeft, bottomRight, x, y));
    if (left < count) {
      Store(target, Over(samples, LoadFirst(target, left, Pixels{})), left);
    } else {
      Store(target, Over(samples, Load<Pixels>(target)));
    }
  }
}

// What the rows share is copied first: the target's pixels are unsigned, and may alias the
// integers of `shared`, which would otherwise be read again after each store.
template <int count, bool narrow, class Shade>
void SampleRows(std::span<const SampledRow> rows, Sampler::Shared shared, Shade shade) {
  const Axis<count> across(0, shared.across);
  const Axis<count> down(0, shared.down);
  for (const SampledRow& row : rows) {
    SampleGroups<count, narrow>(
        row.target, row.steps, across.Restarted(row.start.x, row.steps.first),
        down.Restarted(row.start.y, row.steps.first), shared.pixels, shared.stride, shade);
  }
}

template <int count, class Shade>
void SampleRows(std::span<const SampledRow> rows, const Sampler::Shared& shared, Shade shade) {
  if (shared.stride < narrowerThan) {
    SampleRows<count, true>(rows, shared, shade);
  } else {
    SampleRows<count, false>(rows, shared, shade);
  }
}

template <int count>
void SampleRows(std::span<const SampledRow> rows, const Sampler::Shared& shared, Color tint) {
  if (tint == palette::white) {
    SampleRows<count>(rows, shared, untinted);
  } else {
    SampleRows<count>(rows, shared, Tinted(tint));
  }
}

#if CRATERWIND_EIGHT_LANES
// AVX2 has room for eight pixels in a register, and multiplies the lanes' addresses whole.
bool EightAtATime() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

__attribute__((target("avx2"), flatten)) void SampleEightAtATime(std::span<const SampledRow> rows,
                                                                 const Sampler::Shared& shared,
                                                                 Color tint) {
  SampleRows<8>(rows, shared, tint);
}

__attribute__((target("avx2"), flatten)) void BlendEightAtATime(Pixel* target, const Pixel* source,
                                                                int count, Color tint) {
  Blend<8>(target, source, count, tint);
}
#endif

}  // namespace

void BlendRow(Pixel* target, const Pixel* source, int count, Color tint) {
#if CRATERWIND_EIGHT_LANES
  if (EightAtATime()) {
    BlendEightAtATime(target, source, count, tint);
    return;
  }
#endif
  Blend<lanes>(target, source, count, tint);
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
  Axis<lanes> across(walk.start.x, Fixed(walk.step.x, limits.left, limits.right, 0));
  for (; count > 0; count -= lanes, row += lanes) {
    const auto x = across.Next();
    const auto [left, right] = Gather(source, x >> fractionBits);
    const Quad samples = Between(left, right, FractionOf(x));
    Store(row, samples);
  }
}

// Counted from the corner of the bitmap's margin, where its pixels begin in memory.
Sampler::Sampler(const Bitmap& source, Vec2 step, Area limits, Color tint)
    : shared{.pixels = source.Row(-1) - 1,
             .stride = source.Stride(),
             .across = Fixed(step.x, limits.left, limits.right, 1),
             .down = Fixed(step.y, limits.top, limits.bottom, 1)},
      tint(tint) {}

void Sampler::Onto(std::span<const SampledRow> rows) const {
#if CRATERWIND_EIGHT_LANES
  if (EightAtATime()) {
    SampleEightAtATime(rows, shared, tint);
    return;
  }
#endif
  SampleRows<lanes>(rows, shared, tint);
}

}  // namespace craterwind::desktop
