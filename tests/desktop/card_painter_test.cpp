// The card draws what our painter paints, and asks the card for little.
#include "desktop/render/card_painter.h"

#include <chrono>
#include <deque>
#include <fstream>
#include <set>
#include <thread>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "desktop/offscreen.h"
#include "desktop/paint/painter.h"
#include "engine/draw/foreshow.h"
#include "engine/scene/assets.h"
#include "tests/support/driver.h"

namespace craterwind::desktop {
namespace {

constexpr Color red = Color::Rgb(0xFF0000);
constexpr Color blue = Color::Rgb(0x0000FF);
constexpr Color gold = Color::Rgb(0xFFC23C);
constexpr Vec2 window{300, 200};
constexpr Rect everything{{}, window};

class CardPainterTest : public testing::Test {
 protected:
  void SetUp() override {
    card = test::SharedOffscreen().CardOrNone();
    // The project's packages bring Mesa, which draws for OpenGL without a graphics card.
    ASSERT_NE(card, nullptr) << "SDL's renderer does not open";
    card->TakeCounts();
  }

  const Picture* Make(const std::string& shapes, float slice = 0) {
    sources.push_back(R"(<svg width="40" height="40">)" + shapes + "</svg>");
    return &pictures.emplace_back(Picture{"test", {40, 40}, {}, slice, &sources.back()});
  }

  Bitmap Painted(const DrawList& list, Vec2 size = window) {
    Painter painter(fonts);
    do {
      painter.Paint(list, size);
    } while (painter.Provisional());
    return painter.Frame();
  }

  // Paints frames that show nothing foreseen, as a countdown does, while the picture store's
  // threads make what was, until all of it has gone up: how many pictures did.
  int UploadsWhileWaiting(CardPainter& painter) {
    int uploads = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int frame = 0; painter.Foreseeing(); ++frame) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "what was named ahead is not made";
        break;
      }
      painter.Paint(DrawList{draw::Fill{everything, {}, frame % 2 ? palette::night : palette::ink}},
                    window);
      uploads += card->TakeCounts().pictures;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return uploads;
  }

  // A notice that pops: a sliced plate of that width and a picture on it, at that scale.
  DrawList Notice(float scale, float plateWidth) const {
    const Affine placed = Affine::Place({100.4f, 60.2f}, 0, {scale, scale});
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Image{framed, {{-plateWidth / 2, -30}, {plateWidth, 60}}, placed},
                    draw::Image{halves, {{10 - plateWidth / 2, -20}, {40, 40}}, placed}};
  }

  Card* card = nullptr;
  std::deque<std::string> sources;
  std::deque<Picture> pictures;
  std::shared_ptr<Fonts> fonts = std::make_shared<Fonts>();
  const Picture* disc = Make(R"(<circle cx="20" cy="20" r="20" fill="#FFF"/>)");
  const Picture* halves = Make(R"(<rect width="20" height="40" fill="#F00"/>
                                  <rect x="20" width="20" height="40" fill="#00F"/>)");
  const Picture* framed = Make(R"(<rect width="40" height="40" fill="#F00"/>
                                  <rect x="4" y="4" width="32" height="32" fill="#00F"/>)",
                               8);
};

TEST_F(CardPainterTest, DrawsEachKindOfCommandAsThePainterPaintsIt) {
  const auto buffer = std::make_shared<PixelBuffer>(PixelBuffer{2, 2, {red, red, blue, gold}});
  const draw::Fill ground{everything, {}, Color::Rgb(0x63C24A)};
  const draw::Fill flood{everything, {}, red.Faded(0.7f)};
  const Rect box{{-60, -20}, {120, 40}};
  const struct {
    const char* what;
    DrawList list;
  } cases[] = {
      {"turned, mirrored and gliding pictures",
       {ground, draw::Image{halves, box, Affine::Place({150, 100}, 33, {-1, 1})},
        draw::Image{halves, box, Affine::Place({80.3f, 40.6f}, 0, {1, -1}), {}, true},
        draw::Image{disc, {{}, {77, 61}}, Affine::Place({200.3f, 120.6f}, 90), {}, true}}},
      {"tinted, faded and sliced",
       {ground, draw::Image{disc, {{10, 10}, {80, 80}}, {}, red.Faded(0.5f)},
        draw::Image{
            framed, {{100, 20}, {180, 90}}, Affine::Place({}, 0, {1.2f, 1.2f}), blue.Faded(0.8f)}}},
      {"text, plain, turned, faded and outlined",
       {ground, draw::Text{"Craterwind", {28}, {10, 10}, {}, palette::white, palette::ink},
        draw::Text{"Fire!", {20}, {0, 0}, Affine::Place({150, 120}, -20), gold.Faded(0.6f)}}},
      {"clips that nest, and fills plain and turned",
       {ground, draw::BeginClip{{{10, 10}, {150, 150}}}, draw::BeginClip{{{40, 0}, {200, 90}}},
        flood, draw::EndClip{},
        draw::Fill{{{-30, -5}, {60, 10}}, Affine::Place({80, 150}, 30), blue}, draw::EndClip{}}},
      {"masks either way, and one inside another",
       {ground, draw::BeginMask{{disc, {{50, 50}, {100, 100}}}, true}, flood,
        draw::BeginMask{{disc, {{90, 90}, {30, 30}}}, false}, draw::Fill{everything, {}, blue},
        draw::EndMask{}, draw::EndMask{}, draw::BeginMask{{disc, {{200, 20}, {60, 60}}}, false},
        draw::Fill{{{180, 0}, {120, 200}}, {}, gold}, draw::EndMask{}}},
      {"pixel buffers stretched side by side",
       {ground, draw::Pixels{buffer, {{0, 0}, {100.4f, 200}}},
        draw::Pixels{buffer, {{100.4f, 0}, {99.6f, 200}}, {}, palette::white.Faded(0.5f)}}},
  };
  for (const auto& [what, list] : cases) {
    CardPainter painter(*card, fonts);
    do {
      painter.Paint(list, window);
    } while (painter.Provisional());
    test::ExpectAlike(Painted(list), painter.Read(), what);
  }
}

TEST_F(CardPainterTest, UploadsAPictureOnceAndOfADugBufferOnlyItsDugPart) {
  auto ground = std::make_shared<PixelBuffer>(PixelBuffer{64, 64});
  ground->pixels.assign(64 * 64, Color::Rgb(0x9A5B34));
  const draw::Image still{halves, {{200, 120}, {60, 60}}};
  const draw::Text words{"Craterwind", {}, {8, 45}, {}, gold};
  const auto frame = [&](float x) {
    return DrawList{draw::Pixels{ground, {{0, 0}, {128, 128}}}, still,
                    draw::Image{disc, {{x, 10}, {40, 40}}, {}, palette::white, true}, words};
  };
  CardPainter painter(*card, fonts);
  do {
    painter.Paint(frame(10), window);
  } while (painter.Provisional());
  const CardCounts first = card->TakeCounts();
  // The line's glyphs go up together.
  EXPECT_THAT(first, testing::FieldsAre(testing::Gt(0), 2, 1, 1, 0, testing::_));

  EXPECT_FALSE(painter.Paint(frame(10), window));
  EXPECT_EQ(card->TakeCounts().draws, 0);

  // A picture moves; what is on the card serves.
  EXPECT_TRUE(painter.Paint(frame(30.5f), window));
  const CardCounts moved = card->TakeCounts();
  EXPECT_THAT(moved, testing::FieldsAre(testing::Gt(0), 0, 0, 0, 0, 0));
  EXPECT_LT(moved.draws, first.draws);

  // A crater: only its rectangle goes up, and the frame shows what a whole paint would.
  for (int y = 20; y < 30; ++y) {
    for (int x = 5; x < 12; ++x)
      ground->pixels[static_cast<std::size_t>(y * 64 + x)] = palette::clear;
  }
  ground->Wrote({5, 20, 7, 10});
  EXPECT_TRUE(painter.Paint(frame(30.5f), window));
  EXPECT_THAT(card->TakeCounts(), testing::FieldsAre(testing::Gt(0), 0, 0, 0, 1, 70));
  test::ExpectAlike(Painted(frame(30.5f)), painter.Read(), "after the crater");

  // Written without saying where: all of it goes up again.
  ++ground->version;
  painter.Paint(frame(30.5f), window);
  EXPECT_THAT(card->TakeCounts(), testing::FieldsAre(testing::Gt(0), 0, 0, 1, 0, 64 * 64));

  // A new size draws the whole frame again.
  const Vec2 wider{420, 200};
  do {
    painter.Paint(frame(30.5f), wider);
  } while (painter.Provisional());
  test::ExpectAlike(Painted(frame(30.5f), wider), painter.Read(), "wider");
}

TEST_F(CardPainterTest, DrawsLinesGlyphByGlyphAsThePainterPaintsThem) {
  const Affine turned = Affine::Place({150, 110}, -20);
  const Affine grown = Affine::Place({10.4f, 20.7f}, 0, {1.37f, 1.37f});
  const struct {
    const char* what;
    draw::Text text;
    bool byGlyphs;
  } cases[] = {
      {"small, between pixels", {"Craterwind 0123", {13}, {7.3f, 9.6f}, {}, palette::white}, true},
      {"outlined", {"Gold: 1,234 !", {22.4f}, {5.8f, 40.2f}, {}, gold, palette::ink}, true},
      {"bold and large", {"Fight!", {44, true}, {20.55f, 60}, {}, palette::white, red}, true},
      {"letters from the second face", {"Ωµ ÆØ ñ", {24}, {10, 20}, {}, blue}, true},
      {"faded", {"faded away", {20}, {30, 50}, {}, gold.Faded(0.5f)}, true},
      {"turned and outlined", {"Fire!", {20}, {-20, -10}, turned, gold, palette::ink}, true},
      {"grown", {"x1.37", {18}, {0, 0}, grown, palette::white, palette::ink}, true},
      // Its glyphs are drawn solid and faded as a whole, or its outline would show through them.
      {"faded and outlined", {"Ghost", {26}, {40, 40}, {}, palette::white.Faded(0.6f), red}, true},
      {"faded, outlined and turned",
       {"Ghost", {26}, {-30, -10}, turned, palette::white.Faded(0.3f), red},
       true},
      {"large", {"9", {120, true}, {100, 20}, {}, gold, palette::ink}, false},
  };
  const auto onGround = [](const draw::Text& text) {
    return DrawList{draw::Fill{everything, {}, Color::Rgb(0x2E6B9B)}, text};
  };
  for (const auto& [what, text, byGlyphs] : cases) {
    CardPainter painter(*card, fonts);
    painter.Paint(onGround(text), window);
    EXPECT_EQ(card->TakeCounts().lines, 1) << what;
    test::ExpectAlike(Painted(onGround(text)), painter.Read(), what);
    // Glyphs are tinted on the card, so the same line in other colours uploads nothing.
    draw::Text recoloured = text;
    recoloured.color = Color::Rgb(0x63C24A).Faded(static_cast<float>(text.color.a) / 255);
    if (text.outline.a > 0) recoloured.outline = palette::white;
    painter.Paint(onGround(recoloured), window);
    EXPECT_EQ(card->TakeCounts().lines, byGlyphs ? 0 : 1) << what;
    test::ExpectAlike(Painted(onGround(recoloured)), painter.Read(), what);
  }
}

TEST_F(CardPainterTest, AClockThatTicksUploadsNothingOnceItsGlyphsAreThere) {
  // The glyph pages share the text's memory, which follows the window's size: large enough for
  // the large clock's numerals.
  constexpr Vec2 screen{960, 540};
  const auto clock = [&](int seconds) {
    return DrawList{
        draw::Fill{{{}, screen}, {}, palette::night},
        draw::Text{fmt::format("0:{:02}", seconds), {26}, {20, 20}, {}, gold, palette::ink},
        draw::Text{fmt::format("{}", seconds * 7), {18, true}, {20, 80}, {}, palette::white},
        // A battle's round clock, as a window 1440 pixels tall shows it.
        draw::Text{fmt::format("{}", seconds), {72}, {180, 70}, {}, red, palette::ink}};
  };
  CardPainter painter(*card, fonts);
  for (int seconds = 59; seconds >= 0; --seconds) painter.Paint(clock(seconds), screen);
  EXPECT_GT(card->TakeCounts().lines, 0);
  for (const int seconds : {42, 7, 30, 59, 0}) {
    painter.Paint(clock(seconds), screen);
    EXPECT_EQ(card->TakeCounts().lines, 0) << seconds;
    test::ExpectAlike(Painted(clock(seconds), screen), painter.Read(), "a tick");
  }
}

TEST_F(CardPainterTest, LinesThatFirstShowTogetherGoUpInOneUpload) {
  // A screen's labels and counts, outlined or not, and a number that a second camera shows small.
  DrawList list{draw::Fill{everything, {}, palette::night}};
  const std::string_view words[] = {"Load", "Double", "FIRE", "Space", "Wind", "2293/2360", "-44"};
  for (std::size_t at = 0; at < std::size(words); ++at) {
    const float step = static_cast<float>(at);
    list.emplace_back(draw::Text{std::string(words[at]),
                                 {13 + step},
                                 {10 + step, 10 + 26 * step},
                                 {},
                                 gold,
                                 at % 2 == 0 ? palette::ink : Color{}});
  }
  list.emplace_back(draw::Text{"-44", {4}, {200, 20}, {}, red, palette::ink});
  CardPainter painter(*card, fonts);
  painter.Paint(list, window);
  EXPECT_EQ(card->TakeCounts().lines, 1);
  test::ExpectAlike(Painted(list), painter.Read(), "many lines");
}

TEST_F(CardPainterTest, GlyphsStayWithinTheirBoundAndAFullAtlasStillDrawsRight) {
  // More glyphs than the one page that so small a window allows.
  const auto crowd = [&](float from) {
    DrawList list{draw::Fill{everything, {}, palette::night}};
    for (int row = 0; row < 24; ++row) {
      const float size = from + static_cast<float>(row) * 1.5f;
      list.emplace_back(draw::Text{"Quick brown foxes jump: 0123456789",
                                   {size},
                                   {2, static_cast<float>(row * 8)},
                                   {},
                                   gold,
                                   palette::ink});
    }
    return list;
  };
  const DrawList calm{draw::Fill{everything, {}, palette::night},
                      draw::Text{"0:42", {20}, {10, 10}, {}, palette::white}};
  CardPainter painter(*card, fonts);
  painter.Paint(calm, window);
  const std::size_t quiet = painter.CachedBytes();
  for (const float from : {12.0f, 14.0f}) {
    painter.Paint(crowd(from), window);
    EXPECT_GT(painter.CachedBytes(), quiet + GlyphAtlas::pageBytes) << "a crowd needs pages";
    test::ExpectAlike(Painted(crowd(from)), painter.Read(), "a crowd");
    painter.Paint(calm, window);
    EXPECT_LE(painter.CachedBytes(), quiet + GlyphAtlas::pageBytes) << "and gives them up";
    test::ExpectAlike(Painted(calm), painter.Read(), "calm");
  }
  // The page left is full: new glyphs take it back from the ones last frame's line used.
  const DrawList other{draw::Fill{everything, {}, palette::night},
                       draw::Text{"Wavy jinx, 7:15", {23}, {10, 60}, {}, red, palette::white}};
  for (const DrawList* list : {&other, &calm, &other}) {
    painter.Paint(*list, window);
    test::ExpectAlike(Painted(*list), painter.Read(), "taken back");
  }
  EXPECT_LE(painter.CachedBytes(), quiet + GlyphAtlas::pageBytes);
}

TEST_F(CardPainterTest, ANumberThatPopsUpUploadsAFewSizesAndIsExactOnceItRestsAndFades) {
  const auto pop = [&](std::string_view number, float size, float fade = 1) {
    return DrawList{
        draw::Fill{everything, {}, palette::night},
        draw::Text{std::string(number), {size}, {40.3f, 40}, {}, red.Faded(fade), palette::ink}};
  };
  CardPainter painter(*card, fonts);
  const auto popUp = [&](std::string_view number) {
    int uploads = 0;
    // From 8 pixels to 40 is a little more than two octaves.
    for (float size = 8; size <= 40; size += 0.5f) {
      painter.Paint(pop(number, size), window);
      uploads += card->TakeCounts().lines;
    }
    return uploads;
  };
  EXPECT_LE(popUp("-35"), 11);
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(pop("-35", 40), window);
  }
  EXPECT_EQ(card->TakeCounts().lines, 1) << "sharpened at rest";
  test::ExpectAlike(Painted(pop("-35", 40)), painter.Read(), "at rest");
  for (const float fade : {0.9f, 0.5f, 0.1f}) {
    painter.Paint(pop("-35", 40, fade), window);
    EXPECT_EQ(card->TakeCounts().lines, 0) << fade;
    test::ExpectAlike(Painted(pop("-35", 40, fade)), painter.Read(), "fading");
  }
  // A size that the first passed takes all the numerals when the next lacks one, and then they
  // serve every number.
  EXPECT_LE(popUp("-78"), 11);
  EXPECT_EQ(popUp("-1290"), 0);
}

// A battle names its numbers' type ahead: then one pops up, rests wherever its pens fall, and has a
// tiny copy on the minimap, and none of it uploads.
TEST_F(CardPainterTest, ANumberWhoseTypeWasNamedAheadUploadsNothing) {
  const auto number = [&](std::string_view line, float size, float x) {
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Text{std::string(line), {size}, {x, 40}, {}, gold, palette::ink}};
  };
  CardPainter painter(*card, fonts);
  painter.ForeseeType(
      {draw::Text{.line = "-0123456789", .font = {40}, .outline = palette::ink}, 0, 40 * 1.19f});
  EXPECT_GT(card->TakeCounts().lines, 0);
  // A number's first frame falls wherever the frame meets its pop, as at 26.3 or 31.7 pixels.
  for (const auto& [line, x, first] :
       {std::tuple{"-35", 40.3f, 2.0f}, {"-1290", 12.55f, 26.3f}, {"-7", 101.8f, 31.7f}}) {
    for (float size = first; size <= 47; size *= 1.1f) painter.Paint(number(line, size, x), window);
    for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
      painter.Paint(number(line, 40, x), window);
    }
    EXPECT_EQ(card->TakeCounts().lines, 0) << line;
    test::ExpectAlike(Painted(number(line, 40, x)), painter.Read(), "at rest");
  }
  // Type so small is drawn from the smallest on the pages.
  for (const float size : {3.6f, 5.4f, 7.5f}) {
    painter.Paint(number("-82", size, 20.6f), window);
    EXPECT_EQ(card->TakeCounts().lines, 0) << size;
    test::ExpectAlike(Painted(number("-82", size, 20.6f)), painter.Read(), "tiny");
  }
}

// A battle names ahead its numbers' type at every size that they pop through, and every character
// of its notices as they pop in; in a window of 1280x720 all of it stays on the pages until it
// shows.
TEST_F(CardPainterTest, WhatABattleNamesAheadStaysOnThePagesOfASmallWindow) {
  constexpr Vec2 small{1280, 720};
  constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!'";
  CardPainter painter(*card, fonts);
  painter.ForeseeType(
      {draw::Text{.line = "-0123456789", .font = {30}, .outline = palette::ink}, 0, 96});
  painter.ForeseeType(
      {draw::Text{.line = std::string(letters), .font = {24}, .outline = palette::ink}, 16, 26});
  painter.ForeseeType(
      {draw::Text{.line = std::string(letters), .font = {48}, .outline = palette::ink}, 25, 96});
  // The countdown's frames show none of it.
  for (int frame = 0; frame < 10; ++frame) {
    painter.Paint(DrawList{draw::Fill{{{}, small}, {}, frame % 2 ? palette::night : palette::ink}},
                  small);
  }
  card->TakeCounts();
  const DrawList shown{
      draw::Fill{{{}, small}, {}, palette::night},
      draw::Text{"Insufficient energy", {24}, {300.3f, 200}, {}, palette::white, palette::ink},
      draw::Text{"No skill use", {48}, {300.3f, 300}, {}, palette::white, palette::ink},
      draw::Text{"-74", {30}, {600.6f, 100}, {}, gold, palette::ink}};
  painter.Paint(shown, small);
  EXPECT_EQ(card->TakeCounts().lines, 0) << "given up before it showed";
  test::ExpectAlike(Painted(shown, small), painter.Read(), "named ahead");
}

// In a large window a hit's number pops past the largest type on the glyph pages, and where the
// camera has come closer rests there: named ahead, it is drawn from the glyphs of the pages'
// largest step there, and none of it uploads.
TEST_F(CardPainterTest, ANumberThatPopsPastTheGlyphPagesUploadsNothing) {
  // Its text memory, a share of the window's, holds the glyphs of every size that it passes.
  constexpr Vec2 large{1280, 720};
  const auto number = [&](std::string_view line, float size) {
    return DrawList{draw::Fill{{{}, large}, {}, palette::night},
                    draw::Text{std::string(line), {size}, {20.3f, 8}, {}, gold, palette::ink}};
  };
  CardPainter painter(*card, fonts);
  painter.ForeseeType(
      {draw::Text{.line = "-0123456789", .font = {51}, .outline = palette::ink}, 0, 128});
  card->TakeCounts();
  for (const auto& [line, rest] : {std::pair{"-74", 51.0f}, {"-1629", 112.7f}, {"-305", 125}}) {
    for (float size = 10; size <= 128; size *= 1.15f) painter.Paint(number(line, size), large);
    for (float size = 128; size > rest; size /= 1.15f) painter.Paint(number(line, size), large);
    EXPECT_EQ(card->TakeCounts().lines, 0) << line << " popping";
    for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
      painter.Paint(number(line, rest), large);
    }
    EXPECT_EQ(card->TakeCounts().lines, 0) << line << " at rest";
    test::ExpectAlike(Painted(number(line, rest), large), painter.Read(), "at rest");
  }
}

TEST_F(CardPainterTest, LargeTypeThatPopsShrinksFromItsFirstSizeAndIsExactAtRest) {
  // A countdown's digit, too large for the glyph pages, pops in larger than it rests, shrinks
  // below its size and comes back to it.
  const auto digit = [&](float size) {
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Text{"7", {size}, {100.4f, 10}, {}, red, palette::ink}};
  };
  ASSERT_GT(100.0f, GlyphAtlas::largestType);
  CardPainter painter(*card, fonts);
  int uploads = 0;
  for (float size = 170; size > 125; size -= 3) {
    painter.Paint(digit(size), window);
    uploads += card->TakeCounts().lines;
  }
  for (float size = 125; size < 130; size += 1) {
    painter.Paint(digit(size), window);
    uploads += card->TakeCounts().lines;
  }
  EXPECT_EQ(uploads, 1) << "all drawn from the first size";
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(digit(130), window);
  }
  EXPECT_EQ(card->TakeCounts().lines, 1) << "sharpened at rest";
  test::ExpectAlike(Painted(digit(130)), painter.Read(), "at rest");
  // Shrinking away, it is drawn from the sizes that the card holds.
  for (float size = 130; size > 100; size -= 3) painter.Paint(digit(size), window);
  EXPECT_EQ(card->TakeCounts().lines, 0) << "shrinking away";
}

TEST_F(CardPainterTest, ACountThatChangesHasAllItsNumeralsAfterOneUpload) {
  const auto count = [&](int left, float x) {
    return DrawList{
        draw::Fill{everything, {}, palette::night},
        draw::Text{fmt::format("{}/2360", left), {17}, {x, 30}, {}, palette::white, palette::ink}};
  };
  CardPainter painter(*card, fonts);
  painter.Paint(count(2360, 20), window);
  EXPECT_EQ(card->TakeCounts().lines, 1);
  // The first change that lacks a glyph brings all the numerals, at every phase of a pen.
  painter.Paint(count(2311, 20), window);
  EXPECT_EQ(card->TakeCounts().lines, 1);
  for (const auto& [left, x] : {std::pair{1987, 20.0f}, {450, 20.25f}, {-76, 21.6f}, {9, 33.9f}}) {
    painter.Paint(count(left, x), window);
    EXPECT_EQ(card->TakeCounts().lines, 0) << left;
    test::ExpectAlike(Painted(count(left, x)), painter.Read(), "a count");
  }
}

TEST_F(CardPainterTest, AZoomUploadsAFewSizesOnceAndTheSizeAtWhichItRests) {
  const auto shown = [&](float side) {
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Image{halves, {{20, 20}, {side, side}}}};
  };
  CardPainter painter(*card, fonts);
  const auto zoom = [&](float from, float to) {
    int uploads = 0;
    for (float side = from; side != to; side += from < to ? 1 : -1) {
      painter.Paint(shown(side), window);
      uploads += card->TakeCounts().pictures;
    }
    return uploads;
  };
  // First shown at its size; then from 40 to 100 pixels is a little more than one octave.
  EXPECT_EQ(zoom(40, 41), 1);
  EXPECT_LE(zoom(41, 100), 6);
  EXPECT_EQ(zoom(100, 41), 0);

  // Once it rests, it is sharpened to exactly its size, and then it is as the painter paints it.
  int uploads = 0;
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(shown(73), window);
    uploads += card->TakeCounts().pictures;
  }
  EXPECT_EQ(uploads, 1);
  test::ExpectAlike(Painted(shown(73)), painter.Read(), "at rest");
  EXPECT_EQ(zoom(41, 100), 0);
}

TEST_F(CardPainterTest, APuffThatShrinksIsDrawnFromAFinerSizeUntilItRests) {
  const auto puff = [&](float side) {
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Image{disc,
                                {{-side / 2, -side / 2}, {side, side}},
                                Affine::Place({150, 100}, 30),
                                palette::white,
                                true}};
  };
  const auto shrink = [&](CardPainter& painter, float from, float to) {
    int uploads = 0;
    for (float side = from; side > to; side -= 1) {
      painter.Paint(puff(side), window);
      uploads += card->TakeCounts().pictures;
    }
    return uploads;
  };
  // From 160 pixels to 30 is more than two octaves, which the picture store takes in half
  // octaves; the card scales a size that it has down by an octave at most.
  std::set<std::pair<int, int>> sizes;
  for (float side = 160; side >= 30; side -= 1) {
    sizes.insert(PictureStore::LooseSizeOnCard(std::get<draw::Image>(puff(side)[1])));
  }
  CardPainter painter(*card, fonts);
  EXPECT_LE(shrink(painter, 160, 30), std::ssize(sizes) / 2 + 1);

  // At rest, it is drawn from its own size, as the painter draws it.
  int uploads = 0;
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(puff(30), window);
    uploads += card->TakeCounts().pictures;
  }
  EXPECT_EQ(uploads, 1);
  test::ExpectAlike(Painted(puff(30)), painter.Read(), "at rest");
}

// A shot's glow, named ahead at the sizes that the battle's camera shows it at, and seen as it
// shrinks where the camera has drawn back, two octaves below them.
TEST_F(CardPainterTest, WhatPassesSmallerThanAllMadeAheadIsDrawnFromThose) {
  Foreshow foreshow;
  foreshow.Take();
  foreshow.AddWidths(*disc, 120, 160, Foreshow::Motion::Glides);
  const auto glow = [&](float side) {
    draw::Image image{disc,
                      {{-side / 2, -side / 2}, {side, side}},
                      Affine::Place({150.3f, 100.6f}),
                      palette::white,
                      true};
    image.passing = true;
    return DrawList{draw::Fill{everything, {}, palette::night}, image};
  };
  CardPainter painter(*card, fonts);
  for (const draw::Image& image : foreshow.Take()) painter.Foresee(image);
  EXPECT_GE(UploadsWhileWaiting(painter), 1);
  for (float side = 40; side >= 30; side -= 1) {
    painter.Paint(glow(side), window);
    EXPECT_EQ(card->TakeCounts().pictures, 0) << side;
  }
  test::ExpectAlike(Painted(glow(30)), painter.Read(), "passing");
}

TEST_F(CardPainterTest, ATinyCopyOfAnEffectIsDrawnFromItsLargerSize) {
  // A blast turned in the battle, and the minimap's copy of it, a few pixels large.
  const auto blast = [&](float side, float copy) {
    const auto turned = [&](Vec2 at, float length) {
      return draw::Image{disc,
                         {{-length / 2, -length / 2}, {length, length}},
                         Affine::Place(at, 30),
                         palette::white,
                         true};
    };
    return DrawList{draw::Fill{everything, {}, palette::night}, turned({100, 100}, side),
                    turned({250, 40}, copy)};
  };
  CardPainter painter(*card, fonts);
  painter.Paint(blast(120, 12), window);
  EXPECT_EQ(card->TakeCounts().pictures, 1);
  for (const float copy : {9.0f, 14.0f, 20.0f}) {
    painter.Paint(blast(120, copy), window);
    EXPECT_EQ(card->TakeCounts().pictures, 0) << copy;
    test::ExpectAlike(Painted(blast(120, copy)), painter.Read(), "a tiny copy");
  }
  // One that is not tiny has its own size.
  CardPainter other(*card, fonts);
  other.Paint(blast(120, 60), window);
  EXPECT_EQ(card->TakeCounts().pictures, 2);
}

// An effect named ahead across the sizes that it swells and shrinks through goes to the card
// before it shows, and then is drawn at each of those sizes without an upload.
TEST_F(CardPainterTest, WhatIsForeseenAcrossItsSizesUploadsNothingWhenItShows) {
  Foreshow foreshow;
  foreshow.Take();
  foreshow.AddWidths(*disc, 30, 200, Foreshow::Motion::Glides);
  foreshow.AddWidths(*halves, 60, 190, Foreshow::Motion::Snaps);
  const auto effects = [&](float side) {
    draw::Image puff{disc,
                     {{-side / 2, -side / 2}, {side, side}},
                     Affine::Place({150, 100}, 30),
                     palette::white,
                     true};
    draw::Image flash{halves, {{0, 0}, {side * 0.95f, side * 0.95f}}, Affine::Place({3.3f, 4.6f})};
    puff.passing = flash.passing = true;
    return DrawList{draw::Fill{everything, {}, palette::night}, flash, puff};
  };
  CardPainter painter(*card, fonts);
  for (const draw::Image& image : foreshow.Take()) painter.Foresee(image);
  // They are made on threads of the picture store's, and go up with the frames after.
  EXPECT_GE(UploadsWhileWaiting(painter), 8);
  for (float side = 200; side >= 63; side -= 7) {
    painter.Paint(effects(side), window);
    EXPECT_EQ(card->TakeCounts().pictures, 0) << side;
  }
}

// Made ahead, it stays on the card while the sizes that a zoom passed since give way.
TEST_F(CardPainterTest, WhatIsForeseenOutlastsTheSizesThatAZoomPassed) {
  const draw::Image bar{halves, {{10, 10}, {120, 24}}, {}};
  const DrawList shown{draw::Fill{everything, {}, palette::night}, bar};
  CardPainter painter(*card, fonts);
  painter.Foresee(bar);
  ASSERT_EQ(UploadsWhileWaiting(painter), 1);
  // More than the pictures' budget for so small a window, each size drawn once.
  for (float side = 60; side < 400; side += 3) {
    painter.Paint(DrawList{draw::Image{disc, {{0, 0}, {side, side}}, {}}}, window);
  }
  EXPECT_GT(card->TakeCounts().pictures, 5);
  painter.Paint(shown, window);
  EXPECT_EQ(card->TakeCounts().pictures, 0);
  test::ExpectAlike(Painted(shown), painter.Read(), "a bar");
}

// A small part that nothing larger stands in for, as a face's mouth, is made at its own size.
TEST_F(CardPainterTest, ATinyPictureForeseenWithNothingLargerHeldUploadsNothingWhenItShows) {
  const draw::Image mouth{
      disc, {{-11, -11}, {22, 22}}, Affine::Place({40.3f, 50.6f}), palette::white, true};
  const DrawList shown{draw::Fill{everything, {}, palette::night}, mouth};
  CardPainter painter(*card, fonts);
  painter.Foresee(mouth);
  EXPECT_EQ(UploadsWhileWaiting(painter), 1);
  painter.Paint(shown, window);
  EXPECT_EQ(card->TakeCounts().pictures, 0);
  test::ExpectAlike(Painted(shown), painter.Read(), "a tiny part");
}

// A notice pops in from 0.7 of its size past it to 1.06 and rests: named at its resting size and
// the step past it, a picture and a sliced plate upload nothing on the way, from whichever size
// its first frame shows, and at rest are as the painter paints them.
TEST_F(CardPainterTest, APopNamedAtItsEndsUploadsNothingOnTheWay) {
  const auto notice = [&](float scale) { return Notice(scale, 180); };
  CardPainter painter(*card, fonts);
  Foreshow foreshow;
  foreshow.Take();
  for (const draw::Command& command : notice(1)) {
    if (const auto* image = std::get_if<draw::Image>(&command)) foreshow.Add(*image);
  }
  foreshow.AddWidths(*halves, 40 * 1.06f, 40 * 1.06f, Foreshow::Motion::Snaps);
  for (const draw::Image& image : foreshow.Take()) painter.Foresee(image);
  // The plate's tile at once, the picture's two sizes as they are made.
  EXPECT_EQ(card->TakeCounts().pictures, 1);
  EXPECT_EQ(UploadsWhileWaiting(painter), 2);
  for (const float scale : {0.76f, 0.85f, 0.98f, 1.06f, 1.03f, 1.0f}) {
    painter.Paint(notice(scale), window);
    EXPECT_EQ(card->TakeCounts().pictures, 0) << scale;
  }
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(notice(1), window);
  }
  EXPECT_EQ(card->TakeCounts().pictures, 0);
  test::ExpectAlike(Painted(notice(1)), painter.Read(), "at rest");
}

TEST_F(CardPainterTest, APopNamedAtRestAndAtItsLargestDrawsEveryFrameFromThem) {
  // As a widget names itself: exactly where it shows at rest and at the most of its pop, where the
  // plate's border has swollen too.
  const auto notice = [&](float scale) { return Notice(scale, 120); };
  constexpr float most = 1.3f;
  CardPainter painter(*card, fonts);
  for (const float scale : {1.0f, most}) {
    for (const draw::Command& command : notice(scale)) {
      if (const auto* image = std::get_if<draw::Image>(&command)) painter.Foresee(*image);
    }
  }
  EXPECT_EQ(card->TakeCounts().pictures, 2) << "the plate's two tiles at once";
  EXPECT_EQ(UploadsWhileWaiting(painter), 2);
  for (const float scale : {0.2f, 0.45f, 0.8f, 1.1f, most, 1.2f, 1.05f, 1.0f}) {
    painter.Paint(notice(scale), window);
    EXPECT_EQ(card->TakeCounts().pictures, 0) << scale;
  }
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(notice(1), window);
  }
  EXPECT_EQ(card->TakeCounts().pictures, 0);
  test::ExpectAlike(Painted(notice(1)), painter.Read(), "at rest");
}

// What rests a little smaller than a size made ahead, as a button pressed a few pixels smaller, is
// drawn from that at rest too, and looks as the painter paints it.
TEST_F(CardPainterTest, WhatRestsWithinAStepOfWhatWasMadeAheadUploadsNothing) {
  const auto icon = [&](float side) {
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Image{halves, {{0, 0}, {side, side}}, Affine::Place({20, 30})}};
  };
  const auto atRest = [&](CardPainter& painter, float side) {
    for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
      painter.Paint(icon(side), window);
    }
    return card->TakeCounts().pictures;
  };
  CardPainter painter(*card, fonts);
  painter.Foresee(std::get<draw::Image>(icon(72)[1]));
  ASSERT_EQ(UploadsWhileWaiting(painter), 1);
  painter.Foresee(std::get<draw::Image>(icon(68)[1]));
  EXPECT_EQ(UploadsWhileWaiting(painter), 0) << "named a step below one made ahead";
  EXPECT_EQ(atRest(painter, 68), 0);
  test::ExpectAlike(Painted(icon(68)), painter.Read(), "an icon pressed");
  EXPECT_EQ(atRest(painter, 50), 1) << "more than a step below";
  // Drawn once and not made ahead, a size stands in for nothing else.
  CardPainter drawing(*card, fonts);
  EXPECT_EQ(atRest(drawing, 72), 1);
  EXPECT_EQ(atRest(drawing, 68), 1);
}

// A refusal may pop in before the countdown names its notice, and its first frame may fall in the
// middle of its pop, covering a pixel more than the largest size named, as a frame that meets it
// between pixels does.
TEST_F(CardPainterTest, APopThatShowedBeforeItWasNamedUploadsNothingFromThen) {
  const auto icon = [&](float side, float at) {
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Image{halves, {{0, 0}, {side, side}}, Affine::Place({at, 30})}};
  };
  const auto image = [&](float side) { return std::get<draw::Image>(icon(side, 20)[1]); };
  CardPainter painter(*card, fonts);
  painter.Paint(icon(54, 20), window);
  EXPECT_EQ(card->TakeCounts().pictures, 1);
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(icon(57, 20), window);
  }
  EXPECT_EQ(card->TakeCounts().pictures, 1);
  // Now named at rest and at the most of its pop, both already on the card.
  painter.Foresee(image(54));
  painter.Foresee(image(57));
  EXPECT_EQ(UploadsWhileWaiting(painter), 0);
  // Its next pop comes into view across 58 pixels, then passes a size a step below its most.
  for (const auto& [side, at] : {std::pair{57.2f, 20.4f}, {56.0f, 20.0f}}) {
    painter.Paint(icon(side, at), window);
    EXPECT_EQ(card->TakeCounts().pictures, 0) << side;
  }
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(icon(54, 20), window);
  }
  EXPECT_EQ(card->TakeCounts().pictures, 0);
  test::ExpectAlike(Painted(icon(54, 20)), painter.Read(), "at rest");
}

// A glow or a flame that stands on the minimap rests below the smallest size that the battle named
// for it: a step of its sizes below it, or shown tiny though its own bitmap is not, it is drawn
// from that.
TEST_F(CardPainterTest, WhatGlidesAStepBelowWhatWasMadeAheadIsDrawnFromThat) {
  Foreshow foreshow;
  foreshow.Take();
  foreshow.AddWidths(*disc, 100, 160, Foreshow::Motion::Glides);
  const auto glow = [&](float side) {
    return DrawList{draw::Fill{everything, {}, palette::night},
                    draw::Image{disc,
                                {{-side / 2, -side / 2}, {side, side}},
                                Affine::Place({150.3f, 100.6f}),
                                palette::white,
                                true}};
  };
  CardPainter painter(*card, fonts);
  for (const draw::Image& image : foreshow.Take()) painter.Foresee(image);
  EXPECT_GE(UploadsWhileWaiting(painter), 1);
  for (const float side : {70.0f, 30.0f}) {
    for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
      painter.Paint(glow(side), window);
    }
    EXPECT_EQ(card->TakeCounts().pictures, 0) << side;
    test::ExpectAlike(Painted(glow(side)), painter.Read(), "a glow");
  }
  // Two steps below, and not tiny, it has its own size.
  for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
    painter.Paint(glow(40), window);
  }
  EXPECT_EQ(card->TakeCounts().pictures, 1);
}

// A block of ice grows up from the ground and melts down wider. Named ahead at its rest, upright
// and turned, and at the most of each side, it is drawn on the way from what the card holds,
// stretched along the side that changes, and still looks as the painter paints it.
TEST_F(CardPainterTest, WhatChangesSizeAlongOneSideIsStretchedFromWhatTheCardHolds) {
  // Clear ice, lit on its left, and its outline.
  const Picture* ice = Make(R"(<path d="M4 6L10 2L32 2L37 7L38 34L34 38H6L2 34Z" fill="#A8E4FA"
                                     opacity="0.55"/>
                               <path d="M4 6L9 8L8 33L2 34Z" fill="#FFF" opacity="0.3"/>
                               <path d="M4 6L10 2L32 2L37 7L38 34L34 38H6L2 34Z" fill="none"
                                     stroke="#2F6A9E" stroke-width="1.2"/>)");
  // A battle's window, and a fighter's ice as a window 1440 tall shows it.
  constexpr Vec2 large{1280, 720};
  const Rect box{{-20, -40}, {40, 40}};
  constexpr float rest = 4.4f;  // window pixels to a picture unit
  // Its pivot at its foot, as a fighter stands.
  const auto block = [&](Vec2 scale, float angle) {
    draw::Image image{ice, box, Affine::Place({200.3f, 300.6f}, angle, scale * rest)};
    image.passing = true;
    return DrawList{draw::Fill{{{}, large}, {}, palette::night}, image};
  };
  for (const float angle : {0.0f, 3.0f}) {
    CardPainter painter(*card, fonts);
    for (const auto& [scale, turned] : {std::pair{Vec2{1, 1}, 0.0f},
                                        {Vec2{1.02f, 1.02f}, 0.0f},
                                        {Vec2{1, 1}, 3.0f},
                                        {Vec2{1.25f, 1.1f}, 3.0f}}) {
      painter.Foresee(std::get<draw::Image>(block(scale, turned)[1]));
    }
    UploadsWhileWaiting(painter);
    // Encased from a tenth of its height, past it and back; then melted down wider.
    std::vector<Vec2> poses;
    for (float y = 0.1f; y < 1.1f; y += 0.07f) poses.push_back({1, y});
    for (float t = 0; t <= 1; t += 0.08f) poses.push_back({1 + 0.25f * t, 1 - 0.95f * t});
    for (const Vec2 scale : poses) {
      painter.Paint(block(scale, angle), large);
      EXPECT_EQ(card->TakeCounts().pictures, 0) << angle << ": " << scale.x << "x" << scale.y;
    }
    for (const Vec2 scale : {Vec2{1, 0.3f}, Vec2{1, 0.7f}, Vec2{1.2f, 0.2f}}) {
      painter.Paint(block(scale, angle), large);
      test::ExpectAlike(Painted(block(scale, angle), large), painter.Read(), "stretched");
    }
    for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
      painter.Paint(block({1, 1}, angle), large);
    }
    EXPECT_EQ(card->TakeCounts().pictures, 0) << angle << ": at rest";
    test::ExpectAlike(Painted(block({1, 1}, angle), large), painter.Read(), "at rest");
  }
}

// A banner's line, never another text, is named to be kept whole: it goes to the card so, whether
// it rests on the glyph pages' type or past it, and its pop from a fifth of its size past it, its
// plate's and its rest upload nothing more.
TEST_F(CardPainterTest, ABannerKeptWholeUploadsNothingAsItPopsAndRests) {
  constexpr Vec2 large{1280, 720};
  // Its ribbon, sliced, whose tile is larger than the smallest that any finer size draws.
  sources.push_back(R"(<svg width="340" height="68"><rect width="340" height="68" rx="24"
                        fill="#C33A2F"/></svg>)");
  const Picture* ribbon =
      &pictures.emplace_back(Picture{"ribbon", {340, 68}, {}, 30, &sources.back()});
  const auto banner = [&](float size, float scale) {
    const Affine placed = Affine::Place({640.4f, 300.2f}, 0, {scale, scale});
    return DrawList{
        draw::Fill{{{}, large}, {}, palette::night},
        draw::Image{ribbon, {{-size * 3.5f, -size * 0.7f}, {size * 7, size * 1.4f}}, placed},
        draw::Text{"Cease fire!", {size}, {-size * 3, -size * 0.6f}, placed, gold, palette::ink}};
  };
  for (const float size : {91.0f, 121.0f}) {
    CardPainter painter(*card, fonts);
    for (const float scale : {1.0f, 1.3f}) {
      painter.Foresee(std::get<draw::Image>(banner(size, scale)[1]));
    }
    painter.ForeseeType({std::get<draw::Text>(banner(size, 1)[2]), size * 0.2f, size * 1.3f,
                         Foreshow::Kept::Whole});
    painter.ForeseeType({std::get<draw::Text>(banner(size, 1)[2]), size * 0.2f, size * 1.3f,
                         Foreshow::Kept::Whole});
    EXPECT_EQ(card->TakeCounts().lines, 2) << size << ": at rest and at its most, once";
    for (const float scale : {0.2f, 0.35f, 0.6f, 0.9f, 1.2f, 1.3f, 1.1f}) {
      painter.Paint(banner(size, scale), large);
      const CardCounts counts = card->TakeCounts();
      EXPECT_EQ(counts.lines + counts.pictures, 0) << size << ": " << scale;
    }
    for (int frame = 0; frame <= SizeSteps::framesUntilResting + 1; ++frame) {
      painter.Paint(banner(size, 1), large);
    }
    const CardCounts counts = card->TakeCounts();
    EXPECT_EQ(counts.lines + counts.pictures, 0) << size << ": at rest";
    test::ExpectAlike(Painted(banner(size, 1), large), painter.Read(), "at rest");
  }
}

TEST_F(CardPainterTest, SurvivesAbsurdNumbers) {
  CardPainter painter(*card, fonts);
  for (const float bad : {0.0f, -5.0f, 1e-9f, 1e30f, INFINITY, NAN}) {
    for (const float angle : {0.0f, 20.0f}) {
      for (const Affine& transform :
           {Affine::Place({bad, 5}, angle), Affine::Place({5, 5}, angle, {1, bad}),
            Affine::Place({5, 5}, angle, {bad, bad})}) {
        const draw::Image image{disc, {{}, {40, 40}}, transform};
        painter.Paint(
            {draw::Image{framed, {{}, {40, 40}}, transform}, image,
             draw::Image{disc, {{}, {40, 40}}, transform, palette::white, true},
             draw::Text{"\xFF!", {}, {}, transform, gold, palette::ink},
             draw::Text{"Wg", {bad}, {10, 10}, {}, gold}, draw::BeginMask{image}, draw::EndMask{}},
            window);
      }
    }
  }
  const DrawList calm{draw::Fill{everything, {}, blue}};
  painter.Paint(calm, window);
  test::ExpectAlike(Painted(calm), painter.Read(), "after");
}

// SDL's OpenGL renderer keeps a framebuffer for each size of target that it draws into, which held
// on to the last frame and mask layer of that size after they were freed: a window resized again
// and again grew by their worth each time. A size that it had before still draws right.
TEST_F(CardPainterTest, AWindowResizedAgainAndAgainKeepsNothingOfEachSize) {
  const auto residentKb = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return 0L;
  };
  const auto scene = [this](Vec2 size) {
    const Rect all{{}, size};
    return DrawList{draw::Fill{all, {}, Color::Rgb(0x63C24A)},
                    draw::BeginMask{{disc, {{50, 50}, {100, 100}}}, true},
                    draw::Fill{all, {}, blue}, draw::EndMask{}};
  };
  CardPainter painter(*card, fonts);
  const auto resize = [&](int first, int sizes) {
    for (int step = first; step < first + sizes; ++step) {
      const Vec2 size{static_cast<float>(1200 + step * 7), static_cast<float>(800 + step * 3)};
      painter.Paint(scene(size), size);
    }
  };
  resize(0, 40);
  const long before = residentKb();
  // Each size's frame and layer take about 11 MB.
  resize(40, 40);
  EXPECT_LT(residentKb() - before, 100L << 10);
  const Vec2 again{1200, 800};
  painter.Paint(scene(again), again);
  test::ExpectAlike(Painted(scene(again), again), painter.Read(), "a size that it had before");
}

// A screenshot's drawing ends with its card: the renderer must go before the window it draws in.
TEST(OffscreenTest, EndsWithItsCardAndCanBeMadeAgain) {
  // The shared one keeps Mesa's driver loaded, or the leak checker would take its memory for lost.
  test::SharedOffscreen();
  for (int time = 0; time < 2; ++time) {
    Offscreen offscreen(Drawing::Card);
    ASSERT_NE(offscreen.CardOrNone(), nullptr);
    const auto drawn = offscreen.DrawOnCard({draw::Fill{everything, {}, blue}}, window);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->Row(10)[10] & 0xFFFFFF, 0x0000FFu);
  }
}

// A whole screen's shot lets an edge stand a pixel from where the other frame has it, and no more:
// a thin stroke that only one of the two has is seen, whichever one it is.
TEST(ScreenShotCheck, LetsAnEdgeMoveAPixelButSeesAStrokeEitherFrameLacks) {
  constexpr int side = 40;
  const auto stroke = [](int column) {
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) bitmap.Row(y)[x] = x == column ? 0x202020 : 0xF0F0F0;
    }
    return bitmap;
  };
  constexpr int none = -1;
  EXPECT_TRUE(test::ExpectAlike(stroke(10), stroke(11), "moved a pixel", true));
  for (const auto& [name, painted, drawn] : {std::tuple{"missing on the card", 10, none},
                                             {"only on the card", none, 10},
                                             {"moved two pixels", 10, 12}}) {
    bool alike = true;
    EXPECT_NONFATAL_FAILURE(alike = test::ExpectAlike(stroke(painted), stroke(drawn), name, true),
                            name);
    EXPECT_FALSE(alike) << name;
  }
}

}  // namespace
}  // namespace craterwind::desktop
