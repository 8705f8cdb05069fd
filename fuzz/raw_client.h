// A client that is only a socket, and so is bound by none of a real client's manners. It looks at
// the battle server's own objects to address its requests.
#pragma once

#include <memory>
#include <string>

#include "battle_rules/fighter/motor_rb.h"
#include "fuzz/choices.h"
#include "net/multiplayer/protocol.h"
#include "tests/support/battle_rig.h"

namespace craterwind::fuzz {

class RawClient {
 public:
  // Connects.
  RawClient(test::BattleRig& rig, std::string cid);

  // The honest steps to a seat in the rig's room. `steps` of them are taken, from the version check
  // on.
  static constexpr int stepsToASeat = 4;
  void Enter(const battle_server::Loadout& loadout, int steps = stepsToASeat);
  // Reads what has come, and claims to have loaded every scene that it is told to.
  void Listen();
  void Close() { socket->Close(); }
  bool Connected() const { return socket->GetState() == net::Socket::State::Open; }

  // Empty until it has been spawned.
  Ref<battle_rules::MotorRB> Fighter() const;
  void ReportReady();
  // Any command to its fighter.
  void PressAnyButton(Choices& choices);
  // No client can do this. It sets the fighter down by something else in the battle, since random
  // steps would never bring it to a tower or a cannon.
  void Teleport(Choices& choices) const;
  void AskLobbyAnything(Choices& choices);
  // A message of any kind to any object, or an earlier frame damaged, or noise.
  void SendNonsense(Choices& choices);

  const std::string cid;

 private:
  // To the first object with the port P that is its own or nobody's.
  template <class P>
  void Request(int id, const net::Writer& body);
  template <class P, class Message>
  void Request(const Message& message);
  template <class P>
  void RequestAnything(Choices& choices);
  template <class... Values>
  void Send(net::MessageKind kind, const Values&... values);

  test::BattleRig& rig;
  std::unique_ptr<net::Socket> socket;
  int connectionId = 0;
  std::string lastFrame;
};

}  // namespace craterwind::fuzz
