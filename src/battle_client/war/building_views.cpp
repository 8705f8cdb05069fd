/*
 * Shows walls, towers and ores by answering the messages of their ports. Walls and towers share
 * BuildingView, which sets up the plate on load, shakes on a hit and goes to ruin when the unit is
 * dead. An ore has no such ruin: its picture follows the share of life left, in five stages. A
 * load message has to come first, since it sets the level and team that the pictures are named by.
 */
#include "battle_client/war/building_views.h"

#include <algorithm>
#include <array>

namespace craterwind::battle_client {
namespace {

// An ore is in stage 1 while its life is above the first of these shares, in stage 2 above the
// second, and so on.
constexpr std::array oreStageFloors{0.9f, 0.7f, 0.35f, 0.0f};
constexpr int loadedStage = 2;  // the best that a load shows
constexpr int shatteredStage = 5;

int OreStage(battle_protocol::Gauge hp) {
  const auto reached = [&](float floor) { return hp.Fraction() <= floor; };
  return 1 + static_cast<int>(std::ranges::count_if(oreStageFloors, reached));
}

}  // namespace

void BuildingView::Load(std::string_view kind, const war::UnitState& unit) {
  ShowUnit(fmt::format("{} ({})", kind, unit.gname), unit);
  if (!unit.isDead) return;
  // The building fell before this client loaded it, so it goes to the state "Destroyed" without
  // the fall or the blast that TakeHit shows.
  anim->Play("Destroyed");
  HidePlate();
  OnRuined();
}

void BuildingView::TakeHit(const war::sDamageHit& hit) {
  ShowHit(hit, "rubble");
  anim->PlayFromStart(hit.isDead ? "Destroy" : "Shake");
  if (!hit.isDead) return;
  Effect("blast", EffectPos());
  HidePlate();
  OnRuined();
}

void WallView::OnCreate() {
  port.On<war::WallLoadStart>([this](const war::WallLoadStart& load) {
    Load("WALL", load.unit);
    ShowGate(load.isGateOpen);
  });
  port.On<war::UpdateSwitchGate>([this](war::UpdateSwitchGate gate) {
    // The effect marks a change, so a load sets the gate without it.
    Effect("gate", GetObject().WorldPosition());
    ShowGate(gate.isGateOpen);
  });
  port.On<war::sDamageHit>([this](const war::sDamageHit& hit) { TakeHit(hit); });
}

void TowerView::OnCreate() {
  port.On<war::TowerLoadStart>([this](const war::TowerLoadStart& load) {
    Load("TOWER", {load.gname, load.level, load.hp, load.team, load.isDead});
  });
  port.On<war::sDamageHit>([this](const war::sDamageHit& hit) { TakeHit(hit); });
}

void OreView::OnCreate() {
  port.On(this, &OreView::LoadStart);
  port.On(this, &OreView::DamageHit);
}

void OreView::LoadStart(const war::OreLoadStart& load) {
  ShowUnit(load.guildname, {.level = load.level, .hp = load.hp, .team = load.team});
  // Mirrors the blue side's ore; this overwrites whatever x scale the template had.
  objOre->GetObject().scale.x = load.team == battle_protocol::blueTeam ? -1 : 1;
  // The larger number is the more damaged stage: a full ore's 1 becomes 2, while 3 at half life
  // stays 3.
  ShowStage(std::max(OreStage(load.hp), loadedStage));
}

void OreView::DamageHit(const war::sDamageHit& hit) {
  const int stage = OreStage(hit.hp);
  ShowHit(hit, "shards");
  ShowStage(stage);
  anim->PlayFromStart("Shake");
  if (stage == shatteredStage) Effect("blast", EffectPos());
}

void OreView::ShowStage(int stage) const {
  objOre->SetPicture(fmt::format("war/ore?{}&stage={}", Livery(), stage));
  glow->Show(stage != shatteredStage);
  FireObj->Show(stage == shatteredStage);
}

}  // namespace craterwind::battle_client
