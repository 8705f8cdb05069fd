// The four senders that report a socket-mode player's place to the backend: one mechanism, and a
// row of the table below for each.
// clang-format off
//
// | sender             | controller      | event                | cadence              | watches
// | NetworkTransform   | PlayerManager   | "updatePositionTurn" | 0.2 s (turn battle)  | all four
// |                    |                 | "updatePositionRO"   | roRunTime (modes 2,3)| all four
// | NetworkTransformRO | PlayerManagerRO | "updatePositionRO"   | each frame           | no state
// | NetworkTransformRT | PlayerManagerRT | "updatePosition"     | each frame           | no state
// | NetworkTransformMP | PlayerManagerMP | "updatePosition"     | 2 s, on a camp map   | place only
// clang-format on
#pragma once

#include "session/presence/network_identity.h"
#include "socket_modes/camp/player_manager_mp.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/fighter/player_manager_ro.h"
#include "socket_modes/player_record.h"

namespace craterwind::socket_modes {

// What a sender watches of its object and its controller.
struct Watched {
  Vec2 position;
  float tilt = 0;
  float barrel = 0;
  int state = 0;
};

struct SenderRow {
  bool tilt = true;
  bool barrel = true;
  bool state = false;
};

// Sends on a change, and again after a second of frames while nothing changes. The still count
// grows by one frame's time a look, not by the wait between looks: a sender that looks every 0.2 s
// so resends a still fighter about every 12 s, and one that looks every 2 s about every 2 minutes.
class PositionSender : public Behaviour {
 protected:
  explicit PositionSender(SenderRow row) : row(row) {}

  // Whether to send now; a change is remembered either way.
  bool Look();
  virtual Watched Now() const = 0;
  virtual bool FacingRight() const = 0;
  Player& Record() { return player; }
  void Describe(Player& player, int state) const;

  Ref<session::NetworkIdentity> networkIdentity;

 private:
  void OnCreate() override;

  SenderRow row;
  Watched old;
  float stillCounter = 0;
  Player player;
};

// <NetworkTransform/> of the full fighter; named "SocketTransform" in the scenes, since the
// hosted battle has its own.
class NetworkTransform final : public PositionSender {
 public:
  NetworkTransform() : PositionSender({.state = true}) {}

 private:
  void OnStart() override;
  Watched Now() const override;
  bool FacingRight() const override { return controller->facingRight; }
  Routine IEUpdate();
  Routine IEUpdateRO();
  void sendData();
  void sendDataRO();

  Ref<PlayerManager> controller;
};

// <NetworkTransformRO/> and <NetworkTransformRT/>: each frame.
class NetworkTransformRO : public PositionSender {
 public:
  NetworkTransformRO() : PositionSender({}) {}

 private:
  void OnStart() override;
  void OnFrame() override;
  Watched Now() const override;
  bool FacingRight() const override { return controller->facingRight; }

  Ref<PlayerManagerRO> controller;
};

class NetworkTransformRT final : public NetworkTransformRO {};

// <NetworkTransformMP/>: a camp avatar's place, only on a camp map.
class NetworkTransformMP final : public PositionSender {
 public:
  NetworkTransformMP() : PositionSender({.tilt = false, .barrel = false}) {}

 private:
  void OnStart() override;
  Watched Now() const override { return {.position = GetObject().position}; }
  bool FacingRight() const override { return playerMan->facingRight; }
  Routine IEUpdate();

  Bound<PlayerManagerMP> playerMan{this, "walker"};
};

}  // namespace craterwind::socket_modes
