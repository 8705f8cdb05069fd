/*
 * Hosts a scripted backend, a battle server and its clients in one process and moves them forward
 * tick by tick. The constructor brings up the backend and then the server, and waits until the
 * server has registered. That registration yields the pass number that Send later stamps on the
 * backend's events. Step is the only clock: everything that waits, sends or joins goes through it,
 * so messages travel only while it runs. What the server sends to the backend collects in reports,
 * by event name.
 */
#include "tests/support/battle_rig.h"

#include <utility>

#include "battle_server/lobby_client.h"
#include "battle_server/module.h"
#include "engine/core/files.h"
#include "engine/scene/assets.h"
#include "net/module.h"
#include "net/multiplayer/client_manager.h"
#include "practice/value_table.h"
#include "session/item_names.h"
#include "terrain/module.h"

namespace craterwind::test {
namespace {

constexpr int backendPort = 52300;
// Enough for a request, its answer and what follows at once.
constexpr int roundTrip = 4;

}  // namespace

// The weapon number also looks up the weapon's type in WeaponAtype, so it must be an entry of that
// table.
battle_server::Loadout StarterLoadout(int team, int tag, int weapon) {
  const battle_server::FighterStats stats{.hp = 1000,
                                          .def = 50,
                                          .mdef = 50,
                                          .atk = 200,
                                          .matk = 200,
                                          .agi = 3000,
                                          .res = 100,
                                          .luck = 100,
                                          .sp = 300,
                                          .crt = 100,
                                          .dmr = 25,
                                          .dmg = 50};
  const battle_server::Weapon held{
      .gunId = weapon, .weaponType = At(session::WeaponAtype, weapon), .stats = stats};
  return {.team = team, .tag = tag, .weapons = {held, held}};
}

// The server is declared before the options, so it is built first and reads the seed and assets
// while chosen is still whole. Swapping the two members would have it read from an emptied object.
BattleRig::BattleRig(RigOptions chosen)
    : server(Role::Server, chosen.seed, chosen.assets), options(std::move(chosen)) {
  net::Install(backendRuntime, network);
  StartBackend();

  net::Install(server, network);
  terrain::Install(server);
  battle_server::InstallServer(server, {.backend = fmt::format("ws://127.0.0.1:{}", backendPort),
                                        .processId = options.processId,
                                        .registrationPassword = registrationPassword,
                                        .maintenancePassword = maintenancePassword});
  if (options.installServer) options.installServer(server);
  AwaitRegistration();
}

// Zeroing the pass makes a repeated call wait for a new registration rather than accept the last
// one. Register sets the pass before it emits the balance, so one more tick is needed for the
// server to receive that answer. A registration whose insidePass is 0 would never end the wait.
void BattleRig::AwaitRegistration() {
  pass = 0;
  RunUntil([this] { return pass != 0; });
  Step();
}

void BattleRig::Forget() {
  clients.clear();
  reports.clear();
  server.ForgetLog();
}

// Call StopBackend first if one is running: the new socket server is built on the same port before
// the assignment destroys the old one. On connecting, the backend speaks first, and its "register"
// invites the server to answer with GetDataServer.
void BattleRig::StartBackend() {
  backend =
      std::make_unique<net::SocketServer>(backendRuntime, net::ListenOptions{.port = backendPort});
  backend->connected.Connect(this, [](net::SocketPeer& peer) { peer.Emit("register"); });
  backend->received.Connect(this, [this](auto&, const std::string& event, const net::Json& data) {
    reports[event].push_back(data);
  });
  backend->On("GetDataServer", this, std::bind_front(&BattleRig::Register, this));
}

// The balance goes back with the server's own number as ServerPass. Balance returns a copy, so
// adding the pass leaves the shared table unchanged.
void BattleRig::Register(net::SocketPeer& peer, const net::Json& registration) {
  pass = registration.Int("insidePass");
  peer.Emit("GetDataServer", Balance().Set("ServerPass", pass));
}

// The server goes first, so what the backend or a client sends during a tick reaches it in the
// next one at the earliest.
void BattleRig::Step(int ticks) {
  for (; ticks > 0; --ticks) {
    server.Step();
    backendRuntime.Step();
    for (TestRuntime& client : clients) {
      if (!heldClients.contains(&client)) client.Run(server.FrameSeconds());
    }
  }
}

// Clients are held by address in a set, so holding one twice still takes a single release.
void BattleRig::Hold(const TestRuntime& client, bool held) {
  if (held) {
    heldClients.insert(&client);
  } else {
    heldClients.erase(&client);
  }
}

void BattleRig::Run(float seconds) { Step(RoundToInt(seconds / server.FrameSeconds())); }

// The condition is tested before the first tick, so a state that already holds costs no time. The
// limit counts the server's clock, not real time.
void BattleRig::RunUntil(const std::function<bool()>& condition, float seconds) {
  for (const double end = server.Now() + seconds; !condition(); Step()) {
    if (server.Now() >= end) Fail("the awaited state did not come within {} s", seconds);
  }
}

// The table is read once, on the first call. Its values are set after ServerPassword, so a key of
// that name in it would win.
net::Json BattleRig::Balance() {
  static const net::Json balance = [] {
    Assets tables(DataFolder("practice/tables"));
    net::Json values = net::Json::Object({{"ServerPassword", outcomePassword}});
    for (const auto& [key, value] : tables.Table<practice::ValueTable>("battle").All()) {
      values.Set(key, value);
    }
    return values;
  }();
  return balance;
}

net::Json BattleRig::Payload(const RoomOrder& order) {
  return net::Json::Object({{"lobbyid", lobbyId},
                            {"password", roomPassword},
                            {"player", order.players},
                            {"Bot", order.bots > 0},
                            {"ArenaId", order.map},
                            {"ServerNum", 7},
                            {"Scene", 0},
                            {"GameMode", order.mode},
                            {"BattleType", order.battleType},
                            {"BotLevel", order.botLevel},
                            {"BotNumber", order.bots},
                            {"BotId1", order.botId},
                            {"BotId2", order.botId},
                            {"landName", "Amber Downs"},
                            {"guildName", "Keepers"},
                            {"enemyName", "Raiders"},
                            {"ownerLevel", order.guildLevel},
                            {"attackLevel", order.guildLevel},
                            {"ownerELevel", order.guildLevel},
                            {"attackELevel", order.guildLevel}});
}

net::Json BattleRig::Payload(const std::string& cid, const battle_server::Loadout& loadout) {
  net::Json data = net::Json::Object({{"cid", cid},
                                      {"fid", ""},
                                      {"team", loadout.team},
                                      {"tag", loadout.tag},
                                      {"mount", loadout.mount},
                                      {"guildPos", loadout.guildPos},
                                      {"equip1", loadout.items[0]},
                                      {"equip2", loadout.items[1]},
                                      {"equip3", loadout.items[2]}});
  // The two weapons are told apart in two ways: the fields of the first have no suffix and those
  // of the second end in 2, as gunId and gunId2, while the stats end in the index, 0 and 1.
  for (const int index : {0, 1}) {
    const battle_server::Weapon& weapon = At(loadout.weapons, index);
    const std::string suffix = index == 0 ? "" : "2";
    data.Set("gunId" + suffix, weapon.gunId);
    data.Set("weaponType" + suffix, weapon.weaponType);
    data.Set("weaponlevel" + suffix, weapon.weaponlevel);
    for (const auto& [key, stat] : battle_server::statKeys) {
      data.Set(fmt::format("{}{}", key, index), weapon.stats.*stat);
    }
  }
  return data;
}

// Goes to every connected peer and needs a running backend, since the pointer is used unchecked.
void BattleRig::Send(std::string_view event, net::Json payload) {
  if (!payload.Has("ServerPass")) payload.Set("ServerPass", pass);
  for (const Ref<net::SocketPeer>& peer : backend->Peers()) peer->Emit(event, payload);
  Step(roundTrip);
}

// The count is taken before the client is added, so with seed 1 the server runs on 1, the first
// client on 2 and the second on 3. The deque keeps earlier references valid as more clients are
// added.
TestRuntime& BattleRig::NewClient() {
  TestRuntime& client =
      clients.emplace_back(Role::Client, options.seed + clients.size() + 1, options.assets);
  net::Install(client, network);
  terrain::Install(client);
  battle_server::InstallClient(client);
  if (options.installClient) options.installClient(client);
  return client;
}

void BattleRig::Connect(TestRuntime& client) {
  client.Service<net::ClientManager>().Connect("127.0.0.1", battle_server::localPort);
  Step(2 * roundTrip);
}

TestRuntime& BattleRig::Connect() {
  TestRuntime& client = NewClient();
  Connect(client);
  return client;
}

// The client signs in before the backend sends the player's data, and the ticks between let the
// sign-in arrive first.
TestRuntime& BattleRig::Verify(const std::string& cid, const battle_server::Loadout& loadout) {
  TestRuntime& client = Connect();
  client.Service<battle_server::LobbyClient>().SignIn("fid-" + cid, cid);
  Step(roundTrip);
  Send("ServerPlayerData", Payload(cid, loadout));
  return client;
}

// The room must have been ordered beforehand. A whole join takes 28 ticks: 8 to connect, 4 to sign
// in, 4 for the player data and 12 to enter. Nothing here checks that the server let the client
// in.
TestRuntime& BattleRig::Join(const std::string& cid, const battle_server::Loadout& loadout) {
  TestRuntime& client = Verify(cid, loadout);
  client.Service<battle_server::LobbyClient>().JoinRoom(lobbyId, roomPassword);
  Step(3 * roundTrip);
  return client;
}

}  // namespace craterwind::test
