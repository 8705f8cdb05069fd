/*
 * Turns a shot's values into the names under which the catalogues list its picture, its impact and
 * the arrow it may leave. PictureOf and ImpactOf test for the shot's kind in turn, and the first
 * match decides. Nothing is looked up here, so the caller must allow for a name without an entry.
 */
#include "battle_client/shots/shot_looks.h"

#include <array>

#include "battle_protocol/tags.h"
#include "engine/core/error.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::BulletType;
using battle_protocol::EffectType;

struct Bomb {
  std::string_view name;
  std::string_view spin;
};

// By bullet type.
constexpr std::array<Bomb, 4> bombs{
    {{}, {"IceBomb", "Rotate1"}, {"FireBomb", "Rotate2"}, {"SiegeBomb", "Rotate2"}}};

// The bullet type's number is the index into `bombs`, so the rows must keep the order of the enum.
Bomb BombOf(const Shot& shot) { return AtOr(bombs, static_cast<int>(shot.bulletType)); }

std::string ByWeapon(std::string_view stem, const Shot& shot) {
  return fmt::format("{}_{}_{}", stem, shot.WeaponId, shot.Weaponlevel);
}

std::string ByMonster(const Shot& shot) { return fmt::format("Enemy_{}", shot.AdventureMId); }

}  // namespace

ShotPicture PictureOf(const Shot& shot) {
  if (shot.cannon) return {"Cannon"};
  if (shot.bulletType != BulletType::Plain) {
    const Bomb bomb = BombOf(shot);
    if (bomb.name.empty()) return {};
    // An ice bomb flying right plays "Rotate1_1", and one flying left "Rotate1_2".
    return {std::string(bomb.name), fmt::format("{}_{}", bomb.spin, shot.facingRight ? 1 : 2)};
  }
  const bool effect = shot.effectType > EffectType::None || shot.isPow;
  if (shot.isEnemy) return {.name = ByMonster(shot), .effect = effect};
  // Tested before the general case, since a shield thrown without power has a picture of its own;
  // with power it flies as a bullet.
  if (shot.effectType == EffectType::Shield && !shot.isPow) return {ByWeapon("FlyShield", shot)};
  return {.name = ByWeapon("Bullet", shot), .effect = effect};
}

std::string ImpactOf(const Shot& shot) {
  if (shot.cannon) return "Cannon";
  if (shot.bulletType != BulletType::Plain) return std::string(BombOf(shot).name);
  if (shot.isEnemy) return ByMonster(shot);
  // The level alone counts here: at level 2 the name is "Shield_2" for any weapon.
  if (shot.effectType == EffectType::Shield) return fmt::format("Shield_{}", shot.Weaponlevel);
  return ByWeapon("Bullet", shot);
}

std::string DummyOf(const Shot& shot, std::string_view touchedTag) {
  namespace weapon = battle_protocol::weapon;
  const bool arrow = shot.bulletType == BulletType::Plain &&
                     (shot.WeaponId == weapon::fireBow || shot.WeaponId == weapon::iceBow);
  const bool sticks = shot.gameMode == battle_protocol::GameMode::Adventure &&
                      touchedTag == battle_protocol::tag::map;
  return arrow && sticks ? ByWeapon("Dummy", shot) : std::string();
}

}  // namespace craterwind::battle_client
