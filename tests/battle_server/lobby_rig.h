// A battle rig whose game scene holds only a referee that takes notes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle_server/lobby/lobby_network.h"
#include "battle_server/lobby/lobby_replies.h"
#include "tests/support/battle_rig.h"

namespace craterwind::battle_server {

using net::Json;
using test::StarterLoadout;
using test::TestRuntime;
using Notes = std::vector<std::string>;

class LobbyRig : public test::BattleRig {
 public:
  // `gameScene` is XML that takes the place of the scene with the referee.
  explicit LobbyRig(std::string processId = {}, std::string_view gameScene = {});

  LobbyNetwork& Lobby() const { return *server.GetWorld().FindByType<LobbyNetwork>(); }
  RoomDetails& Room() const;
  // What the referee has heard since the last call.
  Notes TakeNotes();
  // Sends any request, as a tampered client could, and returns the refusal that it is shown.
  template <class Request>
  std::string Ask(TestRuntime& client, const Request& request) {
    return Answer(client,
                  [&] { client.GetWorld().FindByType<LobbyReplies>()->port.Send(request); });
  }
  std::string Answer(TestRuntime& client, const std::function<void()>& ask);
};

inline LobbyClient& LobbyOf(TestRuntime& client) { return client.Service<LobbyClient>(); }
bool IsConnected(TestRuntime& client);

}  // namespace craterwind::battle_server
