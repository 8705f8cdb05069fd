/*
 * Turns a stream of choices into a battle order with loadouts for its fighters. AllMaps finds the
 * pairs of mode and map that have spawn points, and PlanBattle fills the order for one of them by
 * the rules of its mode. All variety is drawn from Choices, so the same bytes give the same
 * battle, and a changed order of draws gives old inputs another meaning.
 */
#include "fuzz/battle_plan.h"

#include <algorithm>
#include <array>

#include "battle_server/balance/battle_content.h"

namespace craterwind::fuzz {
namespace {

using namespace battle_protocol;

constexpr int teamSize = 3;
constexpr int warPlaces = 40;
constexpr int highestMapId = 20;
// The ids have a gap after 8, so a weapon is picked from this table and not drawn as a number
// below a limit.
constexpr std::array weapons{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};

battle_server::Loadout AnyLoadout(Choices& choices, int team, int tag) {
  battle_server::Loadout loadout = test::StarterLoadout(team, tag);
  for (battle_server::Weapon& weapon : loadout.weapons) {
    weapon = test::StarterLoadout(team, tag, choices.Pick(weapons)).weapons[0];
    weapon.weaponlevel = choices.Below(weaponLevelCount);
    // Assigns from right to left: matk is multiplied, then atk takes the result and loses its own
    // value. With matk 50 and a factor of 3, both become 150.
    weapon.stats.atk = weapon.stats.matk *= choices.Between(1, 4);
  }
  loadout.mount = choices.Below(mountCount);
  loadout.guildPos = choices.Below(4);
  for (int& slot : loadout.items) slot = choices.Below(battle_server::itemCount);
  return loadout;
}

void PlanArena(Choices& choices, BattlePlan& plan) {
  test::RoomOrder& order = plan.order;
  // Two teams share the spawn points, so a map with 4 allows at most 2 a side, even though
  // teamSize is 3.
  const int mostPerTeam = battle_server::SpawnPointCount(order.mode, order.map) / 2;
  const int perTeam = choices.Between(1, std::min(teamSize, mostPerTeam));
  order.players = 2 * perTeam;
  order.battleType = choices.Below(battle_server::battleTypeCount);
  if (order.battleType != royalArena && choices.OneIn(3)) {
    order.bots = perTeam;
    order.botLevel = choices.Between(1, 50);
    order.botId = choices.Between(1, battle_server::botIdCount - 1);
  }
  for (int seat = 1; seat <= perTeam; ++seat) {
    plan.fighters.push_back(AnyLoadout(choices, redTeam, seat));
    // Blue tags start after teamSize however small the teams are: one against one gets tags 1 and
    // 4. With bots ordered, only red loadouts are made.
    if (order.bots == 0) plan.fighters.push_back(AnyLoadout(choices, blueTeam, teamSize + seat));
  }
}

void PlanAdventure(Choices& choices, BattlePlan& plan) {
  test::RoomOrder& order = plan.order;
  order.players = choices.Between(1, battle_server::SpawnPointCount(order.mode, order.map));
  for (int tag = 1; tag <= order.players; ++tag) {
    plan.fighters.push_back(AnyLoadout(choices, redTeam, tag));
  }
}

void PlanWar(Choices& choices, BattlePlan& plan) {
  plan.order.players = warPlaces;
  plan.order.guildLevel = choices.Below(battle_server::guildLevelCount);
  // At least two seats put a fighter on both sides. Five give blue seats 5, 3 and 1, and red 4 and
  // 2.
  for (int seat = choices.Between(2, 8); seat > 0; --seat) {
    const int team = seat % 2 == 0 ? redTeam : blueTeam;
    plan.fighters.push_back(AnyLoadout(choices, team, team));
  }
}

}  // namespace

std::vector<MapId> AllMaps() {
  using enum GameMode;
  std::vector<MapId> maps;
  for (int id = 0; id <= highestMapId; ++id) {
    for (const GameMode mode : {Arena, Adventure, LandWar, LandCaravan}) {
      if (battle_server::SpawnPointCount(mode, id) > 0) maps.push_back({mode, id});
    }
  }
  return maps;
}

BattlePlan PlanBattle(Choices& choices, MapId map) {
  BattlePlan plan{.order = {.mode = map.mode, .map = map.id}};
  if (map.mode == GameMode::Arena) PlanArena(choices, plan);
  if (map.mode == GameMode::Adventure) PlanAdventure(choices, plan);
  if (IsWar(map.mode)) PlanWar(choices, plan);
  return plan;
}

}  // namespace craterwind::fuzz
