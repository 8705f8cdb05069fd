// The war units that never move, and stay as ruins: the wall, the towers and the ores.
#pragma once

#include "battle_rules/war/war_unit.h"

namespace craterwind::battle_rules {

class WallMotor final : public WarUnit {
 public:
  void SwitchGate();
  bool IsGateOpen() const { return isGateOpen; }
  void sLoadStart(const Ref<net::Connection>& client, int myteam) const override;

  // The head of its ladder.
  Bound<Object> UpZonePosition{this, "UpZonePosition"};

 private:
  // Only siege weapons count, and each of their hits the same.
  std::optional<float> DamageFrom(const Shot& shot, float distanceFactor) const override;
  void DamageHit(const war_message::sDamageHit& hit) override { port.Send(hit); }

  net::Endpoint<war_message::WallPort> port{this};
  bool isGateOpen = false;
  Bound<Object> GatePass{this, "GatePass"};
};

// Ordinary shots fly through it while it is empty.
class TowerMotor final : public WarUnit {
 public:
  void Admit() { SetCount(current + 1); }
  void Release() { SetCount(current - 1); }
  bool IsFull() const { return current >= At(Data().TowerCapa, Level()); }
  void sLoadStart(const Ref<net::Connection>& client, int myteam) const override;

  Bound<Object> positionTower{this, "positionTower"};
  Bound<Object> exitPositionTower{this, "exitPositionTower"};

 private:
  void DamageHit(const war_message::sDamageHit& hit) override { port.Send(hit); }
  void SetCount(int fighters);

  net::Endpoint<war_message::TowerPort> port{this};
  int current = 0;
  Bound<Object> mapColider{this, "mapColider"};
};

// The war ends with its fall.
class OriMotor final : public WarUnit {
 public:
  void sLoadStart(const Ref<net::Connection>& client, int myteam) const override;

 private:
  void OnConfigured() override;
  void DamageHit(const war_message::sDamageHit& hit) override;

  net::Endpoint<war_message::OrePort> port{this};
  Bound<Object> hitBox{this, "hitBox"};
};

}  // namespace craterwind::battle_rules
