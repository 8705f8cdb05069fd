// A turn table's seats with numbers that no fighter has: each is refused, and nothing fails
// beyond its handler.
#include <cmath>

#include <gtest/gtest.h>

#include "battle_protocol/turn_events.h"
#include "engine/scene/world.h"
#include "net/event_packet.h"
#include "net/memory_network.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

namespace event = battle_protocol::turn_event;

TEST(TurnSeat, WithNumbersBeyondEveryFightersIsRefused) {
  struct Case {
    const char* tag;
    const char* key;
    float value;
    const char* fault;
  };
  // Shown as a whole number, such SP was undefined; so far out, the bot's place took the camera
  // that followed it on its turn out of every number.
  const Case cases[] = {
      {"P1", "SP", 3e38f, R"("SP" is out of range)"},
      {"P4", "x", 3e38f, "the seat is beyond the field"},
      {"P5", "y", -2000, "the seat is beyond the field"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.key);
    Journey game;
    // A connection takes the wiretap that the network has when it is made.
    game.network->wiretap = [&one](std::string& message) {
      const std::optional<net::SocketEvent> told = net::DecodeEvent(message);
      if (!told || told->name != event::seat || told->data.Text("tag") != one.tag) return;
      net::Json data = told->data;
      data.Set(one.key, one.value);
      message = net::EncodeEvent(told->name, data);
    };
    Client& ada = game.NewPlayer("Adaline");
    ada.GetRuntime().ExpectFault(one.fault);
    ada.Tap("openTurns");
    ada.WaitForScene("TurnBattle");
    ada.WaitForText("Battle begins", 15);
    ada.Wait(2);
    const World& world = ada.GetRuntime().GetWorld();
    EXPECT_FALSE(world.FindByTag(one.tag));
    EXPECT_TRUE(world.FindByTag(std::string_view(one.tag) == "P1" ? "P4" : "P1"));
    // By then every bot has had its turn.
    ada.WaitForText("Round 2", 120);
    const Vec2 camera = world.FindByTag("MainCamera")->position;
    EXPECT_TRUE(std::isfinite(camera.x) && std::isfinite(camera.y));
  }
}

}  // namespace
}  // namespace craterwind::test
