// A projectile as a client shows it: its launch, its picture in flight and its impact.
#pragma once

#include "battle_client/shots/shot_looks.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_client {

// On the root of a shot's picture: names the hidden child that a special or a power shot shows.
class EffectsControll final : public Behaviour {
 public:
  Bound<Object> EffectsObj{this, "EffectsObj"};
};

// Holds the picture of a shot in flight.
class BulletLocal final : public Behaviour {
 public:
  void LoadStart(const Shot& shot);

 private:
  Bound<Object> bullTransform{this, "bullTransform"};
};

// Hangs a weapon's impact under `bullTransform`, at its animation's event "LoadStart".
// <BulletBomb WeaponId="1" Weaponlevel="1" serverSpawnables="tables/shots/impacts"/>
class BulletBomb final : public Behaviour {
 public:
  void LoadStart();

 private:
  void Read(Attributes& xml) override;
  void OnAnimationEvent(std::string_view event) override;

  std::string serverSpawnables{shotImpacts};
  int WeaponId = 1;
  int Weaponlevel = 1;
  Bound<Object> bullTransform{this, "bullTransform"};
};

// <ShotView only="client"/>
class ShotView final : public net::NetworkBehaviour {
 private:
  void OnStartClient() override;
  void OnExplosion(const battle_protocol::ExplosionFx& explosion);
  Object* Make(const std::string& impact, Placement placement) const;

  net::Endpoint<battle_protocol::ProjectilePort> port{this};
  Ref<Object> BulletData;
};

// A spike trap on a client, beside an animator whose state "Spike" has the event "Spike".
// <SpikeSound only="client" sound="battle/spikes"/>
class SpikeSound final : public net::NetworkBehaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnAnimationEvent(std::string_view event) override;
  void Spike() const;

  net::Endpoint<battle_protocol::SpikePort> port{this};
  std::string SpikeClip = "battle/spikes";
};

}  // namespace craterwind::battle_client
