// A battle under the real rules, with players who have no screen.
//
//   ScriptedBattle battle({.map = 5});
//   ScriptedPlayer& red = battle.Add(StarterLoadout(1, 1));
//   ScriptedPlayer& blue = battle.Add(StarterLoadout(2, 4));
//   battle.Begin();
//   red.Send(motor::AddShell{});     // one command at a time,
//   battle.PlayOut();                // or all of them left to tacticians
#pragma once

#include <deque>
#include <map>

#include "battle_rules/referee/gameplay_manager.h"
#include "tests/support/battle_rig.h"
#include "tests/support/inbox.h"
#include "tests/support/tactician.h"

namespace craterwind::test {

// A service of a client without a screen.
struct Hearing {
  Inbox referee;
  std::map<int, Inbox> fighters;  // by the id of the network object
};

class ScriptedPlayer {
 public:
  ScriptedPlayer(Runtime& server, TestRuntime& client, std::string cid)
      : client(client), cid(std::move(cid)), server(server) {}

  // Its fighter on the battle server; empty before the spawn and after the removal.
  Ref<battle_rules::MotorRB> Fighter() const;
  battle_rules::MotorRB* operator->() const { return &*Fighter(); }

  // It arrives within two ticks.
  template <class Command>
  void Send(const Command& command) const {
    CommandsOf(*Fighter()).Send(command);
  }
  // This client's end of any player's fighter.
  battle_protocol::FighterCommands& CommandsOf(const battle_rules::MotorRB& fighter) const;
  void LeaveToTactician(Skill skill = {}) const;
  void Disconnect() const;

  // What it has been told by the referee, about its own fighter, and about any.
  Inbox& FromReferee() const { return client.Service<Hearing>().referee; }
  Inbox& Heard() const { return HeardOf(*Fighter()); }
  Inbox& HeardOf(const battle_rules::MotorRB& fighter) const;

  TestRuntime& client;
  const std::string cid;

 private:
  Runtime& server;
};

class ScriptedBattle : public BattleRig {
 public:
  // A server that waits for its order.
  explicit ScriptedBattle(std::uint64_t seed = 1);
  explicit ScriptedBattle(const RoomOrder& order, std::uint64_t seed = 1);

  // Its character id is "p" and its tag.
  ScriptedPlayer& Add(const battle_server::Loadout& loadout);
  // Everyone reports ready; runs until the first round has begun.
  void Begin();
  // Runs until the outcome has been reported, and returns it.
  net::Json AwaitOutcome(float seconds = 700);
  net::Json PlayOut(Skill skill = {});

  battle_rules::GameplayManager& Referee();

  std::deque<ScriptedPlayer> players;
};

}  // namespace craterwind::test
