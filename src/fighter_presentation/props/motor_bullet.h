// A body that its owner's client flies by itself, and that the battle server corrects every tick.
// The same class runs on both sides.
#pragma once

#include <optional>

#include "battle_protocol/records.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::fighter_presentation {

// <MotorBullet acceleration="10"/>, beside a Body that both sides have.
class MotorBullet final : public net::NetworkBehaviour {
 public:
  struct MoveData {
    float Horizontal = 0;  // -1 to 1
    float Vertical = 0;
  };
  struct ReconcileData {
    battle_protocol::Point Position;
    float Rotation = 0;  // degrees
    battle_protocol::Point Velocity;
    float AngularVelocity = 0;
  };
  struct Port : net::Port<net::Request<MoveData>, net::Target<ReconcileData>> {};

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnTick() override;
  void OnPostTick() override;
  void Reconcile(const ReconcileData& truth);

  net::Endpoint<Port> port{this};
  float acceleration = 10;
  MoveData input;
  std::optional<ReconcileData> correction;
};

}  // namespace craterwind::fighter_presentation
