// Cannons and medics: units on wheels that hold a stock, and that a rider can haul elsewhere.
#pragma once

#include "battle_rules/referee/volleys.h"
#include "battle_rules/war/war_unit.h"

namespace craterwind::battle_rules {

using battle_protocol::Load;

// All that outlasts a caravan's journey on a cart.
struct CannonManager {
  Load CaravanId = Load::Cannon;
  int CannonID = 0;  // its slot on the map
  UnitSheet sheet;
  std::optional<int> Bullet;  // a new one has what its template gives it
};

// <CannonMotor Bullet="6"/>, <HealthMotor Bullet="600"/>. A medic's stock is hit points.
class CaravanMotor : public WarUnit {
 public:
  // Before the spawn.
  void Unpack(GameplayManager& battle, const CannonManager& record, bool facesRight);
  CannonManager Pack() const { return {kind, CannonID, Sheet(), Bullet}; }

  virtual void sForAllLoadStart() const = 0;
  // Shows or hides the mark on the ground where it is used.
  virtual void HideZone(bool show) const = 0;

  Load Kind() const { return kind; }
  int Stock() const { return Bullet; }
  // What one reload brings a cannon, and what one heal takes from a medic.
  int ReloadBullet() const { return reloadBullet; }

 protected:
  // Within 0 and the most that it holds.
  void SetStock(int stock);
  war_message::Ammunition Ammunition() const { return {Bullet, MaxBullet}; }

  bool facingRight = true;

 private:
  void Read(Attributes& xml) override;
  virtual void sUpdateBullet() const = 0;

  Load kind = Load::Cannon;
  int CannonID = 0;
  int Bullet = 0;
  int MaxBullet = 0;
  int reloadBullet = 0;
  Bound<Object> hitBox{this, "hitBox"};
};

// The two kinds send the same messages, under the ids of their own tables.
template <class Port>
class CaravanOn : public CaravanMotor {
 public:
  void sLoadStart(const Ref<net::Connection>& client, int myteam) const override {
    port.SendTo(client, war_message::CaravanLoadStart{State(), facingRight, myteam, Ammunition()});
  }
  void sForAllLoadStart() const override {
    port.Send(war_message::CaravanForAllLoadStart{State(), facingRight, Ammunition()});
  }
  void HideZone(bool show) const override { port.Send(war_message::HideZone{show}); }

 protected:
  net::Endpoint<Port> port{this};

 private:
  static constexpr float wreckSeconds = 3.1f;

  void sUpdateBullet() const override { port.Send(war_message::sUpdateBullet{Ammunition()}); }
  void DamageHit(const war_message::sDamageHit& hit) override {
    port.Send(hit);
    if (hit.isDead) RemoveAfter(wreckSeconds);
  }
};

class CannonMotor final : public CaravanOn<war_message::CannonPort> {
 public:
  // Uses a ball, and says where it leaves.
  Muzzle Attack();
  void ReloadBulletIni() { SetStock(Stock() + ReloadBullet()); }

  // It takes one gunner at a time.
  Ref<MotorRB> gunner;

 private:
  void UseBullet() { SetStock(Stock() - 1); }
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  std::optional<int> Shelter() const override { return TowerLevel; }

  std::optional<int> TowerLevel;
  Bound<Object> ArrowPanel{this, "ArrowPanel"};
};

class HealthMotor final : public CaravanOn<war_message::MedicPort> {
 public:
  // Gives out one heal, and is gone with its last.
  void ReloadBulletIni();
};

}  // namespace craterwind::battle_rules
