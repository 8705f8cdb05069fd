/*
 * Plays duels through the commands a client would send, then checks the fighters' state, the
 * projectiles in the air and the messages each side hears. The first tests follow a shot from
 * arming through release to damage, crater or disappearance, along with refusals and weapon
 * switches. The HostileCommands tests send commands that must have no effect: each case prepares a
 * fighter, records what it has, attacks, and compares. Waiting matters throughout, because effects
 * and messages take ticks to appear.
 */
#include <limits>

#include "engine/physics/body.h"
#include "tests/battle_rules/duel.h"

namespace craterwind::battle_rules {
namespace {

using referee_message::ExplosionCallObs;

TEST(Shooting, AShellHurtsInBothDirectionsAndChargesTheVictimsPower) {
  Duel duel;
  for (const auto& [shooter, victim] :
       {std::pair{&duel.red, &duel.blue}, {&duel.blue, &duel.red}}) {
    duel.Do(*shooter, motor::AddShell{});
    EXPECT_EQ((*shooter)->spEnergy, 230);
    duel.Shoot(*shooter, (*victim)->BasePositionDamage());

    const auto hit = shooter->HeardOf(*victim->Fighter()).Last<presentation::DamageHit>();
    EXPECT_GT(hit.damage, 80);
    // On the second pass red is the victim and still has its full 1000, so this also shows that
    // its own shot did not hurt it.
    EXPECT_EQ(hit.hp.current, 1000 - hit.damage);
    // Damage taken fills the victim's gauge, with 800 points making it full: a hit of 100 would
    // give 0.125.
    EXPECT_FLOAT_EQ(victim->Heard().Last<motor::PowRefresh>().PowS, hit.damage / 800);
  }
}

TEST(Shooting, AMissDigsACraterThatEveryClientIsToldOf) {
  Duel duel;
  const Vec2 spot{15, duel.GroundAt(15)};
  duel.Do(duel.red, motor::AddShell{});
  duel.Shoot(duel.red, spot);

  // Read from blue's client although red fired, since both must end up with the same terrain.
  const auto crater = duel.blue.FromReferee().Last<ExplosionCallObs>();
  EXPECT_NEAR(crater.posx, spot.x, 1);
  EXPECT_LT(duel.GroundAt(crater.posx), spot.y - 0.5f);
  EXPECT_EQ(duel.blue->Life, 1000);
}

TEST(Shooting, ADoubleFiresThreeVolleysAndATridentThreeAbreast) {
  Duel duel(Red(), Blue(weapon::iceBow));
  duel.Do(duel.red, motor::WeaponMove{});
  duel.Release(duel.red, {15, 0});
  // Only the first volley is in the air now; the other two follow during the run below, which
  // makes three shoot messages in all.
  EXPECT_EQ(duel.Projectiles().size(), 1U);
  duel.Do(duel.red, motor::AddShell{});
  EXPECT_EQ(duel.red->arms.armed.add50, 0) << "armed between two volleys";
  duel.Run(6);
  EXPECT_EQ(duel.red.Heard().Count<presentation::OSetShoot>(), 3);

  duel.Do(duel.blue, motor::SwitchWeapon{}, motor::WeaponMove{});
  duel.Release(duel.blue, {-15, 0});
  const auto shots = duel.Projectiles();
  // An assertion, because the indexing below needs three entries. The count also shows that none
  // of red's volleys are still flying.
  ASSERT_EQ(shots.size(), 3U);
  EXPECT_NEAR(shots[1]->angle - shots[2]->angle, 15, 1);
}

TEST(Shooting, AShotThatMissesTheMapIsRemoved) {
  Duel duel;
  duel.Do(duel.red, motor::AddShell{}, motor::StartFire{}, motor::EndFire{1});
  ASSERT_EQ(duel.Projectiles().size(), 1U);
  duel.Run(8);
  EXPECT_TRUE(duel.Projectiles().empty());
  EXPECT_EQ(duel.red.FromReferee().Count<ExplosionCallObs>(), 0);
}

TEST(Shooting, TheShotsOfAPlayerWhoLeftStillCountForThem) {
  ScriptedBattle battle({.map = 1, .players = 3});
  ScriptedPlayer& leaver = battle.Add(Red());
  ScriptedPlayer& victim = battle.Add(Blue());
  // A teammate keeps team 1 standing after the shooter leaves, so the battle goes on until the
  // shot lands.
  battle.Add(StarterLoadout(redTeam, 1));
  battle.Begin();
  // With one point of life left, whatever damage the shot does is enough to end the battle.
  victim->Life = 1;
  leaver.Send(motor::WeaponMove{});
  leaver.Send(motor::StartFire{});
  // The power is worked out before the disconnect, while the leaver still has a fighter to aim
  // from.
  leaver.Send(motor::EndFire{*test::PowerFor(*leaver.Fighter(), victim->BasePositionDamage())});
  battle.Step(2);
  leaver.Disconnect();

  EXPECT_EQ(battle.AwaitOutcome(10).Int("whowin"), 1);
  EXPECT_FALSE(leaver.Fighter());
  // The kill is credited by client id, which outlives the fighter.
  EXPECT_EQ(battle.Reported("DiedRecords").at(0).Text("killer"), leaver.cid);
}

TEST(Shooting, RefusalsNameTheirReason) {
  auto loadout = Red();
  loadout.weapons[0].stats.sp = 900;
  // A gun id of 0 makes the second slot count as empty, which the switch below relies on.
  loadout.weapons[1].gunId = 0;
  Duel duel(loadout);
  // A low spending limit lets the second skill armed below exceed it.
  duel.Data().SpMaxUsed = 100;

  duel.Do(duel.red, motor::StartFire{});
  EXPECT_EQ(Duel::Refusal(duel.red), ErrorCode::NoSkill);
  duel.Do(duel.red, motor::SwitchWeapon{});
  EXPECT_EQ(Duel::Refusal(duel.red), ErrorCode::NoOtherWeapon);
  duel.Do(duel.red, motor::WeaponMove{}, motor::AddShell{});
  EXPECT_EQ(Duel::Refusal(duel.red), ErrorCode::SkillLimitReached);
  // The release comes without StartFire, so it disarms without firing. That must also clear what
  // was counted against the limit, or the new shell would be refused again.
  duel.Do(duel.red, motor::EndFire{}, motor::AddShell{});
  EXPECT_EQ(Duel::Refusal(duel.red), std::nullopt) << "the limit outlasted the disarming";

  duel.Do(duel.blue, motor::WeaponMove{}, motor::SwitchWeapon{});
  EXPECT_EQ(Duel::Refusal(duel.blue), ErrorCode::WeaponSkillInUse);
  duel.blue->spEnergy = 5;
  duel.Do(duel.blue, motor::onJump{});
  EXPECT_EQ(Duel::Refusal(duel.blue), ErrorCode::InsufficientEnergy);
}

TEST(Shooting, ASwitchChangesStatsAndAimButNotLife) {
  auto loadout = Red(weapon::axe);
  loadout.weapons[1] = Red(weapon::lightWand).weapons[1];
  loadout.weapons[1].stats.atk = 777;
  // A tiny life value on the second weapon would show up in the gauge if switching copied it along
  // with the attack.
  loadout.weapons[1].stats.hp = 5;
  Duel duel(loadout);
  duel.Do(duel.red, motor::SwitchWeapon{});

  EXPECT_EQ(duel.red->stats.AttackStat, 777);
  EXPECT_EQ(duel.red->Hp(), (battle_protocol::Gauge{1000, 1000}));
  EXPECT_EQ(duel.red.Heard().Last<presentation::OAngleAction>().aim.angle,
            duel.Data().WeaponMaxAngle[weapon::lightWand]);
}

TEST(Shooting, ARefusedReleaseKeepsASpecialButNotABombsEffect) {
  Duel duel(Red(), Carrying(Blue(), {item::fireBomb}));
  // No StartFire precedes the release, so it is refused. The whole armed state is compared, which
  // shows that the shell is dropped while the special and its burn effect stay.
  duel.Do(duel.red, motor::WeaponSpecial{}, motor::AddShell{}, motor::EndFire{0.5f});
  EXPECT_EQ(duel.red->arms.armed,
            (ArmedShot{.isWeaponEffect = true, .effectType = EffectType::Burn}));
  duel.Do(duel.blue, motor::useItem{0}, motor::EndFire{0.5f});
  EXPECT_EQ(duel.blue->arms.armed, ArmedShot{});
  // The aim that follows is the weapon's, and still names the item that was thrown.
  const auto aim = duel.blue.Heard().Last<presentation::OAngleAction>().aim;
  EXPECT_EQ(aim.typeAngle, battle_protocol::AimKind::Weapon);
  EXPECT_EQ(aim.itemId, item::fireBomb);
}

// Holds copies of what a command could cost or change, so the fighter can move on without altering
// the earlier record. A field left out here is one that ChangeNothing cannot notice.
struct Snapshot {
  explicit Snapshot(const MotorRB& fighter)
      : life(fighter.Life),
        sp(fighter.spEnergy),
        armed(fighter.arms.armed),
        items(fighter.specials.itemData),
        flags{fighter.LockPlayer,       fighter.arms.isStartFire, fighter.arms.IsPrimary(),
              fighter.legs.IsWalking(), fighter.legs.OnJump(),    fighter.legs.FacingRight()} {}
  friend bool operator==(const Snapshot&, const Snapshot&) = default;

  float life;
  float sp;
  ArmedShot armed;
  std::array<int, 3> items;
  std::array<bool, 6> flags;
};

void SendEverything(const battle_protocol::FighterCommands& commands) {
  // The commands have different types, so a tuple and a fold send them; the comma operator keeps
  // them in the order listed.
  std::apply([&](auto... command) { (commands.Send(command), ...); },
             std::tuple(motor::WalkLeft{}, motor::onJump{}, motor::SwitchWeapon{}, motor::Pow{},
                        motor::AddShell{}, motor::WeaponMove{}, motor::WeaponSpecial{},
                        motor::mountSpecial{}, motor::useItem{0}, motor::StartFire{},
                        motor::EndFire{0.5f}, motor::ImReady{}));
}

TEST(HostileCommands, ChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(Duel&)> prepare;
    std::function<void(Duel&)> attack;
  };
  const auto nothing = [](Duel&) {};
  const auto everything = [](Duel& d) { SendEverything(d.red.CommandsOf(*d.red.Fighter())); };
  // The useful cases are those where something could really be lost. The NaN release must leave
  // the shell armed and the charge running, and the slots tried lie just outside the three that
  // exist, plus the largest int. Readying again starts from 1 SP, since a refill would be
  // invisible on a full fighter, and its long text must not reach the log.
  const Case cases[] = {
      {"for another's fighter", nothing,
       [](Duel& d) { SendEverything(d.blue.CommandsOf(*d.red.Fighter())); }},
      {"while locked", [](Duel& d) { d.red->LockPlayer = true; }, everything},
      {"while dead", [](Duel& d) { d.red->Died("p5"); }, everything},
      {"slots that do not exist", nothing,
       [](Duel& d) {
         for (const int slot : {-1, 3, std::numeric_limits<int>::max()}) {
           d.red.Send(motor::useItem{slot});
         }
       }},
      {"an item used twice", [](Duel& d) { d.Do(d.red, motor::useItem{0}); },
       [](Duel& d) { d.red.Send(motor::useItem{0}); }},
      {"a power that is no number",
       [](Duel& d) { d.Do(d.red, motor::AddShell{}, motor::StartFire{}); },
       [](Duel& d) { d.red.Send(motor::EndFire{std::numeric_limits<float>::quiet_NaN()}); }},
      {"a power shot without the gauge", nothing, [](Duel& d) { d.red.Send(motor::Pow{}); }},
      {"ready again", [](Duel& d) { d.red->spEnergy = 1; },
       [](Duel& d) { d.red.Send(motor::ImReady{std::string(1000, 'x')}); }},
  };
  for (const Case& c : cases) {
    // The potion and the horse give the item and mount commands something to act on; without them
    // a refusal would prove little.
    Duel duel(Mounted(Carrying(Red(), {item::heal}), mount::horse));
    c.prepare(duel);
    const Snapshot before(*duel.red.Fighter());
    c.attack(duel);
    duel.Run(0.3f);
    // Checked early, because a stray projectile might already have landed or been removed after
    // the longer wait below.
    EXPECT_TRUE(duel.Projectiles().empty()) << c.what;
    duel.Run(4);
    EXPECT_TRUE(Snapshot(*duel.red.Fighter()) == before) << c.what;
    EXPECT_EQ(duel.server.Logged("xxxx"), 0) << c.what;
  }
}

// What the fighter cannot pay for, may not do in its state, or has already done, costs nothing and
// fires nothing.
TEST(HostileCommands, ThoseThatTheFighterCannotMakeNowAreRefused) {
  struct Case {
    const char* what;
    battle_server::Loadout loadout;
    std::function<void(Duel&)> prepare;
    std::function<void(Duel&)> attack;
    // Optional, for effects that SP and projectiles do not reveal. Cases without it rely on the
    // common checks in the loop.
    std::function<void(Duel&)> check = [](Duel&) {};
  };
  // Leaves the fighter exactly one point short, so the refusal is tested right at the price.
  const auto shortOf = [](float cost) { return [cost](Duel& d) { d.red->spEnergy = cost - 1; }; };
  const auto send = [](auto command) { return [command](Duel& d) { d.red.Send(command); }; };
  const auto full = [](Duel& d) { d.red->specials.SetPower(1); };
  const auto noPowerShot = [](Duel& d) { EXPECT_FALSE(d.red->arms.armed.isPow); };
  const auto horse = Mounted(Red(), mount::horse);
  const auto potion = Carrying(Red(), {item::heal, item::none, item::none});
  const Case cases[] = {
      {"a walk short of a step's SP", Red(),
       [](Duel& d) { d.red->spEnergy = static_cast<float>(d.Data().WalkCost) - 1; },
       send(motor::WalkLeft{}), [](Duel& d) { EXPECT_FALSE(d.red->legs.IsWalking()); }},
      {"a switch short of its SP", Red(), shortOf(100), send(motor::SwitchWeapon{}),
       [](Duel& d) { EXPECT_TRUE(d.red->arms.IsPrimary()); }},
      {"a jump in the air", Red(),
       [](Duel& d) {
         d.Do(d.red, motor::onJump{});
         // Long enough to be well off the ground; the assertion confirms that the fighter has not
         // landed again, or the second jump would be legitimate.
         d.Run(0.6f);
         ASSERT_TRUE(d.red->legs.OnJump());
       },
       send(motor::onJump{})},
      {"a second trident", Red(),
       [](Duel& d) { d.Do(d.red, motor::SwitchWeapon{}, motor::WeaponMove{}); },
       send(motor::WeaponMove{})},
      {"a charge while locked", Red(),
       [](Duel& d) {
         d.Do(d.red, motor::AddShell{});
         d.red->LockPlayer = true;
       },
       send(motor::StartFire{}), [](Duel& d) { EXPECT_FALSE(d.red->arms.isStartFire); }},
      {"a release by one who was locked while charging", Red(),
       [](Duel& d) {
         d.Do(d.red, motor::AddShell{}, motor::StartFire{});
         // The lock comes after the charge has begun, so the release itself has to check it and
         // cannot rely on StartFire having done so.
         d.red->LockPlayer = true;
       },
       send(motor::EndFire{0.5f})},
      {"a special short of its SP", Red(),
       [](Duel& d) {
         d.red->spEnergy = At(d.Data().ItemSkillCost, d.red->arms.InHand().skill) - 1;
       },
       send(motor::WeaponSpecial{}),
       [](Duel& d) { EXPECT_FALSE(d.red->arms.armed.isWeaponEffect); }},
      {"a shield raised while charging", Red(weapon::shieldAndSword),
       [](Duel& d) { d.Do(d.red, motor::AddShell{}, motor::StartFire{}); },
       send(motor::WeaponSpecial{})},
      {"a special over a bomb", Carrying(Red(), {item::fireBomb}),
       [](Duel& d) { d.Do(d.red, motor::useItem{0}); }, send(motor::WeaponSpecial{})},
      {"a mount special in its cool-down", horse,
       [](Duel& d) {
         d.Do(d.red, motor::mountSpecial{});
         // Waits out the special's duration plus a second, so that the cool-down is what refuses
         // the second use and not the first one still running.
         d.Run(d.Data().MountDuration[mount::horse] + 1);
       },
       send(motor::mountSpecial{})},
      {"a mount special short of its SP", horse,
       [](Duel& d) { d.red->spEnergy = d.Data().MountSkillCost[mount::horse] - 1; },
       send(motor::mountSpecial{})},
      {"a mount special in ice", horse, [](Duel& d) { d.red->status.SolidIce(5); },
       send(motor::mountSpecial{})},
      {"a mount special at take-off", horse, [](Duel& d) { d.Do(d.red, motor::onJump{}); },
       send(motor::mountSpecial{})},
      {"a mount special without a mount", Red(), [](Duel&) {}, send(motor::mountSpecial{}),
       [](Duel& d) { EXPECT_EQ(d.red.Heard().Count<motor::mountSkillLock>(), 0); }},
      {"a second power shot on a full gauge", Red(),
       [&](Duel& d) {
         full(d);
         d.Do(d.red, motor::Pow{});
         // The first power shot used the gauge, so it is filled again. The refusal must then come
         // from the shot already armed, and the gauge must stay at 1.
         full(d);
       },
       send(motor::Pow{}), [](Duel& d) { EXPECT_EQ(d.red->specials.PowS(), 1); }},
      {"a power shot over a special", Red(),
       [&](Duel& d) {
         d.Do(d.red, motor::WeaponSpecial{});
         // Filled after the special is armed, so the power shot is refused for the special and not
         // for lack of power.
         full(d);
       },
       send(motor::Pow{}), noPowerShot},
      {"a power shot while charging", Red(),
       [&](Duel& d) {
         d.Do(d.red, motor::AddShell{}, motor::StartFire{});
         full(d);
       },
       send(motor::Pow{}), noPowerShot},
      {"a potion short of its SP", potion,
       [](Duel& d) { d.red->spEnergy = d.Data().CostOfItem(item::heal) - 1; },
       send(motor::useItem{0}),
       [](Duel& d) { EXPECT_EQ(d.red->specials.itemData[0], item::heal); }},
      {"a potion over a power shot", potion,
       [&](Duel& d) {
         full(d);
         d.Do(d.red, motor::Pow{});
       },
       send(motor::useItem{0}),
       [](Duel& d) { EXPECT_EQ(d.red->specials.itemData[0], item::heal); }},
      {"an empty slot", potion, [](Duel&) {}, send(motor::useItem{1}),
       [](Duel& d) { EXPECT_TRUE(d.Reported("RegisterItem").empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Duel duel(c.loadout);
    c.prepare(duel);
    // Recorded after the preparation, which may itself have spent SP; only the attack is measured.
    const float sp = duel.red->spEnergy;
    c.attack(duel);
    // One tick more than a send interval, so that the command has been handled and its messages
    // have gone out before the checks.
    duel.Step(1 + net::NetworkManager::ticksPerSend);
    c.check(duel);
    EXPECT_EQ(duel.red->spEnergy, sp);
    duel.Run(0.3f);
    EXPECT_TRUE(duel.Projectiles().empty());
  }
}

TEST(HostileCommands, AWildPowerIsHeldToTheWeaponsRange) {
  // Finite values are clamped and still fire, unlike the NaN above, which is refused. A huge power
  // gives the full speed of about 25, and a hugely negative one a projectile almost at rest.
  for (const auto& [power, speed] : {std::pair{1e30f, 25.0f}, {-1e30f, 0}}) {
    Duel duel;
    duel.Do(duel.red, motor::AddShell{}, motor::StartFire{}, motor::EndFire{power});
    // The tolerance of 1 leaves room for the speed that gravity adds before the projectile is
    // inspected.
    EXPECT_NEAR(duel.Projectiles().at(0)->Get<Body>().Velocity().Length(), speed, 1);
  }
}

}  // namespace
}  // namespace craterwind::battle_rules
