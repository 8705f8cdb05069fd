// The balance tables as newcomers play them: how long an even duel lasts, and whether a weapon
// lags.
#include <algorithm>
#include <array>

#include "engine/core/files.h"
#include "engine/scene/assets.h"
#include "practice/value_table.h"
#include "tests/battle_rules/duel.h"

namespace craterwind::battle_rules {
namespace {

// What stats.xml makes of a newcomer who holds `weapon` and wears nothing else.
battle_server::Loadout Newcomer(int team, int tag, int weapon) {
  static Assets tables(DataFolder("practice/tables"));
  const auto& values = tables.Table<practice::ValueTable>("stats");
  const auto stat = [&](std::string_view key, int base) {
    return values.Int("BaseStat_", base) + values.Int(fmt::format("w_{}_", key), weapon);
  };
  battle_server::Loadout loadout = StarterLoadout(team, tag, weapon);
  battle_server::FighterStats& stats = loadout.weapons[0].stats;
  stats = {.hp = values.Int("BaseStat_", 8) + values.Int("HpStat"),
           .def = stat("def", 1),
           .mdef = stat("mdef", 3),
           .atk = stat("atk", 0),
           .matk = stat("matk", 2),
           .agi = stat("agi", 9) + values.Int("AgiStat"),
           .res = stat("res", 10),
           .luck = stat("luck", 6),
           .crt = stat("crt", 7),
           .dmr = stat("dmr", 5),
           .dmg = stat("dmg", 4)};
  stats.sp = stats.agi / values.Int("SpValue");
  loadout.weapons[1].stats = stats;
  return loadout;
}

struct Result {
  double minutes = 0;
  float dealt = 0;       // by the red fighter, over what it took
  bool byAShot = false;  // the first to fall fell to the other's shot, not to a beam or the abyss
};

// Tags 1 and 4 in an ordinary arena room, played by newcomers who misjudge the bar by up to five
// hundredths.
Result Fight(int map, int redWeapon, int blueWeapon, std::uint64_t seed = 3) {
  ScriptedBattle battle({.map = map, .battleType = 1}, seed);
  const ScriptedPlayer& red = battle.Add(Newcomer(redTeam, 1, redWeapon));
  const ScriptedPlayer& blue = battle.Add(Newcomer(blueTeam, 4, blueWeapon));
  battle.Begin();
  const double start = battle.server.Now();
  battle.PlayOut({.aimError = 0.05f});
  const auto lost = [](const ScriptedPlayer& player) {
    return player->stats.HpStat - std::max(player->Life, 0.0f);
  };
  const auto& deaths = battle.Reported("DiedRecords");
  const bool shot = !deaths.empty() && deaths.front().Text("killer").starts_with("p");
  return {(battle.server.Now() - start) / 60, lost(blue) / lost(red), shot};
}

class EachWeapon : public testing::TestWithParam<int> {};

// One duel is a poor measure: with the same tables, the duels of one weapon on one map run from
// one minute to three and a half as the seed changes. The middle one of three counts. The closing
// beams come at round 10, after two and a half minutes, so a duel should mostly end before that.
TEST_P(EachWeapon, AnEvenDuelLastsOneAndAHalfToFiveMinutesOnEveryArena) {
  for (int map = 1; map <= 6; ++map) {
    std::array<double, 3> minutes{};
    for (std::uint64_t seed = 1; double& duel : minutes) {
      duel = Fight(map, GetParam(), GetParam(), seed++).minutes;
    }
    std::ranges::sort(minutes);
    EXPECT_GE(minutes[1], 1.5) << "map " << map;
    EXPECT_LE(minutes[1], 5) << "map " << map;
  }
}

// Against the plainest weapon, from either side of two arenas, it deals at least three fifths of
// what it takes.
TEST_P(EachWeapon, IsWorthUsing) {
  float dealt = 0;
  for (const int map : {1, 3}) {
    dealt += Fight(map, GetParam(), weapon::shieldAndSword).dealt;
    dealt += 1 / Fight(map, weapon::shieldAndSword, GetParam()).dealt;
  }
  EXPECT_GE(dealt / 4, 0.6f);
}

// The closing beams are for a duel that nobody can win; most even duels are won by a shot before
// they close in: of every weapon against itself on every arena, at least two in three.
TEST(Balance, MostEvenDuelsAreDecidedByAShot) {
  int byAShot = 0;
  int duels = 0;
  for (const int weapon :
       {weapon::knife, weapon::fireBow, weapon::lightWand, weapon::shieldAndSword,
        weapon::bigShieldAndSword, weapon::axe, weapon::mace, weapon::hammer, weapon::spear,
        weapon::darkStaff, weapon::iceBow}) {
    for (int map = 1; map <= 6; ++map, ++duels) {
      byAShot += Fight(map, weapon, weapon).byAShot;
    }
  }
  EXPECT_EQ(duels, 66);
  EXPECT_GE(byAShot * 3, duels * 2) << byAShot << " of " << duels;
}

// 9 and 10 are sold by nobody.
INSTANTIATE_TEST_SUITE_P(Balance, EachWeapon,
                         testing::Values(weapon::knife, weapon::fireBow, weapon::lightWand,
                                         weapon::shieldAndSword, weapon::bigShieldAndSword,
                                         weapon::axe, weapon::mace, weapon::hammer, weapon::spear,
                                         weapon::darkStaff, weapon::iceBow));

}  // namespace
}  // namespace craterwind::battle_rules
