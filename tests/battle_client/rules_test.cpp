/*
 * Checks the plain functions that turn a shot's fields into the names of its pictures: in flight,
 * at its impact, and stuck in the ground. No runtime is needed.
 */
#include <gmock/gmock.h>

#include "battle_client/shots/shot_looks.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::BulletType;
using battle_protocol::EffectType;
using battle_protocol::GameMode;
using testing::ElementsAre;

// Several cases meet more than one rule, and the expected name shows which goes first: a cannon's
// fire bomb is still "Cannon". Fields left out keep their defaults, hence "Bullet_1_1" for a
// burning shot without a weapon. An unknown bullet type gives empty names.
TEST(ShotLooks, FollowTheFirstRuleThatHolds) {
  const struct {
    Shot shot;
    ShotPicture picture;
    const char* impact;
  } cases[] = {
      {{.WeaponId = 8, .Weaponlevel = 2}, {"Bullet_8_2"}, "Bullet_8_2"},
      {{.effectType = EffectType::Burn}, {"Bullet_1_1", "", true}, "Bullet_1_1"},
      {{.cannon = true, .bulletType = BulletType::FireBomb}, {"Cannon"}, "Cannon"},
      {{.AdventureMId = 5, .isEnemy = true}, {"Enemy_5"}, "Enemy_5"},
      {{.WeaponId = 4, .effectType = EffectType::Shield}, {"FlyShield_4_1"}, "Shield_1"},
      {{.WeaponId = 4, .effectType = EffectType::Shield, .isPow = true},
       {"Bullet_4_1", "", true},
       "Shield_1"},
      {{.bulletType = BulletType::IceBomb, .facingRight = true},
       {"IceBomb", "Rotate1_1"},
       "IceBomb"},
      {{.isEnemy = true, .bulletType = BulletType::FireBomb},
       {"FireBomb", "Rotate2_2"},
       "FireBomb"},
      {{.bulletType = BulletType{7}}, {}, ""},
  };
  for (const auto& [shot, picture, impact] : cases) {
    EXPECT_EQ(PictureOf(shot), picture) << picture.name;
    EXPECT_EQ(ImpactOf(shot), impact);
  }
}

TEST(ShotLooks, OnlyArrowsStickAndOnlyInAnAdventuresGround) {
  const Shot arrow{.gameMode = GameMode::Adventure, .WeaponId = 12, .Weaponlevel = 3};
  EXPECT_EQ(DummyOf(arrow, "Map"), "Dummy_12_3");
  // From here on, each line breaks one condition: what was hit, the mode, then the weapon.
  EXPECT_EQ(DummyOf(arrow, "Player2"), "");
  EXPECT_EQ(DummyOf({.WeaponId = 12}, "Map"), "");
  EXPECT_EQ(DummyOf({.gameMode = GameMode::Adventure, .WeaponId = 8}, "Map"), "");
}

}  // namespace
}  // namespace craterwind::battle_client
