// The fuzz targets that run the whole game around one client.
#include "engine/draw/drawable.h"
#include "engine/ui/desk.h"
#include "fuzz/battle_plan.h"
#include "fuzz/event_forger.h"
#include "fuzz/monkey.h"
#include "fuzz/soundness.h"
#include "fuzz/targets.h"
#include "net/multiplayer/client_manager.h"
#include "practice/battle/battles.h"
#include "session/network_client.h"
#include "tests/support/journey.h"

namespace craterwind::fuzz {
namespace {

using battle_protocol::GameMode;

constexpr float openingSeconds = 15;

// One player in the town, and all that the backend has told it.
class Visit {
 public:
  explicit Visit(Choices& choices) : choices(choices), player(Arrive()) {}

  void EnterBattle() {
    const MapId map = choices.Pick(AllMaps());
    practice::BattleOrder order{.mode = map.mode, .map = map.id};
    order.teams[0] = {&player.Character()};
    if (map.mode == GameMode::Arena) order.bots.count = 1;
    game.Backend().Get<practice::Battles>().Order(std::move(order));
    player.WaitUntil([this] { return player.Service<net::ClientManager>().Started(); });
    player.Wait(choices.OneIn(8) ? 0 : openingSeconds);
  }

  void Fiddle() {
    fuzz::Fiddle(player.GetRuntime(), player, choices);
    Pause();
  }

  void Pause() {
    player.Step(choices.OneIn(16) ? choices.Below(60) : choices.Below(3));
    if (!choices.OneIn(4)) return;
    DrawList list;
    DrawFrame(player.GetRuntime(), ui::Desk::referenceSize, list);
  }

  void SufferEvents() {
    // A client that has been told nonsense passes it on.
    game.BackendRuntime().onFault = nullptr;
    Runtime& client = player.GetRuntime();
    EventForger forger(client, client.Service<session::NetworkClient>(), samples, choices);
    if (!choices.OneIn(4)) forger.spared = EventsOfTheTitleScreen();
    // The backend's web replies are told nonsense too.
    game.network->replyTap = [this, &forger](net::HttpResponse& reply) {
      if (!choices.Left() || !choices.OneIn(2)) return;
      if (std::optional<net::Json> body = net::Json::Parse(reply.body)) {
        reply.body = forger.Spoil(std::move(*body)).Dump();
      }
    };
    while (choices.Left()) {
      if (choices.OneIn(3)) Fiddle();
      forger.Forge();
      Pause();
    }
    forger.ExpectRecovery([this](float seconds) { player.Wait(seconds); });
    game.network->replyTap = nullptr;
  }

  Choices& choices;
  Samples samples;
  test::Journey game;
  test::Client& player;

 private:
  // They belong to the session, and most of them end it or change the scene.
  std::vector<std::string> EventsOfTheTitleScreen() {
    test::Client& other = game.StartClient();
    std::vector<std::string> events = other.Service<session::NetworkClient>().HandledEvents();
    game.Quit(other);
    return events;
  }

  test::Client& Arrive() {
    game.network->wiretap = [this](std::string_view message) {
      if (!message.starts_with(net::packet::event)) return;
      if (auto event = net::DecodeEvent(message)) samples[event->name] = std::move(event->data);
    };
    return game.NewPlayer("Adaline", [this](practice::Character& character) {
      character.level = choices.Between(1, 50);
    });
  }
};

}  // namespace

void TownEvents(Choices& choices) { Visit(choices).SufferEvents(); }

void BattleEvents(Choices& choices) {
  Visit visit(choices);
  visit.EnterBattle();
  visit.SufferEvents();
}

void PlayerInput(Choices& choices) {
  Visit visit(choices);
  if (choices.OneIn(3)) visit.EnterBattle();
  while (choices.Left()) visit.Fiddle();
  ExpectFinite(visit.player.GetRuntime());
}

}  // namespace craterwind::fuzz
