// What clients are told of projectiles and hazards.
#pragma once

#include <string>

#include "battle_protocol/records.h"
#include "battle_protocol/vocabulary.h"
#include "net/multiplayer/port.h"

namespace craterwind::battle_protocol {

// Comes a tenth of a second before the projectile is despawned.
struct ExplosionFx {
  Point position{};
  std::string tagName{};  // of what it touched
  float rotationM = 0;    // degrees
  int shieldid = 0;       // always 0
  int shieldidTag = 0;    // always 0
};

struct ProjectilePort : net::Port<net::Observers<ExplosionFx>> {
  struct Values {
    bool cannon = false;
    GameMode gameMode = GameMode::Arena;
    int AdventureMId = 1;  // the monster that fired it
    bool isEnemy = false;
    int WeaponId = 1;
    int Weaponlevel = 1;
    BulletType bulletType{};
    bool facingRight = false;
    EffectType effectType{};
    bool isPow = false;
  };
};

// A bullet that every side flies by itself.
struct PredictedBulletPort : net::Port<> {
  struct Values {
    Point startingForce{};  // its first velocity
  };
};

struct OSpikeEmit {};
struct SpikePort : net::Port<net::Observers<OSpikeEmit>> {};

}  // namespace craterwind::battle_protocol
