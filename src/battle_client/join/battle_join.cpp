#include "battle_client/join/battle_join.h"

#include <utility>

#include "battle_client/controls/battle_controls.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/join/loading_cover.h"
#include "battle_server/lobby_client.h"
#include "net/multiplayer/client_manager.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::GameMode;

constexpr float stepSeconds = 1;
constexpr float firstAttemptSeconds = 2;
constexpr float retrySeconds = 3;
constexpr float tagReportSeconds = 2;  // for the other fighters' looks to arrive

bool HasReadyCountdown(GameMode mode) {
  return mode == GameMode::Arena || mode == GameMode::Adventure;
}

}  // namespace

void BattleJoin::OnCreate() {
  const GameMode mode{Service<session::UserAccountManager>().GameMode};
  const auto& config = Service<session::SyncedConfig>();
  if (HasReadyCountdown(mode)) netHud->applicationId = config.DudoviaId;
  if (IsWar(mode)) netHud->applicationId = config.DudoviaIdWar;

  auto& link = Service<session::NetworkClient>();
  link.On("CheckIfLocalServer", this, &BattleJoin::NetServer);
  link.On("GetIpad", this, &BattleJoin::DeployIp);
  link.On("ServerPrep", this, &BattleJoin::ServerPrep);
  link.On("ReadyTimer", this, &BattleJoin::ReadyTimerData);
  link.On("GetReady", this, &BattleJoin::allReadyPlayer);

  auto& lobby = Service<battle_server::LobbyClient>();
  lobby.arrived.Connect(this, &BattleJoin::StartSignIn);
  lobby.verified.Connect(this, &BattleJoin::SuccesfullyLogin);
  lobby.roomCreated.Connect(this, &BattleJoin::RoomCreated);
  lobby.invalidPlayer.Connect(this, [this] { screen->exits->ConfirmQuitGame(); });
  Service<net::ClientManager>().stateChanged.Connect(this, &BattleJoin::LinkChanged);
}

void BattleJoin::OnStart() {
  if (HasReadyCountdown(GameMode{Service<session::UserAccountManager>().GameMode})) {
    screen->cover->AwaitCountdown();
  }
  Emit("CheckIfLocalServer");
}

void BattleJoin::OnDestroy() {
  closing = true;
  Service<battle_server::LobbyClient>().itsInGame = false;
  Service<net::ClientManager>().Disconnect();
}

// A battle server that is lost takes the field with it, and the backend sends the player back to
// the town: the notice outlasts the screen and says why. A link that ends on the way out, or as the
// screen closes, is no news.
void BattleJoin::LinkChanged(net::LinkState state) {
  if (state == net::LinkState::Started) linked = true;
  if (state != net::LinkState::Stopped || closing || (screen->exits && screen->exits->Left())) {
    return;
  }
  // One that ends before the server welcomed it, as when the welcome was lost, is tried again
  // as any other: the sign-in went nowhere, and the backend would send the player home without a
  // battle.
  if (!std::exchange(linked, false)) {
    if (!serverAddress.empty() && !ConnectorIe.Running()) {
      ConnectorIe = Start(Reconnect(serverAddress));
    }
    return;
  }
  Service<session::SharedNotice>().ErrorProfile("Lost connection to the battle",
                                                session::NoticeColor::Refusal);
  // Where the server itself is lost, the backend sends the player home; where only this link is,
  // the player must be able to go.
  if (screen->exits) screen->exits->LinkLost();
}

void BattleJoin::NetServer(const net::Json& data) {
  IsLocal = data.Bool("IsLocal");
  // The local panel asks for the address by itself, as it starts.
  if (IsLocal) return localHud->Show();
  netHud->Show();
  After(stepSeconds, [this] { NetworkStart(); });
}

void BattleJoin::NetworkStart() { Emit("GetIpad"); }

void BattleJoin::DeployIp(const net::Json& data) {
  serverAddress = data.Text("serverIp");
  ConnectorIe.Stop();
  ConnectorIe = Start(Reconnect(serverAddress));
}

Routine BattleJoin::Reconnect(std::string serverIp) {
  co_await Seconds(firstAttemptSeconds);
  for (;;) {
    IsLocal ? localHud->DirectConnnect() : netHud->Connect(serverIp);
    co_await Seconds(retrySeconds);
  }
}

// The connection stands, and the cover says so now, or with the countdown where one follows: said
// only once the fighter reports ready, it would come after the countdown that the sign-in brings.
void BattleJoin::StartSignIn() {
  ConnectorIe.Stop();
  screen->cover->ShowConnected();
  After(stepSeconds, [this] { Emit("ServerPrep"); });
}

void BattleJoin::ServerPrep(const net::Json& data) {
  std::string lobby = data.Text("lobby");
  const std::string fid = data.Text("fid");
  const int team = data.Int("team");
  std::string pass = data.Text("pass");
  const int mount = data.Int("mount");
  const int gunId = data.Int("gunId");
  const GameMode mode{data.Int("GameMode")};
  const int battleType = data.Int("BattleType");
  screen->MyCid = data.Text("myCid");

  screen->GameMode = mode;
  screen->BattleType = battleType;
  screen->TeamId = team;
  if (HasReadyCountdown(mode)) screen->cover->ShowReadyPanel();
  screen->controls->ShowWeaponSkill(gunId);
  screen->controls->ShowMountSkill(mount);
  Service<battle_server::LobbyClient>().itsInGame = true;
  lobbyid = std::move(lobby);
  password = std::move(pass);
  signInMenu->AutoSignIn(fid, screen->MyCid);
}

void BattleJoin::SuccesfullyLogin() {
  Emit("ImInFight");
  DirecJoinRoom();
}

void BattleJoin::DirecJoinRoom() { joinRoomMenu->Auto_JoinPassword(lobbyid, password); }

void BattleJoin::ReadyPlayer(int tagNumber, battle_protocol::FighterCommands& fighter) {
  screen->myTagNumber = tagNumber;
  screen->myMotorRb = fighter;
  // The backend answers the first report alone, with the faces of the battle; a battle server that
  // spawned the fighter again and again would otherwise have a report sent for each.
  if (!std::exchange(tagReported, true)) After(tagReportSeconds, [this] { AssignPlayer(); });
  ReportReady();
}

void BattleJoin::ReadyTimerData(const net::Json& data) {
  const int seconds = data.Int("ReadyTimer");
  for (const char* unused : {"NumbPlayer", "Connected", "ReadyPlayer"}) data.Int(unused);
  if (seconds >= 0) screen->cover->ShowReadyTimer(seconds);
}

void BattleJoin::allReadyPlayer() {
  readyWanted = true;
  ReportReady();
}

// The backend has two ways of asking, and may ask before there is a fighter. The referee counts
// every report, so a second one would start the battle without the slowest player.
void BattleJoin::ReportReady() {
  if (!readyWanted || readySent || !screen->myMotorRb) return;
  readySent = true;
  screen->cover->ShowConnected();
  screen->Send(battle_protocol::motor::ImReady{screen->MyTag()});
}

void BattleJoin::Emit(std::string_view event) const {
  Service<session::NetworkClient>().Emit(event);
}

}  // namespace craterwind::battle_client
