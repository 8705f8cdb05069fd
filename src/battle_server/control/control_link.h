// The battle server's socket to the backend, and all that it sends there.
#pragma once

#include <string>
#include <string_view>

#include "battle_server/reports.h"
#include "net/socket_client.h"

namespace craterwind::battle_server {

// Adds the path of the socket events to an address that has no path.
std::string SocketAddress(std::string_view backend);
// The first IPv4 address of this host's name; throws without one.
std::string GetLocalIPAddress();

// A service, also known as Reports. It stays connected through a recycle.
class ControlLink final : public Reports {
 public:
  explicit ControlLink(Runtime& runtime) : socket(runtime), runtime(runtime) {}

  net::SocketClient socket;
  // Of the last room order that was obeyed.
  std::string LobbyId;

  // Obeys a room order: its reports are counted afresh.
  void TakeRoom(std::string lobbyId);

  // Registers under a new pass number, which voids the one before.
  void GetDataServers(double port, const std::string& host, const std::string& processId);
  void CloseLobby();
  // Stops obeying the backend, and tells it so.
  void DisconnectLine();
  void AttemptToJoinLobby() { socket.Emit("joinGame"); }

  void GetDataNetWork(const std::string& cid, const std::string& fid) override;
  void SuccesRoomCreated() override;
  void GameReport(const std::string& lobbyId, int numPlayer) override;
  void DiedRecords(const RoomDetails& room, const std::string& killed,
                   const std::string& killer) override;
  void SubmitCaravan(const RoomDetails& room, const std::string& cid) override;
  void RegisterItem(const RoomDetails& room, const std::string& cid, int slot) override;
  void GameOutcome(const RoomDetails& room, int whowin, int whowinPlayer,
                   const HitTally& hits) override;

 private:
  Runtime& runtime;
  // The result reports of the ordered room so far.
  int reportsSent = 0;
};

}  // namespace craterwind::battle_server
