#include <gmock/gmock.h>

#include "social/shared/war_log_row.h"

namespace craterwind::social {
namespace {

TEST(WarLog, EachKindSaysWhoDidWhatWhere) {
  const Loglist entry{.attackName = "Sky Foxes", .ownerName = "Iron Bees", .landId = 3};
  struct Case {
    int ltype;
    std::array<std::string, 3> texts;
    std::array<int, 3> colors;
  };
  for (const auto& [ltype, texts, colors] : {
           Case{0, {"Sky Foxes", "attack", "Iron Bees (Marsh)"}, {1, 2, 4}},
           {1, {"Sky Foxes", "occupied", "Marsh Region"}, {1, 3, 4}},
           {2, {"Sky Foxes", "Conquered", "Iron Bees (Marsh Region)"}, {1, 3, 4}},
           {3, {"Iron Bees (Marsh Region)", "Defended", "Sky Foxes"}, {1, 3, 4}},
       }) {
    Loglist kind = entry;
    kind.ltype = ltype;
    const auto line = LogLineOf(kind, "Marsh");
    ASSERT_TRUE(line) << ltype;
    EXPECT_EQ(line->texts, texts);
    EXPECT_EQ(line->colors, colors);
  }
  Loglist unknown = entry;
  unknown.ltype = 4;
  EXPECT_FALSE(LogLineOf(unknown, "Marsh"));
}

}  // namespace
}  // namespace craterwind::social
