#include "desktop/paint/changes.h"

#include <gmock/gmock.h>

#include "desktop/paint/fonts.h"

namespace craterwind::desktop {
namespace {

constexpr Area window{0, 0, 1000, 1000};

std::int64_t Pixels(Area area) { return std::int64_t{area.Width()} * area.Height(); }

// The areas that a list of fills finds changed when each of them appears over an empty list.
std::vector<Area> ChangedBy(const std::vector<Rect>& boxes) {
  DrawList now;
  for (const Rect box : boxes) now.push_back(draw::Fill{box, {}, palette::white});
  const DrawList before;
  Fonts fonts;
  std::vector<Area> areas;
  EXPECT_TRUE(
      FindChanges({now, before, [](const draw::Command&) { return false; }, fonts, window}, areas));
  return areas;
}

TEST(Changes, AreasNeverOverlapAndCoverAllThatChanged) {
  struct Case {
    const char* what;
    std::vector<Rect> boxes;
    std::size_t areas;  // how many the changes are drawn as
    std::int64_t most;  // pixels drawn at most
  };
  // Each box reaches a pixel and a half beyond itself on every side.
  const std::vector<Case> cases{
      {"two far apart stay apart",
       {{{0, 0}, {100, 100}}, {{500, 500}, {100, 100}}},
       2,
       2 * 103 * 103},
      {"two side by side become one", {{{0, 0}, {100, 100}}, {{110, 0}, {100, 100}}}, 1, 213 * 103},
      {"one within another is drawn once",
       {{{0, 0}, {300, 300}}, {{50, 50}, {40, 40}}},
       1,
       303 * 303},
      {"two that meet at a corner are cut, not boxed",
       {{{100, 100}, {300, 300}}, {{350, 350}, {300, 300}}},
       3,
       2 * 303 * 303},
  };
  for (const auto& [what, boxes, count, most] : cases) {
    const std::vector<Area> areas = ChangedBy(boxes);
    EXPECT_EQ(areas.size(), count) << what;
    std::int64_t drawn = 0;
    for (std::size_t one = 0; one < areas.size(); ++one) {
      drawn += Pixels(areas[one]);
      for (std::size_t other = one + 1; other < areas.size(); ++other) {
        EXPECT_TRUE(areas[one].Within(areas[other]).Empty()) << what;
      }
    }
    EXPECT_LE(drawn, most) << what;
    // Every pixel that a box touches lies in one of the areas.
    for (const Rect box : boxes) {
      const Area touched = Area::Nearest(box);
      std::int64_t covered = 0;
      for (const Area area : areas) {
        const Area part = area.Within(touched);
        if (!part.Empty()) covered += Pixels(part);
      }
      EXPECT_EQ(covered, Pixels(touched)) << what;
    }
  }
}

}  // namespace
}  // namespace craterwind::desktop
