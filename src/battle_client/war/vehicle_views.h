// The war units on wheels, as a client shows them: cannons, medics and siege engines.
#pragma once

#include "battle_client/war/unit_view.h"

namespace craterwind::battle_client {

class VehicleView : public UnitView {
 protected:
  // All that cannons and medics are both told.
  template <class Port>
  void ListenAsCaravan(const net::Endpoint<Port>& port, std::string name);
  void Load(std::string name, const war::UnitState& unit, int viewerTeam);
  void TakeHit(const war::sDamageHit& hit, std::string_view dyingState);

  Bound<Object> Zone{this, "Zone"};
};

class CannonView final : public VehicleView {
 private:
  void OnCreate() override;
  void Attack() const;

  net::Endpoint<war::CannonPort> port{this};
  Bound<Object> ArrowPanel{this, "ArrowPanel"};
};

class MedicView final : public VehicleView {
 private:
  void OnCreate() override;

  net::Endpoint<war::MedicPort> port{this};
};

class SiegeView final : public VehicleView {
 private:
  void OnCreate() override;

  net::Endpoint<war::SiegePort> port{this};
};

}  // namespace craterwind::battle_client
