// The battle server's side of a fighter's presentation: it sends what clients are to show, and
// keeps the few things about a fighter's shape that shots depend on. It decides nothing.
#pragma once

#include "battle_protocol/presentation_port.h"
#include "engine/animation/animator.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::fighter_presentation {

// <PlayerManagement only="server"/>, with the template battle/fighter/rig below it.
class PlayerManagement final : public net::NetworkBehaviour {
 public:
  // The barrel: a shot leaves along its world angle.
  Bound<Object> ArrowPanel{this, "ArrowPanel"};
  // A beast moves it to its mouth.
  Bound<Object> bulletSpawnPoint{this, "bulletSpawnPoint"};
  // The caller's to write; SpawnCaravan shows it.
  battle_protocol::Load CaravanId = battle_protocol::Load::None;

  // Set-up. The owner of the shields is the fighter's team, or its tag number in the royal arena.
  void AssignBarrel(int mountId);
  void ShieldTag(int owner);

  // For every message that has no method below: Send(presentation::StunEffect{}).
  template <class Message>
  void Send(const Message& message) const {
    port.Send(message);
  }

  // Both turn the barrel; the first also tells the fighter's owner, if it has one.
  void AngleAction(const battle_protocol::Aim& aim);
  void AngleActionEnemy(float angle);

  void SpawnCaravan();
  void UnSpawnCaravan();

  // The topaz dragon's special raises a dome against the other team's cannons and bombs.
  void mountSpecial(int myTeam);
  void UnmountSpecial();

  // The D-shield's four shields stop shots; the V-shield is only shown.
  void DshieldEffect(int level);
  void UnDshieldEffect();
  void VshieldEffect();
  void UnVshieldEffect();

 private:
  net::Endpoint<battle_protocol::presentation::Port> port{this};
  int mountID = battle_protocol::mount::none;
  Bound<Object> MountEffectPos{this, "MountEffectPos"};
  Bound<Animator> sanim{this, "ShieldMain"};
};

}  // namespace craterwind::fighter_presentation
