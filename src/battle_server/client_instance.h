// The object that stands for one connection: a room's member. It also checks the client's version.
#pragma once

#include "battle_server/player_settings.h"
#include "battle_server/room_details.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_server {

struct CmdVerifyVersion {
  int versionCode = 0;
};
struct TargetVerifyVersion {
  bool pass = false;
};
struct ClientInstancePort
    : net::Port<net::Request<CmdVerifyVersion>, net::Target<TargetVerifyVersion>> {};

class ClientInstance : public net::NetworkBehaviour {
 public:
  static constexpr int VERSION_CODE = 0;

  // On the battle server; empty for a connection without one.
  static Member ReturnClientInstance(const net::Connection& connection);

  PlayerSettings& Settings() const { return GetObject().Get<PlayerSettings>(); }
  // Whether the version has been accepted; known to the owner and to the battle server.
  bool Initialized() const { return initialized; }
  // What has been sent to the player still arrives.
  void ForceDisconnect() const;

 private:
  void OnCreate() override;
  void OnStartClient() override;
  void VerifyVersion(const CmdVerifyVersion& request, net::Connection& sender);
  void TakeVerdict(const TargetVerifyVersion& verdict);

  net::Endpoint<ClientInstancePort> port{this};
  bool initialized = false;
};

// Tells a client's lobby which member is its own, and when that is gone.
class LocalPlayerAnnouncer : public net::NetworkBehaviour {
 private:
  void OnOwnershipGained() override;
  void OnStopClient() override;
  void Announce(const Member& player) const;
};

}  // namespace craterwind::battle_server
