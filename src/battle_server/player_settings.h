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

// The caravan that a fighter carries, kept where it outlasts the fighter: when its player leaves,
// the referee puts the caravan down again.
struct CarriedCaravan {
  float posX = 0;
  float posY = 0;
  bool Facing = false;
  bool isCannon = false;  // carries one at all, be it a cannon or a medic
  int CannonID = 0;
  float life = 0;
  int clevel = 0;
  std::string gname;
  int Bullet = 0;
  int CaravanId = 0;  // 2 a cannon, 3 a medic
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

  CarriedCaravan carried;

 private:
  void OnCreate() override;

  net::Endpoint<PlayerSettingsPort> port{this};
  Loadout loadout;
  bool isSignIn = false;
};

}  // namespace craterwind::battle_server
