/*
 * Settles whether a connected client may stay, and keeps a client's lobby informed of its own
 * member. The owner sends its version code when it starts; the battle server compares it with its
 * own, answers, and drops the connection on a mismatch. The client stores the verdict, emits it to
 * its lobby and leaves too if refused.
 */
#include "battle_server/client_instance.h"

#include "battle_server/lobby/lobby_port.h"
#include "battle_server/lobby_client.h"
#include "net/multiplayer/client_manager.h"

namespace craterwind::battle_server {

Member ClientInstance::ReturnClientInstance(const net::Connection& connection) {
  return FromWire(connection.FirstObject());
}

void ClientInstance::ForceDisconnect() const {
  if (const Ref<net::Connection> owner = Owner()) owner->Disconnect();
}

void ClientInstance::OnCreate() {
  port.On(this, &ClientInstance::VerifyVersion);
  port.On(this, &ClientInstance::TakeVerdict);
}

void ClientInstance::OnStartClient() {
  if (IsOwner()) port.Send(CmdVerifyVersion{VERSION_CODE});
}

void ClientInstance::VerifyVersion(const CmdVerifyVersion& request, net::Connection& sender) {
  initialized = request.versionCode == VERSION_CODE;
  port.SendToOwner(TargetVerifyVersion{initialized});
  // The verdict goes out first, so the client learns the reason before it is cut off.
  if (!initialized) sender.Disconnect();
}

void ClientInstance::TakeVerdict(const TargetVerifyVersion& verdict) {
  initialized = verdict.pass;
  Service<LobbyClient>().versionChecked.Emit(verdict.pass);
  if (!verdict.pass) Client().Disconnect();
}

void LocalPlayerAnnouncer::OnOwnershipGained() { Announce(GetObject().Get<ClientInstance>()); }

void LocalPlayerAnnouncer::OnStopClient() {
  // Without the ownership check, another member's departure would clear this client's own player.
  if (IsOwner()) Announce(nullptr);
}

void LocalPlayerAnnouncer::Announce(const Member& player) const {
  auto& lobby = Service<LobbyClient>();
  lobby.localPlayer = player;
  lobby.OnLocalPlayerUpdated.Emit(player);
}

}  // namespace craterwind::battle_server
