/*
 * Builds avatars in a test runtime and reads back picture names, active flags, parents and
 * animator states instead of comparing pixels. The fixture installs the avatar module for each
 * test, Show puts a figure on the shared stage and remembers it in doll, and Part and PictureOf
 * then look inside that latest figure. Tests that change a look in place write to playerData->look
 * first and then call the matching loader or hide method, such as WeaponLoad or HideCupx, before
 * they read the result. Animations advance through Run and Step, so checks on timed states come
 * after one of these.
 */
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "avatar/char_manager.h"
#include "avatar/char_manager_pose.h"
#include "avatar/flag_manager.h"
#include "avatar/icons.h"
#include "avatar/item_kind.h"
#include "avatar/module.h"
#include "avatar/name_plate.h"
#include "common/pose_code.h"
#include "engine/animation/animator.h"
#include "engine/draw/sprite.h"
#include "engine/scene/assets.h"
#include "session/names.h"
#include "tests/support/ears.h"
#include "tests/support/test_runtime.h"

namespace craterwind::avatar {
namespace {

namespace pose = common::pose;
using common::WeaponOffset;

using testing::HasSubstr;
using testing::Not;

// The two prefabs are instantiated before the component is added, so its children already exist at
// that moment. The avatar has no look yet: the caller has to follow with IStart.
template <class Builder>
Builder& Make(Runtime& runtime) {
  Object& avatar = runtime.GetWorld().Create("Avatar");
  avatar.Instantiate("avatar/stand");
  avatar.Instantiate("avatar/name_plate");
  return avatar.Add<Builder>();
}

// Member order matters: stage is created from runtime, so runtime has to be declared first.
// Install runs in the constructor body, after the stage exists but before a test can show a
// figure.
class Avatar : public testing::Test {
 protected:
  Avatar() { Install(runtime); }

  // Each call points doll at the new figure, so Part and PictureOf stop describing the earlier
  // one. A test that needs something from the earlier figure has to copy it first.
  CharManagerPose& Show(const Look& look, int mountId = noMount) {
    doll = ShowFigure(stage, look, mountId);
    return *doll;
  }
  Object& Part(std::string_view id) const { return doll->GetObject().Part(id); }
  std::string PictureOf(std::string_view id) const { return Part(id).Get<Sprite>().PictureName(); }

  test::TestRuntime runtime;
  Object& stage = runtime.GetWorld().Create("Stage");
  Ref<CharManagerPose> doll;
};

TEST_F(Avatar, AFlagNumberOutsideItsFiveDrawsTheFirst) {
  Assets& assets = runtime.GetAssets();
  EXPECT_EQ(GuildFlag(assets, 2, 4), GuildFlagIcon(assets, 2, 4));
  // Each pair breaks one bound only: 5 is one past the last of the five, -1 lies below the first,
  // and 1 << 30 is far beyond any table. The other number is 0 already, so these pairs cannot tell
  // whether one number or both fall back.
  for (const auto& [bg, icon] : {std::pair{5, 0}, {0, 5}, {-1, 0}, {0, 1 << 30}}) {
    EXPECT_EQ(GuildFlag(assets, bg, icon), GuildFlag(assets, 0, 0)) << bg << " " << icon;
  }
  Object& flag = runtime.Build("<Screen/>").Instantiate("avatar/flag");
  // Here the two numbers are told apart: the valid 3 is kept and only the 99 becomes 0.
  flag.Get<FlagManager>().LoadStart(3, 99);
  EXPECT_EQ(flag.Get<ui::Image>().PictureName(), GuildFlag(assets, 3, 0));
}

TEST_F(Avatar, IdsOfZeroBecomeTheGendersDefaults) {
  const auto settled = [&](int gender) {
    // The look is read back from playerData, not from the argument, because the defaults are
    // filled in on the figure's side. For a male, head 0 comes back as 9 and character 0 as 1,
    // while eyes 0 are already his default.
    const Look look =
        Show({.GenderId = gender, .EyeId = 0, .HeadId = 0, .CharacterId = 0}).playerData->look;
    return std::array{look.EyeId, look.HeadId, look.CharacterId};
  };
  EXPECT_EQ(settled(male), (std::array{0, 9, 1}));
  EXPECT_EQ(settled(female), (std::array{2, 12, 2}));
}

TEST_F(Avatar, IdsFromAHostilePeerDrawNothingAndLeaveABody) {
  // The helmets and armours on the contact sheets end at 114, so 115 is the first id past them.
  // Two billion still fits an int, but adding to it or multiplying it could overflow.
  for (const int id : {-1, 115, 2'000'000'000}) {
    Show({id, id, id, id, id, id, id, id, id, id, id, id, id, id, id, id, id, id}, id)
        .ChangePet(id);
    doll->Driver().AnimProperPose();
    runtime.Run(1.2f);
    // A mount id outside the range counts as no mount, so the figure stands on foot instead of on
    // something that cannot be built.
    EXPECT_EQ(doll->Rig().mountId, noMount);
    for (const char* part : {"eyes", "hairFront", "CupPos", "cape", "Weapon", "flag"}) {
      EXPECT_EQ(PictureOf(part), "") << part;
    }
    EXPECT_NE(PictureOf("torso"), "");
    // The loop runs one kind past each end of the catalogue: 0 lies below the first kind and 22
    // follows the trumpets at 21.
    for (int kind = 0; kind <= 22; ++kind) {
      // Kinds 10 to 12 have one picture each, whatever the id.
      if (kind < 10 || kind > 12) {
        EXPECT_EQ(ItemIcon(runtime.GetAssets(), {kind, id}), "");
      }
    }
  }
  // Weapon 12 exists but levels end at 6, so a good id with a level one too high must give no
  // picture either.
  EXPECT_EQ(WeaponIcon(runtime.GetAssets(), 12, 7), "");
  EXPECT_EQ(ItemIcon(runtime.GetAssets(), {.kind = 10, .id = 1}), "items/gauntlet");
  // Kinds at the ends of their range, as a hostile backend may send them, are no picture.
  for (const int kind : {std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max()}) {
    EXPECT_EQ(ItemIcon(runtime.GetAssets(), {.kind = kind, .id = 1}), "") << kind;
  }
}

TEST_F(Avatar, AHelmetTrimsTheHairOnlyWhileItIsShown) {
  // This is a reference into the living figure, so the changes below reach it directly. Helmet 14
  // covers the hair, which is why the front hair starts without its top.
  PlayerData& figure = *Show({.HeadId = 42, .CupId = 14}).playerData;
  EXPECT_THAT(PictureOf("hairFront"), HasSubstr("top=none"));
  figure.look.HideCup = 1;
  figure.HideCupx();
  EXPECT_THAT(PictureOf("hairFront"), HasSubstr("top=spikes"));
  figure.look.HideCup = 2;
  figure.HideCupx();
  // Loading the helmet again while it is hidden must neither bring it back nor trim the hair:
  // CupLoad has to respect HideCup as HideCupx does.
  figure.CupLoad();
  EXPECT_FALSE(Part("CupPos").Shown());
  EXPECT_THAT(PictureOf("hairFront"), HasSubstr("top=spikes"));
}

TEST_F(Avatar, ACapeThatStartsHiddenCanBeShown) {
  PlayerData& figure = *Show({.CapaId = 4, .HideCape = 1}).playerData;
  // Part finds the cape although it is inactive. The object is there from the start, so HideCapex
  // can switch it on without another load.
  EXPECT_FALSE(Part("cape").Active());
  figure.look.HideCape = 0;
  figure.HideCapex();
  EXPECT_TRUE(Part("cape").Active());
}

TEST_F(Avatar, AChangedWeaponIsHeldByItsOwnTypeAndKeepsTheRigValid) {
  // The rig is copied by value on purpose: the checks after WeaponLoad go through this old copy,
  // so they also prove that its references outlive a change of weapon.
  const FighterRig rig = Show({.GunId = 4, .WeaponType = 1, .GunId2 = 5, .WeaponType2 = 3}).Rig();
  EXPECT_EQ(rig.ChargePos->Parent(), &Part("ShieldHand"));

  // Both the id and the type have to be written before WeaponLoad. Going from type 1 to type 2
  // moves the charge point from the shield hand to the weapon, moves the shield hand under GunPos2
  // and shows the quiver.
  rig.playerData->look.GunId = 1;
  rig.playerData->look.WeaponType = 2;
  rig.playerData->WeaponLoad();
  EXPECT_TRUE(Part("Quaver").Shown());
  EXPECT_EQ(Part("ShieldHand").Parent(), &Part("GunPos2"));
  EXPECT_EQ(rig.ChargePos->Parent(), &Part("Weapon"));

  // False brings the second weapon forward: its own charge point becomes active, and the first
  // weapon's point and hand go inactive.
  rig.playerData->WeaponSwitch(false);
  EXPECT_FALSE(rig.ChargePos->Active());
  EXPECT_FALSE(Part("ShieldHand").Active());
  EXPECT_TRUE(rig.ChargePos2->Active());
  EXPECT_THAT(PictureOf("Weapon2"), HasSubstr("axe"));
}

// A full load ends with the long weapon, whose type then decides the quiver until the primary
// weapon alone is loaded again; a switch of weapons leaves it be.
TEST_F(Avatar, TheQuiverGoesWithTheWeaponLoadedLast) {
  const FighterRig rig = Show({.GunId = 1, .WeaponType = 2, .GunId2 = 5, .WeaponType2 = 3}).Rig();
  EXPECT_FALSE(Part("Quaver").Shown());
  rig.playerData->WeaponSwitch(false);
  rig.playerData->WeaponSwitch(true);
  EXPECT_FALSE(Part("Quaver").Shown());
  rig.playerData->WeaponLoad();
  EXPECT_TRUE(Part("Quaver").Shown());
  // The types are the other way round here: type 2 is the long weapon, which loads last, so the
  // quiver shows although the primary is of type 3.
  Show({.GunId = 5, .WeaponType = 3, .GunId2 = 12, .WeaponType2 = 2});
  EXPECT_TRUE(Part("Quaver").Shown());
}

TEST_F(Avatar, EveryStateThatABattleAsksForExists) {
  for (int mountId = 0; mountId <= 6; ++mountId) {
    const FighterRig& rig = Show({}, mountId).Rig();
    // Playing a state that does not exist is logged rather than thrown, so nothing fails here. The
    // count of such messages at the end of the test gives the verdict.
    for (const char* state : {"Rearing", "Hurt", "Jump", "Charge", "Dead"}) rig.anim->Play(state);
  }
  const FighterRig& rig = doll->Rig();
  for (const char* state : {"Talk", "Ltalk", "Enrage", "Shoot", "OnShoot", "Greedy", "Normal"}) {
    rig.manim->Play(state);
  }
  rig.panim->Play("DShield1");
  for (int type = 0; type <= 5; ++type) {
    for (const std::string state : {"Idle", "Pose", "Dead", "FDead"}) {
      rig.panim->Play(state + std::to_string(type));
    }
    for (const std::string state : {"Shoot", "Hurt"}) {
      // Shoot and Hurt are numbered from 1, so type 0 borrows the first: it plays Shoot1 and
      // Hurt1.
      rig.panim->Play(state + std::to_string(std::max(type, 1)));
    }
    for (const int code : {2, 3, 7, 10, 22, 52, 72}) {
      // Going back to Idle0 before each code keeps the state reached by the previous code from
      // passing the check for this one.
      rig.panim->Play("Idle0");
      rig.panim->SetInteger("State", code + WeaponOffset(type));
      runtime.Step();
      EXPECT_THAT(rig.panim->State(), Not(HasSubstr("Idle"))) << code << " of type " << type;
    }
  }
  EXPECT_EQ(runtime.Logged("has no state"), 0);
}

TEST_F(Avatar, AHitPlaysOutBeforeTheCodeHoldsAgainAndDeathIsFinal) {
  Animator& body = *Show({}).Rig().panim;
  // The code is set before the hit, so the two compete: at 0.3 seconds Hurt3 still plays with the
  // open eyes hidden, and by 0.7 seconds the code has taken over and the body walks. After FDead3
  // the same code is still set, yet it must not raise the body again.
  body.SetInteger("State", 252);
  body.Play("Hurt3");
  runtime.Run(0.3f);
  EXPECT_EQ(body.State(), "Hurt3");
  EXPECT_FALSE(Part("eyes").Active());
  runtime.Run(0.4f);
  EXPECT_EQ(body.State(), "Walk");
  EXPECT_TRUE(Part("eyes").Active());
  body.Play("FDead3");
  runtime.Run(2);
  EXPECT_EQ(body.State(), "FDead3");
}

TEST_F(Avatar, TheLegsWalkOnWhileTheArmsAimUnlessMounted) {
  const FighterRig& rig = Show({}).Rig();
  rig.panim->SetInteger("State", 103);
  // State drives the upper body and FState the legs, so both can hold at once. FState stays at
  // walking when the mount arrives, yet the legs must then ride.
  rig.panim->SetInteger("FState", pose::walking);
  runtime.Run(0.1f);
  EXPECT_EQ(rig.panim->State(), "Aim2");
  EXPECT_EQ(Part("legs").Get<Animator>().State(), "Walk");
  doll->ReUpdateMount(3);
  runtime.Run(0.1f);
  EXPECT_EQ(Part("legs").Get<Animator>().State(), "Ride");
}

TEST_F(Avatar, AMountIsSwappedUnderTheSameRider) {
  // A copy keeps the references from before the swap, whereas `after` below is the current rig.
  // Comparing them shows what was replaced and what was carried over.
  const FighterRig before = Show({.WeaponType = 3}).Rig();
  EXPECT_EQ(before.barrelPivot->name, "URotaion");
  EXPECT_EQ(before.FirePos->position, (Vec2{1.63f, 2.1f}));
  doll->ReUpdateMount(5);
  doll->Driver().AnimProperPose();
  runtime.Run(1.1f);

  const FighterRig& after = doll->Rig();
  // The old mount's animator is gone, so the copied reference tests false. The rider is the very
  // same object, now found below the new mount.
  EXPECT_FALSE(before.anim);
  EXPECT_EQ(
      doll->GetObject().FindChild("Mounth/MounthLoc/Pet/body/Player/PlayerLoc/PlayerFightData"),
      before.PlayerFighter);
  EXPECT_EQ(after.barrelPivot->name, "Player");
  EXPECT_EQ(after.FirePos->position, (Vec2{2.13f, 1.35f}));
  EXPECT_EQ(after.anim->State(), "Proud");
  EXPECT_EQ(after.panim->GetInteger("State"), 210);
}

TEST_F(Avatar, BuildingAgainLeavesNothingBehind) {
  auto& walker = Make<CharManager>(runtime);
  walker.IStart(2, {}, 1, 3);
  const std::size_t objects = runtime.GetWorld().ObjectCount();
  // A different build in between has to be undone completely. The first and last calls have equal
  // arguments, so a difference in the count can only be objects left over.
  walker.IStart(4, {}, 1, 0);
  walker.IStart(2, {}, 1, 3);
  runtime.Step();
  EXPECT_EQ(runtime.GetWorld().ObjectCount(), objects);
}

TEST_F(Avatar, OnlyACharacterWithAnIdOpensAProfile) {
  std::vector<std::string> asked;
  runtime.Service<AvatarRequests>().viewProfile.Connect(
      &stage, [&](const std::string& cid) { asked.push_back(cid); });
  // This figure has no cid, so the request must stay silent. Exactly one entry at the end proves
  // that only the second call was sent.
  Show({}).viewProfile();
  doll->cid = "77";
  doll->viewProfile();
  EXPECT_THAT(asked, testing::ElementsAre("77"));
}

TEST_F(Avatar, AnEnemyShowsItsLevelShieldOnlyIfItIsABot) {
  for (const bool isBot : {false, true}) {
    auto& fighter = Make<CharManagerDm>(runtime);
    // Both fighters are given level 45, but an enemy who is not a bot is drawn with the shield of
    // level 1.
    fighter.IStart(noMount, {}, 45, {.isEnemyFighter = true, .isBot = isBot});
    EXPECT_EQ(fighter.GetObject().Part<ui::Image>("ShieldImg").PictureName(),
              LevelShieldIcon(isBot ? 45 : 1));
  }
}

// Whatever has a name can be seen: as an icon, and on the figure for what is worn, and an id does
// not look like the one before it.
TEST_F(Avatar, EveryNamedThingHasAPictureOfItsOwn) {
  struct OnFigure {
    int kind;
    int Look::* id;
    std::initializer_list<std::string_view> parts;
  };
  // A kind without a row here has only its icon checked. Where an item may be drawn in one of two
  // places, such as a weapon or a shield, both parts are listed.
  const OnFigure worn[] = {{1, &Look::GunId, {"Weapon", "ShieldHand"}},
                           {2, &Look::CupId, {"CupPos", "crest"}},
                           {3, &Look::CharacterId, {"torso"}},
                           {4, &Look::CapaId, {"cape", "wings"}},
                           {15, &Look::HeadId, {"hairFront", "hairBack"}},
                           {16, &Look::EyeId, {"eyes"}}};
  Assets& assets = runtime.GetAssets();
  for (int kind = 1; kind <= Number(ItemKind::Trumpet); ++kind) {
    const auto names = session::ItemNameDictionary(kind);
    const auto* figure = std::ranges::find(worn, kind, &OnFigure::kind);
    std::string lastIcon, lastParts;
    for (int id = 0; id < std::ssize(names); ++id) {
      if (names[static_cast<std::size_t>(id)].empty()) continue;
      // The drawings are compared, not the picture names, since two different names could still
      // give the same image. Each is compared only with the previous named id of its kind.
      const std::string icon = assets.GetPicture(ItemIcon(assets, {.kind = kind, .id = id})).Svg();
      EXPECT_NE(icon, lastIcon) << kind << " " << id;
      lastIcon = icon;
      if (figure == std::end(worn)) continue;
      Look look{.GenderId = male};
      look.*(figure->id) = id;
      Show(look);
      std::string parts;
      // The picture names of the parts are joined, so a change in one of them is enough to tell
      // two ids apart.
      for (const std::string_view part : figure->parts) parts += PictureOf(part);
      EXPECT_NE(parts, lastParts) << kind << " " << id;
      lastParts = parts;
    }
  }
  for (int mount = 1; mount < std::ssize(session::petname); ++mount) {
    if (session::petname[static_cast<std::size_t>(mount)].empty()) continue;
    EXPECT_NE(MountIcon(assets, mount), "") << mount;
    EXPECT_EQ(Show({}, mount).Rig().mountId, mount);
  }
}

TEST(LevelShield, TiersChangeAfterEachTwentiethLevel) {
  // The pairs sit on the borders: 20 is still tier 1 and 21 is tier 2. The first step comes early,
  // at 11, and levels below 1 or above 100 fall back to tier 0.
  for (const auto& [level, tier] : std::initializer_list<std::pair<int, int>>{
           {-3, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {80, 4}, {81, 5}, {100, 5}, {101, 0}}) {
    EXPECT_EQ(LevelShieldTier(level), tier) << level;
  }
}

TEST(ServerAvatar, IsMaleAndRunsWithoutGraphicsOrSound) {
  test::TestRuntime server(Role::Server);
  Install(server);
  // A female is asked for and a male is expected, so the server overrides the look it is given.
  // Animators must still advance there: the walking code brings the mount to Run within a second.
  const FighterRig& rig =
      Make<CharManagerDm>(server).IStart(3, {.GenderId = female}, 1, {.isNetwork = true});
  rig.anim->SetInteger("State", pose::walking);
  server.Run(1);
  EXPECT_EQ(rig.playerData->look.GenderId, male);
  EXPECT_EQ(rig.anim->State(), "Run");
}

TEST(UsedPictures, TakeTheOuterValuesAndRejectUnknownOnes) {
  Assets& assets = *test::GameAssets();
  const std::string ring = assets.GetPicture("items/ring?sign=heart&gem=#123456").Svg();
  EXPECT_THAT(ring, HasSubstr("#123456"));
  EXPECT_THAT(ring, Not(HasSubstr("<use")));
  // A parameter the ring does not have must throw instead of being ignored, and so must a sign
  // value that is a path to another picture.
  EXPECT_ANY_THROW(assets.GetPicture("items/ring?jem=red"));
  EXPECT_ANY_THROW(assets.GetPicture("items/ring?sign=../../ring"));
}

// A town is wider than its window, and every walker's mount trots to the same clips: only the
// ones in sight, or about to come into it, are heard.
TEST_F(Avatar, AMountIsHeardOnlyNearTheView) {
  const test::Ears ears(runtime);
  runtime.Build(R"(<Object><Camera size="9"/></Object>)");
  Object& horse = runtime.GetWorld().Instantiate("avatar/mount/horse");
  horse.Get<Animator>().Play("Run");
  // The counts add up over the whole test: 4, then 4 again, means that the second place was
  // silent, and 8 means four more steps were heard at the third.
  const auto trot = [&](Vec2 at) {
    horse.position = at;
    runtime.Run(1);
    return ears.Heard("avatar/hoof1") + ears.Heard("avatar/hoof2");
  };
  EXPECT_EQ(trot({0, 0}), 4) << "a stride of half a second has two steps";
  EXPECT_EQ(trot({60, 0}), 4) << "from across the town";
  EXPECT_EQ(trot({-17.5f, 0}), 8) << "just past the edge";
}

}  // namespace
}  // namespace craterwind::avatar
