// The handshake with the backend and the battle server that brings the player's fighter into the
// battle. It runs once, in the order of the private methods here.
#pragma once

#include <string>

#include "battle_client/join/connect_objects.h"
#include "battle_client/screen_part.h"
#include "battle_server/screens/join_room_menu.h"
#include "battle_server/screens/sign_in_menu.h"
#include "net/json.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::battle_client {

class BattleJoin final : public ScreenPart {
 public:
  // Asks the backend where the battle server is.
  void NetworkStart();
  // The player's own fighter has started on this client.
  void ReadyPlayer(int tagNumber, battle_protocol::FighterCommands& fighter);
  // The backend has all that it waited for.
  void allReadyPlayer();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void LinkChanged(net::LinkState state);

  void NetServer(const net::Json& data);
  void DeployIp(const net::Json& data);
  Routine Reconnect(std::string serverIp);
  void StartSignIn();
  void ServerPrep(const net::Json& data);
  void SuccesfullyLogin();
  void DirecJoinRoom();
  void RoomCreated() { Emit("RoomCreated"); }
  void AssignPlayer() const { Emit("TagReady"); }
  void ReadyTimerData(const net::Json& data);
  void ReportReady();
  void Emit(std::string_view event) const;

  Bound<NetworkHudCanvases> localHud{this, "LocalNetwork"};
  Bound<HostingClient> netHud{this, "HostedNetwork"};
  Bound<battle_server::SignInMenu> signInMenu{this, "signInMenu"};
  Bound<battle_server::JoinRoomMenu> joinRoomMenu{this, "joinRoomMenu"};

  bool IsLocal = false;
  RoutineHandle ConnectorIe;
  std::string serverAddress;  // as the backend gave it
  std::string lobbyid;
  std::string password;
  bool readyWanted = false;
  bool readySent = false;
  bool tagReported = false;
  // The battle server's link has started, and not stopped since.
  bool linked = false;
  bool closing = false;
};

}  // namespace craterwind::battle_client
