// What every unit of a war map has: a side, a life, and one way of losing it.
#pragma once

#include "battle_protocol/war_ports.h"
#include "battle_rules/war/unit_rules.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_rules {

class GameplayManager;
struct Impact;

namespace war_message = battle_protocol::war;

// Its template keeps all that goes when it falls (zones, floors, the boxes that shots hit) below
// the object "standing". Hiding that one object tells everyone who was in a zone.
class WarUnit : public net::NetworkBehaviour {
 public:
  // Before the spawn.
  void Configure(GameplayManager& battle, UnitSheet values);

  // The other side's shots only.
  void Suffer(const Impact& impact);
  // Tells one client how it stands; `myteam` is that client's.
  virtual void sLoadStart(const Ref<net::Connection>& client, int myteam) const = 0;

  const UnitSheet& Sheet() const { return sheet; }
  int Team() const { return sheet.team; }
  int Level() const { return sheet.level; }
  bool IsDead() const { return isDead; }
  battle_protocol::Gauge Hp() const { return {sheet.life, sheet.HpStat}; }
  Vec2 BasePositionDamage() const { return damagePoint->WorldPosition(); }

 protected:
  GameplayManager& Battle() const { return *gameplayManager; }
  const ServerData& Data() const;
  war_message::UnitState State() const { return {sheet.gname, Level(), Hp(), Team(), isDead}; }
  void Fall();
  // For units that leave no ruin.
  void RemoveAfter(float seconds);

 private:
  virtual void OnConfigured() {}
  virtual std::optional<int> Shelter() const { return std::nullopt; }
  // Nothing for a shot that cannot harm it.
  virtual std::optional<float> DamageFrom(const Shot& shot, float distanceFactor) const;
  // The damage has been taken already.
  virtual void DamageHit(const war_message::sDamageHit& hit) = 0;

  Ref<GameplayManager> gameplayManager;
  UnitSheet sheet;
  bool isDead = false;
  Bound<Object> damagePoint{this, "BasePositionDamage"};
  Bound<Object> standing{this, "standing"};
};

}  // namespace craterwind::battle_rules
