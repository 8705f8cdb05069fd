#include "desktop/paint/painter.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "desktop/paint/band_workers.h"
#include "desktop/picture_hold.h"
#include "engine/scene/assets.h"
#include "tests/support/temp_folder.h"

namespace craterwind::desktop {
namespace {

constexpr Color red = Color::Rgb(0xFF0000);
constexpr Color blue = Color::Rgb(0x0000FF);
constexpr Color black = Color::Rgb(0);
constexpr Vec2 window{300, 200};
constexpr Rect everything{{}, window};

class PainterTest : public testing::Test {
 protected:
  // 40 units square.
  const Picture* Make(const std::string& shapes, float slice = 0) {
    sources.push_back(R"(<svg width="40" height="40">)" + shapes + "</svg>");
    return &pictures.emplace_back(Picture{"test", {40, 40}, {}, slice, &sources.back()});
  }

  void PaintOn(Color background, DrawList list) {
    list.insert(list.begin(), draw::Fill{everything, {}, background});
    painter.Paint(list, window);
  }

  Pixel At(int x, int y) const { return At(painter, x, y); }
  static Pixel At(const Painter& of, int x, int y) { return of.Frame().Row(y)[x] & 0xFFFFFF; }

  // The box around all that is not black.
  Area Inked() const { return Inked(painter); }
  static Area Inked(const Painter& of) {
    Area inked{1000, 1000, 0, 0};
    for (int y = 0; y < window.y; ++y) {
      for (int x = 0; x < window.x; ++x) {
        if (At(of, x, y) == 0) continue;
        inked = {std::min(inked.left, x), std::min(inked.top, y), std::max(inked.right, x + 1),
                 std::max(inked.bottom, y + 1)};
      }
    }
    return inked;
  }

  std::deque<std::string> sources;
  std::deque<Picture> pictures;
  std::shared_ptr<Fonts> fonts = std::make_shared<Fonts>();
  Painter painter{fonts};
  const Picture* disc = Make(R"(<circle cx="20" cy="20" r="20" fill="#FFF"/>)");
  const Picture* halves = Make(R"(<rect width="20" height="40" fill="#F00"/>
                                  <rect x="20" width="20" height="40" fill="#00F"/>)");
};

// Without Quicksand every line is drawn in DejaVu, and the files missing are named; without DejaVu
// there is nothing to draw with.
TEST(Fonts, DrawInTheFallbackWithoutQuicksand) {
  const test::TempFolder folder;
  EXPECT_THROW(Fonts{folder.Path()}, Error);
  std::filesystem::create_directory_symlink(std::string(Fonts::systemFolder) + "dejavu",
                                            folder.Path("dejavu"));
  Fonts fallback(folder.Path());
  EXPECT_THAT(fallback.Missing(), testing::ElementsAre("quicksand/Quicksand-Medium.ttf",
                                                       "quicksand/Quicksand-Bold.ttf"));
  Fonts usual;
  EXPECT_THAT(usual.Missing(), testing::IsEmpty());
  for (const bool bold : {false, true}) {
    const Font font{.size = 20, .bold = bold};
    EXPECT_GT(fallback.Width("Craterwind", font), 0);
    EXPECT_NE(fallback.Width("Craterwind", font), usual.Width("Craterwind", font));
    const Bitmap line = fallback.Render("Craterwind", font, Color::Rgb(0xFFFFFF), {});
    EXPECT_TRUE(std::any_of(line.Row(line.Height() / 2), line.Row(line.Height() / 2) + line.Width(),
                            [](Pixel pixel) { return pixel != 0; }));
  }
}

// An accent is set by the face of its letter, whichever face has the accent alone: Quicksand's
// acute and diaeresis, set beside DejaVu's Cyrillic and Greek capitals, stood at the height of a
// Latin small letter, inside the capital. A letter that Quicksand has the parts of is drawn in
// Quicksand: in DejaVu's bold it stood heavier and wider than the letters beside it. A word is
// drawn in one face.
TEST(Fonts, SetAnAccentInTheFaceOfItsLetter) {
  Fonts fonts;
  std::vector<LaidGlyph> glyphs;
  const Font font{.size = 40};
  const auto faceOf = [&](std::string_view line) {
    fonts.Lay(line, font, glyphs);
    std::set<Typeface*> faces;
    for (const LaidGlyph& glyph : glyphs) faces.insert(glyph.face);
    EXPECT_EQ(faces.size(), 1) << line;
    return *faces.begin();
  };
  const Typeface* quicksand = faceOf("e");
  const Typeface* dejavu = faceOf("Ш");
  for (const auto& [letter, face] :
       std::initializer_list<std::pair<std::string_view, const Typeface*>>{
           {"e\u0301", quicksand},    // both in Quicksand
           {"\u0418\u0301", dejavu},  // a stressed И
           {"\u0428\u0308", dejavu},
           {"\u03AA\u0301", dejavu},  // Greek, which DejaVu draws too
           {"e\u0325", dejavu},       // a ring below, which only DejaVu has
           // Whole letters that Quicksand lacks, but not their parts: a pinyin ǚ and an Ḿ.
           {"\u01DA", quicksand},
           {"\u1E3E", quicksand},
           // A word takes one face: Quicksand has π, but no other Greek letter of Σπύρος.
           {"\u03A3\u03C0\u03CD\u03C1\u03BF\u03C2", dejavu},
       }) {
    EXPECT_EQ(faceOf(letter), face) << letter;
  }

  // The mark stands over the letter, which shows as it does bare.
  const auto rows = [&](std::string_view line) {
    Bitmap bitmap = fonts.Render(line, font, Color::Rgb(0xFFFFFF), palette::clear);
    std::vector<std::vector<Pixel>> inked;
    for (int y = 0; y < bitmap.Height(); ++y) {
      inked.emplace_back(bitmap.Row(y), bitmap.Row(y) + bitmap.Width());
    }
    return inked;
  };
  const auto bare = rows("Ш");
  const auto marked = rows("Ш\u0308");
  const auto firstInked = [](const auto& inked) {
    return std::ranges::find_if(inked,
                                [](const auto& row) {
                                  return std::ranges::any_of(
                                      row, [](Pixel pixel) { return pixel != 0; });
                                }) -
           inked.begin();
  };
  const auto top = firstInked(bare);
  EXPECT_LT(firstInked(marked), top);
  ASSERT_EQ(marked.size(), bare.size());
  for (auto y = top; y < std::ssize(bare); ++y) EXPECT_EQ(marked[y], bare[y]) << "row " << y;
}

// A turned picture is sampled from a bitmap at most a quarter octave finer than it is shown, whose
// pixels take little of the processor's caches; a gliding one from one finer by its fineness and
// up to half an octave more, at the sizes that a battle names ahead.
TEST_F(PainterTest, ATurnedPictureIsSampledFromABitmapNearItsSize) {
  for (const float scale : {0.3f, 0.5f, 0.77f, 1.0f, 1.37f, 2.2f}) {
    draw::Image image{disc, {{}, {40, 40}}, Affine::Place({}, 30, {scale, scale})};
    const float shown = 40 * scale;
    const auto [turned, turnedHeight] = PictureStore::LooseSize(image);
    EXPECT_GE(static_cast<float>(turned), 0.99f * shown - 1) << scale;
    EXPECT_LE(static_cast<float>(turned), 1.19f * shown + 1) << scale;
    image.glides = true;
    const auto [gliding, glidingHeight] = PictureStore::LooseSize(image);
    EXPECT_GE(static_cast<float>(gliding), 0.99f * 1.3f * shown - 1) << scale;
    EXPECT_LE(static_cast<float>(gliding), 1.42f * 1.3f * shown + 1) << scale;
    EXPECT_GT(gliding, turned) << scale;
  }
}

TEST_F(PainterTest, StretchesMirrorsAndTurnsAPicture) {
  const Rect box{{-80, -20}, {160, 40}};
  const struct {
    float angle;
    Vec2 scale;
    int redX, redY;
  } cases[] = {
      {0, {1, 1}, 75, 85}, {0, {-1, 1}, 225, 85}, {90, {1, 1}, 150, 25}, {45, {-1, 1}, 200, 150}};
  for (const auto& [angle, scale, x, y] : cases) {
    for (const bool glides : {false, true}) {
      PaintOn(black,
              {draw::Image{halves, box, Affine::Place(window / 2, angle, scale), {}, glides}});
      EXPECT_EQ(At(x, y), 0xFF0000) << angle;
      EXPECT_EQ(At(300 - x, 200 - y), 0x0000FF) << angle;
      EXPECT_EQ(At(230, 30), 0) << angle;
    }
  }
}

TEST_F(PainterTest, ALargePictureHasNoSeams) {
  // Its lower left half is filled, and its box does not begin at the origin.
  sources.emplace_back(R"(<svg width="40" height="40" viewBox="-20,10 40 40">
                            <path d="M-20 10V50H20Z" fill="#F00"/></svg>)");
  const Picture triangle{"test", {40, 40}, {}, 0, &sources.back()};
  constexpr int side = 701;
  const Rect box{{}, {side, side}};
  painter.Paint({draw::Fill{box, {}, black}, draw::Image{&triangle, box}}, box.size);
  for (int y = 2; y < side - 2; ++y) {
    ASSERT_EQ(At(y - 2, y), 0xFF0000) << y;
    ASSERT_EQ(At(y + 2, y), 0) << y;
  }
}

TEST_F(PainterTest, WhiteOnWhiteLeavesNoFringe) {
  PaintOn(palette::white,
          {draw::Image{disc, {{}, {77, 61}}, Affine::Place({100.3f, 40.6f}, 33), {}, true}});
  for (int y = 0; y < window.y; ++y) {
    for (int x = 0; x < window.x; ++x) ASSERT_GE(At(x, y) & 0xFF, 253) << x << ", " << y;
  }
}

TEST_F(PainterTest, TintsAndFades) {
  PaintOn(blue, {draw::Image{disc, {{}, {40, 40}}, {}, red.Faded(0.5f)}});
  EXPECT_NEAR(At(20, 20) >> 16, 128, 1);
  EXPECT_NEAR(At(20, 20) & 0xFFFF, 127, 1);
}

TEST_F(PainterTest, ASliceKeepsItsBorderAndShowsNoSeam) {
  const Picture* frame = Make(R"(<rect width="40" height="40" fill="#F00"/>
                                 <rect x="4" y="4" width="32" height="32" fill="#00F"/>)",
                              8);
  PaintOn(black, {draw::Image{frame, {{}, {200, 100}}, Affine::Place({}, 0, {1.5f, 1.5f})}});
  for (int x = 0; x < 300; ++x) ASSERT_EQ(At(x, 70), x < 6 || x >= 294 ? 0xFF0000 : 0xFF) << x;
  for (int y = 0; y < 150; ++y) ASSERT_EQ(At(99, y), y < 6 || y >= 144 ? 0xFF0000 : 0xFF) << y;
}

TEST_F(PainterTest, ClipsNestAndMasksCutEitherWay) {
  const draw::Fill flood{everything, {}, red};
  PaintOn(black, {draw::BeginClip{{{10, 10}, {50, 50}}}, draw::BeginClip{{{40, 0}, {99, 30}}},
                  flood, draw::EndClip{}, draw::EndClip{}});
  EXPECT_THAT(Inked(), testing::FieldsAre(40, 10, 60, 30));

  for (const bool inside : {true, false}) {
    PaintOn(black,
            {draw::BeginMask{{disc, {{50, 50}, {100, 100}}}, inside}, flood, draw::EndMask{}});
    EXPECT_EQ(At(100, 100), inside ? 0xFF0000 : 0);
    EXPECT_EQ(At(55, 55), inside ? 0 : 0xFF0000);
    EXPECT_EQ(At(250, 20), inside ? 0 : 0xFF0000);
  }
}

TEST_F(PainterTest, PixelBuffersMeetWithoutASeamAndRepaintWhenRewritten) {
  const auto buffer = std::make_shared<PixelBuffer>(PixelBuffer{2, 2, {red, red, blue, blue}});
  const DrawList list{draw::Pixels{buffer, {{0, 0}, {100.4f, 200}}},
                      draw::Pixels{buffer, {{100.4f, 0}, {199.6f, 200}}}};
  EXPECT_TRUE(painter.Paint(list, window));
  for (int x = 0; x < 300; ++x) ASSERT_EQ(At(x, 199), 0xFF0000) << x;
  EXPECT_FALSE(painter.Paint(list, window));

  buffer->pixels.assign(4, blue);
  ++buffer->version;
  EXPECT_TRUE(painter.Paint(list, window));
  EXPECT_EQ(At(0, 199), 0x0000FF);
}

// A buffer that an opaque panel hides is read all the same when it is written: the list is then
// up to date, and once the panel goes the buffer shows as it now is.
TEST_F(PainterTest, ABufferWrittenBehindAnOpaquePanelShowsOnceThePanelGoes) {
  const auto buffer = std::make_shared<PixelBuffer>(PixelBuffer{2, 2, {red, red, red, red}});
  const draw::Fill sky{everything, {}, black};
  const draw::Pixels ground{buffer, {{120, 60}, {40, 40}}};
  const draw::Image panel{halves, {{100, 40}, {120, 120}}};
  painter.Paint({sky, ground, panel}, window);
  buffer->pixels.assign(4, blue);
  buffer->Wrote({0, 0, 2, 2});
  EXPECT_TRUE(painter.Paint({sky, ground, panel}, window));
  EXPECT_TRUE(painter.Repainted().empty());
  EXPECT_FALSE(painter.Paint({sky, ground, panel}, window));
  painter.Paint({sky, ground}, window);
  EXPECT_EQ(At(140, 80), 0x0000FF);
}

TEST_F(PainterTest, RepaintsOnlyWhatChangedAndShowsWhatAWholePaintWould) {
  const draw::Image still{halves, {{200, 120}, {60, 60}}};
  const draw::Image left{disc, {{10.3f, 10}, {40, 40}}, {}, palette::white, true};
  const draw::Image right{disc, {{30.6f, 12}, {40, 40}}, {}, palette::white, true};
  const draw::Text words{"Craterwind", {}, {8, 45}, {}, red};
  const draw::BeginMask mask{{disc, {{0, 0}, {120, 120}}}};
  const DrawList before{
      draw::Fill{everything, {}, blue}, left, still, mask, words, draw::EndMask{}};
  struct Case {
    const char* what;
    DrawList after;
    bool whole;
  };
  const std::vector<Case> cases{
      {"a picture moves", {before[0], right, still, mask, words, draw::EndMask{}}, false},
      {"one appears", {before[0], left, right, still, mask, words, draw::EndMask{}}, false},
      {"one goes", {before[0], still, mask, words, draw::EndMask{}}, false},
      {"text in a mask changes",
       {before[0], left, still, mask, draw::Text{"Crater", {}, {8, 45}, {}, red}, draw::EndMask{}},
       false},
      {"the mask moves",
       {before[0], left, still, draw::BeginMask{{disc, {{5, 0}, {120, 120}}}}, words,
        draw::EndMask{}},
       true},
  };
  for (const auto& [what, after, whole] : cases) {
    Painter partial(fonts);
    partial.Paint(before, window);
    EXPECT_TRUE(partial.Paint(after, window)) << what;
    Painter fresh(fonts);
    fresh.Paint(after, window);
    int differing = 0;
    for (int y = 0; y < window.y; ++y) {
      differing +=
          !std::equal(partial.Frame().Row(y), partial.Frame().Row(y) + 300, fresh.Frame().Row(y));
    }
    EXPECT_EQ(differing, 0) << what;
    ASSERT_FALSE(partial.Repainted().empty()) << what;
    const Area first = partial.Repainted().front();
    EXPECT_EQ(partial.Repainted().size() == 1 && first.Width() == 300 && first.Height() == 200,
              whole)
        << what;
    // The picture that stayed is not painted again.
    for (const Area area : partial.Repainted()) {
      EXPECT_TRUE(whole || area.Within(Area{200, 120, 260, 180}).Empty()) << what;
    }
  }
}

// A turned picture whose paint is a small part of its box, as a limb's is: when it moves, only
// where its paint was and is painted again, and the frame is what painting it whole shows.
TEST_F(PainterTest, AMovingTurnedPictureRepaintsItsPaintAndNotItsBox) {
  const Picture* speck = Make(R"(<circle cx="20" cy="20" r="4" fill="#F00"/>)");
  const auto at = [&](Vec2 place) {
    return DrawList{
        draw::Fill{everything, {}, blue},
        draw::Image{speck, {{-60, -60}, {120, 120}}, Affine::Place(place, 20), {}, true}};
  };
  painter.Paint(at({100, 100}), window);
  ASSERT_TRUE(painter.Paint(at({103.5f, 101}), window));
  std::int64_t repainted = 0;
  for (const Area area : painter.Repainted()) {
    repainted += std::int64_t{area.Width()} * area.Height();
  }
  // The speck is 24 pixels across, and its box 120, turned.
  EXPECT_LT(repainted, 50 * 50);
  Painter fresh(fonts);
  fresh.Paint(at({103.5f, 101}), window);
  for (int y = 0; y < window.y; ++y) {
    ASSERT_TRUE(
        std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, fresh.Frame().Row(y)))
        << "row " << y;
  }
}

// Masks and clips span several bands here, and turned and stretched pictures cross their edges.
TEST_F(PainterTest, BandsOnSeveralThreadsPaintWhatOneThreadPaints) {
  const auto buffer = std::make_shared<PixelBuffer>(PixelBuffer{2, 2, {red, blue, blue, red}});
  const Picture* framed = Make(R"(<rect width="40" height="40" fill="#F00"/>
                                  <rect x="4" y="4" width="32" height="32" fill="#00F"/>)",
                               8);
  const auto scene = [&](float discX) -> DrawList {
    return {
        draw::Fill{everything, {}, blue},
        draw::Fill{{{-30, -10}, {60, 20}}, Affine::Place({150, 100}, 17), red.Faded(0.7f)},
        draw::Pixels{buffer, {{0, 120}, {300, 80}}},
        draw::Pixels{buffer, {{-20, -20}, {40, 40}}, Affine::Place({60, 60}, 30)},
        draw::Image{halves, {{-50, -30}, {100, 60}}, Affine::Place({150.4f, 99.7f}, 33, {-1, 1})},
        draw::Image{framed, {{210, 20}, {80, 170}}},
        draw::BeginMask{{disc, {{20, 10}, {170, 170}}}},
        draw::BeginClip{{{30, 40}, {200, 150}}},
        draw::Image{disc, {{discX, 20}, {90, 120}}, {}, palette::white, true},
        draw::Text{"Craterwind", {24}, {40, 90}, {}, red},
        draw::BeginMask{{halves, {{60, 60}, {80, 80}}, Affine::Place({}, 10)}, false},
        draw::Fill{everything, {}, black.Faded(0.5f)},
        draw::EndMask{},
        draw::EndClip{},
        draw::EndMask{},
        draw::Text{"turned", {30}, {}, Affine::Place({200, 150}, -12), blue},
    };
  };
  BandWorkers workers(3);
  Painter banded(fonts);
  banded.PaintOnThreads(workers, {});
  const auto same = [&](const char* what) {
    for (int y = 0; y < window.y; ++y) {
      ASSERT_TRUE(
          std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, banded.Frame().Row(y)))
          << what << ", row " << y;
    }
  };
  for (const float discX : {35.5f, 61.2f}) {
    const DrawList list = scene(discX);
    painter.Paint(list, window);
    banded.Paint(list, window);
    same(discX < 50 ? "whole" : "a change");
    EXPECT_EQ(banded.Repainted().size(), painter.Repainted().size());
  }
}

// What a pixel cost under a loading cover, opaque over all, says nothing of the fight that it
// lifts from: that frame, painted alone on the main thread, took 30 to 60 ms at 2560x1440.
TEST_F(PainterTest, AFramePaintedWholeUnderManyMoreCommandsThanBeforeIsBanded) {
  BandWorkers workers(2);
  Painter painter(fonts);
  // So long a time that what a pixel cost never bands a frame here.
  painter.PaintOnThreads(workers, std::chrono::seconds(10));
  const auto fight = [&](float shift) {
    DrawList list{draw::Fill{everything, {}, blue}};
    for (int i = 0; i < 40; ++i) {
      const Vec2 at{static_cast<float>(i % 8) * 37 + shift, static_cast<float>(i / 8) * 40};
      list.push_back(draw::Fill{{at, {30, 30}}, {}, red.Faded(0.5f)});
    }
    return list;
  };
  painter.Paint({draw::Fill{everything, {}, red}}, window);
  EXPECT_TRUE(painter.Banded()) << "a kind of frame not yet measured";
  painter.Paint({draw::Fill{everything, {}, blue}}, window);
  EXPECT_FALSE(painter.Banded()) << "the cover again";
  painter.Paint(fight(0), window);
  ASSERT_EQ(painter.Repainted().size(), 1);
  EXPECT_EQ(painter.Repainted()[0].Width() * painter.Repainted()[0].Height(), 300 * 200)
      << "painted whole";
  EXPECT_TRUE(painter.Banded()) << "the fight, under forty more commands";
  painter.Paint(fight(3), window);
  EXPECT_FALSE(painter.Banded()) << "the fight again";
}

// A figure moves in front of a backdrop every frame, something behind it moves now and then, and
// a mask in front moves more rarely, which paints the frame whole: the painter keeps what lies
// behind the figure and paints from there, and each frame shows what painting it whole would.
TEST_F(PainterTest, AKeptBackdropShowsWhatAWholePaintWould) {
  Painter partial(fonts);
  for (int frame = 0; frame < 120; ++frame) {
    const float ahead = 10 + 1.7f * static_cast<float>(frame % 90);
    const float behind = 20 + 3 * static_cast<float>(frame / 7);
    const float masked = 150 + 5 * static_cast<float>(frame / 40);
    const DrawList list{
        draw::BeginClip{{{2, 2}, {190, 196}}},
        draw::Fill{everything, {}, blue},
        draw::Image{halves, {{120, 100}, {90, 90}}},
        draw::Image{disc, {{behind, 120}, {40, 40}}},
        draw::Image{halves, {{60, 30}, {120, 120}}, {}, Color{255, 255, 255, 160}},
        draw::Image{disc,
                    {{ahead, 60 + 0.3f * static_cast<float>(frame)}, {50, 50}},
                    {},
                    palette::white,
                    true},
        draw::BeginMask{{disc, {{masked, 10}, {80, 80}}}},
        draw::Fill{everything, {}, red},
        draw::EndMask{},
        draw::EndClip{},
    };
    partial.Paint(list, window);
    Painter fresh(fonts);
    fresh.Paint(list, window);
    int differing = 0;
    for (int y = 0; y < window.y; ++y) {
      differing +=
          !std::equal(partial.Frame().Row(y), partial.Frame().Row(y) + 300, fresh.Frame().Row(y));
    }
    ASSERT_EQ(differing, 0) << "frame " << frame;
  }
}

// Pixels that another keeps, `stride` apart, with a row above and one below to catch strays.
struct Keeper {
  static constexpr Pixel untouched = 0xDEADBEEF;
  int width;
  int height;
  int stride;
  std::vector<Pixel> pixels =
      std::vector<Pixel>(std::size_t(stride) * std::size_t(height + 2), untouched);
  Bitmap View() { return Bitmap::Borrowed(pixels.data() + stride, width, height, stride); }
  int Strays() const {
    int strays = 0;
    for (int y = 0; y < height + 2; ++y) {
      for (int x = 0; x < stride; ++x) {
        const bool inside = y >= 1 && y <= height && x < width;
        strays +=
            !inside && pixels[std::size_t(y) * std::size_t(stride) + std::size_t(x)] != untouched;
      }
    }
    return strays;
  }
};

// Painting into pixels that another keeps, as a window's, with rows wider than the frame: each
// frame is what a frame of the painter's own shows, nothing is written outside them, and pixels
// that were lost or are new, as after a resize, are painted whole.
TEST_F(PainterTest, PaintsIntoBorrowedPixelsAsIntoItsOwn) {
  const auto scene = [&](int frame, Vec2 size) -> DrawList {
    const float ahead = 10 + 1.7f * static_cast<float>(frame % 90);
    return {
        draw::Fill{{{}, size}, {}, blue},
        draw::Image{halves, {{120, 100}, {90, 90}}},
        draw::Image{disc, {{20 + 3 * static_cast<float>(frame / 7), 120}, {40, 40}}},
        draw::Image{disc, {{ahead, 60}, {50, 50}}, {}, palette::white, true},
        draw::BeginMask{{disc, {{150 + 5 * static_cast<float>(frame / 10), 10}, {80, 80}}}},
        draw::Fill{{{}, size}, {}, red},
        draw::EndMask{},
    };
  };
  const auto same = [](const Painter& one, const Painter& other, Vec2 size) {
    int differing = 0;
    for (int y = 0; y < static_cast<int>(size.y); ++y) {
      differing += !std::equal(one.Frame().Row(y), one.Frame().Row(y) + static_cast<int>(size.x),
                               other.Frame().Row(y));
    }
    return differing;
  };
  const auto whole = [](const Painter& one) {
    return one.Repainted().size() == 1 && one.Repainted().front().Width() == one.Frame().Width() &&
           one.Repainted().front().Height() == one.Frame().Height();
  };

  Keeper keeper{300, 200, 307};
  Painter borrowing(fonts);
  for (int frame = 0; frame < 40; ++frame) {
    const Bitmap view = keeper.View();
    borrowing.PaintInto(&view, frame > 0);
    const DrawList list = scene(frame, window);
    borrowing.Paint(list, window);
    painter.Paint(list, window);
    ASSERT_EQ(borrowing.Frame().Borrowed(), view.Borrowed());
    ASSERT_EQ(same(borrowing, painter, window), 0) << "frame " << frame;
    EXPECT_EQ(whole(borrowing), whole(painter)) << "frame " << frame;
  }
  EXPECT_EQ(keeper.Strays(), 0);

  // The keeper lost them: the same list is painted again, whole.
  std::ranges::fill(keeper.pixels, Keeper::untouched);
  const DrawList last = scene(39, window);
  const Bitmap view = keeper.View();
  borrowing.PaintInto(&view, false);
  EXPECT_TRUE(borrowing.Paint(last, window));
  EXPECT_TRUE(whole(borrowing));
  EXPECT_EQ(same(borrowing, painter, window), 0);
  borrowing.PaintInto(&view, true);
  EXPECT_FALSE(borrowing.Paint(last, window));

  // New pixels of another size, and then a frame of its own again.
  const Vec2 larger{320, 210};
  Keeper resized{320, 210, 320};
  const Bitmap other = resized.View();
  borrowing.PaintInto(&other, true);
  Painter fresh(fonts);
  for (const int frame : {40, 41}) {
    borrowing.Paint(scene(frame, larger), larger);
    fresh.Paint(scene(frame, larger), larger);
    EXPECT_EQ(same(borrowing, fresh, larger), 0) << "frame " << frame;
  }
  EXPECT_EQ(resized.Strays(), 0);
  borrowing.PaintInto(nullptr, false);
  EXPECT_TRUE(borrowing.Paint(scene(41, larger), larger));
  EXPECT_EQ(borrowing.Frame().Borrowed(), nullptr);
  EXPECT_TRUE(whole(borrowing));
  EXPECT_EQ(same(borrowing, fresh, larger), 0);
}

// Two figures pass behind an opaque panel: one that steps now and then, which the backdrop comes to
// hold, and one in front of it that glides in every frame. The panel goes away twice. Each
// frame shows what painting it whole does, the backdrop's pixels under the panel included once it
// has gone, and a frame in which only the hidden glider moved paints nothing.
TEST_F(PainterTest, WhatAnOpaquePanelHidesIsNotPaintedAgain) {
  Painter partial(fonts);
  int unpainted = 0;
  for (int frame = 0; frame < 150; ++frame) {
    const float stepper = 40 + 9 * static_cast<float>(frame / 7);
    const float glider = 70 + 1.3f * static_cast<float>(frame % 75);
    const bool panelShows = frame < 60 || (frame >= 90 && frame < 130);
    DrawList list{
        draw::Fill{everything, {}, blue},
        draw::Image{disc, {{stepper, 50}, {30, 30}}},
        draw::Image{disc, {{glider, 100}, {30, 30}}, {}, palette::white, true},
    };
    if (panelShows) list.emplace_back(draw::Image{halves, {{100, 40}, {120, 120}}});
    partial.Paint(list, window);
    Painter fresh(fonts);
    fresh.Paint(list, window);
    int differing = 0;
    for (int y = 0; y < window.y; ++y) {
      differing +=
          !std::equal(partial.Frame().Row(y), partial.Frame().Row(y) + 300, fresh.Frame().Row(y));
    }
    ASSERT_EQ(differing, 0) << "frame " << frame;
    // Where it was, and where it is.
    const bool gliderHidden = glider - 1.3f >= 102 && glider + 32 <= 220;
    if (panelShows && gliderHidden && frame % 7 != 0 && frame > 0) {
      EXPECT_TRUE(partial.Repainted().empty()) << "frame " << frame;
      ++unpainted;
    }
  }
  EXPECT_GT(unpainted, 40);
}

// A mark that moves over an opaque picture, which a clip cuts: an area within the picture is
// painted from it up, and one beyond the clip from the first command, and both show what a whole
// paint does.
TEST_F(PainterTest, AnAreaThatAnOpaquePictureCoversIsPaintedFromIt) {
  Painter partial(fonts);
  for (int frame = 0; frame < 40; ++frame) {
    const float mark = 105 + 2.5f * static_cast<float>(frame);
    const DrawList list{
        draw::Fill{everything, {}, blue},
        draw::Image{disc, {{90, 60}, {50, 50}}, {}, palette::white, true},
        draw::BeginClip{{{0, 0}, {160, 200}}},
        draw::Image{halves, {{100, 40}, {120, 120}}},
        draw::EndClip{},
        draw::Fill{{{mark, 90}, {8, 8}}, {}, red},
    };
    partial.Paint(list, window);
    Painter fresh(fonts);
    fresh.Paint(list, window);
    int differing = 0;
    for (int y = 0; y < window.y; ++y) {
      differing +=
          !std::equal(partial.Frame().Row(y), partial.Frame().Row(y) + 300, fresh.Frame().Row(y));
    }
    ASSERT_EQ(differing, 0) << "frame " << frame;
  }
}

// Opaque pictures side by side, as the tiles of a sky, hide what lies under them, the night that
// lies under everything too, but what is left between them, or covered only part of the way down,
// shows.
TEST_F(PainterTest, TheNightShowsOnlyWhereNothingOpaqueCoversIt) {
  painter.Paint({draw::Fill{everything, {}, red}}, window);
  const DrawList tiles{
      draw::Image{halves, {{0, 0}, {100, 200}}},
      draw::Image{halves, {{200, 0}, {100, 200}}},
      draw::BeginClip{{{0, 0}, {300, 100}}},
      draw::Image{halves, {{90, 0}, {20, 200}}},  // clipped short of the bottom
      draw::EndClip{},
      draw::Image{halves, {{140, 50}, {20, 40}}},  // short
  };
  ASSERT_TRUE(painter.Paint(tiles, window));
  const Pixel night = 0x26315C;
  EXPECT_EQ(At(120, 20), night);
  EXPECT_EQ(At(150, 150), night);
  EXPECT_EQ(At(105, 150), night);
  EXPECT_EQ(At(105, 50), 0x0000FFu);
  EXPECT_EQ(At(10, 100), 0xFF0000u);
  EXPECT_EQ(At(290, 100), 0x0000FFu);

  // Tiles that take the window's width only with one cut short leave what lies under them to show
  // below that one.
  ASSERT_TRUE(
      painter.Paint({draw::Fill{everything, {}, black}, draw::Fill{{{100, 0}, {100, 200}}, {}, red},
                     tiles[0], tiles[1], draw::BeginClip{{{0, 0}, {300, 100}}},
                     draw::Image{halves, {{100, 0}, {100, 200}}}, draw::EndClip{}},
                    window));
  EXPECT_EQ(At(150, 150), 0xFF0000u);
  EXPECT_EQ(At(120, 50), 0xFF0000u);
  EXPECT_EQ(At(180, 50), 0x0000FFu);
}

TEST_F(PainterTest, TextIsAsWideAsItWasMeasuredAtEveryScale) {
  for (const char* line : {"HAVoTH", "HЖΩ★H"}) {
    for (const float scale : {0.6f, 1.0f, 1.37f, 2.5f}) {
      PaintOn(black, {draw::Text{line, {20}, {}, Affine::Place({10, 10}, 0, {scale, scale})}});
      const float measured = fonts->Width(line, {20}) * scale;
      const float bearings = 2 * 0.07f * 20 * scale;
      EXPECT_NEAR(Inked().Width(), measured - bearings, 2.5) << line << " at " << scale;
    }
  }
}

TEST_F(PainterTest, AZoomStaysWithinItsMemoryAndEndsSharp) {
  for (const bool background : {false, true}) {
    Painter zooming(fonts);
    if (background) zooming.Pictures().MakeInBackground(2);
    std::size_t most = 0;
    DrawList list;
    for (float size = 130; size < 400; size += 2) {
      list = {draw::Image{halves, {{}, {size, size}}}};
      zooming.Paint(list, window);
      // As if the worker took a frame for each.
      zooming.Pictures().Finish();
      most = std::max(most, zooming.CachedBytes());
    }
    EXPECT_LE(most, zooming.Frame().Bytes() * 8) << background;
    for (int frame = 0; frame < 20; ++frame) {
      zooming.Paint(list, window);
      zooming.Pictures().Finish();
    }
    EXPECT_FALSE(zooming.Provisional()) << background;
    EXPECT_EQ(zooming.Frame().Row(50)[198] & 0xFFFFFF, 0xFF0000) << background;
    EXPECT_EQ(zooming.Frame().Row(50)[199] & 0xFFFFFF, 0x0000FF) << background;
  }
}

// A frame that would be held is not painted: the first pass only orders what it lacks, and the
// frame before stays in the painter as in the window.
TEST_F(PainterTest, AFrameThatLacksPicturesIsOrderedWithoutBeingPainted) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(2);
  PictureHold hold;
  const auto now = PictureHold::Clock::now();
  const Color grey = Color::Rgb(0x808080);
  const DrawList before{draw::Fill{everything, {}, grey}};
  EXPECT_FALSE(later.OrderLacking(before, window)) << "a window of a new size is painted at once";
  later.Paint(before, window);
  EXPECT_FALSE(later.OrderLacking(before, window));

  const DrawList list{draw::Fill{everything, {}, black}, draw::Image{disc, {{10, 10}, {150, 150}}}};
  EXPECT_TRUE(later.OrderLacking(list, window));
  EXPECT_TRUE(hold.Holds(later.Pictures(), now));
  EXPECT_EQ(later.Frame().Row(85)[85], Premultiplied(grey));
  later.Pictures().Finish();
  EXPECT_FALSE(hold.Waits(later.Pictures(), now));
  EXPECT_FALSE(later.OrderLacking(list, window));
  later.Paint(list, window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), now));

  painter.Paint(list, window);
  for (int y = 0; y < window.y; ++y) {
    ASSERT_TRUE(
        std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
        << y;
  }
}

// A frame that lacks a picture is kept from the window until the worker has made it, and then it
// looks as if painted at once; a picture that is resized shows stretched meanwhile.
TEST_F(PainterTest, PicturesMadeInTheBackgroundShowWholeOnceTheyArrive) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(2);
  PictureHold hold;
  const auto now = PictureHold::Clock::now();
  const DrawList list{draw::Fill{everything, {}, black}, draw::Image{disc, {{10, 10}, {150, 150}}},
                      draw::Image{halves, {{170, 10}, {120, 120}}, {}, {}, true}};
  later.Paint(list, window);
  EXPECT_TRUE(hold.Holds(later.Pictures(), now));
  EXPECT_EQ(later.Frame().Row(85)[85] & 0xFFFFFF, 0);
  later.Pictures().Finish();
  EXPECT_FALSE(hold.Waits(later.Pictures(), now));
  later.Paint(list, window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), now));

  painter.Paint(list, window);
  for (int y = 0; y < window.y; ++y) {
    ASSERT_TRUE(
        std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
        << y;
  }

  // A new size of the disc is not yet made, so the one before stands in for it.
  const DrawList larger{draw::Fill{everything, {}, black},
                        draw::Image{disc, {{10, 10}, {180, 180}}}};
  later.Paint(larger, window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), now));
  EXPECT_TRUE(later.Provisional());
  EXPECT_EQ(later.Frame().Row(100)[100] & 0xFFFFFF, 0xFFFFFF);
}

// A window paints a frame that lacked pictures again within its turn once the worker has made
// them, and sends what that paint repainted: all of it, or the window would keep what the first
// paint left out.
TEST_F(PainterTest, AFrameThatLackedPicturesIsPaintedWholeOnceTheyAreMade) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(2);
  PictureHold hold;
  const auto now = PictureHold::Clock::now();
  const DrawList first{draw::Fill{everything, {}, black}};
  later.Paint(first, window);
  const DrawList list{draw::Fill{everything, {}, black}, draw::Image{disc, {{10, 10}, {150, 150}}},
                      draw::Image{halves, {{170, 10}, {120, 120}}, {}, {}, true}};
  later.Paint(list, window);
  ASSERT_TRUE(hold.Holds(later.Pictures(), now));
  ASSERT_TRUE(later.Pictures().MadeBy(PictureHold::Clock::now() + std::chrono::seconds(30)));
  EXPECT_FALSE(later.Pictures().Making());
  EXPECT_FALSE(later.OrderLacking(list, window));
  EXPECT_TRUE(later.Paint(list, window));
  EXPECT_FALSE(hold.Holds(later.Pictures(), now));
  ASSERT_EQ(later.Repainted().size(), 1U);
  EXPECT_EQ(later.Repainted().front().Width(), later.Frame().Width());
  EXPECT_EQ(later.Repainted().front().Height(), later.Frame().Height());

  painter.Paint(list, window);
  for (int y = 0; y < window.y; ++y) {
    ASSERT_TRUE(
        std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
        << y;
  }
}

// A new screen full of text is made on the worker and held until it is whole; a short line that
// changes on a screen that is shown is made at once.
TEST_F(PainterTest, LinesOfTextMadeInTheBackgroundShowWholeOnceTheyArrive) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(2);
  PictureHold hold;
  const auto now = PictureHold::Clock::now();
  const auto screen = [](const std::string& count) {
    DrawList list{draw::Fill{everything, {}, black}};
    for (int row = 0; row < 10; ++row) {
      list.emplace_back(draw::Text{"Row " + std::to_string(row) + " of a list of many lines",
                                   {16},
                                   {5, 5 + 18.0f * static_cast<float>(row)},
                                   {},
                                   palette::white,
                                   palette::ink});
    }
    list.emplace_back(draw::Text{count, {16, true}, {260, 5}, {}, palette::white});
    return list;
  };
  const auto expectAsAtOnce = [&](const std::string& count) {
    painter.Paint(screen(count), window);
    for (int y = 0; y < window.y; ++y) {
      ASSERT_TRUE(
          std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
          << count << " " << y;
    }
  };

  later.Paint(screen("10"), window);
  EXPECT_TRUE(hold.Holds(later.Pictures(), now));
  later.Pictures().Finish();
  EXPECT_FALSE(hold.Waits(later.Pictures(), now));
  later.Paint(screen("10"), window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), now));
  expectAsAtOnce("10");

  later.Paint(screen("9"), window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), now));
  expectAsAtOnce("9");
}

// A picture that throbs is stood in for by its size before, and only its area is painted again;
// once its size rests it sharpens into what is painted at once.
TEST_F(PainterTest, AThrobbingPictureRepaintsItsAreaAndSharpensOnceItRests) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(1);
  const auto throb = [this](float size) {
    return DrawList{draw::Fill{everything, {}, black},
                    draw::Image{halves, {{10, 10}, {size, size}}}};
  };
  later.Paint(throb(150), window);
  later.Pictures().Finish();
  later.Paint(throb(150), window);
  for (float size = 151; size < 156; ++size) {
    later.Paint(throb(size), window);
    ASSERT_EQ(later.Repainted().size(), 1u) << size;
    EXPECT_LT(later.Repainted().front().Width(), 200) << size;
  }
  for (int frame = 0; frame < 20; ++frame) {
    later.Paint(throb(155), window);
    later.Pictures().Finish();
  }
  EXPECT_FALSE(later.Provisional());
  painter.Paint(throb(155), window);
  for (int y = 0; y < window.y; ++y) {
    ASSERT_TRUE(
        std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
        << y;
  }
}

// A picture that passes, as a blast's smoke does, shows a frame late the first time; a ribbon and
// its line that swell are stood in for by another of their sizes, scaled. Neither keeps the window
// on the frame before, and once all is made each frame is what a paint at once shows.
TEST_F(PainterTest, WhatPassesOrSwellsDoesNotHoldTheWindow) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(2);
  PictureHold hold;
  const auto now = PictureHold::Clock::now();
  const auto expectAsAtOnce = [&](const DrawList& list, const char* what) {
    later.Pictures().Finish();
    later.Paint(list, window);
    EXPECT_FALSE(hold.Holds(later.Pictures(), now)) << what;
    painter.Paint(list, window);
    for (int y = 0; y < window.y; ++y) {
      ASSERT_TRUE(
          std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
          << what << " " << y;
    }
  };
  later.Paint({draw::Fill{everything, {}, black}}, window);
  ASSERT_FALSE(hold.Holds(later.Pictures(), now)) << "the scene shows";

  draw::Image smoke{disc, {{20, 20}, {160, 160}}, {}, palette::white, true};
  smoke.passing = true;
  // A frame that is to be held anyway, as a scene's first is, waits for it too, to show whole.
  draw::Image flame = smoke;
  flame.picture = halves;
  EXPECT_TRUE(later.OrderLacking({draw::Fill{everything, {}, black}, flame}, window));
  const DrawList blast{draw::Fill{everything, {}, black}, smoke};
  later.Paint(blast, window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), now)) << "a blast";
  EXPECT_EQ(later.Frame().Row(100)[100] & 0xFFFFFF, 0) << "its smoke comes a frame late";
  EXPECT_TRUE(later.Provisional());
  expectAsAtOnce(blast, "a blast");

  // Each tile of this ribbon, and each size of the line, is too large for a frame to make itself.
  const Picture* ribbon = Make(R"(<rect width="40" height="40" fill="#F00"/>
                                  <rect x="8" y="8" width="24" height="24" fill="#00F"/>)",
                               8);
  const auto banner = [&](float scale) {
    return DrawList{
        draw::Fill{everything, {}, black},
        draw::Image{ribbon, {{}, {60, 40}}, Affine::Place({10, 10}, 0, {scale, scale})}};
  };
  const auto line = [&](float scale) {
    return DrawList{draw::Fill{everything, {}, black},
                    draw::Text{"Fight on",
                               {40},
                               {},
                               Affine::Place({5, 5}, 0, {scale, scale}),
                               palette::white,
                               palette::ink}};
  };
  const auto swells = [&](const std::function<DrawList(float)>& at, const char* what) {
    later.Paint(at(3.5f), window);
    later.Pictures().Finish();
    later.Paint(at(3.5f), window);
    later.Paint(at(4), window);
    EXPECT_FALSE(hold.Holds(later.Pictures(), now)) << what;
    EXPECT_TRUE(later.Provisional()) << what;
    const Area standIn = Inked(later);
    painter.Paint(at(4), window);
    const Area exact = Inked(painter);
    EXPECT_NEAR(standIn.left, exact.left, 1) << what;
    EXPECT_NEAR(standIn.top, exact.top, 1) << what;
    EXPECT_NEAR(standIn.right, exact.right, 2) << what;
    EXPECT_NEAR(standIn.bottom, exact.bottom, 2) << what;
    return exact;
  };
  swells(banner, "a ribbon");
  // The border keeps its width: 8 units, 32 pixels at this scale.
  EXPECT_EQ(At(later, 40, 90), 0xFF0000);
  EXPECT_EQ(At(later, 44, 90), 0xFF);
  EXPECT_EQ(At(later, 120, 40), 0xFF0000);
  EXPECT_EQ(At(later, 120, 44), 0xFF);
  expectAsAtOnce(banner(4), "a ribbon");
  swells(line, "a line");
  expectAsAtOnce(line(4), "a line");
}

// A blast named ahead is made behind what frames lack, and the frame that first shows it has it,
// however long it waited: no frame is held, painted again or left without it.
TEST_F(PainterTest, WhatIsForeseenIsMadeAheadAndShowsOnItsFirstFrame) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(2);
  PictureHold hold;
  const auto now = PictureHold::Clock::now();
  draw::Image smoke{disc, {{20, 20}, {160, 160}}, {}, palette::white, true};
  smoke.passing = true;
  draw::Image flash{halves, {{180, 20}, {100, 100}}};
  flash.passing = true;
  const auto waiting = [&](int frame) {
    return DrawList{draw::Fill{everything, {}, Color::Rgb(static_cast<std::uint32_t>(frame % 2))}};
  };
  later.Paint(waiting(0), window);
  later.Foresee(smoke);
  later.Foresee(flash);
  EXPECT_FALSE(later.Pictures().Awaiting()) << "nothing that a frame lacks";
  later.Pictures().Finish();
  // Longer than a bitmap that an animation only passed through is kept.
  for (int frame = 1; frame < 200; ++frame) {
    later.Paint(waiting(frame), window);
    ASSERT_FALSE(later.Provisional()) << frame;
  }
  const DrawList blast{draw::Fill{everything, {}, black}, smoke, flash};
  later.Paint(blast, window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), now));
  EXPECT_FALSE(later.Provisional());
  painter.Paint(blast, window);
  for (int y = 0; y < window.y; ++y) {
    ASSERT_TRUE(
        std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
        << y;
  }
}

TEST_F(PainterTest, AHoldEndsWhenItHasLastedTooLong) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(1);
  PictureHold hold;
  const auto start = PictureHold::Clock::now();
  later.Paint({draw::Image{disc, {{}, {100, 100}}}}, window);
  EXPECT_TRUE(hold.Holds(later.Pictures(), start));
  EXPECT_TRUE(hold.Holds(later.Pictures(), start + PictureHold::longest / 2));
  EXPECT_FALSE(hold.Holds(later.Pictures(), start + PictureHold::longest));
  EXPECT_FALSE(hold.Waits(later.Pictures(), start + PictureHold::longest));
}

// Once a scene has shown, a frame that lacks a picture, as a panel's first does, is held
// only briefly; the next scene's first frame may wait long again.
TEST_F(PainterTest, AHoldIsBriefOnceTheSceneHasShown) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(1);
  PictureHold hold;
  const auto start = PictureHold::Clock::now();
  later.Paint({draw::Fill{everything, {}, black}}, window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), start)) << "the scene shows";

  later.Paint({draw::Fill{everything, {}, black}, draw::Image{disc, {{}, {190, 190}}}}, window);
  EXPECT_TRUE(hold.Holds(later.Pictures(), start));
  // Whether it still waits halfway depends on whether the worker is still making the disc; at the
  // limit it never does.
  EXPECT_FALSE(hold.Waits(later.Pictures(), start + PictureHold::longestOnceShown));
  EXPECT_FALSE(hold.Holds(later.Pictures(), start + PictureHold::longestOnceShown));
  later.Pictures().Finish();
  later.Paint({draw::Fill{everything, {}, black}, draw::Image{disc, {{}, {190, 190}}}}, window);
  EXPECT_FALSE(hold.Holds(later.Pictures(), start + PictureHold::longestOnceShown));

  hold.NewScene();
  const auto next = start + std::chrono::seconds(10);
  later.Paint({draw::Fill{everything, {}, black}, draw::Image{halves, {{}, {180, 180}}}}, window);
  ASSERT_TRUE(later.Pictures().Incomplete());
  EXPECT_TRUE(hold.Holds(later.Pictures(), next));
  EXPECT_TRUE(hold.Holds(later.Pictures(), next + PictureHold::longest / 2));
}

// A panel, a slice, a turned badge and a chat's lines that hold still while one small thing moves
// are not repainted for seconds; they are still shown, so they are kept, and a frame that must be
// painted whole later, as when the backdrop behind them changes, finds them made instead of
// leaving them out until the worker has made them again.
TEST_F(PainterTest, WhatStaysOnScreenUnrepaintedIsKept) {
  Painter later(fonts);
  later.Pictures().MakeInBackground(1);
  const Picture* frameOf = Make(R"(<rect width="40" height="40" fill="#0F0"/>)", 10);
  const auto scene = [&](int frame, Color background) {
    DrawList list{draw::Fill{everything, {}, background}, draw::Image{disc, {{10, 10}, {150, 150}}},
                  draw::Image{frameOf, {{170, 10}, {120, 120}}},
                  draw::Image{halves, {{40, 165}, {30, 30}}, Affine::Place({200, 170}, 20)},
                  draw::Fill{{{5 + static_cast<float>(frame % 40), 180}, {4, 4}}, {}, red}};
    for (int row = 0; row < 8; ++row) {
      list.emplace_back(draw::Text{"Line " + std::to_string(row) + " of a chat that holds still",
                                   {16},
                                   {5, 5 + 18.0f * static_cast<float>(row)},
                                   {},
                                   red});
    }
    return list;
  };
  for (int frame = 0; frame < 600; ++frame) {
    later.Paint(scene(frame, black), window);
    later.Pictures().Finish();
  }
  ASSERT_FALSE(later.Provisional());
  const std::size_t kept = later.CachedBytes();
  later.Paint(scene(600, blue), window);
  EXPECT_FALSE(later.Pictures().Incomplete());
  EXPECT_EQ(later.CachedBytes(), kept) << "nothing was made again";
  painter.Paint(scene(600, blue), window);
  for (int y = 0; y < window.y; ++y) {
    ASSERT_TRUE(
        std::equal(painter.Frame().Row(y), painter.Frame().Row(y) + 300, later.Frame().Row(y)))
        << y;
  }
}

TEST_F(PainterTest, SurvivesAbsurdNumbers) {
  for (const float bad : {0.0f, -5.0f, 1e-9f, 1e30f, INFINITY, NAN}) {
    for (const float angle : {0.0f, 20.0f}) {
      for (const Affine& transform :
           {Affine::Place({bad, 5}, angle), Affine::Place({5, 5}, angle, {1, bad})}) {
        const draw::Image image{disc, {{}, {40, 40}}, transform};
        PaintOn(black,
                {image, draw::Fill{image.box, transform}, draw::Text{"\xFF!", {}, {}, transform},
                 draw::EndClip{}, draw::BeginMask{image}, draw::EndMask{}});
      }
    }
  }
  PaintOn(blue, {});
  EXPECT_EQ(At(299, 199), 0x0000FF);
}

}  // namespace
}  // namespace craterwind::desktop
