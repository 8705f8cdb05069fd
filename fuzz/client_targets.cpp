// The fuzz targets that run the whole game around one client.
#include "engine/draw/drawable.h"
#include "engine/ui/desk.h"
#include "fuzz/battle_plan.h"
#include "fuzz/event_forger.h"
#include "fuzz/monkey.h"
#include "fuzz/odd_json.h"
#include "fuzz/soundness.h"
#include "fuzz/targets.h"
#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/protocol.h"
#include "net/socket_server.h"
#include "practice/battle/battles.h"
#include "session/network_client.h"
#include "tests/support/journey.h"

namespace craterwind::fuzz {
namespace {

using battle_protocol::GameMode;

constexpr float openingSeconds = 15;

// One message of a frame damaged, or now and then of another kind, with its length mended, so that
// its decoding is reached as well as the framing.
std::string SpoiltFrame(std::string frame, Choices& choices) {
  std::vector<std::pair<std::uint8_t, std::string>> messages;
  net::Reader reader(frame);
  while (reader.Ok() && !reader.AtEnd()) {
    const net::Message message = net::GetMessage(reader);
    messages.emplace_back(static_cast<std::uint8_t>(message.kind), message.body);
  }
  if (!reader.Ok() || messages.empty() || choices.OneIn(8)) {
    choices.Damage(frame);
    return frame;
  }
  auto& [kind, body] = At(messages, choices.Below(static_cast<int>(messages.size())));
  if (choices.OneIn(8)) kind = static_cast<std::uint8_t>(choices.Below(12));
  for (int left = choices.Between(1, 3); left > 0; --left) choices.Damage(body);
  net::Writer spoilt;
  for (const auto& [each, bytes] : messages) {
    spoilt.PutByte(each);
    spoilt.Put(bytes);
  }
  return spoilt.Take();
}

// One player in the town, and all that the backend has told it.
class Visit {
 public:
  // A member of a guild may enter its city.
  explicit Visit(Choices& choices, bool member = false)
      : choices(choices), member(member), player(Arrive()) {}

  void EnterBattle() {
    const MapId map = choices.Pick(AllMaps());
    practice::BattleOrder order{.mode = map.mode, .map = map.id};
    order.teams[0] = {&player.Character()};
    if (map.mode == GameMode::Arena) order.bots.count = 1;
    game.Backend().Get<practice::Battles>().Order(std::move(order));
    player.WaitUntil([this] { return player.Service<net::ClientManager>().Started(); });
    player.Wait(choices.OneIn(8) ? 0 : openingSeconds);
  }

  // A turn table or the guild city: their fighters talk to the backend alone.
  void EnterSocketMode() {
    if (choices.OneIn(2)) {
      player.Tap("openTurns");
      player.WaitForScene("TurnBattle");
    } else {
      player.Tap("openCity");
      player.WaitForScene("City");
    }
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
        reply.body =
            choices.OneIn(4) ? OddJson(*body, choices) : forger.Spoil(std::move(*body)).Dump();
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

  // The player's own link sends the backend what it heard the client ask, spoilt, so that the
  // backend reads it as the player's. Nothing that the backend does with it may fail.
  void SendRequests() {
    net::SocketServer& server = game.Backend().server;
    Samples requests;
    const Tracked overhearing;
    server.received.Connect(
        &overhearing,
        [&requests](net::SocketPeer& /*peer*/, const std::string& event, const net::Json& data) {
          if (data.IsObject()) requests[event] = data;
        });
    Runtime& client = player.GetRuntime();
    net::SocketClient& link = client.Service<session::NetworkClient>();
    // The forger only spoils here. The client may fail on what it is told, as its own requests
    // were not what it would ask, and it is not what this target tries.
    const auto faults = client.onFault;
    EventForger forger(client, link, requests, choices);
    const std::vector<std::string> events = server.Events();
    // Its web requests too, and now and then one of them again, each perhaps spoilt.
    std::map<std::string, std::pair<std::string, net::HttpRequest>, std::less<>> posts;
    game.network->requestTap = [&](std::string_view url, net::HttpRequest& request) {
      posts[std::string(request.Path())] = {std::string(url), request};
      if (choices.Left() && choices.OneIn(2)) forger.SpoilForm(request);
    };
    spoilRequests = true;
    while (choices.Left()) {
      if (choices.OneIn(2)) Fiddle();
      if (!posts.empty() && choices.OneIn(4)) {
        const auto [url, request] =
            std::next(posts.begin(), choices.Below(static_cast<int>(posts.size())))->second;
        // Its reply is not awaited.
        game.network->Post(url, net::DecodeForm(request.body));
      }
      const std::string& event = choices.Pick(events);
      // An event that the client has not sent yet borrows another's keys.
      auto sample = requests.find(event);
      if (sample == requests.end() && !requests.empty()) {
        sample = std::next(requests.begin(), choices.Below(static_cast<int>(requests.size())));
      }
      net::Json payload =
          forger.Spoil(sample != requests.end() ? sample->second : net::Json::Object());
      if (payload.IsObject()) {
        client.Log().Info("Asked {} {:.400}", event, payload.Dump());
        link.Emit(event, payload);
      }
      Pause();
    }
    spoilRequests = false;
    player.Wait(1);
    game.network->requestTap = nullptr;
    client.onFault = faults;
  }

  Choices& choices;
  const bool member;
  // Whether the battle server's frames are spoilt on their way to the client.
  bool spoilFrames = false;
  // Whether the text of the client's socket events is spoilt on its way to the backend.
  bool spoilRequests = false;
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
    game.network->wiretap = [this](std::string& message) {
      // Only a battle server's frames open with a byte 0, the kind of their first message.
      if (spoilFrames && message.starts_with('\0') && choices.Left() && choices.OneIn(4)) {
        message = SpoiltFrame(message, choices);
      }
      if (!message.starts_with(net::packet::event)) return;
      if (auto event = net::DecodeEvent(message)) samples[event->name] = std::move(event->data);
    };
    // The backend reads each event's text itself, as a peer wrote it: now and then damaged, or
    // with its payload written as no writer here would.
    game.network->uptap = [this](std::string& message) {
      if (!spoilRequests || !message.starts_with(net::packet::event) || !choices.Left() ||
          !choices.OneIn(8)) {
        return;
      }
      const std::optional<net::SocketEvent> event = net::DecodeEvent(message);
      if (!event || choices.OneIn(4)) return choices.Damage(message);
      message = fmt::format("{}[{},{}]", net::packet::event, net::Json(event->name).Dump(),
                            OddJson(event->data, choices));
    };
    return game.NewPlayer("Adaline", [this](practice::Character& character) {
      character.level = choices.Between(1, 50);
      if (member) character.guildId = "1";
    });
  }
};

}  // namespace

void TownEvents(Choices& choices) { Visit(choices).SufferEvents(); }

void ServerFrames(Choices& choices) {
  Visit visit(choices);
  // A call that a spoilt message makes on the client may fail, as one may on a bad value; once the
  // frames are sound again, nothing may go on failing.
  Runtime& client = visit.player.GetRuntime();
  const auto faults = client.onFault;
  client.onFault = [](const std::string& /*fault*/) {};
  visit.spoilFrames = true;
  visit.EnterBattle();
  while (choices.Left()) visit.Fiddle();
  visit.spoilFrames = false;
  visit.player.Wait(1);
  client.onFault = faults;
  visit.player.Wait(1);
  ExpectFinite(client);
  ExpectCameraOnTheField(client);
}

void BattleEvents(Choices& choices) {
  Visit visit(choices);
  visit.EnterBattle();
  visit.SufferEvents();
}

void SocketModeEvents(Choices& choices) {
  Visit visit(choices, true);
  visit.EnterSocketMode();
  visit.SufferEvents();
}

void BackendRequests(Choices& choices) {
  Visit visit(choices, true);
  if (const int place = choices.Below(4); place == 1) {
    visit.EnterBattle();
  } else if (place == 2) {
    visit.EnterSocketMode();
  }
  visit.SendRequests();
}

void PlayerInput(Choices& choices) {
  Visit visit(choices);
  if (choices.OneIn(3)) visit.EnterBattle();
  while (choices.Left()) visit.Fiddle();
  ExpectFinite(visit.player.GetRuntime());
  ExpectCameraOnTheField(visit.player.GetRuntime());
}

}  // namespace craterwind::fuzz
