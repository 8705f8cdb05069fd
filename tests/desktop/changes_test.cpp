#include "desktop/paint/changes.h"

#include <gmock/gmock.h>

#include "desktop/paint/fonts.h"

namespace craterwind::desktop {
namespace {

constexpr Area window{0, 0, 1000, 1000};

draw::Fill Box(float x, float y, float size) {
  return draw::Fill{{{x, y}, {size, size}}, {}, palette::white};
}

// The sky, a house and a walker in front of it; a mask around a flag at the end.
DrawList Town(float house, float walker, float flag) {
  return {draw::Fill{{{0, 0}, {1000, 1000}}, {}, palette::night},
          Box(house, 100, 200),
          Box(walker, 600, 100),
          draw::BeginMask{{nullptr, {{800, 800}, {100, 100}}}},
          Box(flag, 820, 20),
          draw::EndMask{}};
}

TEST(Changes, TellWhichAreasLieBehindABackdropAndWhereOneWouldServe) {
  struct Case {
    const char* what;
    DrawList now;
    std::size_t backdropEnd;
    std::vector<bool> early;  // of each area, from left to right
    std::optional<std::size_t> found;
    std::optional<std::size_t> wanted;
  };
  const DrawList before = Town(100, 500, 820);
  const std::vector<Case> cases{
      {"the walker moves in front of the house", Town(100, 520, 820), 2, {false}, 2, 2},
      // A backdrop of the sky alone then saves more than one that leaves the house out.
      {"the house moves behind the backdrop's end", Town(110, 520, 820), 2, {true, false}, 2, 1},
      {"without a backdrop", Town(110, 520, 820), 0, {false, false}, std::nullopt, 1},
      {"the walker that the backdrop holds goes",
       {before[0], before[1], before[3], before[4], before[5]},
       3,
       {true},
       2,
       2},
      // A backdrop cannot end inside the mask; one before it would still save the sky.
      {"only the flag moves", Town(100, 500, 830), 4, {false}, std::nullopt, 3},
  };
  for (const auto& [what, now, end, early, backdropEnd, wanted] : cases) {
    Fonts fonts;
    Found found;
    ASSERT_TRUE(FindChanges(
        {now, before, [](const draw::Command&) { return false; }, fonts, window, end}, found))
        << what;
    std::vector<std::pair<int, bool>> byLeft;
    for (std::size_t at = 0; at < found.areas.size(); ++at) {
      byLeft.emplace_back(found.areas[at].left, found.early[at]);
    }
    std::ranges::sort(byLeft);
    std::vector<bool> earlyByLeft;
    for (const auto& [left, isEarly] : byLeft) earlyByLeft.push_back(isEarly);
    EXPECT_EQ(earlyByLeft, early) << what;
    EXPECT_EQ(found.backdropEnd, backdropEnd) << what;
    EXPECT_EQ(found.wantedEnd, wanted) << what;
  }
}

// Each case adds boxes in front of the sky; drawn closely, the areas must cover them and not
// overlap, and cover little else, in few areas.
TEST(Changes, CoverWhatDiffersCloselyWithAreasThatDoNotOverlap) {
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::size_t mostAreas;
  };
  const std::vector<Case> cases{
      // Joined into one box, as before, it would be about seven times their pixels.
      {"an arm and a leg in an L", {{{100, 100}, {30, 400}}, {{100, 470}, {500, 30}}}, 3},
      {"one bar that steps a pixel", {{{100, 100}, {200, 40}}, {{101, 100}, {200, 40}}}, 1},
      {"two walkers far apart", {{{50, 50}, {40, 80}}, {{700, 600}, {40, 80}}}, 2},
      {"a walker before a house", {{{200, 200}, {300, 300}}, {{480, 420}, {40, 80}}}, 2},
  };
  const DrawList sky{draw::Fill{{{0, 0}, {1000, 1000}}, {}, palette::night}};
  for (const auto& [what, added, mostAreas] : cases) {
    DrawList now = sky;
    std::vector<Area> reached;
    for (const Rect box : added) {
      now.push_back(draw::Fill{box, {}, palette::white});
      reached.push_back(Area::Around(box).Within(window));
    }
    Fonts fonts;
    std::vector<Area> areas;
    const Changes changes{.now = now,
                          .before = sky,
                          .rewritten = [](const draw::Command&) { return false; },
                          .fonts = fonts,
                          .window = window,
                          .closely = true};
    ASSERT_TRUE(FindChanges(changes, areas)) << what;
    EXPECT_LE(areas.size(), mostAreas) << what;
    std::int64_t painted = 0;
    for (std::size_t one = 0; one < areas.size(); ++one) {
      painted += std::int64_t{areas[one].Width()} * areas[one].Height();
      for (std::size_t other = one + 1; other < areas.size(); ++other) {
        EXPECT_TRUE(areas[one].Within(areas[other]).Empty()) << what;
      }
    }
    // As the areas do not overlap, a box is covered when its parts in them add up to it.
    std::int64_t reachedPixels = 0;
    for (const Area box : reached) {
      std::int64_t covered = 0;
      for (const Area area : areas) {
        const Area part = box.Within(area);
        if (!part.Empty()) covered += std::int64_t{part.Width()} * part.Height();
      }
      EXPECT_EQ(covered, std::int64_t{box.Width()} * box.Height()) << what;
      reachedPixels += std::int64_t{box.Width()} * box.Height();
    }
    EXPECT_LE(static_cast<double>(painted), 1.25 * static_cast<double>(reachedPixels)) << what;
  }
}

}  // namespace
}  // namespace craterwind::desktop
