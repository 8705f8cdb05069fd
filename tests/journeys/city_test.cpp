// The guild city from the town, by taps: two players of two guilds. One sets out through the
// attack gate for the other's city, strikes its shield and a tower, falls, pays to stand up again
// and goes home through the portal.
#include <limits>
#include <sstream>

#include <gmock/gmock.h>

#include "battle_protocol/city_events.h"
#include "battle_rules/rules/bot_aim.h"
#include "engine/device/audio.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/draw/effects.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "practice/social/guilds.h"
#include "practice/social/social_world.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "socket_modes/city/bunkers.h"
#include "socket_modes/city/game_manager_ro.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager_ro.h"
#include "tests/support/journey.h"
#include "tests/support/plates.h"

namespace craterwind::test {
namespace {

socket_modes::GameManagerRO& ManagerOf(Client& client) {
  return client.GetRuntime()
      .GetWorld()
      .FindByTag("GameManager")
      ->Get<socket_modes::GameManagerRO>();
}

Object& OwnFighter(Client& client) {
  const Ref<Object> own = client.GetRuntime().GetWorld().FindByTag("Player");
  if (!own) throw std::runtime_error("no own fighter");
  return *own;
}

float X(Client& client) { return OwnFighter(client).WorldPosition().x; }

// Holds a walk button until the own fighter has passed `x`, or a portal has taken it away.
void WalkTo(Client& client, float x, float seconds = 30) {
  const bool right = x > X(client);
  client.Hold(right ? "Button2" : "Button1");
  client.WaitUntil(
      [&] {
        if (!client.GetRuntime().GetWorld().FindByTag("Player")) return true;
        return right ? X(client) >= x : X(client) <= x;
      },
      seconds);
  client.Release();
  client.Wait(0.6f);
}

socket_modes::PlayerManagerRO& Simple(Client& client) {
  return OwnFighter(client).Get<socket_modes::PlayerManagerRO>();
}

// Charges the power bar to `share` of full speed and lets go.
void Fire(Client& client, float share) {
  client.Hold("Button5");
  client.WaitUntil([&] { return Simple(client).CurrentTime >= share; }, 5);
  client.Release();
}

// Until the backend has taken the own volley's impacts and the fighter may fire again.
void WaitForReload(Client& client) {
  client.WaitUntil([&] { return !Simple(client).lockPlayer; }, 12);
}

bool Shown(Client& client, std::string_view name) {
  const Ref<Object> found = client.GetRuntime().GetWorld().FindByName(name);
  return found && found->Active();
}

float Hp(Client& client, const std::string& id) {
  return client.GetRuntime()
      .GetWorld()
      .FindByName("Player" + id)
      ->Get<socket_modes::HpLife>()
      .CurrentHp;
}

TEST(GuildCity, TwoGuildsByTapsFromTheTown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    c.guildId = "1";
    c.wallet.coin = 250;
  });
  Client& bo = game.NewPlayer("Bo", [](practice::Character& c) { c.guildId = "2"; });

  // Home first, then out through the attack gate.
  ada.Tap("openCity");
  ada.WaitForScene("City");
  EXPECT_EQ(ada.Service<Audio>().Music(), "music/battle");
  ada.WaitForText("Sky Foxes", 15);
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  ada.ShotEverySize("socket_modes/city_home");
  WalkTo(ada, 12);
  ada.WaitFor("PortalButton");
  ada.ShotEverySize("socket_modes/city_gate");
  ada.Tap("PortalButton");
  ada.WaitFor("m_Dropdown");
  // Set out waits for a guild: with none chosen it would only close the list.
  EXPECT_FALSE(ada.CanTap("AttackButton"));
  ada.PressKey("Return");
  EXPECT_TRUE(ada.Shows("m_Dropdown"));
  ada.Tap("m_Dropdown");
  ada.Tap("Iron Bees");
  ada.ShotEverySize("socket_modes/city_attack_list");
  ada.Tap("AttackButton");
  ada.WaitForText("On the way");
  ada.WaitUntil([&] { return ada.Reads("Iron Bees") && !ada.Reads("On the way"); }, 20);
  EXPECT_EQ(ManagerOf(ada).isThisMyCity, 0);
  const std::string adaId = ManagerOf(ada).OwnerId;

  bo.Tap("openCity");
  bo.WaitForScene("City");
  bo.WaitForText("Iron Bees", 15);
  EXPECT_EQ(ManagerOf(bo).isThisMyCity, 1);
  const std::string boId = ManagerOf(bo).OwnerId;
  bo.WaitUntil(
      [&] { return static_cast<bool>(bo.GetRuntime().GetWorld().FindByName("Player" + adaId)); });

  // Bo raises the shield; Ada's shot bursts on it and hurts nothing.
  bo.Wait(3);
  WalkTo(bo, -19);
  bo.WaitUntil([&] { return Shown(bo, "Defence1"); }, 5);
  WalkTo(ada, -7, 40);
  ada.WaitUntil([&] { return Shown(ada, "Defence1"); }, 5);
  ada.ShotEverySize("socket_modes/city_shield");
  const float boHp = Hp(ada, boId);
  Fire(ada, 0.5f);
  WaitForReload(ada);
  EXPECT_EQ(Hp(ada, boId), boHp);
  EXPECT_EQ(Hp(bo, boId), boHp);

  // Bo steps out: the shield drops, and Ada strikes a tower at point blank.
  WalkTo(bo, -8);
  ada.WaitUntil([&] { return !Shown(ada, "Defence1"); }, 5);
  WalkTo(ada, -17.6f);
  const auto towerHp = [](Client& client) {
    const Ref<Object> tower = client.GetRuntime().GetWorld().FindByName("PlayerT2");
    return tower->FindId("HpLife")->Get<ui::Image>().Fill();
  };
  Fire(ada, 0.15f);
  ada.WaitUntil([&] { return towerHp(ada) < 1; }, 8);
  ada.Shot("socket_modes/city_tower");
  bo.WaitUntil([&] { return towerHp(bo) < 1; }, 2);

  // Bo turns round and shoots Ada down.
  bo.Hold("Button1");
  bo.Wait(0.1f);
  bo.Release();
  bo.Wait(0.6f);
  for (int volley = 0; volley < 80 && !ada.Shows("ReviveButton"); ++volley) {
    const Vec2 muzzle = OwnFighter(bo).WorldPosition() + Vec2{0, 2.6f};
    const Vec2 target = OwnFighter(ada).WorldPosition() + Vec2{0, 0.8f};
    const float share = battle_rules::PowerToHit(muzzle, target, 9.81f, 42).value_or(0.5f);
    Fire(bo, share);
    WaitForReload(bo);
    ada.Wait(0.2f);
  }
  ada.WaitFor("ReviveButton", 5);
  EXPECT_TRUE(ada.Reads("100 Respawn"));
  ada.ShotEverySize("socket_modes/city_fallen");
  ada.Tap("ReviveButton");
  ada.WaitUntil([&] { return ada.Character().wallet.coin == 150; }, 5);
  ada.WaitUntil([&] { return !Simple(ada).lockPlayer && Hp(ada, adaId) > 0; }, 5);
  EXPECT_EQ(Hp(bo, adaId), Hp(ada, adaId));

  // Home through the portal at the far end of the keep.
  WalkTo(ada, -46.6f, 30);
  ada.WaitForText("Sky Foxes", 20);
  ada.WaitUntil([&] { return ManagerOf(ada).isThisMyCity == 1; }, 10);
  bo.WaitUntil([&] { return !bo.GetRuntime().GetWorld().FindByName("Player" + adaId); }, 5);
}

// Out through the attack gate of guild 1's city, into guild 2's.
void SetOut(Client& client) {
  client.Tap("openCity");
  client.WaitForScene("City");
  client.WaitUntil(
      [&] { return static_cast<bool>(client.GetRuntime().GetWorld().FindByTag("Player")); });
  client.Wait(4);
  WalkTo(client, 12);
  client.WaitFor("PortalButton");
  client.Tap("PortalButton");
  client.WaitFor("m_Dropdown");
  client.Tap("m_Dropdown");
  client.Tap("Iron Bees");
  client.Tap("AttackButton");
  client.WaitUntil([&] { return client.Reads("Iron Bees") && ManagerOf(client).isThisMyCity == 0; },
                   20);
}

// Wounded in another's city, a fighter comes home through the portal as it went: its bar and the
// HUD read the HP that it has left, not the whole.
TEST(GuildCity, WoundsComeHomeThroughThePortal) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  Client& bo = game.NewPlayer("Bo", [](practice::Character& c) { c.guildId = "2"; });
  SetOut(ada);
  const std::string adaId = ManagerOf(ada).OwnerId;
  const float whole = OwnFighter(ada).Get<socket_modes::HpLife>().WholeHp;
  bo.Tap("openCity");
  bo.WaitForScene("City");
  bo.WaitUntil(
      [&] { return static_cast<bool>(bo.GetRuntime().GetWorld().FindByName("Player" + adaId)); });
  bo.Wait(4);
  WalkTo(ada, 30, 40);
  for (int volley = 0; volley < 20 && Hp(ada, adaId) == whole; ++volley) {
    const Vec2 muzzle = OwnFighter(bo).WorldPosition() + Vec2{0, 2.6f};
    const Vec2 target = OwnFighter(ada).WorldPosition() + Vec2{0, 0.8f};
    Fire(bo, battle_rules::PowerToHit(muzzle, target, 9.81f, 42).value_or(0.5f));
    WaitForReload(bo);
    ada.Wait(0.2f);
  }
  const float wounded = Hp(ada, adaId);
  ASSERT_LT(wounded, whole);
  ASSERT_GT(wounded, 0);

  WalkTo(ada, 46.6f, 30);
  ada.WaitUntil([&] { return ManagerOf(ada).isThisMyCity == 1; }, 20);
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  EXPECT_EQ(Hp(ada, adaId), wounded);
  std::ostringstream shown;
  shown << "HP " << wounded;
  EXPECT_EQ(ada.TextOf("HpText"), shown.str());
  EXPECT_NEAR(ada.Find<ui::Slider>("HpImage").Value(), wounded / whole, 1e-4f);
}

// Another guild's gate is theirs: a visitor who stands in it is offered no attack, which the
// backend would refuse, as one sets out only from the gate of one's own city.
TEST(GuildCity, AVisitorIsOfferedNoAttackAtAnothersGate) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  SetOut(ada);
  ada.Wait(4);  // the parachute comes down
  WalkTo(ada, 12.5f, 40);
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("PortalButton"));
  ada.Shot("socket_modes/city_visitor_gate");
}

float CameraX(Client& client) {
  return client.GetRuntime().GetWorld().FindByTag("MainCamera")->WorldPosition().x;
}

// An upright window shows less across than the camera's look-ahead: the fighter, and its plate,
// stayed beyond the window's edge however it faced. It stays in view now, at rest and on the move.
TEST(GuildCity, TheCameraKeepsTheFighterInViewInAnUprightWindow) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  const auto expectInView = [&](const std::string& where) {
    const Rect view = camera.View();
    EXPECT_GE(X(ada) - 1.5f, view.min.x) << where;
    EXPECT_LE(X(ada) + 1.5f, view.Max().x) << where;
  };
  for (const Vec2 window : {Vec2{720, 1280}, Vec2{1080, 1920}}) {
    ada.Service<Input>().window = window;
    ada.GetRuntime().Service<ui::Desk>().Arrange();
    for (const char* walk : {"Button1", "Button2"}) {
      const std::string where = fmt::format("{}x{} after {}", window.x, window.y, walk);
      ada.Hold(walk);
      ada.Wait(1.5f);
      expectInView(where + ", walking");
      ada.Release();
      ada.Wait(2);
      expectInView(where);
    }
  }
  ada.Shot("socket_modes/city_upright");
}

// A visitor comes in looking ahead toward the keep; once past a defender it turns round, and the
// camera turns with it, so the defender stands in the open field of view and not at its edge.
TEST(GuildCity, TheCameraLooksTheWayTheFighterTurns) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  Client& bo = game.NewPlayer("Bo", [](practice::Character& c) { c.guildId = "2"; });
  SetOut(ada);
  bo.Tap("openCity");
  bo.WaitForScene("City");
  const std::string boId = [&] {
    bo.WaitUntil([&] { return !ManagerOf(bo).OwnerId.empty(); }, 15);
    return ManagerOf(bo).OwnerId;
  }();
  ada.WaitUntil(
      [&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByName("Player" + boId)); });
  ada.Wait(1);
  EXPECT_LT(CameraX(ada), X(ada)) << "a visitor first looks toward the keep";

  const auto boX = [&] {
    return ada.GetRuntime().GetWorld().FindByName("Player" + boId)->WorldPosition().x;
  };
  WalkTo(ada, boX() - 4, 40);
  ada.Hold("Button2");
  ada.Wait(0.1f);
  ada.Release();
  ada.Wait(1.5f);
  ASSERT_GT(boX(), X(ada));
  EXPECT_GT(CameraX(ada), X(ada) + 1) << "the camera still looks away from the defender faced";
  EXPECT_LT(std::abs(CameraX(ada) - boX()), 3.0f);
  ada.ShotEverySize("socket_modes/city_facing_defender");

  // Locked, the sight stays where it is as the fighter turns back.
  ada.Tap("UnLock");
  ada.Hold("Button1");
  ada.Wait(0.1f);
  ada.Release();
  ada.Wait(1.5f);
  EXPECT_GT(CameraX(ada), X(ada) + 1);
}

// The chat's small view stands at the top left: the numbers that rise over fighters and towers near
// the left edge stay below it, and one clear of it rises as it always did.
TEST(GuildCity, NumbersRiseBelowTheChat) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);
  WalkTo(ada, -10);  // looking toward the keep, its second tower near the left edge
  World& world = ada.GetRuntime().GetWorld();
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  const Rect chat = world.FindByName("SmallChatView")->Get<ui::Widget>().WindowBox();
  const auto number = [&](Vec2 pixel) {
    return Ref<Object>(&world.Instantiate("battle/fighter/fx/number_damage",
                                          {.position = camera.WindowToWorld(pixel)}));
  };
  const Ref<Object> under = number({chat.min.x + 60, chat.Max().y + 60});
  const Ref<Object> clear = number({chat.Max().x + 200, chat.Max().y + 60});
  const Vec2 clearFrom = clear->position;
  world.FindByName("PlayerT2")->Get<socket_modes::BunkerLife>().HpDamagex(40, 0, 100, 60);
  const Ref<Object> onTower = world.FindIf([&](Object& object) {
    return object.Find<FloatingNumber>() != nullptr && &object != under.Get() &&
           &object != clear.Get();
  });
  ASSERT_TRUE(onTower);
  const auto towerTopOf = [&] {
    const auto& floating = onTower->Get<FloatingNumber>();
    return camera.WorldToWindow(onTower->WorldPosition() +
                                Vec2{0, floating.RisenIn(0) + floating.ReachIn(0)});
  };
  ASSERT_LT(towerTopOf().x, chat.Max().x) << "the tower stands clear of the chat";

  // The tower's HP bar, which hangs below the chat as well: the number must not cover it.
  Object& track = *world.FindByName("PlayerT2")->FindId("HpLife")->Parent();
  const auto barOf = [&] {
    const float unit = track.Parent()->Get<ui::Canvas>().unit;
    const Vec2 half = track.Get<ui::Widget>().Measure({ui::unbounded, ui::unbounded}) / unit / 2;
    const Vec2 corner =
        camera.WorldToWindow(track.Parent()->WorldPosition() + Vec2{-half.x, half.y});
    return Rect{corner, (half * 2) / camera.UnitsAPixel()};
  };
  const auto numberOf = [&] {
    const auto& floating = onTower->Get<FloatingNumber>();
    const float reach = floating.ReachIn(0);
    const Vec2 corner =
        camera.WorldToWindow(onTower->WorldPosition() + Vec2{-0.9f, floating.RisenIn(0) + reach});
    return Rect{corner, Vec2{1.8f, 2 * reach} / camera.UnitsAPixel()};
  };
  int covering = 0;

  float underTop = 1e9f, towerTop = 1e9f;
  for (int frame = 0; frame < 80 && under; ++frame) {
    ada.Step();  // as each frame is drawn
    if (!under) break;
    // How far it has risen, and half its label's height.
    const auto& floating = under->Get<FloatingNumber>();
    const float above = floating.RisenIn(0) + floating.ReachIn(0);
    underTop = std::min(underTop, camera.WorldToWindow(under->position + Vec2{0, above}).y);
    if (onTower) towerTop = std::min(towerTop, towerTopOf().y);
    if (onTower && !numberOf().Intersection(barOf()).Empty()) ++covering;
    EXPECT_EQ(clear->position, clearFrom);
    if (frame == 30) ada.Shot("socket_modes/city_numbers_left");
  }
  EXPECT_GE(underTop, chat.Max().y);
  EXPECT_GE(towerTop, chat.Max().y);
  EXPECT_EQ(covering, 0) << "frames in which the tower's number covers its HP bar";
}

// Three shots of a volley strike a tower at once: their numbers rise apart, each readable, as over
// a fighter. Each rose on its own from the same spot, printed over the others.
TEST(GuildCity, AVolleysNumbersOverATowerRiseApart) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);
  WalkTo(ada, -20.2f);  // at the second tower, clear of the chat
  World& world = ada.GetRuntime().GetWorld();
  auto& life = world.FindByName("PlayerT2")->Get<socket_modes::BunkerLife>();
  life.HpDamagex(40, 0, 100, 60);
  life.HpDamagex(41, 1, 100, 19);
  life.HpDamagex(42, 0, 100, 0);
  TextMetrics& metrics = ada.GetRuntime().Service<ui::Desk>().Metrics();
  std::size_t most = 0;
  for (int frame = 0; frame < 90; ++frame) {
    ada.Step();
    DrawList list;
    DrawFrame(ada.GetRuntime(), ada.GetRuntime().Service<Input>().window, list);
    std::vector<Rect> shown;
    for (const draw::Command& command : list) {
      const auto* text = std::get_if<draw::Text>(&command);
      if (text == nullptr || (text->line != "-40" && text->line != "-41" && text->line != "-42")) {
        continue;
      }
      const Vec2 extent{metrics.Width(text->line, text->font),
                        text->font.size * TextMetrics::lineHeight};
      const Rect box = text->transform.Bounds({text->at, extent});
      if (box.size.y > 8) shown.push_back(box);  // the radar draws them again, a few pixels tall
    }
    if (shown.size() == 3 && most < 3) ada.Shot("socket_modes/city_tower_volley");
    most = std::max(most, shown.size());
    for (std::size_t one = 0; one < shown.size(); ++one) {
      for (std::size_t other = one + 1; other < shown.size(); ++other) {
        EXPECT_TRUE(shown[one].Intersection(shown[other]).Empty()) << "frame " << frame;
      }
    }
  }
  EXPECT_EQ(most, 3U);
}

// A fighter under the chat is hit, hit hard and healed, close on each other: its numbers go down
// below the view together, each readable, clear of the others: each one dropped by its own
// amount, lift included, reached the same ceiling as the newer one and was printed over it.
TEST(GuildCity, AFightersNumbersUnderTheChatStayApart) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);
  World& world = ada.GetRuntime().GetWorld();
  const Camera& camera = *Camera::Main(ada.GetRuntime());
  const Rect chat = world.FindByName("SmallChatView")->Get<ui::Widget>().WindowBox();
  const Vec2 spot = camera.WindowToWorld({chat.min.x + 80, chat.Max().y + 40});
  // The same numbers over a fighter in the open, as far apart as those under the chat should be.
  const Vec2 open = camera.WindowToWorld({640, 500});
  RisingNumbers rising;
  RisingNumbers inTheOpen;
  const auto show = [&](std::string_view kind, float number) {
    const std::string name = fmt::format("battle/fighter/fx/number_{}", kind);
    rising.Show(world, name, {.position = spot}, number);
    inTheOpen.Show(world, name, {.position = open}, number + 1);
  };
  show("damage", 12);
  ada.Wait(0.3f);
  show("critical", 44);
  ada.Wait(0.1f);
  show("heal", 30);
  // From the top of the highest label to the bottom of the lowest.
  const auto height = [](const std::vector<std::pair<std::string, Vec2>>& spans) {
    float top = std::numeric_limits<float>::infinity();
    float bottom = -top;
    for (const auto& [line, span] : spans) {
      top = std::min(top, span.x);
      bottom = std::max(bottom, span.y);
    }
    return bottom - top;
  };
  std::size_t together = 0;
  for (int frame = 0; frame < 60; ++frame) {
    ada.Step();
    DrawList list;
    DrawFrame(ada.GetRuntime(), ada.GetRuntime().Service<Input>().window, list);
    std::vector<std::pair<std::string, Vec2>> spans;  // a label's top and bottom, y running down
    std::vector<std::pair<std::string, Vec2>> openSpans;
    for (const draw::Command& command : list) {
      const auto* text = std::get_if<draw::Text>(&command);
      if (text == nullptr) continue;
      const bool under = text->line == "-12" || text->line == "-44" || text->line == "+30";
      if (!under && text->line != "-13" && text->line != "-45" && text->line != "+31") continue;
      (under ? spans : openSpans)
          .emplace_back(text->line, Vec2{(text->transform * text->at).y,
                                         (text->transform * Vec2{0, -text->at.y}).y});
    }
    together = std::max(together, spans.size());
    if (frame == 20) ada.Shot("socket_modes/city_numbers_under_chat");
    // The chat moves the stack down whole: a number shown while the others stood moved was lifted
    // clear of where they stood, and they all went further down, the newest off the window.
    if (spans.size() == 3 && openSpans.size() == 3) {
      EXPECT_NEAR(height(spans), height(openSpans), 2) << "frame " << frame;
    }
    for (std::size_t a = 0; a < spans.size(); ++a) {
      const auto& [one, first] = spans[a];
      EXPECT_GE(first.x, chat.Max().y - 0.5f) << one << " under the chat at frame " << frame;
      for (std::size_t b = a + 1; b < spans.size(); ++b) {
        const auto& [other, second] = spans[b];
        EXPECT_TRUE(first.y <= second.x || second.y <= first.x)
            << one << " and " << other << " meet at frame " << frame;
      }
    }
  }
  EXPECT_EQ(together, 3U);
}

// A tower's HP bar hangs just over its flag, and stays below the chat's small view at the top left
// where a tower stands under it, at every shape of window.
TEST(GuildCity, TowerBarsHangOverTheirFlagsBelowTheChat) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);
  WalkTo(ada, -10);  // looking toward the keep, its second tower near the left edge
  World& world = ada.GetRuntime().GetWorld();
  Vec2& window = ada.GetRuntime().Service<Input>().window;
  for (const Vec2 size : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1024, 768}, Vec2{2400, 1080}}) {
    window = size;
    ada.GetRuntime().Service<ui::Desk>().Arrange();
    ada.Step();
    const Camera& camera = *Camera::Main(ada.GetRuntime());
    const Rect chat = world.FindByName("SmallChatView")->Get<ui::Widget>().WindowBox();
    int underChat = 0;
    for (int id = 1; id <= 3; ++id) {
      const Ref<Object> tower = world.FindByName("PlayerT" + std::to_string(id));
      ASSERT_TRUE(tower);
      // The bar stands centred on its canvas's origin, at the canvas's own size.
      Object& track = *tower->FindId("HpLife")->Parent();
      const float unit = track.Parent()->Get<ui::Canvas>().unit;
      const Vec2 half = track.Get<ui::Widget>().Measure({ui::unbounded, ui::unbounded}) / unit / 2;
      const Vec2 middle = track.Parent()->WorldPosition();
      const Vec2 corner = camera.WorldToWindow(middle + Vec2{-half.x, half.y});
      const Rect bar{corner, (half * 2) / camera.UnitsAPixel()};
      // The flag hangs from its top corner.
      const float flagTop = camera.WorldToWindow(tower->FindId("Flagship")->WorldPosition()).y;
      const float gap = (flagTop - bar.Max().y) * camera.UnitsAPixel();
      const std::string where = "tower " + std::to_string(id) + " at " +
                                std::to_string(static_cast<int>(size.x)) + "x" +
                                std::to_string(static_cast<int>(size.y));
      EXPECT_LE(gap, 0.35f) << where;
      if (bar.Max().x < chat.min.x || bar.min.x > chat.Max().x) {
        EXPECT_GE(gap, 0) << where;
        continue;
      }
      // Under the chat it hangs below the view, over its flag still.
      ++underChat;
      EXPECT_GE(bar.min.y, chat.Max().y - 0.5f) << where;
      EXPECT_GE(gap, -0.6f) << where;
    }
    EXPECT_GT(underChat, 0) << "no tower under the chat at " << size.x << "x" << size.y;
  }
  window = {1280, 720};
  ada.GetRuntime().Service<ui::Desk>().Arrange();
  ada.Shot("socket_modes/city_tower_bars");
}

// A tower's level is painted on the tower: a fighter who stands before it, and its plate, cover
// the digits, which stood over the plate's name.
TEST(GuildCity, AFighterStandsBeforeATowersLevel) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);
  WalkTo(ada, -20.2f);  // at the second tower
  // The guild is of level 5: each tower reads 0 5. Back to front, every digit comes before the
  // plate's name; the HUD is drawn after both.
  const std::vector<std::string> lines = ada.DrawnLines();
  const auto plate = std::ranges::find(lines, "Adaline");
  ASSERT_NE(plate, lines.end());
  const auto digits = std::count_if(
      lines.begin(), plate, [](const std::string& line) { return line == "0" || line == "5"; });
  EXPECT_EQ(digits, 6);
  ada.Shot("socket_modes/city_tower_level");
}

// The city's plates hang at the town's size, under a camera that stands closer.
TEST(GuildCity, NamePlatesAreTheTownsSize) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  const float town = TownNamePixels(ada);
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down, and the camera settles
  const float city = NamePixels(ada, *OwnFighter(ada).FindId("Canvas"));
  EXPECT_NEAR(city / town, 1, 0.15f) << city << " pixels in the city, " << town << " in the town";
}

// The city has no jump, so the arrow keys turn the barrel, as the aim buttons' arrows say.
TEST(GuildCity, TheArrowKeysAim) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);
  EXPECT_EQ(ada.Find<ui::Button>("Button3").Keys().front(), "Up");
  EXPECT_EQ(ada.Find<ui::Button>("Button4").Keys().front(), "Down");
  const std::string before = ada.TextOf("Text1");
  ada.KeyDown("Down");
  ada.Wait(0.5f);
  ada.KeyUp("Down");
  const std::string lowered = ada.TextOf("Text1");
  EXPECT_NE(lowered, before);
  ada.KeyDown("Up");
  ada.Wait(1);
  ada.KeyUp("Up");
  EXPECT_NE(ada.TextOf("Text1"), lowered);
}

// Without a guild there is no city to enter: the town keeps its music.
TEST(GuildCity, ARefusedEntryLeavesTheTownsMusicPlaying) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openCity");
  ada.WaitForText("Join a guild to enter its city");
  EXPECT_EQ(ada.Service<Audio>().Music(), "music/town");
  // On a slow backend the town is held, and says so, until the answer or the give-up.
  ada.TapUnanswered("openCity", "openShop");
  ada.WaitForText("Join a guild to enter its city");
}

// A guild member told that no answer came stays in the town: the city that the backend opens
// seconds later does not pull him out of whatever he has gone on to. The next tap takes him there.
TEST(GuildCity, ALateWayToTheCityOpensNothing) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.TapUnanswered("openCity", "openShop");
  ada.Wait(3);
  EXPECT_EQ(ada.SceneName(), "Country");
  EXPECT_EQ(ada.Service<Audio>().Music(), "music/town");
  ada.Tap("openCity");
  ada.WaitForScene("City");
}

// On a stalled backend each of the city's requests holds the city, says that it waits, and gives
// up with a word, so that the player can walk, ask again or leave. A list that comes after the
// give-up opens nothing over what the player has gone on to; a revive given up on is offered
// again; a way out that comes late is still taken, for the backend has let the fighter go.
TEST(GuildCity, AStalledBackendLetsTheCityGo) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    c.guildId = "1";
    c.wallet.coin = 250;
  });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& manager = ManagerOf(ada);
  auto& link = ada.Service<session::NetworkClient>();
  const auto waitsThenGivesUp = [&] {
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_FALSE(ada.CanTap("Button2"));
    ada.Wait(session::RequestLock::giveUpSeconds);
    EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
    EXPECT_FALSE(ada.Reads("On the way"));
  };

  WalkTo(ada, 12);
  ada.WaitFor("PortalButton");
  link.SetPaused(true);
  ada.Tap("PortalButton");
  waitsThenGivesUp();
  EXPECT_TRUE(ada.CanTap("PortalButton"));
  link.SetPaused(false);
  ada.Wait(1);
  EXPECT_FALSE(Shown(ada, "GuildAttackMenu")) << "the late list opens nothing";
  ada.Tap("PortalButton");
  ada.WaitFor("m_Dropdown");
  ada.Tap("CloseAttackMenu");

  // Fallen by the backend's word; the revive asked for is offered again at the give-up.
  const std::string id = manager.OwnerId;
  const float whole = Hp(ada, id);
  manager.Hitz(id, static_cast<int>(whole), 0, whole, 0, 0, 0, 0, 1, 0, 100);
  ada.WaitFor("ReviveButton", 5);
  link.SetPaused(true);
  ada.Tap("ReviveButton");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.Wait(session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
  ada.WaitFor("ReviveButton", 3);
  link.SetPaused(false);
  manager.relivePlayer(id, static_cast<int>(whole));
  ada.Wait(1);

  // Set out for Bo's city on a stalled link: the city lets go, and the late way out is taken.
  link.SetPaused(true);
  ada.Tap("PortalButton");
  link.Raise("AttackGuildListData",
             net::Json::Object({{"Numlist", 1}, {"GuildName1", "Iron Bees"}, {"GuildId1", 2}}));
  ada.Tap("m_Dropdown");
  ada.Tap("Iron Bees");
  ada.Tap("AttackButton");
  waitsThenGivesUp();
  link.SetPaused(false);
  ada.WaitUntil([&] { return ada.Reads("Iron Bees") && ManagerOf(ada).isThisMyCity == 0; }, 20);
}

// A volley on a stalled backend says that it waits, and gives FIRE back at the give-up: the button
// stayed grey with no word until the backend came back. The late volley still flies and reloads.
TEST(GuildCity, AVolleyOnAStalledBackendSaysSoAndGivesTheFireBack) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  Fire(ada, 0.4f);
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("Button5"));
  ada.Wait(session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
  EXPECT_TRUE(ada.CanTap("Button5"));
  link.SetPaused(false);
  ada.WaitUntil(
      [&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByName("CityShot")); }, 3);
  WaitForReload(ada);
  Fire(ada, 0.4f);
  ada.Wait(0.2f);
  EXPECT_FALSE(ada.Reads("One moment...")) << "an answered volley says nothing";
  WaitForReload(ada);
}

// The fallen past their last revive have no other way out than home: on a stalled backend they ask
// again once the word of the give-up has been read.
TEST(GuildCity, TheFallenAskAgainToGoHome) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& manager = ManagerOf(ada);
  auto& link = ada.Service<session::NetworkClient>();
  const std::string id = manager.OwnerId;
  const float whole = Hp(ada, id);
  link.SetPaused(true);
  // The backend's word of a fourth death: blood and a tomb, then the way home.
  manager.Hitz(id, static_cast<int>(whole), 0, whole, 0, 0, 0, 0, 1, 3, 100);
  ada.WaitForText("One moment...", 5);
  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds + 1);
  ada.WaitForText("One moment...", session::RequestLock::gaveUpSeconds + 1);
  link.SetPaused(false);
}

// A portal asks for its way as the fighter walks in: one who still stands in it once the word of
// a give-up has been read asks again, and one who has stepped out asks no more.
TEST(GuildCity, OneWhoStaysInThePortalAsksAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& link = ada.Service<session::NetworkClient>();
  WalkTo(ada, 18);
  link.SetPaused(true);
  WalkTo(ada, 21.5f);
  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds + 1);
  ada.WaitForText("One moment...", session::RequestLock::gaveUpSeconds + 1);

  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds + 1);
  WalkTo(ada, 17);
  ada.Wait(session::RequestLock::gaveUpSeconds + 1);
  EXPECT_FALSE(ada.Reads("One moment..."));
  EXPECT_EQ(ada.SceneName(), "City");
  link.SetPaused(false);
  ada.WaitForScene("Country", 10);
}

// A defender who falls in the defence zone holds its shield no more, as on the backend, where the
// dead do not count; stood up again there, it raises the shield once more.
TEST(GuildCity, AFallenDefenderHoldsTheShieldNoMore) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  WalkTo(ada, -19);
  ada.WaitUntil([&] { return Shown(ada, "Defence1"); }, 5);
  auto& manager = ManagerOf(ada);
  const std::string id = manager.OwnerId;
  const float whole = Hp(ada, id);
  // The backend's word of the deadly hit, and later of the paid revive.
  manager.Hitz(id, static_cast<int>(whole), 0, whole, 0, 0, 0, 0, 1, 0, 100);
  ada.Wait(0.2f);
  EXPECT_FALSE(Shown(ada, "Defence1"));
  // At home the wait leads to no other city.
  ada.WaitFor("ReviveButton", 5);
  EXPECT_TRUE(ada.Reads("wait to start over where you came in"));
  EXPECT_FALSE(ada.Reads("go back to your city"));
  ada.ShotEverySize("socket_modes/city_fallen_home");
  manager.relivePlayer(id, static_cast<int>(whole));
  ada.Wait(0.2f);
  EXPECT_TRUE(Shown(ada, "Defence1"));
}

// A refused revive gives the fallen the countdown again, but one who stands, as the backend
// finds the sender of a stray press, has nothing to count down to and keeps its controls.
TEST(GuildCity, ARefusedReviveCountsDownOnlyForTheFallen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& manager = ManagerOf(ada);
  manager.ImRevive();
  ada.Wait(3);
  EXPECT_FALSE(ada.Shows("ReviveButton"));
  EXPECT_FALSE(manager.spawtimerOn);
  EXPECT_FALSE(Shown(ada, "CityLock"));
  const float x = X(ada);
  WalkTo(ada, x + 2, 5);
  EXPECT_GT(X(ada), x + 1) << "it still walks";

  // Fallen by the backend's word, its revive refused, it hears the countdown again.
  const std::string id = manager.OwnerId;
  const float whole = Hp(ada, id);
  manager.Hitz(id, static_cast<int>(whole), 0, whole, 0, 0, 0, 0, 1, 0, 100);
  ada.WaitFor("ReviveButton", 5);
  manager.ImRevive();
  ada.WaitFor("ReviveButton", 5);
  EXPECT_TRUE(manager.spawtimerOn);
}

// Each control shows whether a press would do anything: while the own volley flies only the
// barrel turns, and a fighter that falls meanwhile stays still, even once its volley is over,
// until it stands again.
TEST(GuildCity, TheControlsRestWhileAPressCanDoNothing) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  const auto usable = [&ada](const char* name) {
    return ada.Find<ui::Button>(name).Interactable();
  };
  const char* const locked[] = {"Button1", "Button2", "Button5", "Triden", "Double", "Bomb"};
  const char* const aim[] = {"Button3", "Button4"};
  const auto expect = [&](bool walkAndFire, bool aiming) {
    for (const char* name : locked) EXPECT_EQ(usable(name), walkAndFire) << name;
    for (const char* name : aim) EXPECT_EQ(usable(name), aiming) << name;
  };
  expect(true, true);

  Fire(ada, 0.9f);
  ada.Wait(0.1f);
  expect(false, true);
  WaitForReload(ada);
  expect(true, true);

  // Struck down in the attack gate, by the backend's word, while the volley flies; the volley
  // then ends. The gate's button waits for the fallen too.
  WalkTo(ada, 12);
  ada.WaitFor("PortalButton");
  Fire(ada, 0.9f);
  ada.Wait(0.1f);
  auto& manager = ManagerOf(ada);
  const std::string id = manager.OwnerId;
  const float whole = Hp(ada, id);
  manager.Hitz(id, static_cast<int>(whole), 0, whole, 0, 0, 0, 0, 1, 0, 100);
  ada.Wait(0.1f);
  expect(false, false);
  EXPECT_FALSE(usable("PortalButton"));
  ada.WaitUntil([&] { return !ada.GetRuntime().GetWorld().FindByName("CityShot"); }, 10);
  ada.Wait(0.5f);
  EXPECT_TRUE(Simple(ada).lockPlayer);
  expect(false, false);
  ada.KeyDown("Space");
  ada.Wait(0.3f);
  EXPECT_FALSE(Simple(ada).isShooting) << "the fallen charge no shot";
  ada.KeyUp("Space");

  manager.relivePlayer(id, static_cast<int>(whole));
  ada.Wait(0.1f);
  EXPECT_FALSE(Simple(ada).lockPlayer);
  expect(true, true);
  EXPECT_TRUE(usable("PortalButton"));
}

// A charge that a deadly hit cut short is dropped with the fall: stood up again, the fighter walks
// and fires as before.
TEST(GuildCity, AChargeCutShortByAFallIsDropped) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& manager = ManagerOf(ada);
  const std::string id = manager.OwnerId;
  const float whole = Hp(ada, id);
  ada.Hold("Button5");
  ada.Wait(0.3f);
  manager.Hitz(id, static_cast<int>(whole), 0, whole, 0, 0, 0, 0, 1, 0, 100);
  ada.Wait(0.2f);
  ada.Release();
  ada.Wait(0.5f);
  manager.relivePlayer(id, static_cast<int>(whole));
  ada.Wait(0.1f);
  EXPECT_FALSE(Simple(ada).isShooting);
  const float x = X(ada);
  WalkTo(ada, x + 2, 5);
  EXPECT_GT(X(ada), x + 1) << "it walks";
  Fire(ada, 0.5f);
  EXPECT_TRUE(Simple(ada).lockPlayer) << "it fires";
}

// Guild mates come down at one place: each sees its own fighter over the other's, whoever came
// first, as the scene draws in its order.
TEST(GuildCity, EachSeesItsOwnFighterOverAGuildMatesAtTheSamePlace) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  Client& bo = game.NewPlayer("Bonifacio", [](practice::Character& c) { c.guildId = "1"; });
  const auto fighters = [](Client& client) {
    return client.GetRuntime().GetWorld().FindAllByTag("Fighter").size() +
           client.GetRuntime().GetWorld().FindAllByTag("Player").size();
  };
  for (Client* client : {&ada, &bo}) {
    client->Tap("openCity");
    client->WaitForScene("City");
    client->WaitUntil([&] { return fighters(*client) > 0; });
  }
  ada.WaitUntil([&] { return fighters(ada) == 2 && fighters(bo) == 2; });
  for (Client* client : {&ada, &bo}) {
    const Ref<Object> first = client->GetRuntime().GetWorld().FindIf(
        [](Object& object) { return object.Find<socket_modes::PlayerManagerRO>() != nullptr; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tag, "Fighter") << client->Character().name << " is drawn under the other";
  }
}

// One who comes into a city sees the shield as the backend has it, though the copies of those in
// the zone are counted in whatever order their triggers find them: a defender before an intruder
// under a shield that stood, or the other way round under one that stayed down.
TEST(GuildCity, ANewcomerSeesTheShieldAsItStands) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& manager = ManagerOf(ada);
  auto& link = ada.Service<session::NetworkClient>();
  using net::Json;
  namespace event = battle_protocol::city_event;
  Json look = Json(ada.Character().look);
  look.Set("charname", "Copy");
  const auto copy = [&](const std::string& id, int team, float x) {
    return Json::Object({{"id", id},
                         {"name", id},
                         {"look", look},
                         {"guild", team == 1 ? "1" : "2"},
                         {"team", team},
                         {"HP", 100},
                         {"hpLeft", 100},
                         {"x", x},
                         {"y", 1.5f},
                         {"facingRight", true}});
  };
  const struct {
    bool stands;
    std::array<int, 2> teams;  // in the order of their coming
  } cases[] = {{true, {2, 1}}, {false, {1, 2}}, {true, {1, 2}}, {false, {2, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stands ? "standing" : "down");
    link.Raise(std::string(event::spawn), copy("x1", c.teams[0], -24));
    link.Raise(std::string(event::spawn), copy("x2", c.teams[1], -26));
    link.Raise(std::string(event::place), Json::Object({{"tag", "Player"},
                                                        {"PlaceName", "Sky Foxes"},
                                                        {"isThisMyCity", 1},
                                                        {"OwnerId", manager.OwnerId},
                                                        {"charName", "Adaline"},
                                                        {"shield", c.stands ? 1 : 0}}));
    ada.Wait(0.5f);
    EXPECT_EQ(Shown(ada, "Defence1"), c.stands);
    for (const char* id : {"x1", "x2"}) {
      link.Raise(std::string(event::leave), Json::Object({{"id", id}, {"fallen", 0}}));
    }
    ada.Wait(0.3f);
    EXPECT_FALSE(Shown(ada, "Defence1"));
  }
}

// A garbled answer is refused, but the city stops waiting for it.
TEST(GuildCity, AGarbledAnswerLetsTheCityGo) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(4);  // the parachute comes down
  auto& link = ada.Service<session::NetworkClient>();
  using net::Json;
  for (const Json& list : {Json::Object(), Json::Object({{"Numlist", -1}}),
                           Json::Object({{"Numlist", 1}, {"GuildName1", "Owls"}})}) {
    SCOPED_TRACE(list.Dump());
    link.SetPaused(true);
    ManagerOf(ada).ShowGMenu();
    EXPECT_TRUE(Shown(ada, "CityLock"));
    ada.GetRuntime().ExpectFault("AttackGuildListData");
    link.Raise("AttackGuildListData", list);
    EXPECT_FALSE(Shown(ada, "CityLock"));
    EXPECT_FALSE(Shown(ada, "GuildAttackMenu"));
    link.SetPaused(false);
    ada.WaitFor("CloseAttackMenu");
    ada.Tap("CloseAttackMenu");
  }

  // A portal to a scene that the client does not have is not taken, and is waited for no more.
  link.SetPaused(true);
  ManagerOf(ada).StartPortal(1);
  EXPECT_TRUE(Shown(ada, "BlockPanel"));
  EXPECT_TRUE(Shown(ada, "CityLock"));
  link.Raise(std::string(battle_protocol::city_event::portal),
             Json::Object({{"gotoLobby", 0}, {"gotoZone", 0}, {"toScene", "Nowhere"}}));
  EXPECT_FALSE(Shown(ada, "BlockPanel"));
  EXPECT_FALSE(Shown(ada, "CityLock"));
  EXPECT_TRUE(ada.GetRuntime().GetWorld().FindByTag("Player"));
}

// The name of a guild as long as a name may be, of its widest letter, keeps to one line, so that
// the fighter's card stays clear of the chat docked below it: at its smallest size it was cut. Of
// Cyrillic capitals, a third wider in bold than W, it was cut at the least size that fits W.
TEST(GuildCity, ALongGuildNameKeepsTheCardClearOfTheChat) {
  for (const std::string_view letter : {"W", "Ш"}) {
    Journey game;
    Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) { c.guildId = "1"; });
    std::string name;
    for (int n = 0; n < practice::Guilds::longestName; ++n) name += letter;
    game.Backend().world.data.Get<practice::GuildBook>().Find("1")->guildName = name;
    ada.Tap("openCity");
    ada.WaitForScene("City");
    ada.WaitForText(name, 15);
    ada.CheckLayout("socket_modes/city_long_name");
    EXPECT_FALSE(ada.Find<ui::Text>("PlaceName").IsCut()) << name;
    EXPECT_LE(ada.Find<ui::Widget>("SpImage").WindowBox().Max().y,
              ada.Find<ui::Widget>("battleDock").WindowBox().min.y);
  }
}

}  // namespace
}  // namespace craterwind::test
