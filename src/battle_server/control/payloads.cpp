/*
 * Turns the backend's JSON answers and orders into room details, loadouts and balance tables. The
 * keys are built from a prefix and an index, and the type of the target field decides how each
 * value is read and checked. A room order and a loadout are returned whole or not at all, whereas
 * the balance is written straight into the shared ServerData. Crater shapes are rebuilt from that
 * data along the way.
 */
#include "battle_server/control/payloads.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace craterwind::battle_server {
namespace {

// The tiers count from 0, so the keys run from "DeductBot_0" to "DeductBot_5".
constexpr int botTierCount = 6;
// Far beyond any playable balance. A speed near the largest float stalls the physics, and a
// monster's stats are compounded level by level.
constexpr float largestBalanceNumber = 1e9f;
constexpr int highestMonsterLevel = 500;

// The overload is chosen by the field's type, so changing a type in ServerData also changes how
// its key is parsed and whether the range check applies.
void Take(const net::Json& from, std::string_view key, int& value) { value = from.Int(key); }
void Take(const net::Json& from, std::string_view key, float& value) {
  const float number = from.Float(key);
  // Tested on the absolute value, so -2e9 fails like 2e9, and before the assignment, so the field
  // keeps its former number.
  if (std::abs(number) > largestBalanceNumber) Fail("the key \"{}\" is out of range", key);
  value = number;
}
void Take(const net::Json& from, std::string_view key, std::string& value) {
  value = from.Text(key);
}

// Values that exist once per battle server; each key is required, and a bad one ends the reading
// there.
void ReadBattleWide(const net::Json& answer, ServerData& data) {
  const auto take = [&](std::string_view key, auto& value) { Take(answer, key, value); };
  take("SpMaxUsed", data.SpMaxUsed);
  take("ServerPassword", data.ServerPassword);
  take("WarDisconnected", data.WarDisconnected);
  take("GeneralBoost", data.GeneralBoost);
  take("TimeMinus", data.TimeMinus);
  take("ThrowRange", data.ThrowRange);
  take("ThrowAngle", data.ThrowAngle);
  take("boostRun1", data.boostRun1);
  take("boostRun2", data.boostRun2);
  take("boostFly", data.boostFly);
  take("boostFlyAir", data.boostFlyAir);
  take("BurnItemDmg", data.BurnItemDmg);
  take("BurnItemTime", data.BurnItemTime);
  take("BurnItemDuration", data.BurnItemDuration);
  take("IceImpact", data.IceImpact);
  take("IceDuration", data.IceDuration);
  take("SkillWeaponTime", data.SkillWeaponTime);
  take("SkillMountTime", data.SkillMountTime);
  take("CannonRange", data.CannonRange);
  take("Accuracy", data.Accuracy);
  take("TridenDeduct", data.TridenDeduct);
  take("AddDouble", data.AddDouble);
  take("AddBomb", data.AddBomb);
  take("MaxLuck", data.MaxLuck);
  take("MaxLuckChance", data.MaxLuckChance);
  take("JumpCost", data.JumpCost);
  take("WalkCost", data.WalkCost);
  take("CannonCost", data.CannonCost);
}

// Element `index` of every table that is long enough to have one.
void ReadRow(const net::Json& answer, ServerData& data, int index) {
  // The tables differ in length. One with three elements reads the keys ending in 0, 1 and 2 and
  // skips later rows, so the backend need not send keys for elements that do not exist.
  const auto take = [&](std::string_view prefix, auto& table) {
    if (InRange(table, index)) Take(answer, fmt::format("{}{}", prefix, index), At(table, index));
  };
  take("WeaponShotPow_", data.WeaponShotPow);
  take("WeaponMaxAngle_", data.WeaponMaxAngle);
  take("WeapondRange_", data.WeapondRange);
  take("WeaponmRange_", data.WeaponmRange);
  take("mx_", data.WeaponEMax);
  take("mn_", data.WeaponEMin);
  take("ItemSkillCost_", data.ItemSkillCost);
  // The number in the prefix counts from 1 and the outer index from 0: in row 4, "PolyScaleX3_4"
  // fills element 4 of PolyScaleX[2].
  take("PolyScaleX1_", data.PolyScaleX[0]);
  take("PolyScaleX2_", data.PolyScaleX[1]);
  take("PolyScaleX3_", data.PolyScaleX[2]);
  take("PolyScaleX4_", data.PolyScaleX[3]);
  take("PolyScaleX5_", data.PolyScaleX[4]);
  take("PolyScaleX6_", data.PolyScaleX[5]);
  take("Speed_", data.MountSpeed);
  take("AirSpeed_", data.MountAirSpeed);
  take("Jump_", data.MountJump);
  take("Duration_", data.MountDuration);
  take("HammerAdd_", data.HammerAdd);
  take("DigScale_", data.DigScale);
  take("BurnEffect_", data.BurnEffect);
  take("BurnTime_", data.BurnTime);
  take("BurnDuration_", data.BurnDuration);
  take("BurnShield_", data.BurnShield);
  take("BurnSTime_", data.BurnSTime);
  take("BurnSDuration_", data.BurnSDuration);
  take("DShieldDuration_", data.DShieldDuration);
  take("StunDuration_", data.StunDuration);
  take("PoisonDmg_", data.PoisonDmg);
  take("PoisonDuration_", data.PoisonDuration);
  take("SpDamage_", data.SpDamage);
  take("FreezeImpact_", data.FreezeImpact);
  take("FreezeDuration_", data.FreezeDuration);
  take("PowDamage_", data.PowDamage);
  take("CursePercent_", data.CursePercent);
  take("CurseDuration_", data.CurseDuration);
  take("BatLife_", data.BatLife);
  take("WallHealth_", data.WallHealth);
  take("CannonWall_", data.CannonWall);
  take("CannonMaxBullet_", data.CannonMaxBullet);
  take("CannonReloadBullet_", data.CannonReloadBullet);
  take("CaravanMaxHealth_", data.CaravanMaxHealth);
  take("CaravanReloadHealth_", data.CaravanReloadHealth);
  take("CannonAtk_", data.CannonAtk);
  take("ItemCost_", data.ItemCost);
  take("ItemScale_", data.ItemScale);
  take("ItemRange_", data.ItemRange);
  take("MountSkillCost_", data.MountSkillCost);
  take("TowerDef_", data.TowerDef);
  take("TowerAtk_", data.TowerAtk);
  take("TowerCapa_", data.TowerCapa);
  take("guildHp_", data.guildHp);
  take("guildDef_", data.guildDef);
  take("guildMdef_", data.guildMdef);
  take("guildDmrf_", data.guildDmrf);
  take("MaxRound_", data.MaxRound);
}

// Map 0 is the tutorial, whose levels are built in.
void ReadWaveLevels(const net::Json& answer, ServerData& data) {
  // Waves and slots count from 1 as well, so the first key is "Adv_1_1_1" if that wave has a
  // monster. The loops follow the built-in wave lists, and a level must be sent for each monster
  // in them.
  for (int map = 1; map < adventureMapCount; ++map) {
    for (int wave = 1; wave <= AdventureWave(map); ++wave) {
      for (int slot = 1; slot <= std::ssize(WaveMonsters(map, wave)); ++slot) {
        const std::string key = fmt::format("Adv_{}_{}_{}", map, wave, slot);
        const int level = answer.Int(key);
        // A level of 500 is still accepted and 501 fails, before it is stored.
        if (level > highestMonsterLevel) Fail("the key \"{}\" is out of range", key);
        data.waveLevels[{map, wave, slot}] = level;
      }
    }
  }
}

// The order counts both sides, and bots take the places of one.
int HumanPlaces(int players, bool bots) {
  // An order for 4 players with bots leaves 2 human places, and one for 4 without bots leaves 4. A
  // count outside the three listed, such as 3, stays as it is even with bots.
  return bots && (players == 2 || players == 4 || players == 6) ? players / 2 : players;
}

// Reads one of a fighter's two weapons, index 0 or 1, from keys that are numbered in two ways.
Weapon ReadWeapon(const net::Json& data, int index) {
  // The first weapon's own keys have no suffix and the second's end in 2: "gunId" and "gunId2".
  // The stat keys below end in the plain index instead, 0 or 1.
  const std::string suffix = index == 0 ? "" : "2";
  Weapon weapon{.gunId = data.Int("gunId" + suffix),
                .weaponType = data.Int("weaponType" + suffix),
                .weaponlevel = data.Int("weaponlevel" + suffix)};
  // Each entry pairs a key with a pointer to the stat it fills, so a new stat needs an entry in
  // statKeys and no change here.
  for (const auto& [key, stat] : statKeys) {
    weapon.stats.*stat = data.Int(fmt::format("{}{}", key, index));
  }
  return weapon;
}

}  // namespace

// Reads the values without judging them; the caller checks the room before creating it. The game
// mode is cast from a plain number, so it may hold a value that the enum does not name.
RoomDetails ReadRoomOrder(const net::Json& order) {
  RoomDetails room{.BotId1 = order.Int("BotId1"),
                   .BotId2 = order.Int("BotId2"),
                   .Bot = order.Bool("Bot"),
                   .BotLevel = order.Int("BotLevel"),
                   .BotNumber = order.Int("BotNumber"),
                   .ScenId = order.Int("Scene"),
                   .Name = order.Text("lobbyid"),
                   .MaxRound = 1,
                   .FightType = order.Int("BattleType"),
                   .FightMode = static_cast<GameMode>(order.Int("GameMode")),
                   .ArenaId = order.Int("ArenaId"),
                   .ServerNum = order.Int("ServerNum")};
  room.SetPassword(order.Text("password"));
  // Counts human places, not fighters: the check for a full room compares this with the members
  // present.
  room.MaxPlayers = HumanPlaces(order.Int("player"), room.Bot);
  room.LockOnStart = !IsWar(room.FightMode);
  // These keys are required in a war order and not looked at in others, which may therefore lack
  // them.
  if (IsWar(room.FightMode)) {
    room.LandName = order.Text("landName");
    room.OwnerName = order.Text("guildName");
    room.EnemyName = order.Text("enemyName");
    room.OwnerLevel = order.Int("ownerLevel");
    room.EnemyLevel = order.Int("attackLevel");
    room.OwnerELevel = order.Int("ownerELevel");
    room.EnemyELevel = order.Int("attackELevel");
  }
  return room;
}

// The braces evaluate from left to right, so the keys are read in the order written, and a missing
// one throws before a loadout exists.
Loadout ReadLoadout(const net::Json& data) {
  data.At("fid");  // required, though unused
  return {.team = data.Int("team"),
          .tag = data.Int("tag"),
          .mount = data.Int("mount"),
          .guildPos = data.Int("guildPos"),
          .weapons = {ReadWeapon(data, 0), ReadWeapon(data, 1)},
          .items = {data.Int("equip1"), data.Int("equip2"), data.Int("equip3")}};
}

// Overwrites the live balance step by step. The order of the steps decides what is already in
// force when a bad key throws.
void ReadBalance(const net::Json& answer, ServerData& data, terrain::CraterTables& craters) {
  ReadBattleWide(answer, data);
  for (int tier = 0; tier < botTierCount; ++tier) {
    Take(answer, fmt::format("DeductBot_{}", tier), At(data.DeductBot, tier));
  }
  // weaponCount bounds the rows for all tables, not just those of weapons; an element at or beyond
  // that index would never be read.
  for (int index = 0; index < weaponCount; ++index) ReadRow(answer, data, index);
  // Has to follow the rows, which fill the three tables it is given. A bad wave level afterwards
  // leaves the craters already matching the new scales.
  craters.ShapeStart({data.PolyScaleX, data.DigScale, data.ItemScale});
  ReadWaveLevels(answer, data);
}

}  // namespace craterwind::battle_server
