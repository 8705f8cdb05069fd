#include "desktop/paint/brush.h"

#include <array>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

namespace craterwind::desktop {
namespace {

constexpr Pixel background = 0xFF203040;

// Paint in a slanting band and a lone dot, with soft edges, in a bitmap that is mostly clear: the
// rows' spans differ, and the content is much smaller than the bitmap.
Bitmap Sparse(bool surveyed) {
  Bitmap bitmap(64, 48);
  for (int y = 12; y < 30; ++y) {
    for (int x = y + 4; x < y + 20; ++x) {
      const auto alpha = static_cast<std::uint8_t>(std::min(255, 40 * (x - y - 3)));
      bitmap.Row(y)[x] = Premultiplied(Color{0xF0, 0x80, 0x20, alpha});
    }
  }
  bitmap.Row(40)[9] = Premultiplied(Color{0x20, 0xC0, 0xF0, 200});
  if (surveyed) bitmap.Survey();
  return bitmap;
}

Bitmap Placed(const Bitmap& source, const Affine& transform) {
  Bitmap target(160, 120);
  Brush(target).Fill(target.Whole(), Color::Rgb(background & 0xFFFFFF));
  Brush(target).Place(source, transform, palette::white);
  return target;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  }
  return true;
}

// An unsurveyed bitmap is sampled all over; a surveyed one only near its paint, which must not
// change a pixel.
TEST(BrushTest, SamplingOnlyNearThePaintChangesNoPixel) {
  const Bitmap everywhere = Sparse(false);
  const Bitmap nearPaint = Sparse(true);
  const Area content = nearPaint.Content();
  ASSERT_THAT((std::array{content.left, content.top, content.right, content.bottom}),
              testing::ElementsAre(9, 12, 49, 41));
  const Bitmap untouched = Placed(nearPaint, Affine::Place({-500, 0}));
  for (const float angle : {0.0f, 0.4f, 3.0f, 30.0f, 90.0f, 137.0f, 200.0f, 359.5f}) {
    for (const Vec2 scale : {Vec2{1, 1}, Vec2{0.7f, 0.7f}, Vec2{-1, 1}, Vec2{1.6f, -1.3f}}) {
      const Affine transform =
          Affine::Place({80.37f, 60.81f}, angle, scale) * Affine::Place({-32, -24});
      const Bitmap expected = Placed(everywhere, transform);
      EXPECT_FALSE(SamePixels(expected, untouched)) << angle;
      EXPECT_TRUE(SamePixels(Placed(nearPaint, transform), expected))
          << angle << " " << scale.x << " " << scale.y;
    }
  }
}

// A band that leans across more rows than the table of runs of rows holds.
Bitmap Tall() {
  Bitmap bitmap(40, Bitmap::rowsAtAGlance + 33);
  for (int y = 10; y < bitmap.Height() - 10; ++y) {
    for (int x = y / 6; x < y / 6 + 8; ++x) bitmap.Row(y)[x] = 0xFF806040;
  }
  bitmap.Survey();
  return bitmap;
}

// The content of runs of rows comes from a table that the survey makes, of longer runs from the
// rows' spans: either way it is what the rows' spans give, for every run of rows, those beyond the
// bitmap and those that are all clear included.
TEST(BrushTest, TheContentOfRowsIsThatOfTheirSpans) {
  for (const Bitmap& sparse : {Sparse(true), Tall()}) {
    for (int top = -2; top <= sparse.Height() + 1; ++top) {
      for (int bottom = top; bottom <= sparse.Height() + 2; ++bottom) {
        Area expected{sparse.Width(), std::max(top, 0), 0, std::min(bottom, sparse.Height())};
        for (int y = expected.top; y < expected.bottom; ++y) {
          const Span span = sparse.SpanOf(y);
          if (span.Empty()) continue;
          expected.left = std::min(expected.left, span.first);
          expected.right = std::max(expected.right, span.end);
        }
        const Area found = sparse.ContentOfRows(top, bottom);
        ASSERT_THAT(
            (std::array{found.left, found.top, found.right, found.bottom}),
            testing::ElementsAre(expected.left, expected.top, expected.right, expected.bottom))
            << top << " " << bottom;
      }
    }
  }
}

// Every pixel differs, and some are clear, solid or in between.
Bitmap Speckled(int width, int height) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int seed = x * 37 + y * 101;
      const std::array alphas{0, 255, 255, 128, 30, 200};
      const auto alpha = static_cast<std::uint8_t>(alphas[static_cast<std::size_t>(seed % 6)]);
      bitmap.Row(y)[x] = Premultiplied(Color{static_cast<std::uint8_t>(seed * 7),
                                             static_cast<std::uint8_t>(seed * 13),
                                             static_cast<std::uint8_t>(seed * 3), alpha});
    }
  }
  bitmap.Survey();
  return bitmap;
}

// A picture moved by whole pixels is sampled at its pixels' centres, so placing it lays each pixel
// as copying it does, through other code: whatever its width, that is whatever is left over after
// the groups that sampling takes at once, and whatever its tint.
TEST(BrushTest, PlacingByWholePixelsLaysThePixelsAsCopyingDoes) {
  for (const int width : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 30}) {
    for (const Color tint : {palette::white, Color{200, 120, 40, 160}}) {
      const Bitmap source = Speckled(width, 5);
      Bitmap placed(48, 12);
      Brush(placed).Fill(placed.Whole(), Color::Rgb(background & 0xFFFFFF));
      Bitmap copied = placed;
      Brush(placed).Place(source, Affine::Place({6, 3}), tint);
      Brush(copied).Copy(source, 6, 3, tint);
      EXPECT_TRUE(SamePixels(placed, copied)) << width << " " << tint.a;
    }
  }
}

TEST(BrushTest, ABitmapThatIsAllClearPaintsNothing) {
  Bitmap clear(30, 20);
  clear.Survey();
  EXPECT_TRUE(clear.Content().Empty());
  const Bitmap untouched = Placed(clear, Affine::Place({-500, 0}));
  EXPECT_TRUE(SamePixels(Placed(clear, Affine::Place({50, 50}, 33)), untouched));
}

// What a survey finds opaque throughout: every pixel of it, and as much of the shape as a
// rectangle through its middle row holds.
TEST(BrushTest, ASurveyFindsWhereABitmapIsOpaque) {
  struct Case {
    const char* what;
    Area solid;  // painted opaque
    Area soft;   // painted half clear, over the solid part
    Area expected;
  };
  const std::vector<Case> cases{
      {"a plain block", {4, 6, 20, 30}, {}, {4, 6, 20, 30}},
      {"a block with a soft rim", {4, 6, 20, 30}, {4, 6, 20, 8}, {4, 8, 20, 30}},
      // The middle row meets the soft stripe, which cuts the block into two runs.
      {"a block cut by a soft stripe", {0, 0, 24, 40}, {16, 0, 18, 40}, {0, 0, 16, 40}},
      {"nothing opaque", {}, {2, 2, 10, 10}, {}},
  };
  for (const auto& [what, solid, soft, expected] : cases) {
    Bitmap bitmap(24, 40);
    Brush brush(bitmap);
    brush.Fill(solid, Color::Rgb(0x336699));
    for (int y = soft.top; y < soft.bottom; ++y) {
      std::fill(bitmap.Row(y) + soft.left, bitmap.Row(y) + soft.right, 0x80402010);
    }
    bitmap.Survey();
    const Area found = bitmap.Opaque();
    EXPECT_EQ(std::tie(found.left, found.top, found.right, found.bottom),
              std::tie(expected.left, expected.top, expected.right, expected.bottom))
        << what;
    for (int y = found.top; y < found.bottom; ++y) {
      for (int x = found.left; x < found.right; ++x) {
        ASSERT_EQ(bitmap.Row(y)[x] >> 24, 255u) << what;
      }
    }
  }
}

}  // namespace
}  // namespace craterwind::desktop
