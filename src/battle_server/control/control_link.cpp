/*
 * Turns events of the battle server into socket messages for the backend. Registration draws a
 * pass number, stores it in ServerData and sends it along; later orders from the backend are
 * checked against it. A room order sets the lobby id and restarts the report counter, which
 * deaths, caravans and items then share. The battle reports are dropped for rooms that the backend
 * did not order.
 */
#include "battle_server/control/control_link.h"

#include <array>
#include <climits>
#include <memory>
#include <utility>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include "battle_server/balance/server_data.h"
#include "battle_server/client_instance.h"
#include "battle_server/control/records.h"
#include "battle_server/player_settings.h"
#include "battle_server/room_details.h"
#include "battle_server/server_config.h"
#include "common/secrets.h"

namespace craterwind::battle_server {
namespace {

constexpr int lowestPass = 2'000'000;
constexpr int highestPass = 9'999'999;

}  // namespace

std::string SocketAddress(std::string_view backend) {
  if (backend.ends_with('/')) backend.remove_suffix(1);
  const std::size_t scheme = backend.find("://");
  // The search for a path starts after "://", whose own slashes would otherwise count as one.
  const std::size_t host = scheme == std::string_view::npos ? 0 : scheme + 3;
  if (backend.find('/', host) != std::string_view::npos) return std::string(backend);
  return fmt::format("{}/socket.io/?EIO=4&transport=websocket", backend);
}

std::string GetLocalIPAddress() {
  // Zero-filled and one longer than the length given to gethostname, so the name stays terminated
  // even when it is cut short.
  std::array<char, HOST_NAME_MAX + 1> name{};
  const addrinfo wanted{.ai_family = AF_INET};
  addrinfo* found = nullptr;
  if (gethostname(name.data(), HOST_NAME_MAX) != 0 ||
      getaddrinfo(name.data(), nullptr, &wanted, &found) != 0) {
    Fail("No network adapters with an IPv4 address in the system!");
  }
  // Frees the whole list on return; text keeps its own copy of the address.
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, freeaddrinfo);
  std::array<char, INET_ADDRSTRLEN> text{};
  // NI_NUMERICHOST gives the address in digits instead of looking up a name for it.
  getnameinfo(list->ai_addr, list->ai_addrlen, text.data(), text.size(), nullptr, 0,
              NI_NUMERICHOST);
  return text.data();
}

void ControlLink::GetDataServers(double port, const std::string& host,
                                 const std::string& processId) {
  const auto& config = runtime.Service<ServerConfig>();
  // A reference into the shared ServerData: the new number is in place before the message leaves,
  // so an order that answers it can pass the gate. The range excludes 0, which the gate takes as
  // no pass at all.
  int& pass = runtime.Service<ServerData>().ServerInsidePass;
  pass = common::SecureRandomInt(lowestPass, highestPass);
  socket.Emit("GetDataServer", GetData{.keycode = config.registrationPassword,
                                       .insidePass = pass,
                                       .serverId = config.serverId,
                                       .port = port,
                                       .host = host,
                                       .ctype = config.ctype,
                                       .pid = processId});
}

void ControlLink::TakeRoom(std::string lobbyId) {
  LobbyId = std::move(lobbyId);
  reportsSent = 0;
}

void ControlLink::CloseLobby() { socket.Emit("CloseLobby", LobbyC{LobbyId}); }

void ControlLink::DisconnectLine() {
  socket.SetPaused(true);
  socket.Emit("disconnect");
}

void ControlLink::GetDataNetWork(const std::string& cid, const std::string& fid) {
  runtime.Log().Info(" GetDataNetWork {}", cid);
  socket.Emit("GetDataNetWork", DataInfo{cid, fid});
}

void ControlLink::SuccesRoomCreated() { socket.Emit("RoomCreatedFight", LobbyC{LobbyId}); }

void ControlLink::GameReport(const std::string& lobbyId, int numPlayer) {
  socket.Emit("GameReport", LobbyCs{lobbyId, numPlayer});
}

// Deaths by one's own hand are left out. As bots have empty ids, a bot killed by a bot also has
// equal ids and goes unreported.
void ControlLink::DiedRecords(const RoomDetails& room, const std::string& killed,
                              const std::string& killer) {
  if (!room.ordered || room.FightMode == GameMode::Adventure || killed == killer) return;
  runtime.Log().Info("DIE RECORDS");
  // The counter rises after the guards, so a skipped death leaves no gap: a first death is 1, an
  // item after it 2.
  socket.Emit("DiedRecords", DeadRegister{killed, killer, room.Name, ++reportsSent});
}

void ControlLink::SubmitCaravan(const RoomDetails& room, const std::string& cid) {
  if (!room.ordered || room.FightMode != GameMode::LandCaravan) return;
  runtime.Log().Info("Submit Caravan");
  socket.Emit("SubmitCaravan", CaravanData{cid, room.Name, ++reportsSent});
}

void ControlLink::RegisterItem(const RoomDetails& room, const std::string& cid, int slot) {
  if (room.ordered) socket.Emit("RegisterItem", ItemRegister{cid, slot, room.Name, ++reportsSent});
}

// Gathers the result from the room, the tally and the members still there; a room that was not
// ordered sends nothing.
void ControlLink::GameOutcome(const RoomDetails& room, int whowin, int whowinPlayer,
                              const HitTally& hits) {
  if (!room.ordered) return;
  std::vector<ShotsHit> shots;
  for (const auto& [cid, count] : hits) shots.push_back({cid, count});
  std::vector<std::string> present;
  // A handle may be empty, and Settings is reached through it, so it is tested first.
  for (const Member& member : room.MemberIds) {
    if (member) present.push_back(member->Settings().GetBid());
  }
  // The payload type is named with its namespace because this method's name hides it here.
  socket.Emit("GameOutcome",
              battle_server::GameOutcome{.fightId = room.Name,
                                         .dataId = room.DataId,
                                         .keycode = runtime.Service<ServerData>().ServerPassword,
                                         .whowin = whowin,
                                         .serverNum = room.ServerNum,
                                         .gameMode = static_cast<int>(room.FightMode),
                                         .battleType = room.FightType,
                                         .whowinPlayer = whowinPlayer,
                                         .arenaId = room.ArenaId,
                                         .hits = std::move(shots),
                                         .present = std::move(present)});
}

}  // namespace craterwind::battle_server
