#include "desktop/paint/blend.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>

namespace craterwind::desktop {
namespace {

constexpr Pixel background = 0xFF203040;
constexpr int fractionBits = 16;

// Patches of one colour, solid, half clear and clear, with a few lone pixels between them: some
// groups of samples meet one colour at each sample, and others mix.
Bitmap Patches(int width) {
  Bitmap bitmap(width, 24);
  const std::array colours{Premultiplied(Color{0xF0, 0x80, 0x20, 255}),
                           Premultiplied(Color{0x20, 0xC0, 0xF0, 128}), Pixel{0}};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      bitmap.Row(y)[x] = colours[static_cast<std::size_t>((x / 9 + y / 7) % 3)];
    }
  }
  for (int x = 3; x < 40; x += 11) bitmap.Row(x % bitmap.Height())[x] = 0xFF102030;
  return bitmap;
}

// The sampler's sums written out one channel and one sample at a time: its fixed point, its
// limits, a mix across and then down with each share rounded to 256ths, the tint, and the sample
// laid over the target.
struct Reference {
  const Bitmap& source;
  Vec2 step;
  Color tint;

  static std::int64_t Fixed(float pixels) {
    return static_cast<std::int64_t>(pixels * (1 << fractionBits));
  }
  // One coordinate of step `at` of a walk from `start`, counted from the corner of the margin and
  // kept within the bitmap and its margin.
  static std::int64_t Coordinate(float start, float step, int at, int size) {
    const std::int64_t value = Fixed(start) + (1 << fractionBits) + at * Fixed(step);
    return std::clamp<std::int64_t>(value, 0, ((std::int64_t{size} + 1) << fractionBits) - 1);
  }
  static unsigned Channel(Pixel pixel, int shift) { return pixel >> shift & 0xFF; }
  static unsigned Between(unsigned from, unsigned to, unsigned share) {
    return (from * (256 - share) + to * share) >> 8;
  }

  Pixel Sample(Vec2 start, int at) const {
    const std::int64_t x = Coordinate(start.x, step.x, at, source.Width());
    const std::int64_t y = Coordinate(start.y, step.y, at, source.Height());
    const Pixel* top = source.Row(static_cast<int>(y >> fractionBits) - 1) +
                       static_cast<int>(x >> fractionBits) - 1;
    const Pixel* bottom = top + source.Stride();
    const auto share = [](std::int64_t coordinate) {
      return static_cast<unsigned>(((coordinate & 0xFFFF) + 0x80) >> 8);
    };
    const Pixel tinted = Premultiplied(tint);
    Pixel sample = 0;
    for (const int shift : {0, 8, 16, 24}) {
      const unsigned mixed = Between(
          Between(Channel(top[0], shift), Channel(top[1], shift), share(x)),
          Between(Channel(bottom[0], shift), Channel(bottom[1], shift), share(x)), share(y));
      sample |= (mixed * (Channel(tinted, shift) + 1) >> 8) << shift;
    }
    return sample;
  }

  static Pixel Over(Pixel sample, Pixel target) {
    const unsigned left = 256 - (sample >> 24);
    Pixel laid = 0;
    for (const int shift : {0, 8, 16, 24}) {
      laid += (Channel(sample, shift) + (Channel(target, shift) * left >> 8)) << shift;
    }
    return laid;
  }
};

// Turned and gliding walks of every length up to two groups of eight and beyond, that begin just
// before a pixel's centre, on it, where a share rounds up to a whole pixel and where it is half a
// 256th, crossing patches, and the bitmap's edges into its margin: what the sampler lays is what
// the sums written out give, whatever the tint, in a bitmap too wide for the rows' places to be
// worked out in sixteen bits too.
TEST(BlendTest, SamplingLaysWhatEachSampleMixesFromTheFourPixelsAroundIt) {
  const std::array starts{Vec2{-1.2f, -0.7f}, Vec2{0.5f, 0.5f}, Vec2{3.99951f, 2.0f},
                          Vec2{2.001953125f, 6.001953125f}, Vec2{11.3f, 23.9997f}};
  const std::array steps{Vec2{1, 0}, Vec2{1.37f, 0.21f}, Vec2{0.83f, -0.64f}, Vec2{-0.4f, 1.1f},
                         Vec2{1.9999f, 0.00049f}};
  for (const int width : {40, (1 << 15) - 2}) {
    const Bitmap source = Patches(width);
    for (const Color tint : {palette::white, Color{200, 120, 40, 160}}) {
      for (const Vec2 step : steps) {
        const Sampler sampler(source, step, {-1, -1, source.Width() + 1, source.Height() + 1},
                              tint);
        const Reference reference{source, step, tint};
        for (const Vec2 start : starts) {
          for (const int first : {0, 3}) {
            for (int end = first + 1; end <= first + 19; ++end) {
              std::vector<Pixel> row(32, background);
              sampler.Onto(std::array{SampledRow{row.data() + 2, {first, end}, start}});
              std::vector<Pixel> expected(32, background);
              for (int at = first; at < end; ++at) {
                Pixel& target = expected[static_cast<std::size_t>(2 + at - first)];
                target = Reference::Over(reference.Sample(start, at), target);
              }
              ASSERT_EQ(row, expected) << "width " << width << ", tint " << int{tint.a} << ", step "
                                       << step.x << " " << step.y << ", start " << start.x << " "
                                       << start.y << ", steps " << first << " to " << end;
            }
          }
        }
      }
    }
  }
}

// Rows of every length up to three groups of eight, of solid, half clear and clear pixels: each is
// laid over its target as the sums written out lay it, tinted or not, and the pixels past its end
// are left as they were.
TEST(BlendTest, BlendingARowLaysEachPixelOverItsTargetAndNoFurther) {
  const Bitmap source = Patches(40);
  for (const Color tint : {palette::white, Color{200, 120, 40, 160}}) {
    const Pixel tinted = Premultiplied(tint);
    // From the middle of a patch, a group that is all clear, and one that is all solid.
    for (const int first : {4, 9, 18}) {
      for (int count = 0; count <= 25; ++count) {
        const Pixel* from = source.Row(7) + first;
        std::vector<Pixel> row(40, background);
        BlendRow(row.data() + 1, from, count, tint);
        std::vector<Pixel> expected(40, background);
        for (int at = 0; at < count; ++at) {
          Pixel shaded = 0;
          for (const int shift : {0, 8, 16, 24}) {
            shaded |=
                (Reference::Channel(from[at], shift) * (Reference::Channel(tinted, shift) + 1) >> 8)
                << shift;
          }
          Pixel& target = expected[static_cast<std::size_t>(1 + at)];
          target = Reference::Over(shaded, target);
        }
        ASSERT_EQ(row, expected) << "tint " << int{tint.a} << ", from " << first << ", count "
                                 << count;
      }
    }
  }
}

}  // namespace
}  // namespace craterwind::desktop
