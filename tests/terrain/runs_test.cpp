/*
 * Checks the arithmetic beneath digging without any runtime: rows removed from and added to a
 * column's runs, solid areas split into cells, circles turned into columns, and the crater chosen
 * for a blast. Each test feeds small tables of input and compares exact results. A run includes
 * both its first and its last row.
 */
#include <gmock/gmock.h>

#include "terrain/chunk_collider.h"
#include "terrain/click_and_destroy_optimized.h"
#include "terrain/crater_tables.h"

namespace craterwind::terrain {
namespace {

using testing::ElementsAre;
using Runs = std::vector<Range>;

struct RunCase {
  Runs before;
  Range rows;
  Runs after;
};

// The two end rows stay and the rows between them go: {19, 31} removes 20 to 30. When both ends
// are the same row, that row itself goes. The return value tells whether the column changed.
TEST(ColumnTest, DeletesTheRowsBetweenTwoEnds) {
  for (const auto& [before, rows, after] : std::vector<RunCase>{
           {{{10, 50}}, {19, 31}, {{10, 19}, {31, 50}}},
           {{{10, 50}}, {30, 30}, {{10, 29}, {31, 50}}},
           {{{0, 5}, {40, 60}}, {4, 45}, {{0, 4}, {45, 60}}},
           {{{20, 25}}, {19, 26}, {}},
           {{{19, 25}}, {19, 26}, {}},  // a run that ends on a boundary row loses it
           {{{0, 19}, {26, 40}}, {19, 26}, {{0, 19}, {26, 40}}},
       }) {
    Column column{0, before};
    EXPECT_EQ(column.DelRange(rows), before != after);
    EXPECT_EQ(column.Ranges, after);
  }
}

// Only the first run that shares a row grows, and it is not joined with the next, so {0, 10} and
// {9, 12} may overlap afterwards. A run that merely touches, as {31, 40} does after row 30, stays
// separate.
TEST(ColumnTest, AddsRowsToTheFirstRunThatSharesOne) {
  for (const auto& [before, rows, after] : std::vector<RunCase>{
           {{{15, 30}}, {10, 20}, {{10, 30}}},
           {{{15, 30}}, {31, 40}, {{15, 30}, {31, 40}}},
           {{{15, 30}}, {16, 20}, {{15, 30}}},
           {{{0, 5}, {9, 12}}, {4, 10}, {{0, 10}, {9, 12}}},
       }) {
    Column column{0, before};
    EXPECT_EQ(column.SumRange(rows), before != after);
    EXPECT_EQ(column.Ranges, after);
  }
}

TEST(QuadTreeTest, FindsTheLargestSolidCells) {
  // Rows 0 to 127 are solid, but split into two touching runs, which must still count as one solid
  // stretch for a cell 128 high.
  const std::vector<Column> lowerHalf(256, Column{0, {{0, 63}, {64, 127}}});
  EXPECT_THAT(FindSolidCells(lowerHalf, {0, 0, 256, 256}),
              ElementsAre(PixelRect{0, 0, 128, 128}, PixelRect{128, 0, 128, 128}));
  // Eight of nine pixels are solid. Splitting three into 2 and 1 gives a 2 by 2 cell, two strips
  // of two pixels, and the empty corner, which yields no cell.
  const std::vector<Column> odd{{0, {{0, 2}}}, {1, {{0, 2}}}, {2, {{0, 1}}}};
  EXPECT_EQ(FindSolidCells(odd, {0, 0, 3, 3}).size(), 4);
}

// A radius r gives 2r - 1 columns. If y is the furthest row strictly inside the circle, the run is
// {r - y, r + y + 1}: for radius 4, three columns from the middle, y is 2 and the run {2, 7}.
TEST(ShapeTest, CirclesHaveTheColumnsThatPeersExpect) {
  const auto circle = [](int r) { return Shape::GenerateShapeCircle(r).Ranges; };
  EXPECT_EQ(circle(-3), Runs{});
  EXPECT_EQ(circle(0), Runs{});
  EXPECT_EQ(circle(1), (Runs{{1, 2}}));
  EXPECT_EQ(circle(3), Runs(5, {1, 6}));
  EXPECT_EQ(circle(4), (Runs{{2, 7}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {1, 8}, {2, 7}}));
  EXPECT_EQ(circle(5).front(), (Range{3, 8}));  // (3, 4) is on the circle, not in it
  // -0.004 * 100 - 4 is -4.4, which rounding down would turn into -5.
  EXPECT_EQ(StampCorner({-0.004f, 1}, 100, 4).x, -4);
}

// The second number of a blast picks the weapon table: 0 and 1 read the first, 2 the second. The
// flag brings in DigScale for weapon 7 but not for weapon 3. An item without a radius, such as 6,
// gives no crater at all instead of falling back on the weapon.
TEST(CraterTablesTest, AnItemBeatsTheDiggingSpecialWhichBeatsTheWeapon) {
  CraterRadii radii;
  radii.PolyScaleX[0][7] = 30;
  radii.PolyScaleX[1][7] = 32;
  radii.PolyScaleX[1][3] = 20;
  radii.DigScale[2] = 70;
  radii.ItemScale[4] = 44;
  CraterTables tables;
  tables.ShapeStart(radii);

  constexpr int none = -1;
  for (const auto& [blast, radius] : std::vector<std::pair<Blast, int>>{{{7, 0}, 30},
                                                                        {{7, 1}, 30},
                                                                        {{7, 2}, 32},
                                                                        {{7, 2, 0, true}, 70},
                                                                        {{3, 2, 0, true}, 20},
                                                                        {{7, 2, 4, true}, 44},
                                                                        {{13, 2}, none},
                                                                        {{7, -1}, none},
                                                                        {{7, 2, 6}, none}}) {
    const Crater* crater = tables.Choose(blast);
    EXPECT_EQ(crater != nullptr ? crater->radius : none, radius);
  }
  EXPECT_EQ(tables.Choose({7, 0})->outline, Shape::GenerateShapeCircle(22));
}

}  // namespace
}  // namespace craterwind::terrain
