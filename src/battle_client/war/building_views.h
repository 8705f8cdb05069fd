// The wall, the towers and the ores, as a client shows them.
#pragma once

#include "battle_client/war/unit_view.h"
#include "engine/draw/sprite.h"

namespace craterwind::battle_client {

// It shakes when hit, and falls into a ruin.
class BuildingView : public UnitView {
 protected:
  void Load(std::string_view kind, const war::UnitState& unit);
  void TakeHit(const war::sDamageHit& hit);

 private:
  virtual void OnRuined() {}
};

class WallView final : public BuildingView {
 private:
  void OnCreate() override;
  void OnRuined() override { fittings->Hide(); }
  void ShowGate(bool open) const { lanim->SetInteger("State", open ? 1 : 0); }

  net::Endpoint<war::WallPort> port{this};
  Bound<Animator> lanim{this, "lanim"};
  Bound<Object> fittings{this, "fittings"};  // the ladder and the gate's lock
};

class TowerView final : public BuildingView {
 private:
  void OnCreate() override;

  net::Endpoint<war::TowerPort> port{this};
};

class OreView final : public UnitView {
 private:
  void OnCreate() override;
  void LoadStart(const war::OreLoadStart& load);
  void DamageHit(const war::sDamageHit& hit);
  void ShowStage(int stage) const;

  net::Endpoint<war::OrePort> port{this};
  Bound<Sprite> objOre{this, "objOre"};
  Bound<Object> glow{this, "glow"};
  Bound<Object> FireObj{this, "FireObj"};
};

}  // namespace craterwind::battle_client
