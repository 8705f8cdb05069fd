/*
 * Puts fighters on a staged server and client and checks what the presentation makes of their
 * messages: bars, floating numbers, animation states, sounds, plates, markers and colliders. Each
 * test brings actors in with Enter, sends messages through Show or the server part, lets time pass
 * with Run, and then reads the actor's parts, the notes on the screen fake or the drawn frame.
 * Notes and sound counts add up over a test unless it clears them, so several expectations are
 * running totals. The tests about numbers and plates judge positions in drawn frames, and there a
 * wait before the first message lets the plates settle.
 */
#include <limits>
#include <map>
#include <optional>

#include <gmock/gmock.h>

#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/draw/effects.h"
#include "engine/physics/body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "fighter_presentation/parts/sfx_proj_man.h"
#include "tests/fighter_presentation/stage.h"
#include "tests/support/driver.h"

namespace craterwind::fighter_presentation {
namespace {

using namespace battle_protocol;
using namespace message;
using testing::ElementsAre;

using Fighter = Stage;

// The fill comes back as a fraction of the maximum, so 75 of 100 hp reads 0.75. The ids are passed
// on exactly as the parts spell them, capital L included.
float Bar(const Actor& actor, std::string_view id) {
  return actor.Part(id).Get<ui::Slider>().Value();
}

// Sends one fixed run of messages to four castings. The bars must end alike for all four, while
// the notes differ by casting. Each note ends in the tag and the current value that its message
// carried.
TEST_F(Fighter, BarsFollowEveryChangeButOnlyThoseWithAFaceReachTheScreen) {
  const auto report = [&](const Actor& actor, bool isBot) {
    // Cleared first because the matchers below compare the whole list, and an earlier casting's
    // notes would fail them.
    screen->notes.clear();
    // Each message carries the new value and its maximum, and the last one wins: hp goes 100, 40,
    // 75 of 100, which is 0.75, and sp goes 200, 150, 120 of 200, which is 0.6.
    Show(actor, PlayerStartStat{4, {100, 100}, {200, 200}},
         DamageHit{.damage = 60, .hp = {40, 100}, .tag = 4, .isBot = isBot},
         OHpHeal{35, {75, 100}, 4}, SpUsed{{150, 200}, 4, "", isBot},
         WindEffect{30, {120, 200}, 4});
    EXPECT_FLOAT_EQ(Bar(actor, "hpSLider"), 0.75f);
    EXPECT_FLOAT_EQ(Bar(actor, "spSLider"), 0.6f);
    return screen->notes;
  };
  const auto everything =
      ElementsAre("start 4 100", "hit 4 40", "heal 4 75", "sp 4 150", "sp 4 120");
  EXPECT_THAT(report(Enter(), false), everything);
  EXPECT_THAT(report(Enter({.dressed = false}), false), everything);
  // A bandit's start and wind messages leave no note, though report has already checked that its
  // bars took both values.
  EXPECT_THAT(report(Enter({.kind = Kind::Bandit}), true),
              ElementsAre("hit 4 40", "heal 4 75", "sp 4 150"));
  EXPECT_THAT(report(Enter({.kind = Kind::Beast}), false), ElementsAre("heal 4 75"));
}

TEST_F(Fighter, NumbersFloatByTheirKindAndCleanUpAfterThemselves) {
  const Actor actor = Enter();
  // Counted after the fighter has entered, so that its own objects belong to the baseline and
  // whatever the messages spawn does not.
  const std::size_t before = client.GetWorld().ObjectCount();
  // Looks a number up by its root name, so the test can have just one expected number of each kind
  // up at a time. The result is used unchecked: a number that did not appear breaks the test here.
  const auto shown = [&](std::string_view kind) {
    return client.GetWorld().FindRoot(fmt::format("number_{}", kind))->Get<FloatingNumber>().number;
  };
  // Every amount is different, so a number shown under the wrong kind is caught. Curse::Hazard
  // shows as critical, and a curse outside the known values, here -1, falls back to poison.
  Show(actor, DamageHit{.damage = 11}, DamageCurseHit{.damage = 12, .typeCurse = Curse::Hazard},
       DamageCurseHit{.damage = 13, .typeCurse = Curse::Burn},
       DamageCurseHit{.damage = 14, .typeCurse = Curse{-1}}, OHpHeal{15}, WindEffect{16},
       OItemSkill{item::heal});
  EXPECT_THAT((std::array{shown("damage"), shown("critical"), shown("burn"), shown("poison"),
                          shown("heal"), shown("sp")}),
              ElementsAre(11, 12, 13, 14, 15, 16));
  // All start over the anchor, never below it.
  const Vec2 anchor = actor.Part("BaseDamage").WorldPosition();
  // World y runs up here, unlike window y in the drawing tests, so not being below the anchor
  // means a greater or equal y.
  for (const char* kind : {"damage", "critical", "burn", "poison", "heal", "sp"}) {
    const Vec2 at = client.GetWorld().FindRoot(fmt::format("number_{}", kind))->WorldPosition();
    EXPECT_EQ(at.x, anchor.x) << kind;
    EXPECT_GE(at.y, anchor.y) << kind;
  }
  // Three seconds outlast the numbers. The exact count also catches helper objects left behind by
  // the messages, not just the labels.
  Run(3);
  EXPECT_EQ(client.GetWorld().ObjectCount(), before);
}

// What the window shows of a number at its largest, against the top of everything else drawn over
// the fighter: the plate is the highest of it. Window y runs down.
TEST_F(Fighter, ANumberPopsUpClearOfThePlateHoweverTallItStands) {
  struct Case {
    const char* what;
    Casting casting;
    bool badge = false;
    bool crowded = false;
  };
  for (const Case& one :
       {Case{"a plain plate", {}},
        Case{"the own plate, with its guild and marker", {.kind = Kind::Own}},
        Case{"a plate with a badge", {.kind = Kind::Own}, true},
        Case{"a plate lifted over a neighbour's", {.at = {0.3f, 0}}, false, true}}) {
    SCOPED_TRACE(one.what);
    // Entered before the tested fighter because the plate of the later arrival is the one that
    // gets lifted. It is optional because just one case wants a neighbour.
    std::optional<Actor> neighbour;
    if (one.crowded) neighbour.emplace(Enter({.name = "Juniper"}));
    const Actor actor = Enter(one.casting);
    if (one.badge) actor.Part("GeneralIcon").Show();
    Run(1.5f);
    Show(actor, DamageHit{.damage = 612, .isCritical = true});
    // The pop is measured here, 0.15 seconds after the hit, when the number stands at its largest.
    // Much later it would have changed size and risen, and the comparison would prove less.
    Run(0.15f);
    DrawList list;
    DrawFrame(client, {1280, 720}, list);
    // Left empty until the label is found, so that a number that was not drawn fails the assertion
    // instead of passing on some default height.
    std::optional<float> numberBottom;
    float plateTop = std::numeric_limits<float>::max();
    for (const draw::Command& command : list) {
      if (const auto* text = std::get_if<draw::Text>(&command)) {
        if (text->line == "-612") {
          // The text's origin lies halfway down it and at.y is its top, so the negated value is
          // its bottom: a top at -10 gives a bottom at 10. Transforming that point takes scale and
          // position into account.
          numberBottom = (text->transform * Vec2{0, -text->at.y}).y;
        } else {
          plateTop = std::min(plateTop, (text->transform * text->at).y);
        }
      } else if (const auto* image = std::get_if<draw::Image>(&command)) {
        // An image may be turned or scaled, so its box is transformed before its top is taken. The
        // smallest y wins because window y runs down.
        plateTop = std::min(plateTop, image->transform.Bounds(image->box).min.y);
      }
    }
    ASSERT_TRUE(numberBottom);
    EXPECT_LT(*numberBottom, plateTop);
    // Clears the stage for the next case: the number runs out, both fighters are destroyed on the
    // server, and the last Run lets that take effect. A fighter left standing would lift the next
    // plate, and an old -612 could be mistaken for the new one.
    Run(2);
    actor.server.GetObject().Destroy();
    if (neighbour) neighbour->server.GetObject().Destroy();
    Run();
  }
}

// Numbers from one fighter that follow each other fast, of kinds that rise at their own paces,
// are each readable for all their lives: a new one, rising fast, caught up with one that had slowed
// down and was printed over it. One lifted clear of a newer one glides there, less than its own
// height from one frame to the next, so that the eye follows it: it jumped, and was lost to the
// eye that read it. Window y runs down.
TEST_F(Fighter, NumbersRisingTogetherNeverCoverEachOtherNorJump) {
  const Actor actor = Enter();
  Run(1.5f);
  // The most labels seen in one frame. It must reach 3 at the end, or the checks on overlap would
  // have had nothing to compare.
  int together = 0;
  int frame = 0;
  std::map<std::string, float> centres;  // where each label was drawn the frame before
  // Draws each frame for that long and looks at the numbers that it shows.
  const auto watch = [&](float seconds) {
    // The frame counter lives outside the lambda, so it runs on over the three calls and a failure
    // names the frame since the first hit. At 30 frames a second, for example, 0.4 seconds would
    // be 12 frames.
    for (const int end = frame + RoundToInt(seconds / rig.ServerRuntime().FrameSeconds());
         frame < end; ++frame) {
      rig.Step();
      DrawList list;
      DrawFrame(client, {1280, 720}, list);
      std::vector<std::pair<std::string, Vec2>> spans;  // a label's top and bottom
      for (const draw::Command& command : list) {
        const auto* text = std::get_if<draw::Text>(&command);
        // Keeps the three labels under test and skips plate texts. Damage is drawn with a minus
        // sign and healing with a plus. The amounts must differ, since the label is also the key
        // for last frame's centre.
        if (text == nullptr ||
            (text->line != "-12" && text->line != "-44" && text->line != "+30")) {
          continue;
        }
        // In the Vec2, x holds the label's top and y its bottom, both in window coordinates, so y
        // minus x is its height.
        spans.emplace_back(text->line, Vec2{(text->transform * text->at).y,
                                            (text->transform * Vec2{0, -text->at.y}).y});
      }
      together = std::max(together, static_cast<int>(spans.size()));
      for (std::size_t a = 0; a < spans.size(); ++a) {
        const auto& [one, first] = spans[a];
        const float centre = (first.x + first.y) / 2;
        // A label in its first frame has no earlier centre and is not checked for a jump.
        if (const auto before = centres.find(one); before != centres.end()) {
          EXPECT_LT(std::abs(centre - before->second), first.y - first.x)
              << one << " jumps at frame " << frame;
        }
        centres[one] = centre;
        for (std::size_t b = a + 1; b < spans.size(); ++b) {
          const auto& [other, second] = spans[b];
          // Two spans are apart when either one ends at or before the other's start: 10 to 30 and
          // 30 to 50 pass, 10 to 31 and 30 to 50 fail.
          EXPECT_TRUE(first.y <= second.x || second.y <= first.x)
              << one << " and " << other << " meet at frame " << frame;
        }
      }
    }
  };
  // The critical hit follows after 0.4 seconds and the heal 0.1 seconds later, so all three
  // overlap in time. watch steps the rig itself, so every frame in between is drawn and checked.
  actor.server.Send(DamageHit{.damage = 12});
  watch(0.4f);
  actor.server.Send(DamageHit{.damage = 44, .isCritical = true});
  watch(0.1f);
  actor.server.Send(OHpHeal{30});
  watch(1.6f);
  EXPECT_EQ(together, 3);
}

// A fighter near the top of the view is hit four times fast: the oldest numbers, lifted clear
// above the newer ones, rose off the top of the window and went unread. The stack stays within
// the view, each number clear of the others, and moves less than a number's height between two
// frames. Window y runs down.
TEST_F(Fighter, NumbersRisingFastNearTheTopStayInTheViewApart) {
  const Actor actor = Enter({.at = {0, 0.5f}});
  Run(1.5f);
  std::map<std::string, float> centres;  // where each label was drawn the frame before
  std::size_t together = 0;
  // The smallest top seen, which is the highest point the stack reaches. It starts at the largest
  // float so that the first label replaces it.
  float highest = std::numeric_limits<float>::max();
  const auto watch = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      rig.Step();
      DrawList list;
      DrawFrame(client, {1280, 720}, list);
      std::vector<std::pair<std::string, Vec2>> spans;  // a label's top and bottom
      for (const draw::Command& command : list) {
        const auto* text = std::get_if<draw::Text>(&command);
        // Matches the four labels sent below, -11, -12, -13 and +14, by their length of three and
        // the 1 in the middle. A new amount has to keep that form or it goes unchecked.
        if (text == nullptr || text->line.size() != 3 || text->line[1] != '1') continue;
        spans.emplace_back(text->line, Vec2{(text->transform * text->at).y,
                                            (text->transform * Vec2{0, -text->at.y}).y});
      }
      together = std::max(together, spans.size());
      for (std::size_t a = 0; a < spans.size(); ++a) {
        const auto& [one, first] = spans[a];
        highest = std::min(highest, first.x);
        EXPECT_GE(first.x, 0) << one << " is off the top";
        const float centre = (first.x + first.y) / 2;
        if (const auto before = centres.find(one); before != centres.end()) {
          EXPECT_LT(std::abs(centre - before->second), first.y - first.x) << one << " jumps";
        }
        centres[one] = centre;
        for (std::size_t b = a + 1; b < spans.size(); ++b) {
          const auto& [other, second] = spans[b];
          EXPECT_TRUE(first.y <= second.x || second.y <= first.x) << one << " and " << other;
        }
      }
    }
  };
  actor.server.Send(DamageHit{.damage = 11});
  watch(12);
  actor.server.Send(DamageHit{.damage = 12, .isCritical = true});
  watch(12);
  actor.server.Send(DamageHit{.damage = 13});
  watch(12);
  actor.server.Send(OHpHeal{14});
  watch(10);
  test::Driver(client).Shot("fighter/numbers_near_the_top");
  watch(140);
  // These two expectations keep the test honest: all four numbers were up in one frame, and the
  // stack came within 20 of the top edge, so staying in the view was truly put to the test.
  EXPECT_EQ(together, 4U);
  EXPECT_LT(highest, 20) << "the stack reaches the top of the view";
}

// Follows two animators: the figure, whose states end in 3 on this horse, and the rig's own, whose
// flinch is plain Hurt. They can react differently to one message.
TEST_F(Fighter, FlinchesUnlessChargingAndCriesOutOnlyAtAShot) {
  const Actor actor = Enter({.mount = mount::horse});
  actor.view.dnaVoice(2, avatar::female);
  // With both flags set, neither animator flinches. The last step sends the same message type
  // without them and the rig does go to Hurt, so the flags are what held it back.
  Show(actor, DamageHit{.isWalk = true, .isStartFire = true});
  EXPECT_EQ(actor.Figure().State(), "Idle3");
  EXPECT_NE(actor.view.Rig().anim->State(), "Hurt");
  Show(actor, DamageCurseHit{});
  EXPECT_EQ(actor.Figure().State(), "Hurt3");
  EXPECT_NE(actor.view.Rig().anim->State(), "Hurt");
  // Two hits have arrived by now and the count is one, so one of them passed without a cry. The
  // sound's name is built from the sex and number given to dnaVoice.
  EXPECT_EQ(Heard("voice/damage_female_2"), 1);
  Show(actor, DamageHit{});
  EXPECT_EQ(actor.view.Rig().anim->State(), "Hurt");
}

TEST_F(Fighter, TheDeadFigureStaysDownWhereItFell) {
  // The death state depends on the mount: FDead3 on foot, Dead3 on the horse. The first pair is
  // spelled out so that the compiler can deduce the list's element type.
  for (const auto& [mountId, state] : {std::pair{mount::none, "FDead3"}, {mount::horse, "Dead3"}}) {
    const Actor actor = Enter({.at = {5, 2}, .mount = mountId});
    // The end of a volley still arrives after its shooter's death, and the word of the death may
    // come again.
    Show(actor, DamageHit{.isDied = true, .hp = {-5, 100}}, OStopShoot{.inWalk = true},
         DamageCurseHit{.isDied = true, .hp = {-5, 100}});
    Run(1.5f);
    EXPECT_EQ(actor.Figure().State(), state);
    ASSERT_TRUE(screen->fallenFigure);
    // Having no parent shows that the figure was detached from its fighter. It must also lie
    // within 1 of x = 5, where the fighter stood.
    EXPECT_EQ(screen->fallenFigure->Parent(), nullptr);
    EXPECT_EQ(screen->fallenFigure->name, "t_Fighter");
    EXPECT_NEAR(screen->fallenFigure->WorldPosition().x, 5, 1);
  }
  Show(Enter({.kind = Kind::Beast}), DamageCurseHit{.isDied = true});
  // One note for each of the three fighters, although five messages said isDied: a repeated death
  // is not reported again. The beast, coming last, leaves no fallen figure behind.
  EXPECT_THAT(screen->notes, testing::Contains("dead").Times(3));
  EXPECT_FALSE(screen->fallenFigure);
}

TEST_F(Fighter, TheArrowShowsTheWayThatTheServersBarrelPoints) {
  const Actor own = Enter({.kind = Kind::Own, .mount = mount::horse});
  const Actor bot = Enter({.kind = Kind::Bandit});
  own.server.AngleAction({.angle = 45, .range = 0.5f});
  bot.server.AngleAction({.angle = 30, .range = 1});
  Run();
  // Both fighters turned their barrels, but the screen took the range and angle of the own one
  // alone. The bandit's 30 degrees show just on its arrow.
  EXPECT_THAT(screen->notes, ElementsAre("range 0.5"));
  EXPECT_EQ(screen->angle, "45°");
  EXPECT_EQ(bot.server.ArrowPanel->WorldAngle(), 30);
  EXPECT_EQ(own.Part("bulletSpawnPoint").WorldPosition(),
            own.server.bulletSpawnPoint->WorldPosition());

  // Facing left and down a slope.
  own.server.GetObject().scale.x = -1;
  // Mirroring turns the barrel's 45 into -45 and the slope adds 10, giving -35. The screen shows
  // this as 35 and the arrow's world angle, counted from 0 to 360, as 325.
  own.server.GetObject().angle = 10;
  Run(0.5f);
  EXPECT_EQ(screen->angle, "35°");
  EXPECT_NEAR(own.server.ArrowPanel->WorldAngle(), 325, 0.01f);
}

TEST_F(Fighter, SwitchesWeaponsAndChargesTheOneInHand) {
  const Actor actor = Enter();
  const avatar::FighterRig& built = actor.view.Rig();
  Show(actor, Switch{weapon::spear, 2, "other", false}, Switch{weapon::spear, 2, "me", false});
  // Two switches were sent that differ just in the name, yet one note results.
  EXPECT_THAT(screen->notes, ElementsAre("switch 8"));
  EXPECT_EQ(actor.Figure().GetInteger("State"), 401);
  EXPECT_TRUE(built.playerData->secondaryWeapon[0]->Shown());

  // The repeated ONormalSkill is deliberate input: effects pile up under their anchor. With
  // isPrimary false the charge goes under ChargePos2 and leaves ChargePos empty.
  Show(actor, ONormalSkill{}, ONormalSkill{}, OWeaponSkill{weapon::spear}, PowUse{},
       StartFire{.isWeaponEffect = true, .isPow = true, .isPrimary = false});
  EXPECT_EQ(actor.Part("SkillPosition").Children().size(), 3);
  EXPECT_TRUE(actor.Part("FireEffect").Shown());
  EXPECT_TRUE(built.ChargePos->Children().empty());
  EXPECT_EQ(built.ChargePos2->Children().size(), 2);

  Show(actor, ClearChargeFx{.isPrimary = false}, UnPowUse{}, OClearSkill{}, OSetShoot{});
  EXPECT_EQ(actor.Figure().State(), "Shoot5");
  EXPECT_FALSE(actor.Part("FireEffect").Shown());
  for (const Object* anchor :
       {built.ChargePos2.Get(), &actor.Part("ScreamPos"), &actor.Part("SkillPosition")}) {
    EXPECT_TRUE(anchor->Children().empty()) << anchor->name;
  }

  // The bomb takes the weapon's place in the hand, so WeaponArm must go as bomb2 appears and come
  // back when it is hidden.
  Show(actor, ShowItemBomb{.bulletType = BulletType::FireBomb});
  EXPECT_TRUE(actor.Part("bomb2").Active());
  EXPECT_FALSE(built.WeaponArm->Shown());
  Show(actor, HideItemBomb{.bulletType = BulletType::FireBomb});
  EXPECT_FALSE(actor.Part("bomb2").Active());
  EXPECT_TRUE(built.WeaponArm->Shown());
}

TEST_F(Fighter, WalkingVoicesKeepTheirOwnPauses) {
  const Actor actor = Enter();
  const Actor bandit = Enter({.kind = Kind::Bandit});
  // Sends both walking sounds, waits a second and returns the totals so far. Both walkers use the
  // same two voices, so the totals cover the pair of them.
  const auto step = [&](const Actor& walker) {
    walker.server.GetObject().Get<Motor>().port.Send(motor::EchoManWalkSound{});
    walker.server.GetObject().Get<Motor>().port.Send(motor::EchoStopWalkSound{});
    Run(1);
    return std::pair(Heard("voice/hiyah_male_0"), Heard("voice/stop_male_0"));
  };
  // Voices sound at second 0 and stay silent at 1, 2 and 3. The fifth step, at second 4, is heard
  // again, so the pause is longer than three seconds.
  for (int second = 0; second <= 3; ++second) EXPECT_EQ(step(actor), std::pair(1, 1));
  EXPECT_EQ(step(actor), std::pair(2, 2));
  // A second after the actor's voices the bandit's stop is heard at once, so the pause belongs to
  // each fighter. Its walk adds no hiyah.
  EXPECT_EQ(step(bandit), std::pair(2, 3));

  // Every voice has a recipe: a missing one would throw.
  for (int voice = 0; voice < 2 * SfxProjMan::voiceVariants; ++voice) {
    // Splits one counter into variant and sex: 5 becomes variant 2 and sex 2, and the loop passes
    // through every pair.
    actor.view.dnaVoice(voice / 2, 1 + voice % 2);
    for (const auto call :
         {&SfxProjMan::hiyaVoiceCall, &SfxProjMan::StopHiyaCall, &SfxProjMan::ShoutCall,
          &SfxProjMan::damageVoiceCall, &SfxProjMan::deadVoiceCall, &SfxProjMan::ShitsCall,
          &SfxProjMan::SJumpCall}) {
      (actor.view.Sounds().*call)();
    }
  }
}

TEST_F(Fighter, WarMarkersAndLoadsReplaceEachOther) {
  const Actor actor = Enter();
  // Each later message must displace an earlier one: Medic replaces Cannon and the scroll replaces
  // the process. One UnStunEffect ends two stuns, so stuns are not counted. The cart still rolls
  // after the jump.
  Show(actor, ObSpawnCaravan{Load::Cannon}, ObSpawnCaravan{Load::Medic}, SetState{Stance::Walk},
       SetState{Stance::Jump}, SetProcess{}, GetScroll{}, StunEffect{}, StunEffect{},
       UnStunEffect{});
  EXPECT_FALSE(actor.Part("caravan2").Shown());
  EXPECT_EQ(actor.Part("caravan3").Get<Animator>().State(), "Roll");
  EXPECT_FALSE(actor.Part("Process").Shown());
  EXPECT_TRUE(actor.Part("Scroll").Shown());
  EXPECT_FALSE(actor.Part("StunObj").Shown());
  actor.server.UnSpawnCaravan();
  Run();
  EXPECT_FALSE(actor.Part("caravan3").Shown());
}

// The cart rumbles once a turn of its wheels while it rolls, and only where the view shows it,
// as a mount's steps: the other side's carts would otherwise be heard across the whole map.
TEST_F(Fighter, AHauledCartRumblesWhileItRollsAndOnlyWhereItIsSeen) {
  const Actor near = Enter();
  const Actor far = Enter({.at = {80, 0}});
  for (const Actor* hauler : {&near, &far}) {
    Show(*hauler, ObSpawnCaravan{Load::Cannon}, SetState{Stance::Walk});
  }
  Run(2.5f);
  // Both carts rolled for the same time, so if the far one were heard too the count would be about
  // double.
  EXPECT_EQ(Heard("cart"), 3);
  const std::size_t stopsBefore = stops;
  Show(near, SetState{Stance::Stand});
  // Standing still actively stops a sound, besides starting no new one in the two seconds that
  // follow.
  EXPECT_GT(stops, stopsBefore);
  Run(2);
  EXPECT_EQ(Heard("cart"), 3);
}

TEST_F(Fighter, TheIceBlockGoesHoweverQuicklyItsStagesCome) {
  const Actor actor = Enter();
  const auto stage = [](IceStage now) { return IceBombActivated{now}; };
  for (const IceStage end : {IceStage::Melted, IceStage::Smashed}) {
    Show(actor, stage(IceStage::Encased));
    Run(1);
    EXPECT_TRUE(actor.Part("block").Active());
    // The end comes right behind Cracked, with no time for that stage to play out. The same
    // fighter goes through both endings, so the block must also be able to return after it has
    // gone.
    Show(actor, stage(IceStage::Cracked), stage(end));
    Run(2);
    EXPECT_FALSE(actor.Part("block").Active());
  }
  EXPECT_EQ(Heard("ice_grow"), 2);
  EXPECT_EQ(Heard("ice_melt"), 1);
  EXPECT_EQ(Heard("ice_break"), 1);
}

TEST_F(Fighter, AnInvisibleEnemyLeavesTheMinimapToo) {
  const Actor actor = Enter({.team = 2});
  Show(actor, oAlphaPlayer{.myTeam = 2, .tag = 4});
  EXPECT_EQ(actor.view.GetObject().alpha, 0);
  EXPECT_FALSE(actor.Part("RadarBase").FindChild("radar")->Active());
  // isDone brings the fighter back, and this message does not carry the tag of the first one.
  Show(actor, oAlphaPlayer{.myTeam = 2, .isDone = true});
  EXPECT_EQ(actor.view.GetObject().alpha, 1);
  EXPECT_TRUE(actor.Part("RadarBase").FindChild("radar")->Active());
}

TEST_F(Fighter, PlatesInACrowdStackButNotAroundTheUnseen) {
  // A widget's offset runs down, so the sign is turned to make a raised plate positive.
  const auto lift = [](const Actor& actor) {
    return -actor.Part("plate").Get<ui::Widget>().layout.offset.y;
  };
  // The order of entering decides who gives way: the first keeps its place, the next rises by one
  // plate height and the third by two. The fourth stands too far off to be affected.
  const Actor first = Enter({.team = 2});
  const Actor beside = Enter({.at = {0.5f, 0}});
  const Actor between = Enter({.at = {0.2f, 0}});
  const Actor apart = Enter({.at = {6, 0}});
  Run(1.5f);
  const float height = first.Part("plate").Get<ui::Widget>().Measure({999, 999}).y;
  EXPECT_EQ(lift(first), 0);
  EXPECT_NEAR(lift(beside), height, 5);
  EXPECT_NEAR(lift(between), 2 * height, 5);
  EXPECT_EQ(lift(apart), 0);

  // A plate that cannot be seen no longer takes up room, so the one beside it sinks back to its
  // place.
  Show(first, oAlphaPlayer{.myTeam = 2, .tag = 4});
  Run(1.5f);
  EXPECT_NEAR(lift(beside), 0, 1);
}

TEST_F(Fighter, ShieldsAndTheDomeStandOnTheServerOnlyWhileTheyAreShown) {
  const Actor actor = Enter({.mount = mount::topazDragon});
  const auto obstacles = [&] {
    std::vector<std::string> tags;
    for (const Collider* collider : actor.server.GetObject().FindAllBelow<Collider>()) {
      // Sleeping colliders are skipped, because a shield that is put away may keep its collider on
      // the server.
      if (collider->Awake()) tags.push_back(collider->Tag());
    }
    return tags;
  };
  // Choosing the tag raises nothing by itself. The 3 shows up later in the four Shield3 colliders,
  // once the shields are up.
  actor.server.ShieldTag(3);
  EXPECT_THAT(obstacles(), testing::IsEmpty());

  actor.server.DshieldEffect(5);
  actor.server.mountSpecial(1);
  Run(1.3f);
  EXPECT_THAT(obstacles(), ElementsAre("AntiCannon2", "Shield3", "Shield3", "Shield3", "Shield3"));
  EXPECT_LT(Distance(actor.Part("Shield1").WorldPosition(),
                     actor.server.GetObject().Part("Shield1").WorldPosition()),
            0.5f);

  actor.server.UnDshieldEffect();
  actor.server.UnmountSpecial();
  Run(0.5f);
  EXPECT_THAT(obstacles(), testing::IsEmpty());
  EXPECT_FALSE(actor.Part("Shield1").Active());
  EXPECT_TRUE(actor.Part("MountEffectPos").Children().empty());
}

// A fault in any handler fails the test.
template <class... Calls>
void SendEveryMessage(const PlayerManagement& sender, const net::Port<Calls...>&) {
  // The port argument serves just to deduce the list of calls. The fold sends a default message
  // for each one meant for observers, in the order of the port, and if constexpr keeps the other
  // kinds from being compiled into a send.
  const auto send = [&]<class Call>(Call) {
    if constexpr (Call::kind == net::CallKind::Observers) sender.Send(typename Call::Message{});
  };
  (send(Calls{}), ...);
}

TEST_F(Fighter, TakesEveryMessageWithoutAFigureAndWithNumbersOutOfRange) {
  constexpr int huge = std::numeric_limits<int>::max();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Casting& casting : {Casting{.dressed = false}, {.kind = Kind::Beast}, {}}) {
    const Actor actor = Enter(casting);
    SendEveryMessage(actor.server, message::Port{});
    // Set before the messages below, so that their handlers meet a weapon and a voice outside the
    // valid range as well as bad values in the messages.
    actor.view.weaponId = -3;
    actor.view.dnaVoice(9, 7);
    Show(actor, OStopShoot{.inWalk = true}, SetState{Stance{huge}}, ObSpawnCaravan{Load{9}},
         ONormalSkill{NormalSkillId{-1}}, OWeaponSkill{13}, Switch{huge, -1},
         StartFire{.isPow = true}, ShowItemBomb{.bulletType = BulletType{7}},
         IceBombActivated{IceStage{99}}, DamageHit{.damage = nan, .hp = {nan, 0}, .tag = huge});
  }
  // One log line for each of the three castings: an unknown load is logged and passed over, even
  // when there is no figure.
  EXPECT_EQ(client.Logged("cannot show caravan 9"), 3);
}

// Two plates apart but where the older, at the view's edge, is moved into it over the younger's
// place: the younger makes way as soon as the camera moves, either way, not at its next look.
TEST_F(Fighter, APlateMakesWayAsTheCameraMovesItsNeighbourAlong) {
  // The older fighter needs no variable, since it stays on the stage after Enter returns. At 15.5
  // it is 3.6 from the younger, far enough that their plates would not meet if the view's edge did
  // not push one inward.
  Enter({.at = {15.5f, 0}});
  const Actor younger = Enter({.at = {11.9f, 0}});
  auto& plate = younger.Part("plate").Get<ui::Widget>();
  const float height = plate.Measure({999, 999}).y;
  const auto lift = [&] { return -plate.layout.offset.y; };
  Object& camera = Camera::Main(client)->GetObject();
  Run(1);
  ASSERT_NEAR(lift(), height, 5);

  camera.position.x = 2;  // the older one's plate is whole in the view, over its fighter
  // After a thirtieth of a second the plate has just begun to move, so the bound is loose: under
  // nine tenths of its height on the way down, and over one tenth on the way back up. Waiting for
  // a later look would leave it unmoved and fail.
  Run(1.0f / 30);
  EXPECT_LT(lift(), 0.9f * height);
  Run(0.5f);
  ASSERT_NEAR(lift(), 0, 1);

  camera.position.x = 0;
  Run(1.0f / 30);
  EXPECT_GT(lift(), 0.1f * height);
}

}  // namespace
}  // namespace craterwind::fighter_presentation
