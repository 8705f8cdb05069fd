#include "battle_server/player_settings.h"

#include "battle_server/lobby_client.h"
#include "net/multiplayer/connection.h"

namespace craterwind::battle_server {

void PlayerSettings::OnCreate() {
  port.On<VerfiedSuccess>([this] { Service<LobbyClient>().verified.Emit(); });
}

void PlayerSettings::SetUsername(const std::string& username, const std::string& bid) {
  auto& values = port.Edit();
  values.myBid = bid;
  values.username = username;
}

void PlayerSettings::SetStat(const Loadout& data) {
  loadout = data;
  isSignIn = true;
  auto& values = port.Edit();
  values.team = data.team;
  values.mount = data.mount;
  values.tag = data.tag;
  // The version code is known to anyone, so only the backend's word keeps the seat.
  if (const Ref<net::Connection> owner = Owner()) owner->MarkVerified();
  port.SendToOwner(VerfiedSuccess{});
}

}  // namespace craterwind::battle_server
