// What a player brings to a battle, as the backend tells it to the battle server.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace craterwind::battle_server {

struct FighterStats {
  int hp = 0;
  int def = 0;
  int mdef = 0;
  int atk = 0;
  int matk = 0;
  int agi = 0;
  int res = 0;
  int luck = 0;
  int sp = 0;
  int crt = 0;
  int dmr = 0;
  int dmg = 0;
};

// On the wire each is followed by the weapon's index: "hp0", "hp1".
inline constexpr std::array<std::pair<std::string_view, int FighterStats::*>, 12> statKeys{{
    {"hp", &FighterStats::hp},
    {"def", &FighterStats::def},
    {"mdef", &FighterStats::mdef},
    {"atk", &FighterStats::atk},
    {"matk", &FighterStats::matk},
    {"agi", &FighterStats::agi},
    {"res", &FighterStats::res},
    {"luck", &FighterStats::luck},
    {"sp", &FighterStats::sp},
    {"crt", &FighterStats::crt},
    {"dmr", &FighterStats::dmr},
    {"dmg", &FighterStats::dmg},
}};

struct Weapon {
  int gunId = 0;
  int weaponType = 0;
  int weaponlevel = 0;
  FighterStats stats;  // the fighter's, with this weapon in hand
};

struct Loadout {
  int team = 0;
  int tag = 0;
  int mount = 0;
  int guildPos = 0;
  std::array<Weapon, 2> weapons;  // the primary and the secondary
  std::array<int, 3> items{};     // 0 for an empty slot
};

}  // namespace craterwind::battle_server
