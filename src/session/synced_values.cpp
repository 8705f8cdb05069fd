#include "session/synced_values.h"

#include "engine/core/text.h"
#include "session/synced_config.h"

namespace craterwind::session {
namespace {

struct Indexes {
  int first = 0;
  int last = 0;
};

class ValueList {
 public:
  std::vector<SyncedValue> values;

  template <class T>
  void Add(const std::string& key, T& field, const std::string& storedKey = {}) {
    values.push_back({key, storedKey.empty() ? key : storedKey, &field});
  }

  // The keys are a prefix and an index.
  template <class Array>
  void Add(std::string_view prefix, Indexes indexes, Array& array, std::string_view stored = {}) {
    for (int n = indexes.first; n <= indexes.last; ++n) {
      Add(fmt::format("{}{}", prefix, n), At(array, n),
          fmt::format("{}{}", stored.empty() ? prefix : stored, n));
    }
  }

  // "a_def_3" is cached as "ArmorStat_def3" and looked up as "3_def".
  void AddStats(std::string_view prefix, std::string_view stats, Indexes ids,
                Dictionary<int>& table, std::string_view stored) {
    for (const std::string_view stat : Split(stats)) {
      for (int id = ids.first; id <= ids.last; ++id) {
        Add(fmt::format("{}{}_{}", prefix, stat, id), table[fmt::format("{}_{}", id, stat)],
            fmt::format("{}{}{}", stored, stat, id));
      }
    }
  }

  // "level_2x0q" is looked up as "2x0q".
  void AddRewards(std::string_view prefix, int tiers, int slots, std::string_view fields,
                  Dictionary<int>& table) {
    for (const std::string_view field : Split(fields)) {
      for (int tier = 1; tier <= tiers; ++tier) {
        for (int slot = 0; slot < slots; ++slot) {
          const std::string entry = fmt::format("{}x{}{}", tier, slot, field);
          Add(fmt::format("{}{}", prefix, entry), table[entry]);
        }
      }
    }
  }

  template <class T>
  void AddEntries(std::string_view prefix, std::string_view entries, Dictionary<T>& table) {
    for (const std::string_view entry : Split(entries)) {
      Add(fmt::format("{}{}", prefix, entry), table[std::string(entry)]);
    }
  }
};

void AddRoomsAndGuilds(ValueList& list, SyncedConfig& config) {
  list.Add("DungeonReq_", {0, 10}, config.DungeonReq);
  list.Add("ArenaReq_", {0, 10}, config.ArenaReq);
  list.Add("ItemPrice", {0, 10}, config.ItemPrice, "ItemPrice_");
  list.Add("EventTime_", {0, 11}, config.EventTime);
  list.Add("EventName_", {0, 11}, config.EventName);
  list.Add("UpdateAt", config.UpdateAt);
  list.Add("TimeUpdate", config.TimeUpdate);
  list.Add("proposalPay", config.proposalPay);
  list.Add("divorcePay", config.divorcePay);
  list.Add("GuildCost", config.GuildCost);
  list.Add("GuildExchange", config.DonateExchange, "DonateExchange");
  list.Add("GuildMax_", {0, 5}, config.GuildMax);
  list.Add("BorderPay", config.BorderPay);
  list.Add("CannonPay_", {0, 6}, config.CannonPay);
  list.Add("MedicPay_", {0, 6}, config.MedicPay);
  list.Add("landPay_", {0, 10}, config.LandPayment, "LandPayment_");
  list.Add("landName_", {1, 10}, config.LandName, "LandName_");
}

void AddPrices(ValueList& list, SyncedConfig& config) {
  list.Add("ShopCoinPrice_", {0, 4}, config.ShopCoinPrice);
  list.Add("ShopCoinValue_", {0, 4}, config.ShopCoinValue);
  list.Add("Convert", config.ConvertCost, "ConvertCost");
  list.Add("Element", config.ElementCost, "ElementCost");
  list.Add("ForgeLv", {0, 20}, config.ForgeLv, "ForgeLv_");
  list.Add("SynLv", {0, 5}, config.SynLv, "SynLv_");
  list.Add("EnergyLv", {0, 5}, config.EnergyLv, "EnergyLv_");
  list.Add("FusionyLv", {0, 5}, config.FusionLv, "FusionLv_");
  list.Add("RebateLevel_", {0, 20}, config.RebateLevel);
  list.Add("RebateGold_", {0, 5}, config.RebateGold);
  list.Add("RebateQuality_", {0, 5}, config.RebateQuality);
  list.Add("RebateEnergy_", {0, 6}, config.RebateEnergy);
  list.Add("MountPrice", {0, 5}, config.MountPrice, "MountPrice_");
  list.Add("MountPriceType", {0, 5}, config.MountPriceType, "MountPriceType_");
  list.Add("MountFoodCost", {0, 5}, config.MountFoodCost, "MountFoodCost_");
  list.Add("PetFoodCost", {0, 5}, config.PetFoodCost, "PetFoodCost_");
  list.Add("Mountexpansion", config.Mountexpansion);
  list.Add("Petexpansion", config.Petexpansion);
  list.Add("PetDisposalAdd", config.PetDisposalAdd);
  list.Add("PetDisposalPer", config.PetDisposalPer);
}

void AddRewards(ValueList& list, SyncedConfig& config) {
  list.AddRewards("", 4, 5, "c i q el", config.PurchaseReward);
  list.Add("PurchaseRewardCoin_", {0, 4}, config.PurchaseRewardCoin);
  list.Add("PurchaseRewardPoly_", {0, 4}, config.PurchaseRewardPoly);
  list.AddRewards("level_", 7, 4, "c i q", config.LevelReward);
  list.Add("LevelRewardCoin_", {1, 7}, config.LevelRewardCoin);
  list.Add("LevelRewardPoly_", {1, 7}, config.LevelRewardPoly);
  list.AddRewards("spend_", 6, 4, "c i q", config.SpendReward);
  list.Add("SpendRewardCoin_", {1, 6}, config.SpendRewardCoin);
  list.Add("SpendRewardPoly_", {1, 6}, config.SpendRewardPoly);
}

void AddQualities(ValueList& list, SyncedConfig& config) {
  constexpr std::array countByKind{0, 12, 114, 0, 40, 16, 0,  0, 12, 1,  0,
                                   0, 0,  3,   2, 0,  0,  17, 2, 2,  15, 2};
  for (int kind = 1; InRange(countByKind, kind); ++kind) {
    for (int id = 1; id <= At(countByKind, kind); ++id) {
      const std::string key = fmt::format("quality_{}_{}", kind, id);
      list.Add(key, config.Quality[key], fmt::format("Quality_{}_{}", kind, id));
    }
  }
}

void AddGrowth(ValueList& list, SyncedConfig& config) {
  list.Add("BaseStat_", {0, 10}, config.BaseStat);
  list.Add("AgiStat", config.AgiStat);
  list.Add("HpStat", config.HpStat);
  list.Add("SpValue", config.SpValue);
  list.Add("BaseLevel", config.BaseLevel);
  list.Add("WeaponLevel", config.WeaponLevel);
  list.Add("ArmorLevel", config.ArmorLevel);
  list.Add("CapaLevel", config.CapaLevel);
  list.Add("JewelLevel", config.JewelLevel);
  list.Add("MountLevel", config.MountLevel);
  list.Add("PetLevel", config.PetLevel);
  list.Add("WeaponQuality", config.WeaponQuality);
  list.Add("ArmorQuality", config.ArmorQuality);
  list.Add("CapaQuality", config.CapaQuality);
  list.Add("ArmorPlus", config.ArmorPlus);
  list.Add("ElementTwo", config.ElementTwo);
  list.Add("ElementAttri1_", {1, 9}, config.ElementAttri1);
  list.Add("ElementAttri2_", {1, 9}, config.ElementAttri2);
  list.Add("ElementValue1_", {1, 9}, config.ElementValue1);
  list.Add("ElementValue2_", {1, 9}, config.ElementValue2);
}

constexpr Indexes weapons{0, 12};

void AddEquipment(ValueList& list, SyncedConfig& config) {
  list.Add("w_def_", weapons, config.WeaponDef, "WeaponDef_");
  list.Add("w_atk_", weapons, config.WeaponAtk, "WeaponAtk_");
  list.Add("w_agi_", weapons, config.WeaponAgi, "WeaponAgi_");
  list.Add("w_res_", weapons, config.WeaponRes, "WeaponRes_");
  list.Add("w_luck_", weapons, config.WeaponLuck, "WeaponLuck_");
  list.Add("w_crt_", weapons, config.WeaponCrt, "WeaponCrt_");
  list.Add("w_dmr_", weapons, config.WeaponDmr, "WeaponDmr_");
  list.Add("w_dmg_", weapons, config.WeaponDmg, "WeaponDmg_");
  list.Add("w_matk_", weapons, config.WeaponMatk, "WeaponMatk_");
  list.Add("w_mdef_", weapons, config.WeaponMdef, "WeaponMdef_");
  list.Add("w_shotpow_", weapons, config.WeaponShotPow, "WeaponShotPow_");
  list.Add("w_shotangle_", weapons, config.WeaponShotAngle, "WeaponShotAngle_");
  list.Add("equip_", {0, 114}, config.ArmorType, "ArmorType_");
  list.AddStats("a_", "mdef def dmr agi res crt luck", {1, 8}, config.ArmorStat, "ArmorStat_");
  list.AddStats("j_", "mdef def hp dmr dmg agi res crt luck atk matk", {0, 16}, config.JewelStat,
                "JewelStat_");
  list.AddStats("m_", "mdef def hp dmr dmg agi atk matk", {0, 6}, config.MountnStat, "MountnStat_");
  list.Add("m_jump_", {0, 6}, config.MountJump, "MountJump_");
  list.AddStats("p_", "hp luck atk matk", {0, 11}, config.PetnStat, "PetnStat_");
  list.Add("m_speed_", {0, 6}, config.MountSpeed, "MountSpeed_");
  list.AddEntries("c_", "mdef def dmr agi res luck", config.CapaStat);
  list.AddEntries("f_", "hp luck def mdef atk matk", config.FashionStat);
}

void AddBattle(ValueList& list, SyncedConfig& config) {
  list.Add("DudoviaId", config.DudoviaId);
  list.Add("DudoviaIdWar", config.DudoviaIdWar);
  list.Add("JumpRange", config.JumpRange);
  list.Add("JumpSpeedMeter", config.JumpSpeedMeter);
  list.Add("ShotSpeedMeter", config.ShotSpeedMeter);
  list.Add("ShotSpeedMeterV2", config.ShotSpeedMeterV2);
  list.Add("SpeedTurn", config.SpeedTurn);
  list.Add("WaitSpeedTurn", config.WaitSpeedTurn);
  list.Add("BshieldRange", config.BshieldRange);
  list.Add("roRunTime", config.roRunTime);
  list.AddEntries("", "Addy Cps Xgap Timegap Incgap", config.MapLimit);
  list.Add("PolyScaleX1_", weapons, config.PolyScaleX1);
  list.Add("PolyScaleX2_", weapons, config.PolyScaleX2);
  list.Add("PolyScaleX3_", weapons, config.PolyScaleX3);
  list.Add("PolyScaleX4_", weapons, config.PolyScaleX4);
  list.Add("PolyScaleX5_", weapons, config.PolyScaleX5);
  list.Add("PolyScaleX6_", weapons, config.PolyScaleX6);
  list.Add("ItemScale_", {0, 5}, config.ItemScale);
  list.Add("DigScale_", {0, 6}, config.DigScale);
}

}  // namespace

std::vector<SyncedValue> SyncedValues(SyncedConfig& config) {
  ValueList list;
  for (const auto add : {AddRoomsAndGuilds, AddPrices, AddRewards, AddQualities, AddGrowth,
                         AddEquipment, AddBattle}) {
    add(list, config);
  }
  return std::move(list.values);
}

}  // namespace craterwind::session
