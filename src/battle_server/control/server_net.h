// Registers the battle server with the backend and carries out the backend's orders.
#pragma once

#include <string>

#include "battle_server/lobby/room_registry.h"
#include "engine/scene/behaviour.h"
#include "net/json.h"

namespace craterwind::battle_server {

class ControlLink;
class LobbyNetwork;
class Referee;

// Lives on a persistent object, from the start of the program. A refused order has no effect and
// gets no answer.
class ServerNet : public Behaviour {
 public:
  // Set by the first recycle: the socket stands, and no "register" will come.
  bool isAlreadyConnect = false;

  void Connect() const;
  void StartAgain();

 private:
  // What an event must carry as "ServerPass".
  enum class Gate { None, PassNumber, Maintenance };

  void OnCreate() override;
  bool Passes(Gate gate, const net::Json& order) const;
  void StartRegistration();
  Routine Requestrefresh();

  void TakeBalance(const net::Json& answer);
  void TakePlayerData(const net::Json& data);
  void Kick(const net::Json& order);
  // The backend's refusal of a claim to a character id.
  void KickClaimant(const net::Json& order);
  void KickWithNotice(const net::Json& order);
  Routine DelayClose(Member player);
  void CreateRoom(const net::Json& order);
  void CheckRoom(const net::Json& order);
  void ForceStartInTime(const net::Json& order);
  void StartAndReport(const RoomHandle& room) const;
  void ForceEndTime(const net::Json& order);
  void AddCannon(const net::Json& order);
  void Recycle(const net::Json& order);
  void Quit(const net::Json& order);

  ControlLink& Link() const;
  // All of these are empty during a recycle.
  Ref<LobbyNetwork> Lobby() const;
  Member PlayerOf(const net::Json& order) const;
  // The claimant whom an answer to "GetDataNetWork" is for.
  Member ClaimantOf(const net::Json& answer) const;
  RoomHandle WaitingRoomOf(const net::Json& order) const;
  Referee* OrderedReferee() const;
};

}  // namespace craterwind::battle_server
