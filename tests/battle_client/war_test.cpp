#include <gtest/gtest.h>

#include "battle_client/game_manager_rt.h"
#include "battle_client/hud/notices.h"
#include "battle_client/war/building_views.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/war/war_map.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/draw/effects.h"
#include "engine/draw/sprite.h"
#include "engine/scene/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "net/multiplayer/client_manager.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "tests/battle_client/battle_game.h"

namespace craterwind::test {
namespace {

using battle_protocol::blueTeam;
using battle_protocol::GameMode;
using battle_protocol::redTeam;
using battle_rules::WarMap;
using battle_rules::WarUnit;

// Of the chat's lines.
constexpr int chatWorld = 3;
constexpr int chatSystem = 8;

class WarScreen : public ::testing::Test {
 protected:
  void Declare(GameMode mode, int land) {
    war = game.Backend().Get<practice::Wars>().Declare(
        {.mode = mode,
         .map = land,
         .landName = "Greenmarch",
         .attacker = {.name = "Emberhand", .level = 3, .buildingLevel = 4},
         .owner = {.name = "Oakshield", .level = 5, .buildingLevel = 2}});
  }

  // On a horse, and with the briefing read.
  Client& Join(const std::string& name, int team, const char* briefingShot = nullptr) {
    Client& player = game.NewPlayer(name);
    player.Character().look.mount = battle_protocol::mount::horse;
    game.Backend().Get<practice::Battles>().JoinWar(*war, player.Character(), team);
    player.WaitFor("closeMilitaryBtn", 60);
    if (briefingShot != nullptr) player.Shot(briefingShot);
    player.Tap("closeMilitaryBtn");
    return player;
  }

  WarMap& Map() const { return game.Referee().Map().GetObject().Get<WarMap>(); }
  static float X(const WarUnit& unit) { return unit.GetObject().position.x; }

  // With time for the camera to follow, and fresh SP.
  void Put(Client& player, float x) const {
    auto& fighter = game.FighterOf(player);
    fighter.legs.PlaceAt({x, -1.8f});
    fighter.BeginRound();
    player.Wait(2.5f);
  }
  void Strike(const WarUnit& unit, float attack, int times = 1) const {
    for (int hit = 0; hit < times; ++hit) {
      game.Referee().exploded.Emit({.shot = {.attack = {attack},
                                             .cannon = true,
                                             .TeamId = battle_protocol::OtherTeam(unit.Team())},
                                    .position = unit.BasePositionDamage()});
    }
  }
  static Object& Seen(Client& player, const WarUnit& unit) {
    return player.Service<net::ClientManager>().Find(unit.GetNetworkObject().Id())->GetObject();
  }

  BattleGame game;
  Ref<practice::Battle> war;
};

TEST_F(WarScreen, AnAttackerUsesTheUnitsAndWins) {
  Declare(GameMode::LandWar, 1);
  Client& ada = Join("Adaline", redTeam, "war/briefing");
  ada.WaitForText("Round ");
  ada.Shot("war/attackers_camp");

  const WarUnit& cannon = *Map().cannonMotor[1];
  Put(ada, X(cannon) - 2.8f);
  ada.Hold("CannonBtn");
  ada.Wait(2);
  ada.Release();
  ada.Wait(0.3f);
  ada.Shot("war/cannon");
  EXPECT_EQ(Seen(ada, cannon).Part<ui::Text>("BulletTxt").GetText(), "8/9");
  ada.Tap("ECannonObj");
  ada.Wait(0.5f);
  ada.Shot("war/hauling");
  ada.Tap("Unload");

  battle_rules::SiegeMotor& siege = *Map().siegeMotor[2];
  game.Referee().Map().BeamMiddle->position.x = 48;
  siege.GetObject().position = {28, -2.4f};
  Put(ada, 26);
  ada.Tap("Climb siege");
  ada.Tap("Push");
  ada.Wait(3);
  ada.Shot("war/siege_at_the_wall");
  Strike(*Map().wallMotor, 1, 8);
  ada.Wait(0.5f);
  ada.Shot("war/wall_falls");

  Put(ada, 100);
  Strike(*Map().oriMotor[1], 20000);
  ada.Wait(0.3f);
  ada.Shot("war/ore_hit");
  Strike(*Map().oriMotor[1], 20000);
  ada.Wait(3.5f);
  ada.Shot("war/ore_fallen");
  EXPECT_EQ(war->whowin, redTeam);
  // The war is over: it waits for nobody, and its "Cease fire!" stands where the bar stood.
  EXPECT_TRUE(ada.Reads("Cease fire!"));
  EXPECT_FALSE(ada.Shows("WarWaits"));
  ada.WaitForText("Victory");
  ada.Wait(2);
  ada.Shot("war/victory");
}

// A defender still reading the orders when the war ends: the dialog stood over the word of why it
// ended and over the cease fire, until the loot screen took the player away.
TEST_F(WarScreen, TheOrdersGiveWayWhenTheWarEnds) {
  Declare(GameMode::LandWar, 1);
  Client& ada = game.NewPlayer("Adaline");
  game.Backend().Get<practice::Battles>().JoinWar(*war, ada.Character(), blueTeam);
  ada.WaitFor("closeMilitaryBtn", 60);
  game.Backend().Get<practice::Wars>().ForceEndTime(*war);
  ada.WaitUntil([&] { return ada.Shows("WarOver"); }, 10);
  EXPECT_FALSE(ada.Shows("MiliAdvisor"));
  ada.WaitForText("Cease fire!", 10);
  EXPECT_FALSE(ada.Shows("MiliAdvisor"));
}

// One who joins as the war ends has the field uncovered only after the word of its end: the orders
// of the war that was over came up then, and stood until the loot screen.
TEST_F(WarScreen, OneWhoJoinsAsTheWarEndsIsNotBriefedOverItsEnd) {
  Declare(GameMode::LandWar, 1);
  Client& ada = game.NewPlayer("Adaline");
  game.Backend().Get<practice::Battles>().JoinWar(*war, ada.Character(), blueTeam);
  ada.WaitUntil(
      [&] {
        const auto screen = battle_client::FindBattleScreen(ada.GetRuntime());
        return screen != nullptr && screen->myMotorRb;
      },
      60);
  ASSERT_TRUE(ada.Shows("LoadingScreen"));
  game.Backend().Get<practice::Wars>().ForceEndTime(*war);
  bool over = false, orders = false;
  ada.WaitUntil(
      [&] {
        over |= ada.Shows("WarOver");
        orders |= over && ada.Shows("MiliAdvisor");
        return ada.Reads("Back to town in");
      },
      40);
  EXPECT_TRUE(over);
  EXPECT_FALSE(orders) << "the orders of a war that was over";
}

// On the deck of a siege engine there is nothing left to climb, but the engine can still be pushed
// from there; a step off the deck offers both again, and a step away neither.
TEST_F(WarScreen, TheSiegeDeckOffersThePushAlone) {
  Declare(GameMode::LandWar, 1);
  Client& ada = Join("Adaline", redTeam);
  ada.WaitForText("Round ");
  const battle_rules::SiegeMotor& siege = *Map().siegeMotor[2];
  const auto offered = [&] { return std::pair{ada.Shows("Push"), ada.Shows("Climb siege")}; };
  Put(ada, X(siege));
  ada.Wait(1);
  ada.Shot("war/under_siege");
  EXPECT_EQ(offered(), std::pair(true, true));
  ada.Tap("Climb siege");
  ada.Wait(1);
  ada.Shot("war/siege_deck");
  ASSERT_TRUE(game.FighterOf(ada).war.isInsideTower);
  EXPECT_EQ(offered(), std::pair(true, false));
  Put(ada, X(siege));
  EXPECT_EQ(offered(), std::pair(true, true));
  Put(ada, X(siege) - 12);
  EXPECT_EQ(offered(), std::pair(false, false));
}

// A load hides the climb sign at the engine; put down there, the sign comes back at once.
TEST_F(WarScreen, ALoadPutDownAtASiegeEngineGivesBackTheClimb) {
  Declare(GameMode::LandWar, 1);
  Client& ada = Join("Adaline", redTeam);
  ada.WaitForText("Round ");
  const battle_rules::SiegeMotor& siege = *Map().siegeMotor[2];
  const auto offered = [&] { return std::pair{ada.Shows("Push"), ada.Shows("Climb siege")}; };
  Put(ada, -13);
  ada.WaitUntil([&] { return game.FighterOf(ada).war.igotCaravan; }, 10);
  Put(ada, X(siege));
  ada.Wait(1);
  ada.Shot("war/siege_with_load");
  EXPECT_EQ(offered(), std::pair(true, false));
  ada.Tap("Unload");
  ada.Wait(1);
  ada.Shot("war/siege_unloaded");
  ASSERT_FALSE(game.FighterOf(ada).war.igotCaravan);
  EXPECT_EQ(offered(), std::pair(true, true));
}

// A cannon's ball leaves the barrel and comes down away from it on both kinds of war map, even
// after a mere press of its control.
TEST_F(WarScreen, ACannonShotFliesFromTheMuzzle) {
  for (const auto& [mode, land] : {std::pair{GameMode::LandWar, 1}, {GameMode::LandCaravan, 2}}) {
    BattleGame game;
    const Ref<practice::Battle> war = game.Backend().Get<practice::Wars>().Declare(
        {.mode = mode, .map = land, .landName = "Greenmarch"});
    Client& ada = game.NewPlayer("Adaline");
    game.Backend().Get<practice::Battles>().JoinWar(*war, ada.Character(), redTeam);
    ada.WaitFor("closeMilitaryBtn", 60);
    ada.Tap("closeMilitaryBtn");
    ada.WaitForText("Round ");
    auto& map = game.Referee().Map().GetObject().Get<WarMap>();
    const WarUnit& cannon = *map.cannonMotor[1];
    auto& fighter = game.FighterOf(ada);
    fighter.legs.PlaceAt({X(cannon) - 2.8f, -1.8f});
    fighter.BeginRound();
    ada.Wait(2.5f);

    std::vector<Vec2> blasts;
    Tracked listener;
    game.Referee().exploded.Connect(&listener, [&](const battle_rules::Impact& impact) {
      if (impact.shot.cannon) blasts.push_back(impact.position);
    });
    const Vec2 muzzle = cannon.GetObject().Part("ArrowPanel").WorldPosition();
    ada.PressKey("F");
    ada.WaitUntil([&] { return !blasts.empty(); }, 10);
    EXPECT_GT(Distance(blasts.front(), muzzle), 6) << land;
  }
}

// Where the first widget of a world canvas lies in the window.
Rect OnScreen(Client& player, Object& canvasObject) {
  const Camera& camera = *Camera::Main(player.GetRuntime());
  const auto& canvas = canvasObject.Get<ui::Canvas>();
  const Rect local = canvasObject.FindAllBelow<ui::Widget>().at(0)->WindowBox();
  const Vec2 origin = camera.WorldToWindow(canvasObject.WorldPosition());
  const float scale =
      Distance(camera.WorldToWindow({0, 0}), camera.WorldToWindow({1, 0})) / canvas.unit;
  return {origin + local.min * scale, local.size * scale};
}

// A cannon beside a medic, a fighter by either or on a siege engine, a tower or the wall: each
// plate and label can be read.
TEST_F(WarScreen, PlatesAndLabelsKeepClearOfEachOther) {
  Declare(GameMode::LandWar, 1);
  Client& ada = Join("Adaline", redTeam);
  ada.WaitForText("Round ");
  WarMap& map = Map();
  battle_rules::SiegeMotor& siege = *map.siegeMotor[2];
  Put(ada, X(siege));
  game.FighterOf(ada).legs.PlaceAt(siege.EnterPoint->WorldPosition());
  ada.Wait(2);
  ada.Shot("war/plates");
  const auto plate = [&](const WarUnit& unit) {
    return OnScreen(ada, Seen(ada, unit).Part("PanelName"));
  };
  // Were a medic to stand where a cannon stands, their plates would still not meet.
  const Rect cannon = plate(*map.cannonMotor[1]);
  Rect medic = plate(*map.healthMotor[1]);
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  medic.min += camera.WorldToWindow(Seen(ada, *map.cannonMotor[1]).WorldPosition()) -
               camera.WorldToWindow(Seen(ada, *map.healthMotor[1]).WorldPosition());
  EXPECT_TRUE(cannon.Intersection(medic).Empty());
  Object& own = *ada.GetRuntime().GetWorld().FindRoot(ada.Character().Cid());
  EXPECT_TRUE(OnScreen(ada, own.Part("PaneltxtAngle")).Intersection(plate(siege)).Empty());
  // A unit beyond the view keeps its plate over it, out of sight: pulled in, those of the far
  // towers and wall stood in a column along the window's edge.
  const Rect window{{0, 0}, ada.GetRuntime().Service<Input>().window};
  const WarUnit* const farUnits[] = {&*map.wallMotor, &*map.towerMotor[0], &*map.towerMotor[1]};
  for (const WarUnit* far : farUnits) {
    ASSERT_FALSE(window.Contains(camera.WorldToWindow(Seen(ada, *far).WorldPosition())));
    EXPECT_TRUE(plate(*far).Intersection(window).Empty()) << Seen(ada, *far).name;
  }

  // A fighter's plate rises over the plate of a unit that it stands by.
  for (const WarUnit* unit : {&*map.healthMotor[1], &*map.cannonMotor[1]}) {
    Put(ada, X(*unit));
    ada.Wait(1);
    ada.Shot(fmt::format("war/plate_by_{}", Seen(ada, *unit).name));
    EXPECT_TRUE(OnScreen(ada, own.Part("Canvas")).Intersection(plate(*unit)).Empty())
        << Seen(ada, *unit).name;
  }

  // Nor does a defender's angle meet the plate of the tower or the wall that it stands on.
  Client& bea = Join("Beatrix", blueTeam);
  Object& defender = *bea.GetRuntime().GetWorld().FindRoot(bea.Character().Cid());
  const std::tuple<const WarUnit*, Vec2, const char*> tops[] = {
      {&*map.towerMotor[0], map.towerMotor[0]->positionTower->WorldPosition(), "war/tower_top"},
      {&*map.wallMotor, map.wallMotor->UpZonePosition->WorldPosition(), "war/wall_top"}};
  for (const auto& [unit, top, shot] : tops) {
    Put(bea, top.x);
    game.FighterOf(bea).legs.PlaceAt(top);
    bea.Wait(2);
    bea.Shot(shot);
    const Rect angle = OnScreen(bea, defender.Part("PaneltxtAngle"));
    EXPECT_TRUE(angle.Intersection(OnScreen(bea, Seen(bea, *unit).Part("PanelName"))).Empty())
        << Seen(bea, *unit).name;
  }
}

// Three shots of a volley strike the wall at once: their numbers rise apart, each readable, as
// over a fighter. Each rose on its own from the same spot, printed over the others.
TEST_F(WarScreen, AVolleysNumbersOverAUnitRiseApart) {
  Declare(GameMode::LandWar, 1);
  Client& ada = Join("Adaline", redTeam);
  ada.WaitForText("Round ");
  const WarUnit& wall = *Map().wallMotor;
  Put(ada, X(wall) - 4);
  Strike(wall, 1, 3);
  std::size_t most = 0;
  for (int frame = 0; frame < 90; ++frame) {
    ada.Step();
    std::vector<std::string> labels;  // the map's scene holds them
    for (const auto& scene : ada.GetRuntime().GetWorld().Scenes()) {
      for (Object* root : scene->Roots()) {
        if (const auto* number = root->Find<FloatingNumber>()) labels.push_back(number->Label());
      }
    }
    DrawList list;
    DrawFrame(ada.GetRuntime(), ada.GetRuntime().Service<Input>().window, list);
    std::vector<Rect> shown;
    for (const draw::Command& command : list) {
      const auto* text = std::get_if<draw::Text>(&command);
      if (text == nullptr || std::ranges::find(labels, text->line) == labels.end()) continue;
      const Vec2 a = text->transform * text->at;
      const Vec2 b = text->transform * -text->at;
      shown.push_back({{std::min(a.x, b.x), std::min(a.y, b.y)},
                       Vec2{std::abs(b.x - a.x), std::abs(b.y - a.y)}});
    }
    if (shown.size() == 3 && most < 3) ada.Shot("war/volley_numbers");
    most = std::max(most, shown.size());
    for (std::size_t one = 0; one < shown.size(); ++one) {
      for (std::size_t other = one + 1; other < shown.size(); ++other) {
        EXPECT_TRUE(shown[one].Intersection(shown[other]).Empty()) << "frame " << frame;
      }
    }
  }
  EXPECT_EQ(most, 3U);
}

// Where the pictures of a unit lie in the window.
std::vector<Rect> PicturesOnScreen(Client& player, Object& unit) {
  const Camera& camera = *Camera::Main(player.GetRuntime());
  std::vector<Rect> boxes;
  for (const Sprite* sprite : unit.FindAllBelow<Sprite>()) {
    const Picture& picture = player.GetRuntime().GetAssets().GetPicture(sprite->PictureName());
    const Vec2 size = picture.size / 100;
    const Vec2 pivot = picture.pivot / 100;
    const Affine toWorld = sprite->GetObject().WorldTransform();
    const Vec2 a = camera.WorldToWindow(toWorld * Vec2{-pivot.x, pivot.y - size.y});
    const Vec2 b = camera.WorldToWindow(toWorld * Vec2{size.x - pivot.x, pivot.y});
    const Vec2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
    boxes.push_back({low, Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} - low});
  }
  return boxes;
}

// A medic left beside a cannon, on either side and clear of it: neither plate hides the other unit.
TEST_F(WarScreen, ACannonAndAMedicSideBySideShowEachOtherWhole) {
  Declare(GameMode::LandWar, 1);
  Client& ada = Join("Adaline", redTeam);
  ada.WaitForText("Round ");
  WarMap& map = Map();
  WarUnit& cannon = *map.cannonMotor[1];
  WarUnit& medic = *map.healthMotor[1];
  for (const float gap : {3.2f, -3.2f}) {
    medic.GetObject().position = cannon.GetObject().position + Vec2{gap, 0};
    Put(ada, X(cannon) - 6);
    ada.Wait(1.5f);
    ada.Shot(fmt::format("war/medic_by_cannon_{}", gap < 0 ? "left" : "right"));
    const std::pair<WarUnit*, WarUnit*> pairs[] = {{&cannon, &medic}, {&medic, &cannon}};
    for (const auto& [plated, other] : pairs) {
      const Rect plate = OnScreen(ada, Seen(ada, *plated).Part("PanelName"));
      for (const Rect picture : PicturesOnScreen(ada, Seen(ada, *other))) {
        EXPECT_TRUE(plate.Intersection(picture).Empty())
            << Seen(ada, *plated).name << " over " << Seen(ada, *other).name << " at " << gap;
      }
    }
  }
}

// The first fighter of a war reads its orders before the first round's clock runs, and learns
// that the war waits for the other side until a rival comes, and again once the rivals are gone.
TEST_F(WarScreen, TheFirstFighterIsBriefedBeforeTheClockAndToldThatTheWarWaits) {
  Declare(GameMode::LandWar, 1);
  game.Wait(2);
  Client& ada = game.NewPlayer("Adaline");
  game.Backend().Get<practice::Battles>().JoinWar(*war, ada.Character(), redTeam);
  ada.WaitFor("closeMilitaryBtn", 60);
  EXPECT_FALSE(ada.Reads("Round "));
  ada.Tap("closeMilitaryBtn");
  ada.WaitForText("Round ", 10);
  ada.WaitUntil([&] { return ada.Shows("WarWaits"); }, 3);
  ada.Shot("war/waiting_for_rivals");

  Client& bea = Join("Beatrix", blueTeam);
  ada.WaitUntil([&] { return !ada.Shows("WarWaits"); }, 10);

  // A rival who has gone is not one still to come.
  game.Quit(bea);
  ada.WaitUntil([&] { return ada.Shows("WarWaits"); }, 10);
  EXPECT_TRUE(ada.Reads("The fighters of the other side are gone"));
  EXPECT_FALSE(ada.Reads("is here yet"));
  ada.Shot("war/waiting_after_rivals");
}

TEST_F(WarScreen, ALateJoinerSeesEveryUnitAsItIs) {
  Declare(GameMode::LandWar, 9);
  Client& ada = Join("Adaline", redTeam);
  WarMap& map = Map();
  const int fallenEngine = map.siegeMotor[0]->GetNetworkObject().Id();
  Strike(*map.siegeMotor[0], 1e6f);
  Strike(*map.towerMotor[1], 1e6f);
  Strike(*map.oriMotor[1], 15000);
  Strike(*map.wallMotor, 1);
  Strike(*map.cannonMotor[5], 700);
  map.wallMotor->SwitchGate();
  map.siegeMotor[1]->RunSiege();
  game.Backend().Get<practice::Wars>().AddCannon(*war, practice::Supply::Medic, blueTeam);
  Put(ada, X(*map.cannonMotor[0]) - 2.8f);
  ada.Tap("ECannonObj");

  Client& bea = Join("Beatrix", blueTeam);
  EXPECT_FALSE(bea.Service<net::ClientManager>().Find(fallenEngine));
  for (const WarUnit* unit : std::initializer_list<const WarUnit*>{
           &*map.oriMotor[0], &*map.oriMotor[1], &*map.wallMotor, &*map.towerMotor[0],
           &*map.towerMotor[1], &*map.siegeMotor[1], &*map.cannonMotor[5], &*map.healthMotor[7]}) {
    Object& seen = Seen(bea, *unit);
    SCOPED_TRACE(seen.name);
    EXPECT_LT(Distance(seen.WorldPosition(), unit->GetObject().WorldPosition()), 0.1f);
    EXPECT_FLOAT_EQ(seen.Part<ui::Slider>("hpSLider").Value(), unit->Hp().Fraction());
    EXPECT_EQ(seen.Part<ui::Text>("leveltxt").GetText(), std::to_string(unit->Level()));
    EXPECT_EQ(seen.Part("PanelName").Shown(), !unit->IsDead());
  }
  EXPECT_EQ(Seen(bea, *map.wallMotor).Part<Animator>("lanim").State(), "Open");
  EXPECT_TRUE(Seen(bea, *map.towerMotor[1]).Part("ruin").Shown());
  EXPECT_EQ(Seen(bea, *map.oriMotor[1]).Part<Sprite>("objOre").PictureName(),
            "war/ore?level=5&main=blue&stage=3");
  EXPECT_TRUE(Seen(bea, *map.healthMotor[7]).Part("ZoneEffect").Shown());
  EXPECT_FALSE(Seen(bea, *map.siegeMotor[1]).Part("ZoneEffect").Shown());
  const int rider = game.FighterOf(ada).GetNetworkObject().Id();
  EXPECT_TRUE(bea.Service<net::ClientManager>().Find(rider)->GetObject().Part("caravan2").Shown());

  bea.Wait(1);
  bea.Shot("war/defenders_camp");
  Put(bea, X(*map.towerMotor[0]));
  bea.Tap("Enter tower");
  bea.WaitFor("Leave tower");
  bea.Wait(1);
  bea.Shot("war/tower");
  Put(bea, 43.6f);
  bea.Shot("war/gate");

  Put(bea, 112.5f);
  bea.WaitForScene("Camp");
  bea.WaitForTown();
}

TEST_F(WarScreen, ARaiderIsPaidForACaravanAndTheBackendEndsTheRaid) {
  Declare(GameMode::LandCaravan, 4);
  Client& ada = Join("Adaline", redTeam);
  const int coins = ada.Character().wallet.coin;
  Put(ada, Map().GetObject().Part("treasury").position.x);
  ada.Shot("war/treasury");
  ada.WaitForText("Caravan taken!", 5);
  Put(ada, Map().GetObject().Part("depot").position.x);
  ada.Shot("war/depot");
  ada.WaitForText("Succefully steal caravan and get 600 treasure.", 5);
  ada.Shot("war/delivered");
  EXPECT_EQ(ada.Character().wallet.coin, coins + 600);

  ada.WaitForText("Land caravan event is over", 540);
  ada.Wait(1);
  // Nor does the war wait for players any more, though no rival ever came; and a fall told while
  // the outcome is due keeps clear of the war's end.
  EXPECT_FALSE(ada.Shows("WarWaits"));
  battle_client::FindBattleScreen(ada.GetRuntime())->notices->Fallen("Bertram", true);
  ada.Wait(0.5f);
  ada.Shot("war/event_over");
  EXPECT_TRUE(Map().cannonMotor[2] && Map().healthMotor[8]);
  // Its "Cease fire!" takes the place of why it ended.
  ada.WaitForText("Cease fire!", 10);
  EXPECT_FALSE(ada.Shows("WarOver"));
  ada.WaitForText("Draw");
  ada.Wait(2);
  ada.Shot("war/draw");
}

// A wallet near its top takes what fits of the load, and the raider is told why it was no more.
TEST_F(WarScreen, ARaiderWithANearlyFullWalletIsToldWhyTheLoadPaidLess) {
  Declare(GameMode::LandCaravan, 4);
  Client& ada = Join("Adaline", redTeam);
  ada.Character().wallet.coin = practice::mostInWallet - 10;
  Put(ada, Map().GetObject().Part("treasury").position.x);
  ada.WaitForText("Caravan taken!", 5);
  Put(ada, Map().GetObject().Part("depot").position.x);
  ada.WaitForText("Succefully steal caravan and get 10 treasure.", 5);
  ada.WaitForText("Your wallet is full", 2);
  ada.Shot("war/delivered_to_full_wallet");
  // Nor does it hide that the war waits for a rival, nor what floats in the middle of the screen.
  const Rect notice = ada.Find("sharedNotice").WindowBox();
  EXPECT_TRUE(notice.Intersection(ada.Find("WarWaits").WindowBox()).Empty());
  const Rect floating = ada.Find("unEnergyPos/leftText").WindowBox();
  EXPECT_TRUE(notice.Intersection(floating).Empty())
      << "the notice at " << notice.min.y << " to " << notice.Max().y << ", \""
      << ada.TextOf("unEnergyPos/leftText") << "\" at " << floating.min.y << " to "
      << floating.Max().y;
  EXPECT_EQ(ada.Character().wallet.coin, practice::mostInWallet);
}

// What comes and goes over a war, the shared notice and the chat's banners, does not hide that the
// war waits for a rival, nor does the notice hide the banners' words.
TEST_F(WarScreen, NoticesAndBannersKeepClearOfTheWaitingBar) {
  Declare(GameMode::LandWar, 1);
  Client& ada = Join("Adaline", redTeam);
  ada.WaitForText("Round ");
  for (const int type : {chatWorld, chatSystem}) {
    ada.Service<session::NetworkClient>().Raise(
        "SendChat", net::Json::Object({{"dataChat", "Hear ye, the fair opens at noon"},
                                       {"dataOwner", "Stranger"},
                                       {"dataOwnerId", "99"},
                                       {"dataOwnerCid", "99"},
                                       {"dataType", type},
                                       {"dataTime", "12:00"}}));
  }
  ada.Service<session::SharedNotice>().ErrorProfile("Your wallet is full",
                                                    session::NoticeColor::Refusal);
  ada.Wait(1);
  ada.Shot("war/notices_and_banners");
  const Rect bar = ada.Find("WarWaits").WindowBox();
  for (const char* passing : {"sharedNotice", "SystemTrumpetPosition", "ChatTrumpetPosition"}) {
    const Rect box = ada.Find(passing).WindowBox();
    ASSERT_GT(box.size.y, 0) << passing;
    EXPECT_TRUE(box.Intersection(bar).Empty()) << passing;
  }
  const Rect notice = ada.Find("sharedNotice").WindowBox();
  for (const char* banner : {"SystemTrumpetPosition", "ChatTrumpetPosition"}) {
    const Rect box = ada.Find(banner).WindowBox();
    EXPECT_TRUE(notice.Intersection(box).Empty())
        << banner << " at " << box.min.y << " to " << box.Max().y << ", the notice at "
        << notice.min.y << " to " << notice.Max().y;
  }
}

}  // namespace
}  // namespace craterwind::test
