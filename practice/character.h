// A character as the backend keeps it, and the rules of its money and experience.
#pragma once

#include <string>

#include "practice/feature_data.h"

namespace craterwind::practice {

inline constexpr int male = 1;
inline constexpr int female = 2;

// Under the keys that "spawn" gives it.
struct Look {
  int gender = male;
  int eyeId = 1;
  int headId = 1;  // hair
  int hairColor = 0;
  int cupId = 1;    // helmet
  int dressId = 1;  // armour
  int capaId = 0;   // cape
  int capaColor = 0;
  int gunId = 0;
  int weaponType = 4;
  int weaponlevel = 0;  // forge level
  int energylevel = 0;  // evolution
  int gunId2 = 0;
  int weaponType2 = 4;
  int mount = 0;
  int petId = 0;
  int FrameId = 0;
  int HideCup = 0;
  int HideCape = 0;
  CRATERWIND_KEYS(gender, eyeId, headId, hairColor, cupId, dressId, capaId, capaColor, gunId,
                  weaponType, weaponlevel, energylevel, gunId2, weaponType2, mount, petId, FrameId,
                  HideCup, HideCape);
};

// Under the keys that "UpdateInfo" gives it.
struct Wallet {
  int gem = 0;
  int coin = 0;
  int ContriPoints = 0;
  int Polygon = 0;
  int Trumphet = 0;
  int Energy = 0;
  CRATERWIND_KEYS(gem, coin, ContriPoints, Polygon, Trumphet, Energy);
};

// Of each currency, and of experience.
inline constexpr int mostInWallet = 999'999'999;

// Such as &Wallet::coin.
using Currency = int Wallet::*;

struct Character {
  int id = 0;
  int accountId = 0;  // 0 for the townsfolk, whom nobody plays
  std::string name;
  Look look;
  int level = 1;
  int experience = 0;  // within this level
  Wallet wallet;
  int tutorial = 0;   // the step: 0 dungeon, 1 shop, 2 equip, 3 arena, 4 done
  int purchase = 0;   // gems bought
  int spurchase = 0;  // gems spent
  std::string guildId = "0";
  std::string guildName;
  int guildPos = 0;
  std::string partnerCid;
  CRATERWIND_KEYS(id, accountId, name, look, level, experience, wallet, tutorial, purchase,
                  spurchase, guildId, guildName, guildPos, partnerCid);
  FeatureData data;

  // The id as the wire carries it.
  std::string Cid() const { return std::to_string(id); }

  // False, and nothing taken, when the price is negative or more than it has.
  [[nodiscard]] bool Pay(Currency currency, int price);
  // Up to the most that a wallet holds; what it took.
  int Earn(Currency currency, int amount);
  // Whether all of that amount would fit below that most.
  bool CanEarn(Currency currency, int amount) const;
  // Raises the level as far as it goes; what it took, which at the last level is what fills its
  // bar.
  int GainExperience(int amount);
};

// What it takes to leave that level.
int LevelMaxExp(int level);

}  // namespace craterwind::practice
