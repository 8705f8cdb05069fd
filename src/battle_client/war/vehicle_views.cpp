/*
 * Shows cannons, medics and siege engines by tying port messages to the shared VehicleView steps.
 * Cannons and medics register the same handlers through ListenAsCaravan, and a siege engine, which
 * has no stock to show, registers its own. A load fills the plate and marks the zone; a fatal hit
 * plays the dying state and leaves the rest to Death.
 */
#include "battle_client/war/vehicle_views.h"

#include <utility>

#include "engine/device/audio.h"

namespace craterwind::battle_client {
namespace {

constexpr float dyingSeconds = 1;
constexpr const char* siegeName = "Siege";

}  // namespace

template <class Port>
void VehicleView::ListenAsCaravan(const net::Endpoint<Port>& port, std::string name) {
  // The name is captured by copy, because the handlers run after this method has returned.
  port.template On<war::CaravanLoadStart>([this, name](const war::CaravanLoadStart& load) {
    Load(name, load.unit, load.myteam);
    ShowStock(load.ammunition);
  });
  port.template On<war::CaravanForAllLoadStart>(
      [this, name](const war::CaravanForAllLoadStart& load) {
        // This load brings no team for the viewer, so it is asked of the battle view.
        Load(name, load.unit, ViewerTeam());
        ShowStock(load.ammunition);
      });
  port.template On<war::sUpdateBullet>(
      [this](const war::sUpdateBullet& update) { ShowStock(update.ammunition); });
  // The message carries the state to set: despite its name, it shows the zone when `show` is true.
  port.template On<war::HideZone>([this](war::HideZone zone) { Zone->Show(zone.show); });
  port.template On<war::sDamageHit>([this](const war::sDamageHit& hit) { TakeHit(hit, "Death"); });
}

void VehicleView::Load(std::string name, const war::UnitState& unit, int viewerTeam) {
  ShowUnit(std::move(name), unit);
  MarkZoneFor(viewerTeam);
  // A unit already dead on load goes at once, without blast or dying state.
  if (unit.isDead) Hide();
}

void VehicleView::TakeHit(const war::sDamageHit& hit, std::string_view dyingState) {
  ShowHit(hit, hit.isDead ? "rubble" : "hit");
  if (!hit.isDead) return;
  anim->Play(dyingState);
  Death(dyingSeconds);
}

void CannonView::OnCreate() {
  ListenAsCaravan(port, "Cannon");
  port.On<war::Attack>([this] { Attack(); });
}

void CannonView::Attack() const {
  anim->PlayFromStart("Attack");
  // A cannon facing left is mirrored by a negative x scale, so the muzzle flash is given a half
  // turn: an arrow at 30 degrees fires at 210.
  const float turn = GetObject().scale.x < 0 ? 180 : 0;
  Effect("muzzle", ArrowPanel->WorldPosition(), ArrowPanel->WorldAngle() + turn);
}

void MedicView::OnCreate() { ListenAsCaravan(port, "Medic"); }

void SiegeView::OnCreate() {
  port.On<war::SiegeLoadStart>(
      [this](const war::SiegeLoadStart& load) { Load(siegeName, load.unit, load.myteam); });
  port.On<war::SiegeForAllLoadStart>(
      [this](const war::SiegeForAllLoadStart& load) { Load(siegeName, load.unit, ViewerTeam()); });
  port.On<war::RunAnim>([this](war::RunAnim run) {
    anim->SetInteger("State", run.state);
    // State 0 is set in silence; any other state starts the rolling sound.
    if (run.state != 0) Service<Audio>().Play("war/roll");
  });
  port.On<war::HideZone>([this](war::HideZone zone) { Zone->Show(zone.show); });
  port.On<war::sDamageHit>([this](const war::sDamageHit& hit) { TakeHit(hit, "Dead"); });
  // Here the message sets the delay, where a fatal hit uses `dyingSeconds`.
  port.On<war::sDeath>([this](war::sDeath death) { Death(death.time); });
}

}  // namespace craterwind::battle_client
