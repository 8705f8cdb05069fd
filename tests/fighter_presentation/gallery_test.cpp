// Builds and draws all that a fighter can show, at the size that it has in a battle.
#include "tests/fighter_presentation/stage.h"
#include "tests/support/driver.h"

namespace craterwind::fighter_presentation {
namespace {

using namespace battle_protocol;
using namespace message;

// Each test gets a fresh Gallery, so its grid starts again at the first place. Next puts a fighter
// there, Show sends it messages and Shot takes the picture.
class Gallery : public Stage {
 protected:
  // The next place in a grid that fills the window.
  Actor Next(Casting casting, int columns = 5, int rows = 2) {
    // The place number is split into column and row before it moves on. With 5 columns, the
    // seventh call has placed at 6 and gets column 1, row 1.
    const int column = placed % columns;
    const int row = placed++ / columns;
    // Centres each fighter in its cell and overwrites any position the caller gave. With 5 columns
    // the x values run from -12.7 (0.5 * 6.2 - 15.8) to 12.1; with 2 rows the y values are 0.9 and
    // -8.1.
    casting.at = {(static_cast<float>(column) + 0.5f) * 31 / static_cast<float>(columns) - 15.8f,
                  9.9f - static_cast<float>(row + 1) * 18 / static_cast<float>(rows)};
    // The team follows the row, 1 for even rows and 2 for odd ones, whatever the caller asked for.
    casting.team = 1 + row % 2;
    return Enter(casting);
  }

  // Lets the effects play for the given seconds first, so this delay decides which moment of them
  // is pictured.
  void Shot(std::string_view name, float after) {
    Run(after);
    test::Driver(client).Shot(fmt::format("fighter/{}", name));
  }

 private:
  int placed = 0;
};

// Ten fighters fill the default grid of 5 by 2 exactly; an eleventh would land in a third row at y
// -17.1.
TEST_F(Gallery, StatusEffects) {
  Show(Next({.name = "Stunned"}), StunEffect{});
  Show(Next({.name = "Poisoned"}), PoisonEffect{});
  Show(Next({.name = "Burning"}), BurnEffect{});
  Show(Next({.name = "Asleep"}), SleepEffect{});
  Show(Next({.name = "In the dark"}), DarkEffect{});
  Show(Next({.name = "Confused"}), ConfuseEffect{});
  Show(Next({.name = "Targeted"}), TargetEffect{});
  Show(Next({.name = "Frozen"}), FreezeEffect{});
  Show(Next({.name = "Encased"}), IceBombActivated{IceStage::Encased});
  Show(Next({.mount = mount::horse, .name = "Thawing"}), IceBombActivated{IceStage::Cracked});
  Shot("status", 1.5f);
}

TEST_F(Gallery, MountSpecialsAndShields) {
  for (int id = 1; id < mountCount; ++id) Next({.mount = id}, 4).server.mountSpecial(1);
  Next({.weaponId = weapon::shieldAndSword}, 4).server.DshieldEffect(1);
  // Kept by name because its shield is taken down again after the picture.
  const Actor guard = Next({.weaponId = weapon::bigShieldAndSword}, 4);
  guard.server.VshieldEffect();
  Shot("specials", 1.3f);
  guard.server.UnVshieldEffect();
  Run(1.5f);
  // Taking the shield down must also remove its effect from the client's copy within 1.5 seconds,
  // not just stop it.
  EXPECT_TRUE(guard.Part("vfxpos").Children().empty());
}

TEST_F(Gallery, Charges) {
  for (int id = 0; id < weaponCount; ++id) {
    // The skill goes out ahead of the shot in the same Show, with no step run between them.
    Show(Next({.weaponId = id}, 7), OWeaponSkill{id}, StartFire{.isWeaponEffect = true});
  }
  Show(Next({}, 7), PowUse{}, StartFire{.isPow = true});
  Shot("charges", 0.8f);
}

TEST_F(Gallery, ItemsAndLoads) {
  const Actor own = Next({.kind = Kind::Own}, 4);
  own.server.AngleAction({.angle = 35});
  Show(own, ONormalSkill{NormalSkillId::DoubleShot}, ONormalSkill{NormalSkillId::TridentShot},
       ONormalSkill{NormalSkillId::AddShell});
  // Only the first entry names std::pair: the list's element type is deduced from it, and the bare
  // braces after it take that type.
  for (const auto& [id, kind] : {std::pair{item::iceBomb, BulletType::IceBomb},
                                 {item::fireBomb, BulletType::FireBomb},
                                 {item::siegeBomb, BulletType::SiegeBomb}}) {
    Show(Next({}, 4), OItemSkill{id}, ShowItemBomb{.bulletType = kind});
  }
  Show(Next({.mount = mount::horse}, 4), ObSpawnCaravan{Load::Treasure}, GetScroll{});
  Show(Next({}, 4), ObSpawnCaravan{Load::Cannon}, ShowGeneralIcon{true});
  Show(Next({}, 4), ObSpawnCaravan{Load::Medic}, SetProcess{});
  const Actor leftward = Next({.kind = Kind::Bandit, .name = "Bandit"}, 4);
  leftward.server.GetObject().scale.x = -1;
  Show(leftward, ObSpawnCaravan{Load::Ammunition});
  Shot("items", 0.8f);
}

TEST_F(Gallery, Hits) {
  std::vector<Actor> cast;
  for (int count = 0; count < 10; ++count) cast.push_back(Next({}));
  Show(cast[6], DamageCurseHit{.isDied = true});
  Show(cast[7], IceBombActivated{IceStage::Encased});
  Show(cast[8], oAlphaPlayer{.myTeam = 1});
  // Gives the curse, the ice and the fading time to settle, so that the picture shows them as
  // lasting states beside the fresh hits.
  Run(1.5f);
  // Send is used here because Show would run 0.1 seconds after each message, leaving the first hit
  // 0.7 seconds older than the last. The gauges hold the health after the hit: 1000 - 185 = 815.
  cast[0].server.Send(DamageHit{.damage = 185, .hp = {815, 1000}});
  cast[1].server.Send(DamageHit{.damage = 612, .hp = {388, 1000}, .isCritical = true});
  cast[2].server.Send(DamageCurseHit{.damage = 24, .hp = {150, 1000}, .typeCurse = Curse::Poison});
  cast[3].server.Send(DamageCurseHit{.damage = 31, .hp = {600, 1000}, .typeCurse = Curse::Burn});
  cast[4].server.Send(OHpHeal{500, {900, 1000}});
  cast[5].server.Send(WindEffect{80, {120, 300}});
  cast[7].server.Send(IceBombActivated{IceStage::Smashed});
  cast[9].server.Send(PowUse{});
  Shot("hits", 0.18f);
}

}  // namespace
}  // namespace craterwind::fighter_presentation
