// The guild city's plain parts: the defence zone's counts, the guild-attack list and the towers'
// level digits.
#include <gmock/gmock.h>

#include "socket_modes/city/bunkers.h"
#include "socket_modes/city/city_parts.h"

namespace craterwind::socket_modes {
namespace {

using net::Json;

TEST(CityParts, TheShieldStandsWithDefendersAndNoIntruder) {
  DefenceZone zone;
  // Two defenders enter and one leaves: the shield stays up; the second leaves: it drops.
  EXPECT_EQ(zone.ShieldUp(), true);
  EXPECT_EQ(zone.ShieldUp(), true);
  EXPECT_EQ(zone.ShieldDown(), std::nullopt);
  EXPECT_EQ(zone.ShieldDown(), false);
  // A defender who enters while an intruder is inside raises nothing; the intruder's leaving does.
  EXPECT_EQ(zone.IntruderUp(), std::nullopt);
  EXPECT_EQ(zone.ShieldUp(), std::nullopt);
  EXPECT_EQ(zone.IntruderDown(), true);
  // An intruder who comes in later does not lower it.
  EXPECT_EQ(zone.IntruderUp(), std::nullopt);
  EXPECT_EQ(zone.IntruderDown(), true);

  DefenceZone two{.NumberOfDefenderReq = 2};
  EXPECT_EQ(two.ShieldUp(), std::nullopt);
  EXPECT_EQ(two.ShieldUp(), true);
}

TEST(CityParts, RebuildingTheGuildListChoosesItsFirstEntry) {
  GuildAttackList list;
  list.Rebuild(Json::Object({{"Numlist", 2},
                             {"GuildName1", "Iron Bees"},
                             {"GuildId1", 2},
                             {"GuildName2", "Moss Lanterns"},
                             {"GuildId2", 3}}));
  EXPECT_THAT(list.Options(), testing::ElementsAre("Choose Guild", "Iron Bees", "Moss Lanterns"));
  EXPECT_EQ(list.Chosen(), nullptr);
  list.Choose(2);
  ASSERT_NE(list.Chosen(), nullptr);
  EXPECT_EQ(list.Chosen()->id, 3);

  // A shorter list: the old choice would name an entry that is gone.
  list.Rebuild(Json::Object({{"Numlist", 1}, {"GuildName1", "Iron Bees"}, {"GuildId1", 2}}));
  EXPECT_EQ(list.Guildx, 0);
  EXPECT_EQ(list.Chosen(), nullptr);
  list.Choose(2);
  EXPECT_EQ(list.Chosen(), nullptr);

  // A reply without its keys changes nothing.
  list.Choose(1);
  EXPECT_ANY_THROW(list.Rebuild(Json::Object({{"Numlist", 2}, {"GuildName1", "Iron Bees"}})));
  EXPECT_ANY_THROW(list.Rebuild(Json::Object({{"Numlist", -1}})));
  ASSERT_NE(list.Chosen(), nullptr);
  EXPECT_EQ(list.Chosen()->name, "Iron Bees");
}

TEST(CityParts, TowerLevelsShowAsTwoDigitPictures) {
  struct Case {
    int level;
    std::array<int, 2> digits;
    std::optional<Color> tint;
  };
  const std::vector<Case> cases{
      {7, {0, 7}, std::nullopt},
      {45, {4, 5}, Color{0, 200, 255, 255}},
      {100, {10, 0}, Color{255, 255, 50, 255}},
      {105, {10, 5}, std::nullopt},
      {120, {0, 0}, std::nullopt},
      {-3, {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelDigits(c.level), c.digits) << c.level;
    EXPECT_EQ(LevelTint(c.level), c.tint) << c.level;
  }
}

}  // namespace
}  // namespace craterwind::socket_modes
