// One battle server with a scripted backend and bare clients, on an in-memory network.
//
//   BattleRig rig({.installServer = battle_rules::InstallServer});
//   rig.Order({.map = 5});
//   TestRuntime& red = rig.Join("red", StarterLoadout(1, 1));
//   TestRuntime& blue = rig.Join("blue", StarterLoadout(2, 4));
//   rig.RunUntil([&] { return !rig.Reported("GameOutcome").empty(); }, 300);
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle_protocol/vocabulary.h"
#include "battle_server/loadout.h"
#include "battle_server/server_config.h"
#include "net/memory_network.h"
#include "net/socket_server.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {

// A new character, with that weapon in both hands.
battle_server::Loadout StarterLoadout(int team, int tag, int weapon = 1);

struct RoomOrder {
  battle_protocol::GameMode mode = battle_protocol::GameMode::Arena;
  int map = 1;
  int players = 2;  // as on the wire: with bots, it counts them too
  int battleType = 0;
  int bots = 0;
  int botLevel = 1;
  int botId = 1;
  int guildLevel = 1;  // of both guilds of a war, and of their buildings
};

struct RigOptions {
  // These run after net, terrain and battle_server have been installed.
  std::function<void(Runtime&)> installServer;
  std::function<void(Runtime&)> installClient;
  std::uint64_t seed = 1;
  std::string processId;
  std::shared_ptr<Assets> assets = GameAssets();
};

class BattleRig : public Tracked {
 public:
  static constexpr const char* lobbyId = "room1";
  static constexpr const char* roomPassword = "open-sesame";
  static constexpr const char* registrationPassword = "registration-secret";
  static constexpr const char* maintenancePassword = "maintenance-secret";
  static constexpr const char* outcomePassword = "outcome-secret";

  // Runs until the server has registered and has the balance of practice/tables/battle.xml.
  explicit BattleRig(RigOptions options = {});

  // One tick of the server, and two frames of each client.
  void Step(int ticks = 1);
  void Run(float seconds);
  // Throws when it has not come true within that much game time.
  void RunUntil(const std::function<bool()>& condition, float seconds = 30);

  // The payloads, to be changed and sent by hand.
  static net::Json Payload(const RoomOrder& order);
  static net::Json Payload(const std::string& cid, const battle_server::Loadout& loadout);
  static net::Json Balance();
  // Sends an event of the backend and lets it arrive. "ServerPass" is the current pass number,
  // unless the payload has its own.
  void Send(std::string_view event, net::Json payload = net::Json::Object());
  void Order(const RoomOrder& order) { Send("createRoomServer", Payload(order)); }
  // What the server has sent under that name, oldest first.
  const std::vector<net::Json>& Reported(const std::string& event) { return reports[event]; }
  int Pass() const { return pass; }
  void StopBackend() { backend.reset(); }
  void StartBackend();
  // Until the server has registered anew and has its balance.
  void AwaitRegistration();
  // Drops the clients, the reports and the server's log.
  void Forget();

  // The steps of a join, each of which includes those before it. A client lasts as long as the rig.
  TestRuntime& NewClient();
  TestRuntime& Connect();
  TestRuntime& Verify(const std::string& cid, const battle_server::Loadout& loadout);
  TestRuntime& Join(const std::string& cid, const battle_server::Loadout& loadout);
  void Connect(TestRuntime& client);
  // A held client runs no frames, as one that is still loading a scene: the server waits for it.
  void Hold(const TestRuntime& client, bool held);

  const std::shared_ptr<net::MemoryNetwork> network = std::make_shared<net::MemoryNetwork>();
  TestRuntime server;

 private:
  void Register(net::SocketPeer& peer, const net::Json& registration);

  RigOptions options;
  TestRuntime backendRuntime{Role::Server};
  std::unique_ptr<net::SocketServer> backend;
  std::deque<TestRuntime> clients;
  std::set<const TestRuntime*> heldClients;
  std::map<std::string, std::vector<net::Json>> reports;
  int pass = 0;
};

}  // namespace craterwind::test
