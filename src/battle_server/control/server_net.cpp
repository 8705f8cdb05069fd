/*
 * Obeys the backend: registers this server there and carries out the orders that come back over
 * the socket. A table ties each event to a gate and a method; an order must pass its gate before
 * the method runs. The methods find their player, room or referee through the lobby, which is
 * absent while the server is stopped, and most do nothing when the target is gone. Answers and
 * reports leave through ControlLink. A recycle stops the server but keeps the socket, so orders
 * may still arrive in between.
 */
#include "battle_server/control/server_net.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "battle_server/client_instance.h"
#include "battle_server/control/control_link.h"
#include "battle_server/control/payloads.h"
#include "battle_server/lobby/lobby_network.h"
#include "battle_server/lobby/room_scenes.h"
#include "battle_server/server_config.h"
#include "common/secrets.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_server {
namespace {

constexpr float hostedRegistrationDelay = 1;
constexpr float noticeSeconds = 1;  // before a disowned player is told, and again before the kick
constexpr int endedByTime = 2;      // for warOverTime: neither side's ore has fallen

// The numbers are those of the order's "Stype"; AddCannon spawns nothing for other values.
enum class CaravanKind { Cannon = 1, Medic = 2 };

// The stretch of ground on which a team's ordered caravans appear.
struct Depot {
  // Expects left not to exceed right, which ClearPlace relies on.
  float left = 0;
  float right = 0;
  bool facingRight = true;
};

// Between the middles of two caravans: each picture's half and the post behind it, where a fighter
// stands to use it, keep clear of the other.
constexpr float caravanGap = 4;

// Any team but red gets the blue side's depot, so the caller has to check the team itself. Modes
// without caravans of their own get a stretch of no length at 0, for which ClearPlace returns 0.
Depot DepotOf(GameMode mode, int team) {
  const bool attacker = team == battle_protocol::redTeam;
  if (mode == GameMode::LandWar) return attacker ? Depot{-95, -79} : Depot{79, 95, false};
  if (mode == GameMode::LandCaravan) return attacker ? Depot{-81, -61} : Depot{97, 117, false};
  return {};
}

// A caravan set down on another, or on a siege engine, lands on top of it. So the place is drawn
// from the depot's stretch less what lies within a gap of those there; when none is left, it is the
// place of the stretch farthest from them. `draw` is from 0 to 1.
float ClearPlace(const Depot& depot, std::vector<float> taken, float draw) {
  // The sweep needs the places in order, with `from` as the end of the ground covered so far. With
  // a depot from -95 to -79 and a caravan at -90, the free stretches are -95 to -94 and -86 to
  // -79.
  std::ranges::sort(taken);
  std::vector<std::pair<float, float>> free;
  float from = depot.left;
  for (const float x : taken) {
    if (x - caravanGap > from) free.emplace_back(from, std::min(x - caravanGap, depot.right));
    // The maximum keeps a place left of the depot from pulling the start outside it.
    from = std::max(from, x + caravanGap);
    if (from >= depot.right) break;
  }
  if (from < depot.right) free.emplace_back(from, depot.right);
  float length = 0;
  for (const auto& [left, right] : free) length += std::max(right - left, 0.0f);
  if (length > 0) {
    // The draw runs along the free stretches as if they were joined, so each metre is equally
    // likely. In the example they are 1 and 7 long; a draw of 0.5 gives 4, less 1 for the first,
    // so 3 into the second: -83.
    float along = draw * length;
    for (const auto& [left, right] : free) {
      if (along <= right - left) return left + along;
      along -= std::max(right - left, 0.0f);
    }
    // Reached when rounding carries `along` slightly past the last stretch.
    return free.back().second;
  }

  // The distance to the nearest neighbour peaks at an end of the stretch or midway between two
  // neighbours, so no other places need trying. With -93, -87 and -81 taken in the same depot, the
  // ends have 2 of room and the middles 3, and -90 wins.
  std::vector<float> places{depot.left, depot.right};
  for (std::size_t i = 1; i < taken.size(); ++i) places.push_back((taken[i - 1] + taken[i]) / 2);
  const auto room = [&](float x) {
    float nearest = std::numeric_limits<float>::max();
    for (const float other : taken) nearest = std::min(nearest, std::abs(other - x));
    return nearest;
  };
  float best = depot.left;
  for (const float x : places) {
    // Places taken outside the depot can put a middle outside it too. On a tie the earlier
    // candidate stays.
    if (x >= depot.left && x <= depot.right && room(x) > room(best)) best = x;
  }
  return best;
}

}  // namespace

void ServerNet::OnCreate() {
  struct Order {
    const char* event;
    Gate gate;
    void (ServerNet::*obey)(const net::Json&);
    // Logged before the gate, and so the only trace of a refused order.
    std::string_view notice{};
  };
  using enum Gate;
  constexpr std::string_view invalid = ">>>>>InvalidPlayer>>>>>>>>>> try";
  constexpr std::string_view quit = "---------------QUIT SERVER---------0----";
  // Static because the handlers keep a reference to their row and run long after OnCreate has
  // returned.
  static constexpr auto orders = std::to_array<Order>({
      {"ServerPlayerData", None, &ServerNet::TakePlayerData,
       ">>>>>ServerPlayerData>>>>> RESPONCE>>>>> in"},
      {"InvalidPlayer", None, &ServerNet::KickClaimant, invalid},
      {"InvalidPlayerClient", None, &ServerNet::KickWithNotice, invalid},
      {"ForceDisconnect", PassNumber, &ServerNet::Kick, ">>>>>ForceDisconnect>>>>>>>>>> try"},
      {"ForceEndTime", PassNumber, &ServerNet::ForceEndTime, ">>>>ForceEndTime>>>>> try>>> "},
      {"AddCannon", PassNumber, &ServerNet::AddCannon, ">>>>AddCannonl>>>>>>> in"},
      {"deleteServer", Maintenance, &ServerNet::Recycle,
       "----------------Delete  Room----------0----"},
      {"quitServer1", Maintenance, &ServerNet::Quit, quit},
      {"quitServer2", Maintenance, &ServerNet::Quit, quit},
      {"quitServer3", Maintenance, &ServerNet::Quit, quit},
      {"quitServer4", Maintenance, &ServerNet::Quit, quit},
      {"createRoomServer", PassNumber, &ServerNet::CreateRoom, ">>>>>Create Room>>>>>>>>> "},
      {"CheckRoomServer", PassNumber, &ServerNet::CheckRoom},
      {"ForceStartInTime", PassNumber, &ServerNet::ForceStartInTime,
       ">>>>>ForceStartInTimet >>try>>>>>>  "},
      {"GetDataServer", PassNumber, &ServerNet::TakeBalance},
  });

  net::SocketClient& socket = Link().socket;
  socket.On("connect", this, [this] { Log().Info("Connection made to the server"); });
  // Registration waits for this event instead of "connect", and each repetition of it registers
  // afresh under a new pass number.
  socket.On("register", this, [this] {
    Log().Info("Register Server ");
    StartRegistration();
  });
  socket.On("disconnected", this, [this] { Log().Info(">>>>>Batch disconnected>>>>>>>>>> "); });
  for (const Order& order : orders) {
    socket.On(order.event, this, [this, &order](const net::Json& data) {
      if (!order.notice.empty()) Log().Info("{}", order.notice);
      if (Passes(order.gate, data)) (this->*order.obey)(data);
    });
  }
}

// An order without "ServerPass" fails both gates that ask for one. Maintenance orders are held
// against a configured password, the others against the number drawn at the latest registration.
bool ServerNet::Passes(Gate gate, const net::Json& order) const {
  if (gate == Gate::None) return true;
  const net::Json* shown = order.Find("ServerPass");
  if (shown == nullptr) return false;
  if (gate == Gate::Maintenance) {
    const std::string& password = Service<ServerConfig>().maintenancePassword;
    // An empty configured password turns maintenance orders off; otherwise an order with an empty
    // one would match it.
    return !password.empty() && common::SecretsEqual(shown->AsText(), password);
  }
  const int pass = Service<ServerData>().ServerInsidePass;
  // A stored 0 means that no pass is in force, so an order showing 0 is refused as well.
  return pass != 0 && shown->AsInt() == pass;
}

void ServerNet::Connect() const {
  Link().socket.Connect(SocketAddress(Service<ServerConfig>().backend));
}

// The socket is still open after a recycle, so registration starts at once without waiting for
// "register".
void ServerNet::StartAgain() {
  Log().Info("START AGAIN ");
  StartRegistration();
}

// Without a process id the server registers immediately with its own port and "localhost". With
// one it waits a second, then sends port 0 and the hosted marker.
void ServerNet::StartRegistration() {
  const auto& config = Service<ServerConfig>();
  if (config.processId.empty()) {
    Link().GetDataServers(config.listenPort, "localhost", "ProcessId");
  } else {
    Start(Requestrefresh());
  }
}

Routine ServerNet::Requestrefresh() {
  co_await Seconds(hostedRegistrationDelay);
  Link().GetDataServers(0, hostedMarker, Service<ServerConfig>().processId);
}

void ServerNet::TakeBalance(const net::Json& answer) {
  ReadBalance(answer, Service<ServerData>(), Service<terrain::CraterTables>());
}

// Stores a fighter's data only after all checks, so a refused loadout leaves the earlier settings
// untouched.
void ServerNet::TakePlayerData(const net::Json& data) {
  const Member player = ClaimantOf(data);
  if (!player) return;
  const Loadout loadout = ReadLoadout(data);
  Refusal refusal = CheckLoadout(loadout);
  const RoomHandle room = Lobby()->rooms.ReturnRoomDetails(player);
  // The seat is checked only for a player who is already in a room; before that there is no seat
  // to compare.
  if (!refusal && room) refusal = CheckSeat(*room, loadout);
  if (refusal) return Log().Warn("Fighter data of {} refused: {}", data.Text("cid"), *refusal);
  player->Settings().SetStat(loadout);
}

void ServerNet::Kick(const net::Json& order) {
  const Member player = PlayerOf(order);
  if (!player) return;
  Log().Info(">>>>>ForceDisconnect>>>not null>>>>>>> in");
  player->ForceDisconnect();
}

// Unlike Kick, this takes the fighter id into account when the order names one, so that the right
// claimant of a character is dropped.
void ServerNet::KickClaimant(const net::Json& order) {
  const Member player = ClaimantOf(order);
  if (!player) return;
  Log().Info(">>>>>ForceDisconnect>>>not null>>>>>>> in");
  player->ForceDisconnect();
}

// The player is looked up now, because the order may be gone by the time the routine resumes.
void ServerNet::KickWithNotice(const net::Json& order) { Start(DelayClose(PlayerOf(order))); }

Routine ServerNet::DelayClose(Member player) {
  co_await Seconds(noticeSeconds);
  if (!player) co_return;
  Lobby()->SendInvalidPlayer(*player);
  co_await Seconds(noticeSeconds);
  // Tested again, since the player may have left during the second wait.
  if (player) player->ForceDisconnect();
}

void ServerNet::CreateRoom(const net::Json& order) {
  RoomDetails room = ReadRoomOrder(order);
  const Ref<LobbyNetwork> lobby = Lobby();
  // Without a lobby there is nowhere to put the room, so the order is refused before its values
  // are checked.
  const Refusal refusal = lobby ? CheckRoomValues(room) : "The server is being recycled.";
  if (refusal) return Log().Warn("Order for room {} refused: {}", room.Name, *refusal);
  // Comes before the creation, so that a report made during it carries the new id. It also has to
  // read the name before the room is moved away.
  Link().TakeRoom(room.Name);
  lobby->createRoomData(std::move(room));
}

void ServerNet::CheckRoom(const net::Json& order) {
  const int absent = order.Int("lobbyBroken");
  const RoomHandle room = WaitingRoomOf(order);
  // Starts the room only if the backend's count of absent players agrees with this server's: with
  // 4 places and 3 members, "lobbyBroken" must be 1.
  if (!room || absent != room->MaxPlayers - room->MemberCount()) return;
  Log().Info(">>>>>CheckRoomServer Lobby Start >>>>>>>>  ");
  StartAndReport(room);
}

void ServerNet::ForceStartInTime(const net::Json& order) {
  order.Int("lobbyBroken");  // required, though unused
  const RoomHandle room = WaitingRoomOf(order);
  if (!room) return;
  // An empty room is not started; the backend is asked to close the lobby instead.
  if (room->MemberCount() == 0) {
    Log().Info(">>>>>NO PLAYER Close Lobby >>>>  ");
    return Link().CloseLobby();
  }
  Log().Info(">>>>>ForceStartInTimet >>in>forceStart>>>>>  ");
  StartAndReport(room);
}

// Expects a waiting room and a running lobby, which both callers have made sure of through
// WaitingRoomOf.
void ServerNet::StartAndReport(const RoomHandle& room) const {
  Lobby()->forceStart(room);
  Link().GameReport(room->Name, room->MemberCount());
}

void ServerNet::ForceEndTime(const net::Json& /*order*/) {
  Log().Info(">>>>ForceEndTime>>> Inn>>> ");
  if (Referee* referee = OrderedReferee()) referee->warOverTime(endedByTime);
}

void ServerNet::AddCannon(const net::Json& order) {
  const auto kind = static_cast<CaravanKind>(order.Int("Stype"));
  const int team = order.Int("Team");
  // May be computed for a bad team, but is not used until the team has been checked below.
  const Depot depot = DepotOf(static_cast<GameMode>(order.Int("GameMode")), team);
  if (team != battle_protocol::redTeam && team != battle_protocol::blueTeam) {
    return Log().Warn("Order for a caravan refused: Invalid team {}.", team);
  }
  Referee* referee = OrderedReferee();
  if (referee == nullptr) return;
  const float draw = GetRuntime().Rng().Float(0, 1);
  // The referee supplies the places already occupied, and the new caravan is set at height 0.
  const Vec2 position{ClearPlace(depot, referee->StandingPlaces(), draw), 0};
  if (kind == CaravanKind::Cannon) referee->SpawnCannonGeneral(position, depot.facingRight, team);
  if (kind == CaravanKind::Medic) referee->SpawnMedicGeneral(position, depot.facingRight, team);
}

// From the stop on, Lobby returns nothing and room orders are refused, until the empty scene has
// loaded the lobby again and a server is started.
void ServerNet::Recycle(const net::Json& /*order*/) {
  Log().Info(">>>>>Batch DeleteRoom>>>>>>>>>> ");
  Service<net::ServerManager>().Stop();
  GetRuntime().GetWorld().Load("EmptyNetwork");
}

void ServerNet::Quit(const net::Json& /*order*/) {
  Log().Info("---------------QUIT SERVER---------in----");
  GetRuntime().Quit();
}

ControlLink& ServerNet::Link() const { return Service<ControlLink>(); }

// Asks first whether the server is started, so that a lobby left in a scene during a recycle is
// not used.
Ref<LobbyNetwork> ServerNet::Lobby() const {
  if (!Service<net::ServerManager>().Started()) return nullptr;
  return GetRuntime().GetWorld().FindByType<LobbyNetwork>();
}

Member ServerNet::PlayerOf(const net::Json& order) const {
  const Ref<LobbyNetwork> lobby = Lobby();
  return lobby ? lobby->FindPlayer(order.Text("cid")) : nullptr;
}

Member ServerNet::ClaimantOf(const net::Json& answer) const {
  const Ref<LobbyNetwork> lobby = Lobby();
  if (!lobby) return nullptr;
  // An answer that names the fighter id goes to the one who gave it; one without, to the first.
  const net::Json* given = answer.Find("fid");
  // Kept in a named string because the optional below holds just a view, which must stay valid
  // through the call.
  const std::string fid = given != nullptr ? given->AsText() : "";
  return lobby->FindClaimant(
      answer.Text("cid"), given != nullptr ? std::optional<std::string_view>(fid) : std::nullopt);
}

// A room that has started counts as not found, so a late or repeated order cannot start it twice.
RoomHandle ServerNet::WaitingRoomOf(const net::Json& order) const {
  const Ref<LobbyNetwork> lobby = Lobby();
  const RoomHandle room = lobby ? lobby->rooms.ReturnRoomDetails(order.Text("lobbyId")) : nullptr;
  return room && !room->IsStarted ? room : nullptr;
}

// Gives null when there is no lobby, no ordered room or no referee for it, so callers test the
// pointer before each use.
Referee* ServerNet::OrderedReferee() const {
  const Ref<LobbyNetwork> lobby = Lobby();
  const RoomHandle room = lobby ? lobby->rooms.Ordered() : nullptr;
  return room ? FindReferee(*room) : nullptr;
}

}  // namespace craterwind::battle_server
