// The avatar builders of the town and of battles.
#pragma once

#include "avatar/avatar_builder.h"

namespace craterwind::avatar {

// A walker in the town. <CharManager/>
class CharManager : public AvatarBuilder {
 public:
  const FighterRig& IStart(int mountId, const Look& look, int level, int petId);
  // Changes the look of the live figure, and announces the rig so that its pose follows the weapon.
  void Redress(const Look& look);
};

struct FighterRole {
  bool isNetwork = false;  // the battle server's copy
  bool isEnemyFighter = false;
  bool isBot = false;
};

// A fighter in a battle. <CharManagerDm/>
class CharManagerDm : public AvatarBuilder {
 public:
  // Write these before building.
  int BattleType = 0;
  int TeamId = 1;
  int GuildId = 0;
  // Not read here: they wait for whoever binds the rig, who also adds the shields, the status
  // marks and the caravan.
  int CaravanId = 0;
  int Tagx = 1;
  int weaponId = 0, WeaponType = 0, weaponId2 = 0, WeaponType2 = 0;

  const FighterRig& IStart(int mountId, const Look& look, int level, FighterRole role = {});
  // Asks the backend for the fighter's look, through AvatarRequests::GetMe.
  void LoadProfile(int tagNumber, std::string charId);

 private:
  void DressPlate(int level, FighterRole role) const;
};

}  // namespace craterwind::avatar
