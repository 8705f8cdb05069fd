// Who a connected player is, which every client sees, and what they fight with, which only the
// battle server knows.
#pragma once

#include <string>

#include "battle_server/loadout.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_server {

struct VerfiedSuccess {};

struct PlayerSettingsPort : net::Port<net::Target<VerfiedSuccess>> {
  struct Values {
    std::string username;
    int team = 0;
    std::string myBid;
    int mount = 0;
    int tag = 0;
  };
};

class PlayerSettings : public net::NetworkBehaviour {
 public:
  const std::string& GetUsername() const { return port.Values().username; }
  // The character id; empty before the sign-in.
  const std::string& GetBid() const { return port.Values().myBid; }
  int GetTeam() const { return port.Values().team; }
  int GetMount() const { return port.Values().mount; }
  int GetTag() const { return port.Values().tag; }

  // The rest is for the battle server.
  void SetUsername(const std::string& username, const std::string& bid);
  // Stores the backend's data, and tells the owner that it may join.
  void SetStat(const Loadout& data);
  // Whether the backend has vouched for this player.
  bool IsSignIn() const { return isSignIn; }
  const Loadout& GetLoadout() const { return loadout; }

 private:
  void OnCreate() override;

  net::Endpoint<PlayerSettingsPort> port{this};
  Loadout loadout;
  bool isSignIn = false;
};

}  // namespace craterwind::battle_server
