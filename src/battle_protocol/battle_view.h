// What the presentation of a fighter tells the battle screen, and asks of it.
#pragma once

#include <string>

#include "battle_protocol/records.h"
#include "engine/scene/object.h"

namespace craterwind::battle_protocol {

// Whom a report is about. Both come from the network, so the tag number may name no face.
struct FighterId {
  int tagNumber = 0;
  std::string cid;

  friend bool operator==(const FighterId&, const FighterId&) = default;
};

// Implemented by a behaviour on the object tagged tag::battleScreen.
class BattleView {
 public:
  // The player at this client; the tag number is 0 until that player's fighter has started.
  virtual FighterId Viewer() const = 0;
  virtual int ViewerTeam() const = 0;

  // These four are about any fighter with a face; the screen's own bars follow the viewer's cid.
  virtual void PlayerStartStat(const FighterId& fighter, Gauge hp, Gauge sp) = 0;
  virtual void DamageHit(const FighterId& fighter, Gauge hp, bool isDied) = 0;
  virtual void HpHeal(const FighterId& fighter, Gauge hp) = 0;
  virtual void SpUsed(const FighterId& fighter, Gauge sp) = 0;
  // `figure` has been detached from the fighter and is the screen's to destroy; a beast has none.
  virtual void DeadCall(Object& fighter, Ref<Object> figure, int deathType) = 0;

  // These three are about the viewer's own fighter.
  virtual void SwitchWeaponEmit(int weaponId, bool isPrimary, int weaponLevel) = 0;
  virtual void ChangeRange(const Aim& aim) = 0;
  virtual void ShowAngle(const std::string& text) = 0;

 protected:
  ~BattleView() = default;
};

// Null while no battle screen is loaded.
BattleView* FindBattleView(const Runtime& runtime);

}  // namespace craterwind::battle_protocol
