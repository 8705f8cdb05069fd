/*
 * Turns the war map's buttons into fighter commands and shows or hides them as offers come and go.
 * The cannon button sends one command when pressed and another, with the bar's power, when let go;
 * the others send theirs on a click.
 */
#include "battle_client/controls/war_buttons.h"

#include "battle_client/hud/tutorial.h"

namespace craterwind::battle_client {

void WarButtons::OnCreate() {
  namespace motor = battle_protocol::motor;
  WireTrigger<motor::StartCannon, motor::EndCannon>(Button("CannonBtn"));
  Wire(Button("ECannonObj").clicked, motor::EquipCannon{});
  Wire(Button("EReloadObj").clicked, motor::ReloadCaravan{});
  Wire(Button("HealBtn").clicked, motor::HealCaravan{});
  Wire(Button("EHealthObj").clicked, motor::EquipHealth{});
  Wire(Button("PushBtn").clicked, motor::PushSiege{});
  Wire(Button("ESiegehObj").clicked, motor::GotoSiege{});
  Wire(Button("ETowerObj").clicked, motor::GoToTower{});
  Wire(Button("ExitTowerObj").clicked, motor::DownToTower{});
  Wire(Button("LockGateObj").clicked, motor::GoLockgate{});
  Wire(Button("OffLoadObj").clicked, motor::OffLoadCaravan{});
}

// Above these buttons, the hint on how to shoot would cover the very unit that they are for.
void WarButtons::Offer(std::string_view button, bool show) {
  Button(button).Show(show);
  if (show) screen->tutorial->HideShotHint();
}

// While a hauling fighter is offered the unit, the take button is left as it stands. With show
// false both buttons are hidden, whatever gotCaravan says.
void WarButtons::Offer(std::string_view use, std::string_view take, bool show, bool gotCaravan) {
  if (!(show && gotCaravan)) Offer(take, show);
  Offer(use, show);
}

}  // namespace craterwind::battle_client
