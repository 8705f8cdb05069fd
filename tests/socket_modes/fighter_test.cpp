#include <limits>
#include <map>

#include <gmock/gmock.h>

#include "engine/device/audio.h"
#include "engine/draw/drawable.h"
#include "engine/draw/sprite.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "fighter_presentation/parts/fighter_aim.h"
#include "socket_modes/fighter/hp_life.h"
#include "tests/socket_modes/stage.h"
#include "tests/support/readable_names.h"

namespace craterwind::test {
namespace {

using socket_modes::BattleType;
using socket_modes::SkillOfWeapon;

// Whether a lock's shade shows over the middle of the control that it locks: later in the tree,
// as later siblings are drawn over earlier ones.
bool Shades(const ui::Widget& shade, const ui::Widget& control) {
  shade.GetObject().GetRuntime().Service<ui::Desk>().Arrange();
  std::vector<const Object*> drawn;
  const Object* root = &shade.GetObject();
  while (root->Parent() != nullptr) root = root->Parent();
  const std::function<void(const Object&)> walk = [&](const Object& object) {
    drawn.push_back(&object);
    for (const Object* child : object.Children()) walk(*child);
  };
  walk(*root);
  const auto at = [&](const ui::Widget& widget) {
    return std::ranges::find(drawn, &widget.GetObject()) - drawn.begin();
  };
  return shade.GetObject().Active() && at(shade) > at(control) &&
         shade.WindowBox().Contains(control.WindowBox().Centre());
}

// An armed skill's icon over the fighter is the picture of the button that armed it.
TEST(SocketFighter, AnArmedSkillsIconIsItsButtonsPicture) {
  TestRuntime runtime;
  std::map<std::string, std::string> backgrounds;
  const std::function<void(const Element&)> walk = [&](const Element& element) {
    const std::string* id = element.Find("id");
    const std::string* background = element.Find("background");
    if (id != nullptr && background != nullptr) backgrounds[*id] = *background;
    for (const Element& child : element.children) walk(child);
  };
  walk(runtime.GetAssets().Xml("templates/socket_modes/hud"));
  for (const int weaponId : {1, 2, 3, 4, 5, 7, 8, 11, 12}) {
    const int skillId = *SkillOfWeapon(weaponId);
    EXPECT_EQ(socket_modes::SkillPicture(skillId),
              backgrounds[std::string(socket_modes::SkillButton(skillId))])
        << skillId;
  }
}

// The field is a battle, with the battle's music: the title's, or the town's, went on over it.
TEST(SocketFighter, TheFieldPlaysTheBattlesMusic) {
  Stage stage("SocketStage");
  EXPECT_EQ(stage.ada.Service<Audio>().Music(), "music/battle");
}

TEST(SocketFighter, StandsOnItsWheelsAndWalksBothWaysOnTheHills) {
  Stage stage("SocketStageCity");
  Object& own = stage.Own();
  const float start = own.position.x;
  stage.ada.Shot("socket_modes/city_field");
  stage.HoldFor("Button2", 1.5f);
  EXPECT_GT(own.position.x, start + 2);
  const float right = own.position.x;
  stage.HoldFor("Button1", 2.5f);
  EXPECT_LT(own.position.x, right - 3);
  EXPECT_LT(own.scale.x, 0);  // it faces the way it went
  EXPECT_FALSE(stage.Fighter().state.isfallen);
  EXPECT_EQ(own.Part("wheel1").layer, 20);
  EXPECT_EQ(stage.Field().Other().Part("wheel1").layer, 21) << "team 2's";
}

// From its place at x -8 the field climbs to a knoll at 0 on the right and to a crest at -13.5 on
// the left, and falls away beyond each. The cart rode the crest on its middle wheel, which is not
// driven, and the turn battle's walker was set upright on the slopes until it stalled.
TEST(SocketFighter, WalksOverTheKnollAndTheCrestInTheTurnBattleAndTheCity) {
  for (const char* scene : {"SocketStage", "SocketStageCity"}) {
    for (const bool right : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, {}", scene, right ? "right" : "left"));
      Stage stage(scene);
      stage.HoldFor(right ? "Button2" : "Button1", 5);
      const float x = stage.Own().position.x;
      EXPECT_TRUE(right ? x > 4 : x < -18) << "at " << x;
    }
  }
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

TEST(SocketFighter, WalkingInTheTurnBattleCostsFiveSpAPassAndStopsWhenItRunsOut) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  stage.HoldFor("Button2", 0.5f);  // passes at 0, 0.2 and 0.4 s
  EXPECT_EQ(fighter.state.sp.SpCurrent, 285);
  EXPECT_TRUE(stage.ada.Reads("SP 285"));

  fighter.state.sp.SpCurrent = 12;
  const float before = stage.Own().position.x;
  stage.ada.Hold("Button2");
  stage.ada.Wait(1);
  EXPECT_EQ(fighter.state.sp.SpCurrent, 2);
  EXPECT_FALSE(fighter.inWalk) << "it stops although the button is held";
  const float stopped = stage.Own().position.x;
  stage.ada.Wait(0.5f);
  stage.ada.Release();
  EXPECT_GT(stopped, before);
  EXPECT_NEAR(stage.Own().position.x, stopped, 0.05f);
}

// Turning about, a player presses the new way before letting go of the old. Both controllers
// that walk by these buttons go on the way still held.
template <class Controller>
void TurnAbout(Stage& stage, const Controller& fighter) {
  for (const bool firstRight : {true, false}) {
    SCOPED_TRACE(firstRight ? "right, then left" : "left, then right");
    stage.ada.Hold(firstRight ? "Button2" : "Button1", 1);
    stage.ada.Wait(0.4f);
    stage.ada.Hold(firstRight ? "Button1" : "Button2", 2);
    stage.ada.Wait(0.2f);
    stage.ada.Release(1);
    stage.ada.Wait(0.2f);
    const float from = stage.Own().position.x;
    stage.ada.Wait(0.6f);
    EXPECT_TRUE(fighter.inWalk);
    EXPECT_EQ(fighter.facingRight, !firstRight);
    EXPECT_GT(firstRight ? from - stage.Own().position.x : stage.Own().position.x - from, 0.3f);
    stage.ada.Release(2);
    stage.ada.Wait(0.1f);
    EXPECT_FALSE(fighter.inWalk);
  }
}

TEST(SocketFighter, GoesOnTheWayStillHeldWhenTheOtherWalkButtonIsLetGo) {
  {
    Stage stage("SocketStageCity");
    TurnAbout(stage, stage.Fighter());
  }
  Stage stage("SocketStageRO");
  stage.ada.WaitUntil([&] { return stage.Simple().Parachutez == 0; }, 5);
  TurnAbout(stage, stage.Simple());
}

TEST(SocketFighter, TwoHeldAimButtonsLeaveNoRoutineTurningTheBarrel) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  EXPECT_EQ(fighter.currentAngle, 58);
  stage.HoldFor("Button3", 2);
  EXPECT_EQ(fighter.currentAngle, 75);

  stage.ada.Hold("Button4", 1);
  stage.ada.Wait(0.3f);
  stage.ada.Hold("Button3", 2);
  stage.ada.Wait(0.3f);
  stage.ada.Release(2);
  stage.ada.Release(1);
  const float held = fighter.currentAngle;
  const float sent = fighter.lastRotation;  // a step behind, as the position sender reads it
  stage.ada.Wait(1);
  EXPECT_EQ(fighter.currentAngle, held);
  EXPECT_EQ(fighter.lastRotation, sent);
}

TEST(SocketFighter, ATurnBattleShotCarriesItsAngleAndPowerEitherWayItFaces) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  stage.HoldFor("Button5", 0.5f);
  const net::Json& shot = stage.Last("fireBullet");
  EXPECT_EQ(shot.Int("battletype"), 1);
  EXPECT_EQ(shot.Text("ownertag"), "P1");
  EXPECT_EQ(shot.Int("team"), 1);
  EXPECT_EQ(shot.Int("weaponId"), 5);
  EXPECT_EQ(shot.Int("numbshot"), 1);
  EXPECT_TRUE(shot.Bool("facingRight"));
  EXPECT_EQ(shot.Text("id"), "");
  EXPECT_EQ(shot.At("direction").Float("x"), 0);
  EXPECT_NEAR(shot.Float("spower"), 0.3f, 0.05f);
  EXPECT_EQ(shot.Float("angleRotation"), fighter.ShootAngle);
  EXPECT_NEAR(shot.Float("angleRotation"), 58, 8) << "the slope tilts it";
  EXPECT_TRUE(fighter.state.lockPlayer);
  EXPECT_THAT(stage.Field().heard, testing::ElementsAre("shot started", "shot fired"));

  stage.ada.Wait(2);  // the next turn
  ASSERT_FALSE(fighter.state.lockPlayer);
  stage.HoldFor("Button1", 0.3f);
  ASSERT_FALSE(fighter.facingRight);
  stage.ada.Wait(0.5f);
  stage.HoldFor("Button5", 0.3f);
  const net::Json& left = stage.Last("fireBullet");
  EXPECT_FALSE(left.Bool("facingRight"));
  EXPECT_EQ(left.Float("angleRotation"), fighter.ShootAngle);
  // Its shown angle is its elevation, which the same aim gives both ways.
  EXPECT_TRUE(stage.ada.Reads(
      fmt::format("{}°", fighter_presentation::ShownAngle(fighter.ShootAngle, false))));
  EXPECT_GT(fighter.ShootAngle, 270);

  // A pass is a shot without projectiles, and keeps the team and skill of the last record.
  fighter.teamMember = 2;
  fighter.DummyShooting();
  stage.ada.Wait(0.1f);
  const net::Json& pass = stage.Last("fireBullet");
  EXPECT_EQ(pass.Int("numbshot"), 0);
  EXPECT_EQ(pass.Int("team"), 1);
  EXPECT_EQ(stage.Heard("fireBullet").size(), 3U);
}

// A release between two walk passes must stop the walk first: locked, its stop would do nothing.
TEST(SocketFighter, AShotDuringAWalkStopsTheWalkAndItsSpending) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  stage.ada.Hold("Button2", 1);
  stage.ada.Wait(0.1f);
  stage.ada.Hold("Button5", 2);
  stage.ada.Step();
  stage.ada.Release(2);
  const float sp = fighter.state.sp.SpCurrent;
  stage.ada.Wait(1);
  stage.ada.Release(1);
  EXPECT_TRUE(fighter.state.lockPlayer);
  EXPECT_FALSE(fighter.inWalk);
  EXPECT_EQ(fighter.state.sp.SpCurrent, sp);
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

TEST(SocketFighter, SkillsAndItemsAskTheirEventsAtTheirPrices) {
  Stage turn("SocketStage");
  turn.ada.Tap("Boomerang");  // weapon 5's skill
  turn.ada.Wait(0.1f);
  EXPECT_EQ(turn.Last("SkillEmit").Int("SkillId"), 3);
  EXPECT_EQ(turn.Last("SkillEmit").Text("ownertag"), "P1");
  EXPECT_EQ(turn.Fighter().state.sp.SpCurrent, 200);
  turn.ada.Tap("Boomerang");
  turn.ada.Tap("Triden");
  turn.ada.Tap("Bomb");
  turn.ada.Wait(0.1f);
  EXPECT_EQ(turn.Heard("SkillEmit").size(), 3U) << "the second skill is refused";
  EXPECT_EQ(turn.Fighter().state.sp.SpCurrent, 30);
  EXPECT_EQ(turn.Fighter().state.shot.NumberOfBomb, 2);
  // The mark of the turn stays in sight under the icons of what is armed.
  turn.Fighter().ItsTurnOn();
  turn.ada.Wait(0.6f);
  turn.ada.Service<ui::Desk>().Arrange();
  const Rect mark = turn.Own().FindId("SelectObj")->Get<ui::Image>().WindowBox();
  const Object& icons = *turn.Own().FindId("SkillPosition");
  ASSERT_EQ(icons.Children().size(), 3U);
  for (const Object* icon : icons.Children()) {
    EXPECT_TRUE(mark.Intersection(icon->Get<ui::Image>().WindowBox()).Empty());
  }
  turn.ada.Tap("Double");  // 30 SP is too little
  turn.ada.Wait(0.1f);
  EXPECT_EQ(turn.Heard("SkillEmit").size(), 3U);

  auto& slot = turn.ada.Find<>("Slot_Battle2").GetObject().Get<fighter_presentation::BattleItems>();
  slot.ItemId = socket_modes::battle_item::heal;
  turn.ada.Tap("Slot_Battle2");  // 60 SP is more than it has
  turn.ada.Wait(0.1f);
  EXPECT_TRUE(turn.Heard("SoloHealEmit").empty());
  EXPECT_EQ(slot.ItemId, socket_modes::battle_item::heal);
  turn.Fighter().state.sp.SpCurrent = 100;
  // At full HP the heal is only asked: the backend says why it refuses, and nothing is spent.
  turn.ada.Tap("Slot_Battle2");
  turn.ada.Wait(0.1f);
  EXPECT_EQ(turn.Heard("SoloHealEmit").size(), 1U);
  EXPECT_EQ(slot.ItemId, socket_modes::battle_item::heal);
  EXPECT_EQ(turn.Fighter().state.sp.SpCurrent, 100);
  turn.Own().Get<socket_modes::HpLife>().HpDamagex(50, 0, 1);
  turn.ada.Tap("Slot_Battle2");
  turn.ada.Wait(0.1f);
  EXPECT_EQ(turn.Heard("SoloHealEmit").size(), 2U);
  EXPECT_EQ(turn.Last("SoloHealEmit").Text("ownertag"), "P1");
  EXPECT_EQ(slot.ItemId, 0);
  EXPECT_EQ(turn.Fighter().state.sp.SpCurrent, 40);

  Stage city("SocketStageCity");
  city.ada.Tap("Boost");
  city.ada.Wait(0.1f);
  EXPECT_EQ(city.Last("SkillEmitRo2").Int("SkillId"), 12);
  EXPECT_TRUE(city.Fighter().state.onBoosted);
  city.ada.Wait(2.1f);
  EXPECT_EQ(city.Last("SkillEmitRo2Stop").Int("SkillId"), 12);
  EXPECT_FALSE(city.Fighter().state.onBoosted);
  city.ada.Tap("Invisible");
  city.ada.Wait(0.1f);
  EXPECT_EQ(city.Last("SkillEmitRo").Int("SkillId"), 13);
  // DragonFly's wings grow from the back, behind the head that they must not hide.
  city.ada.Tap("DragonFly");
  city.ada.Wait(0.1f);
  const auto wings = city.Own().FindId("WingsPos")->FindAllBelow<Sprite>();
  ASSERT_FALSE(wings.empty());
  const Sprite& skull = city.Own().FindId("skull")->Get<Sprite>();
  for (const Sprite* wing : wings) {
    EXPECT_TRUE(wing->sorting == skull.sorting && wing->order < skull.order);
  }
}

// The own copy times the effect and asks for its end; the backend's echo ends it on every copy.
TEST(SocketFighter, AStatusLastsFromItsHitToTheEchoOfItsStopRequest) {
  Stage stage("SocketStageCity");
  auto& own = stage.Fighter();
  own.MyId = stage.ada.Service<session::NetworkClient>().ClientID;
  own.StunActivated(3);
  own.PoisonActivated(1);
  EXPECT_TRUE(own.state.onStun);
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Boomerang").Interactable()) << "poison locks skills";
  EXPECT_TRUE(
      Shades(stage.ada.Find<ui::Image>("SkillDark"), stage.ada.Find<ui::Button>("Boomerang")));
  EXPECT_TRUE(Shades(stage.ada.Find<ui::Image>("SkillDark2"), stage.ada.Find<ui::Button>("Boost")));
  stage.ada.Wait(2);
  EXPECT_FALSE(own.state.onPoison) << "the echo of poison's stop has come";
  EXPECT_TRUE(stage.ada.Find<ui::Button>("Boomerang").Interactable());
  EXPECT_TRUE(own.state.onStun);
  stage.ada.Wait(1.5f);
  const net::Json& stop = stage.Last("SkillEmitRSkillStop");
  EXPECT_EQ(stop.Int("SkillId"), 5);
  EXPECT_EQ(stop.Text("ShieldIdx"), own.MyId);
  EXPECT_FALSE(own.state.onStun);
  EXPECT_FALSE(stage.Own().FindId("StunObj")->Shown());

  // Another player's copy only shows the mark, and the echo only clears it.
  auto& other = stage.Field().Other().Get<socket_modes::PlayerManager>();
  other.IceActivated(0, 2);
  EXPECT_FALSE(other.state.onFreezer);
  stage.ada.Wait(3);
  EXPECT_TRUE(stage.Heard("SkillEmitRSkillStop").size() == 2U) << "the other copy sends nothing";
  stage.ada.Service<session::NetworkClient>().Raise(
      "SkillEmitRSkillStop", net::Json::Object({{"Playerid", "visitor"}, {"SkillWeapon", 2}}));
  stage.ada.Service<session::NetworkClient>().Raise(
      "SkillEmitRSkillStop", net::Json::Object({{"Playerid", "visitor"}, {"SkillWeapon", 99}}));
  EXPECT_TRUE(stage.ada.Find<ui::Button>("Button1").Interactable());
}

// Fourteen wide letters of the other scripts, the longest name that creation takes, on the plate
// of each socket fighter: the real-time scene's fighters stand as near as the turn battle's.
TEST(SocketFighter, EveryFightersPlateShowsTheWidestNameReadable) {
  const std::string widest = "ЩШЖΩΨΦŴÆЮMWŴЩЖ";
  for (const char* scene : {"SocketStage", "SocketStageCity", "SocketStageRT"}) {
    SCOPED_TRACE(scene);
    Stage stage(scene);
    stage.Own().FindId("CharNameTMP")->Get<ui::Text>().SetText(widest);
    stage.ada.Wait(0.2f);
    stage.ada.Shot(fmt::format("socket_modes/long_name_{}", scene));
    ExpectNamesWhole(stage.ada, {widest}, scene);
  }
}

TEST(SocketFighter, TheDeadlyZoneEndsTheRealTimeScenesFighterOnce) {
  Stage stage("SocketStageScene");
  stage.ada.Shot("socket_modes/scene_field");
  stage.Own().position = {0, -30};
  stage.ada.Wait(0.5f);
  EXPECT_EQ(stage.Heard("ImDeadB2").size(), 1U);
  EXPECT_TRUE(stage.Fighter().state.lockPlayer);
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Button5").Interactable());
  EXPECT_THAT(stage.Field().heard, testing::Contains("died P1"));
}

TEST(SocketFighter, TheHpBarShowsHitsAndHealsAndTheOwnOneTellsTheHud) {
  Stage stage("SocketStage");
  auto& own = stage.Own().Get<socket_modes::HpLife>();
  own.HpDamagex(250, 0, 1);
  EXPECT_FLOAT_EQ(stage.Own().FindId("hpSLider")->Get<ui::Slider>().Value(), 0.75f);
  stage.ada.Step();
  EXPECT_TRUE(stage.ada.Reads("HP 750"));
  own.HpDamagex(5000, 1, 1);
  EXPECT_EQ(own.CurrentHp, 0);
  own.HpHealz(1000, 1);
  EXPECT_EQ(own.CurrentHp, 1000);
  auto& other = stage.Field().Other().Get<socket_modes::HpLife>();
  other.HpDamagex(400, 0, 1);
  stage.ada.Step();
  EXPECT_TRUE(stage.ada.Reads("HP 1000")) << "another's hit stays off the HUD";
  stage.ada.Shot("socket_modes/turn_field");
}

// A hit, a critical one and a heal on the own fighter, close on each other, as a volley of the
// turn battle or the city brings them: each number is readable for all its life, clear of the
// others and of the plate under it (a long name takes two lines), and one lifted clear of a newer
// one glides there, less than its own height from one frame to the next. Window y runs down.
TEST(SocketFighter, NumbersInQuickSuccessionRiseApartClearOfThePlateAndGlide) {
  const std::string name = "Wilhelmina Ashcombe";
  for (const char* scene : {"SocketStage", "SocketStageCity"}) {
    SCOPED_TRACE(scene);
    Stage stage(scene);
    stage.Own().FindId("CharNameTMP")->Get<ui::Text>().SetText(name);
    stage.ada.Wait(0.5f);
    auto& life = stage.Own().Get<socket_modes::HpLife>();
    life.HpDamagex(12, 0, 1);
    stage.ada.Wait(0.3f);
    life.HpDamagex(44, 1, 1);
    stage.ada.Wait(0.1f);
    life.HpHealz(30, 1);
    std::map<std::string, float> centres;  // where each label was drawn the frame before
    std::size_t together = 0;
    for (int frame = 0; frame < 60; ++frame) {
      stage.ada.Step();
      DrawList list;
      DrawFrame(stage.ada.GetRuntime(), {1280, 720}, list);
      std::vector<std::pair<std::string, Vec2>> spans;  // a label's top and bottom
      float nameTop = std::numeric_limits<float>::max();
      for (const draw::Command& command : list) {
        const auto* text = std::get_if<draw::Text>(&command);
        if (text == nullptr || text->line.empty()) continue;
        const Vec2 span{(text->transform * text->at).y, (text->transform * Vec2{0, -text->at.y}).y};
        if (text->line == "-12" || text->line == "-44" || text->line == "+30") {
          spans.emplace_back(text->line, span);
        } else if (name.find(text->line) != std::string::npos) {
          nameTop = std::min(nameTop, span.x);
        }
      }
      together = std::max(together, spans.size());
      if (frame == 8) stage.ada.Shot(fmt::format("socket_modes/numbers_{}", scene));
      ASSERT_LT(nameTop, std::numeric_limits<float>::max()) << "the name is drawn";
      for (std::size_t a = 0; a < spans.size(); ++a) {
        const auto& [one, first] = spans[a];
        EXPECT_LT(first.y, nameTop) << one << " lies on the name at frame " << frame;
        const float centre = (first.x + first.y) / 2;
        if (const auto before = centres.find(one); before != centres.end()) {
          EXPECT_LT(std::abs(centre - before->second), first.y - first.x)
              << one << " jumps at frame " << frame;
        }
        centres[one] = centre;
        for (std::size_t b = a + 1; b < spans.size(); ++b) {
          const auto& [other, second] = spans[b];
          EXPECT_TRUE(first.y <= second.x || second.y <= first.x)
              << one << " and " << other << " meet at frame " << frame;
        }
      }
    }
    EXPECT_EQ(together, 3U);
  }
}

TEST(SocketFighter, TheTurnSenderCountsItsPacketsAndIsSilentWhileLocked) {
  Stage stage("SocketStage");
  stage.HoldFor("Button2", 0.6f);
  stage.ada.Wait(0.5f);
  const auto& sent = stage.Heard("updatePositionTurn");
  ASSERT_GE(sent.size(), 2U);
  EXPECT_EQ(sent[0].Int("SyncTurn"), 1);
  EXPECT_EQ(sent[1].Int("SyncTurn"), 2);
  EXPECT_EQ(sent.back().Int("PlayerMove"), 1);
  EXPECT_EQ(sent.back().Text("id"), "");
  const std::size_t before = sent.size();
  stage.Fighter().LockPlayer();
  stage.Own().position.x += 1;
  stage.ada.Wait(1);
  EXPECT_EQ(stage.Heard("updatePositionTurn").size(), before);
  EXPECT_TRUE(stage.Heard("updatePositionRO").empty());

  // Unlocked and turned round, it reports its facing and its tilt in 0 to 360.
  stage.Fighter().UnLockPlayer();
  stage.Fighter().FlipPlayer(false);
  // Its plate's canvas stands upright: turned round there as well, the name would read backwards.
  EXPECT_GT(stage.Own().Part("PanelName").scale.x, 0);
  stage.Own().angle = 355;
  stage.ada.Wait(0.3f);
  const net::Json& turned = stage.Heard("updatePositionTurn").back();
  EXPECT_FALSE(turned.Bool("facingRight"));
  EXPECT_GE(turned.Float("tankRotation"), 0);
  EXPECT_EQ(turned.Float("barrelRotation"), stage.Fighter().lastRotation);
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

TEST(SocketFighter, JumpsOnlyFromTheGroundWithEnoughSpAndLandsOnItsWheels) {
  Stage stage("SocketStageCity");
  auto& fighter = stage.Fighter();
  ASSERT_TRUE(fighter.state.grounded) << "it has landed since it was made";
  fighter.state.sp.SpCurrent = 39;
  stage.ada.Tap("JumpBtn");
  EXPECT_TRUE(fighter.state.grounded);
  EXPECT_EQ(fighter.state.sp.SpCurrent, 39);

  fighter.state.onSleep = true;  // so that it gains no SP meanwhile
  fighter.state.sp.SpCurrent = 40;
  const float ground = stage.Own().position.y;
  stage.ada.Tap("JumpBtn");
  EXPECT_EQ(fighter.state.sp.SpCurrent, 0);
  EXPECT_FALSE(fighter.state.grounded);
  float top = ground;
  stage.ada.WaitUntil(
      [&] {
        top = std::max(top, stage.Own().position.y);
        return fighter.state.grounded;
      },
      4);
  EXPECT_GT(top - ground, 2) << "higher than the fighter";
  EXPECT_NEAR(stage.Own().position.y, ground, 0.2f);
  EXPECT_EQ(fighter.EnumState, 1);
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

TEST(SocketFighter, FreezeAndTheIceBombKeepTheWalkOffUntilBothHaveEnded) {
  Stage stage("SocketStageCity");
  auto& own = stage.Fighter();
  auto& link = stage.ada.Service<session::NetworkClient>();
  const auto echo = [&](int skill) {
    link.Raise("SkillEmitRSkillStop",
               net::Json::Object({{"Playerid", link.ClientID}, {"SkillWeapon", skill}}));
  };
  own.IceActivated(0, 30);
  own.IceBombActivated(50, battle_protocol::IceStage::Encased, 30);
  EXPECT_EQ(own.state.sp.SpCurrent, 250);
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Button2").Interactable());
  own.WalkRight();  // as a key might
  EXPECT_FALSE(own.inWalk);
  echo(socket_modes::skill::Freeze);
  EXPECT_FALSE(own.state.onFreezer);
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Button2").Interactable()) << "the ice bomb holds";
  echo(socket_modes::skill::IceBombItem);
  EXPECT_TRUE(stage.ada.Find<ui::Button>("Button2").Interactable());

  // A payload without its skill ends that one handler, and changes nothing.
  own.StunActivated(30);
  for (int copy = 0; copy < 2; ++copy) stage.ada.GetRuntime().ExpectFault("\"SkillWeapon\"");
  link.Raise("SkillEmitRSkillStop", net::Json::Object({{"Playerid", link.ClientID}}));
  EXPECT_TRUE(own.state.onStun);
  EXPECT_THROW(own.DisplaySkill(40), Error) << "an icon index from the turn battle's manager";
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

// The practice backend answers each request, as no turn table or city does for this fighter.
TEST(SocketFighter, TheShieldAndInvisibilityAskTheirEndAndStayUntilItComes) {
  Stage stage("SocketStageCity");
  auto& own = stage.Fighter();
  own.state.weaponId = 3;  // whose skill is the shield
  own.onShield();
  stage.ada.Wait(0.1f);
  EXPECT_EQ(stage.Last("SkillEmitRo").Int("SkillId"), 11);
  EXPECT_NEAR(own.state.sp.SpCurrent, 200, 8) << "with what it regained meanwhile";
  EXPECT_TRUE(own.state.onShieldraw) << "raised by the backend's answer";
  EXPECT_TRUE(stage.Own().FindId("Shield1")->Shown());
  own.onShield();  // refused while it is up
  stage.ada.Wait(9.6f);
  EXPECT_TRUE(own.state.onShieldraw);
  EXPECT_THAT(stage.Heard("SkillEmitRoStop"), testing::IsEmpty());
  stage.ada.Wait(0.6f);
  const net::Json& stop = stage.Last("SkillEmitRoStop");
  EXPECT_EQ(stop.Int("SkillId"), 11);
  EXPECT_EQ(stop.Text("ShieldIdx"), "");
  EXPECT_EQ(stage.Heard("SkillEmitRo").size(), 1U);
  EXPECT_FALSE(own.state.onShieldraw) << "ended by the answer";

  own.onInvi();
  auto& other = stage.Field().Other().Get<socket_modes::PlayerManager>();
  other.onInvictivated();
  stage.ada.Wait(0.1f);
  EXPECT_EQ(stage.Own().alpha, 0.5f);
  EXPECT_EQ(stage.Field().Other().alpha, 0);
  EXPECT_FALSE(stage.Field().Other().FindId("RadarBase")->Shown());
  stage.ada.WaitUntil([&] { return stage.Heard("SkillEmitRoStop").size() == 2; }, 2.2f);
  EXPECT_EQ(stage.Last("SkillEmitRoStop").Int("SkillId"), 13);
  stage.ada.Wait(0.5f);
  EXPECT_EQ(stage.Heard("SkillEmitRoStop").size(), 2U) << "only the own copy asks";
  EXPECT_EQ(stage.Own().alpha, 1);

  // The heal item gives back the battles' heal, within the whole.
  auto& hp = stage.Own().Get<socket_modes::HpLife>();
  hp.HpDamagex(700, 0, 3);
  auto& slot =
      stage.ada.Find<>("Slot_Battle2").GetObject().Get<fighter_presentation::BattleItems>();
  slot.ItemId = socket_modes::battle_item::heal;
  stage.ada.Tap("Slot_Battle2");
  stage.ada.Wait(0.1f);
  EXPECT_EQ(stage.Last("SkillEmitRo").Int("SkillId"), 23);
  EXPECT_EQ(hp.CurrentHp, hp.WholeHp - 200);
}

// On the field no backend keeps the fighter's HP, so the fighter's own bar says that a heal would
// bring nothing. The field offers each item to try.
TEST(SocketFighter, TheFieldsHealAtFullHpSpendsNothing) {
  for (const char* scene : {"SocketStageCity", "SocketStageScene"}) {
    SCOPED_TRACE(scene);
    Stage stage(scene);
    auto& own = stage.Fighter();
    const auto slot = [&](int n) -> fighter_presentation::BattleItems& {
      return stage.ada.Find<>(fmt::format("Slot_Battle{}", n))
          .GetObject()
          .Get<fighter_presentation::BattleItems>();
    };
    EXPECT_EQ(slot(1).ItemId, socket_modes::battle_item::iceBomb);
    EXPECT_EQ(slot(2).ItemId, socket_modes::battle_item::heal);
    EXPECT_EQ(slot(3).ItemId, socket_modes::battle_item::invisibility);

    own.state.sp.SpCurrent = 100;
    stage.ada.Tap("Slot_Battle2");
    stage.ada.Wait(0.1f);
    EXPECT_EQ(slot(2).ItemId, socket_modes::battle_item::heal);
    EXPECT_GE(own.state.sp.SpCurrent, 100);
    EXPECT_THAT(stage.Heard("SkillEmitRo"), testing::IsEmpty()) << "no backend to ask";
    EXPECT_TRUE(stage.ada.Reads("Your HP is already full"));

    auto& hp = stage.Own().Get<socket_modes::HpLife>();
    hp.HpDamagex(100, 0, static_cast<int>(own.Mode()));
    stage.ada.Tap("Slot_Battle2");
    stage.ada.Wait(0.1f);
    EXPECT_EQ(stage.Last("SkillEmitRo").Int("SkillId"), 23);
    EXPECT_EQ(slot(2).ItemId, 0);
    EXPECT_EQ(hp.CurrentHp, hp.WholeHp);
  }
}

TEST(SocketFighter, AnIceBombRidesTheNextShotOfTheCityAndIsGoneAfterIt) {
  Stage stage("SocketStageCity");
  auto& own = stage.Fighter();
  auto& slot =
      stage.ada.Find<>("Slot_Battle1").GetObject().Get<fighter_presentation::BattleItems>();
  slot.ItemId = socket_modes::battle_item::iceBomb;
  stage.ada.Tap("Slot_Battle1");
  stage.ada.Wait(0.1f);
  EXPECT_EQ(stage.Last("SkillEmitRo2").Int("SkillId"), 21);
  stage.ada.Tap("Boomerang");  // the bomb holds the skill's place
  EXPECT_EQ(own.state.shot.SkillWeapon, 21);
  stage.HoldFor("Button5", 0.3f);
  const net::Json& shot = stage.Last("fireBulletRO");
  EXPECT_EQ(shot.Int("SkillWeapon"), 21);
  EXPECT_EQ(shot.Int("IceBomb"), 1);
  EXPECT_EQ(shot.Int("battletype"), 3);
  EXPECT_EQ(shot.Int("FlyBomb"), 0);
  EXPECT_EQ(own.state.shot.SkillWeapon, 0);
  EXPECT_EQ(own.state.shot.iceBomb, 0);
  EXPECT_FALSE(own.state.lockPlayer) << "modes 2 and 3 do not lock after a shot";
}

TEST(SocketFighter, TheTurnBattleCountsStatusesInTurnsAndShowsThemByMarkers) {
  Stage stage("SocketStage");
  auto& own = stage.Fighter();
  // The turn's controls go at its end, Bomb with the trident and the double beside it.
  own.DisableMoveBtnB1();
  for (const char* control : {"Bomb", "Triden", "Double", "Button5"}) {
    EXPECT_FALSE(stage.ada.Find<ui::Button>(control).Interactable()) << control;
  }
  own.StatusOnB1(socket_modes::Status::Poison, 2);
  EXPECT_TRUE(own.state.onPoison);
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Bomb").Interactable());
  EXPECT_TRUE(stage.Own().FindId("PoisonObj")->Shown());
  const std::string_view skill = socket_modes::SkillButton(*SkillOfWeapon(own.state.weaponId));
  EXPECT_TRUE(Shades(stage.ada.Find<ui::Image>("SkillDark"), stage.ada.Find<ui::Button>(skill)));
  EXPECT_TRUE(Shades(stage.ada.Find<ui::Image>("SkillDark2"), stage.ada.Find<ui::Button>("Bomb")));
  // The turn's controls come back at its start, but not what the poison and the darkness lock.
  own.StatusOnB1(socket_modes::Status::Dark, 2);
  own.EnableMoveBtnB1();
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Bomb").Interactable());
  EXPECT_FALSE(stage.ada.Find<ui::Button>(skill).Interactable());
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Triden").Interactable());
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Double").Interactable());
  EXPECT_TRUE(stage.ada.Find<ui::Button>("Button5").Interactable());
  own.StatusOffB1(socket_modes::Status::Dark);
  own.StatusOffB1(socket_modes::Status::Poison);
  EXPECT_TRUE(stage.ada.Find<ui::Button>("Bomb").Interactable());
  EXPECT_TRUE(stage.ada.Find<ui::Button>(skill).Interactable());
  EXPECT_TRUE(stage.ada.Find<ui::Button>("Triden").Interactable());
  own.StatusOnB1(socket_modes::Status::Sleep, 1);
  own.SpReset();
  EXPECT_EQ(own.state.sp.SpCurrent, 150) << "half its SP at a turn asleep";
  stage.ada.Wait(2);
  EXPECT_TRUE(stage.Heard("SkillEmitRSkillStop").empty()) << "the manager ends them";
}

}  // namespace
}  // namespace craterwind::test

namespace craterwind::test {
namespace {

TEST(SocketFighter, TheJumpShotChargesAHalfBarAndRidesTheTurnsShot) {
  Stage stage("SocketStage");
  auto& fighter = stage.Fighter();
  stage.ada.Tap("Jump");
  EXPECT_EQ(fighter.state.sp.SpCurrent, 150);
  EXPECT_FALSE(stage.ada.Find<ui::Button>("Jump").Interactable());
  stage.HoldFor("Button5", 0.6f);  // a step of 0.01 a frame
  const net::Json& shot = stage.Last("fireBullet");
  EXPECT_EQ(shot.Int("FlyBomb"), 1);
  EXPECT_LE(shot.Float("spower"), 0.51f);
  EXPECT_GT(shot.Float("spower"), 0.2f);

  // It waits three turns: the turn's controls come back without it, until the wait is over.
  for (const int wait : {2, 1}) {
    stage.ada.Wait(2);  // the next turn
    ASSERT_EQ(fighter.state.JumpTimer, wait);
    EXPECT_FALSE(stage.ada.Find<ui::Button>("Jump").Interactable()) << wait;
    EXPECT_TRUE(stage.ada.Find<ui::Button>("Button5").Interactable());
    stage.HoldFor("Button5", 0.3f);
  }
  stage.ada.Wait(2);
  EXPECT_TRUE(stage.ada.Find<ui::Button>("Jump").Interactable());
  stage.ada.Tap("Jump");
  EXPECT_EQ(fighter.state.sp.SpCurrent, 150);
}

}  // namespace
}  // namespace craterwind::test
