/*
 * Runs a battle under the server's rules with clients that only send commands and record what they
 * are told. The network id of a fighter ties the two sides together: a ScriptedPlayer finds its
 * fighter on the server, then uses that id to reach its client's commands and the inbox that the
 * listeners fill. Add the players first, then call Begin, and only then send commands or hand the
 * fighters to tacticians.
 */
#include "tests/support/scripted_battle.h"

#include <algorithm>

#include "battle_rules/module.h"
#include "engine/scene/element.h"
#include "fighter_presentation/module.h"
#include "net/multiplayer/client_manager.h"

namespace craterwind::test {
namespace {

using battle_protocol::FighterCommands;
using battle_rules::GameplayManager;
using battle_rules::MotorRB;

class RefereeListener final : public net::NetworkBehaviour {
  void OnCreate() override { Service<Hearing>().referee.Record(port); }

  net::Endpoint<battle_protocol::referee::Port> port{this};
};

class FighterListener final : public net::NetworkBehaviour {
  // Files both ports under the network object's id, the key by which HeardOf looks them up.
  void OnStartClient() override {
    auto& hearing = Service<Hearing>();
    Inbox& inbox = hearing.fighters[GetNetworkObject().Id()];
    inbox.Record(motor);
    inbox.Record(presentation);
  }

  net::Endpoint<battle_protocol::motor::Port> motor{this};
  net::Endpoint<battle_protocol::presentation::Port> presentation{this};
};

void InstallRules(Runtime& server) {
  fighter_presentation::InstallServer(server);
  battle_rules::InstallServer(server);
}

// Of all that belongs to one side it builds the commands, and a listener in place of each
// authority.
void InstallScreenless(Runtime& client) {
  // The listeners fetch this service when they start, so it is provided before their types are
  // defined.
  client.Provide<Hearing>();
  World& world = client.GetWorld();
  world.Define<FighterCommands>("FighterCommands");
  world.Define<FighterListener>("MotorRB");
  world.Define<RefereeListener>("GameplayManager");
  world.buildsSided = [](const Element& element) {
    return element.name == "FighterCommands" || element.name == "MotorRB" ||
           element.name == "GameplayManager" ||
           (element.file->find("/battle_server/") != std::string::npos &&
            *element.Find("only") == "client");
  };
}

}  // namespace

// Searches the roster afresh on each call, so the result follows spawns and removals. Do not keep
// it across steps without testing it.
Ref<MotorRB> ScriptedPlayer::Fighter() const {
  const Ref<GameplayManager> referee = server.GetWorld().FindByType<GameplayManager>();
  if (!referee) return {};
  for (const Ref<MotorRB>& fighter : referee->roster.motorRb) {
    if (fighter && fighter->Cid() == cid) return fighter;
  }
  return {};
}

FighterCommands& ScriptedPlayer::CommandsOf(const MotorRB& fighter) const {
  // The id is the same on both ends. The client must already have received the spawn, since the
  // result of Find is dereferenced untested.
  const int id = fighter.GetNetworkObject().Id();
  return client.Service<net::ClientManager>().Find(id)->GetObject().Get<FighterCommands>();
}

void ScriptedPlayer::LeaveToTactician(Skill skill) const {
  // The tactician lives on the server's object but holds this client's commands, so its orders
  // still cross the network.
  Fighter()->GetObject().Add<Tactician>(CommandsOf(*Fighter()), skill);
}

void ScriptedPlayer::Disconnect() const { client.Service<net::ClientManager>().Disconnect(); }

Inbox& ScriptedPlayer::HeardOf(const MotorRB& fighter) const {
  return client.Service<Hearing>().fighters[fighter.GetNetworkObject().Id()];
}

ScriptedBattle::ScriptedBattle(std::uint64_t seed)
    : BattleRig({.installServer = InstallRules, .installClient = InstallScreenless, .seed = seed}) {
}

ScriptedBattle::ScriptedBattle(const RoomOrder& order, std::uint64_t seed) : ScriptedBattle(seed) {
  Order(order);
}

ScriptedPlayer& ScriptedBattle::Add(const battle_server::Loadout& loadout) {
  const std::string cid = fmt::format("p{}", loadout.tag);
  // A deque keeps earlier elements in place when it grows at the end, so references returned
  // before stay valid.
  return players.emplace_back(server, Join(cid, loadout), cid);
}

void ScriptedBattle::Begin() {
  RunUntil([this] { return std::ranges::all_of(players, [](auto& p) { return !!p.Fighter(); }); });
  // The fighters exist on the server by now. These ticks let their spawns reach the clients, whose
  // command objects Send needs.
  Step(2);
  for (const ScriptedPlayer& player : players) player.Send(battle_protocol::motor::ImReady{});
  RunUntil([&referee = Referee()] { return referee.rounds.Round() > 0; });
  Step(2);
}

net::Json ScriptedBattle::AwaitOutcome(float seconds) {
  // Held by reference, so that the condition sees a report that arrives while the battle runs.
  const auto& outcomes = Reported("GameOutcome");
  RunUntil([&] { return !outcomes.empty(); }, seconds);
  return outcomes.front();
}

net::Json ScriptedBattle::PlayOut(Skill skill) {
  for (const ScriptedPlayer& player : players) player.LeaveToTactician(skill);
  return AwaitOutcome();
}

GameplayManager& ScriptedBattle::Referee() {
  return *server.GetWorld().FindByType<GameplayManager>();
}

}  // namespace craterwind::test
