// A turn table's seat with numbers that no fighter has: the seat is refused, and nothing fails
// beyond its handler.
#include <gtest/gtest.h>

#include "battle_protocol/turn_events.h"
#include "engine/scene/world.h"
#include "net/event_packet.h"
#include "net/memory_network.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

namespace event = battle_protocol::turn_event;

TEST(TurnSeat, WithSpBeyondEveryFightersIsRefused) {
  Journey game;
  // A connection takes the wiretap that the network has when it is made.
  game.network->wiretap = [](std::string& message) {
    const std::optional<net::SocketEvent> told = net::DecodeEvent(message);
    if (!told || told->name != event::seat || told->data.Text("tag") != "P1") return;
    net::Json data = told->data;
    data.Set("SP", 3e38f);
    message = net::EncodeEvent(told->name, data);
  };
  Client& ada = game.NewPlayer("Adaline");
  ada.GetRuntime().ExpectFault(R"("SP" is out of range)");
  ada.Tap("openTurns");
  ada.WaitForScene("TurnBattle");
  ada.WaitForText("Battle begins", 15);
  ada.Wait(2);
  const World& world = ada.GetRuntime().GetWorld();
  EXPECT_FALSE(world.FindByTag("P1"));
  EXPECT_TRUE(world.FindByTag("P4"));
}

}  // namespace
}  // namespace craterwind::test
