// The prices, rewards and stat tables that the backend owns and sends as "UpdateData".
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace craterwind::session {

template <class T>
class Dictionary {
 public:
  T& operator[](const std::string& key) { return entries[key]; }
  const T* Find(std::string_view key) const {
    const auto entry = entries.find(key);
    return entry == entries.end() ? nullptr : &entry->second;
  }
  const T& At(std::string_view key) const {
    const T* value = Find(key);
    if (value == nullptr) Fail("the configuration has no entry \"{}\"", key);
    return *value;
  }
  friend bool operator==(const Dictionary&, const Dictionary&) = default;

 private:
  std::map<std::string, T, std::less<>> entries;
};

// A service, read-only to all but the sync. An index that the backend does not send stays zero.
struct SyncedConfig {
  template <std::size_t N>
  using Ints = std::array<int, N>;
  using ByWeapon = Ints<13>;

  // The hosting service's application ids: of arena and adventure, and of the two war modes.
  std::string DudoviaId, DudoviaIdWar;

  // Rooms and the calendar.
  Ints<11> DungeonReq{}, ArenaReq{};  // the least level, by mode
  Ints<11> ItemPrice{};               // by battle item
  std::array<std::string, 12> EventTime;
  Ints<12> EventName{};  // a code from 0 to 6

  // Guilds, friends and the land war.
  int GuildCost = 0, DonateExchange = 0, BorderPay = 0, proposalPay = 0, divorcePay = 0;
  float UpdateAt = 0, TimeUpdate = 0;  // seconds
  Ints<11> GuildMax{}, LandPayment{};
  Ints<7> CannonPay{}, MedicPay{};
  std::array<std::string, 11> LandName;

  // Shop, smithy, mounts and pets.
  Ints<5> ShopCoinValue{}, ShopCoinPrice{};
  int ConvertCost = 0, ElementCost = 0;
  Ints<21> ForgeLv{}, RebateLevel{};
  Ints<6> SynLv{}, FusionLv{}, RebateGold{}, RebateQuality{};
  Ints<7> EnergyLv{}, RebateEnergy{};
  Ints<6> MountPrice{}, MountPriceType{}, MountFoodCost{}, PetFoodCost{};
  int Mountexpansion = 100, Petexpansion = 100, PetDisposalAdd = 400;
  float PetDisposalPer = 0.5f;
  Dictionary<std::string> Quality;  // "quality_<kind>_<id>"

  // Rewards by tier. An item is "<tier>x<slot>" + "c" (kind), "i" (id), "q" (quantity) or, for
  // purchases only, "el" (energy level).
  Dictionary<int> PurchaseReward, LevelReward, SpendReward;
  Ints<5> PurchaseRewardCoin{}, PurchaseRewardPoly{};
  Ints<8> LevelRewardCoin{}, LevelRewardPoly{};
  Ints<7> SpendRewardCoin{}, SpendRewardPoly{};

  // Character stats.
  Ints<11> BaseStat{};  // atk, def, matk, mdef, dmg, dmr, luck, crt, hp, agi, res
  int AgiStat = 0, HpStat = 0;
  float SpValue = 0, BaseLevel = 0, ElementTwo = 0, ArmorPlus = 0;
  float WeaponLevel = 0, ArmorLevel = 0, CapaLevel = 0, JewelLevel = 0, MountLevel = 0;
  float PetLevel = 0;
  float WeaponQuality = 0, ArmorQuality = 0, CapaQuality = 0;
  ByWeapon WeaponAtk{}, WeaponDef{}, WeaponMdef{}, WeaponMatk{}, WeaponAgi{}, WeaponRes{};
  ByWeapon WeaponLuck{}, WeaponCrt{}, WeaponDmr{}, WeaponDmg{}, WeaponShotAngle{};
  std::array<float, 13> WeaponShotPow{};
  Ints<115> ArmorType{};
  Ints<10> ElementAttri1{}, ElementAttri2{}, ElementValue1{}, ElementValue2{};
  std::array<float, 7> MountJump{}, MountSpeed{};
  Dictionary<int> ArmorStat, JewelStat, MountnStat, PetnStat;  // "<type or id>_<stat>"
  Dictionary<int> CapaStat, FashionStat;                       // "<stat>"

  // Battles.
  float ShotSpeedMeter = 0, ShotSpeedMeterV2 = 0, JumpSpeedMeter = 0;  // power a step
  float JumpRange = 0, BshieldRange = 0, SpeedTurn = 0, WaitSpeedTurn = 0;
  float roRunTime = 0.1f;
  // Crater radii in terrain pixels.
  ByWeapon PolyScaleX1{}, PolyScaleX2{}, PolyScaleX3{}, PolyScaleX4{}, PolyScaleX5{}, PolyScaleX6{};
  Ints<6> ItemScale{};
  Ints<7> DigScale{};
  // The cameras' "Addy", "Cps", "Xgap", "Timegap" and "Incgap", and the fixed limits of each map:
  // "<id>_up" and "<id>_down", after "d_" in an adventure and "c_" in a war.
  Dictionary<float> MapLimit = FixedMapLimits();

  static Dictionary<float> FixedMapLimits();
  friend bool operator==(const SyncedConfig&, const SyncedConfig&) = default;
};

}  // namespace craterwind::session
