/*
 * Runs the timed errands of a fighter in the zones of a war map. Entering a zone picks an errand
 * and starts the bar, Tick counts it down, and Complete carries it out when the time is up, while
 * leaving such a zone stops it. One bar serves them all, so at most one errand runs at a time.
 * Loads, energy and the wall are tested at the end, because they can change while the bar runs.
 */
#include "battle_rules/war/errands.h"

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/war/buildings.h"
#include "battle_rules/war/haul.h"
#include "battle_rules/war/war_tags.h"
#include "battle_server/reports.h"
#include "engine/physics/body.h"

namespace craterwind::battle_rules {
namespace {

using battle_protocol::NoticeType;

constexpr float maxProcess = 6;  // seconds

bool IsRaidZone(std::string_view tag) {
  return tag == zone::intel || tag == zone::treasury || tag == zone::depot;
}

}  // namespace

void Errands::Enter(const Collider& zone) {
  const std::string_view tag = zone.Tag();
  // Tested before the running bar is, so ammunition replaces an errand already under way and the
  // six seconds start afresh. The zones below wait for a free bar.
  if (tag == zone::armoury && haul.CanTake()) return Begin(Process::TakeAmmunition);
  if (onProcess) return;
  if (tag == zone::exitPortal) {
    Begin(Process::Exit);
  } else if (tag == zone::ladder) {
    wallMotor = zone.GetObject().FindAbove<WallMotor>();
    Begin(Process::Climb);
  } else if (IsRaidZone(tag) && fighter.Team() == redTeam) {
    Raid(tag);
  }
}

void Errands::Raid(std::string_view zone) {
  if (zone == zone::intel && !igotIntel) return Begin(Process::TakeIntel);
  if (zone == zone::treasury && haul.CanTake()) return Begin(Process::TakeTreasure);
  if (fighter.Battle().Mode() != GameMode::LandCaravan) return;
  if (zone == zone::depot && haul.CaravanId() == Load::Treasure) return Begin(Process::Deliver);
  if (zone == zone::depot && igotIntel) return Begin(Process::Report);
  // Reached only when nothing above began, so in LandCaravan a raider on foot is told why the
  // treasury gives nothing.
  if (fighter.mountId == mount::none) fighter.Tell(motor::SNotice{NoticeType::MountNeeded});
}

void Errands::Leave(const Collider& zone) {
  const std::string_view tag = zone.Tag();
  const bool ends = tag == zone::armoury || tag == zone::exitPortal || tag == zone::ladder ||
                    (IsRaidZone(tag) && fighter.Team() == redTeam);
  if (ends && onProcess.Stop()) fighter.playerMan->Send(presentation::UnProcess{});
}

void Errands::Begin(Process type) {
  onProcessType = type;
  onProcess.Start(maxProcess);
  fighter.playerMan->Send(presentation::SetProcess{});
}

void Errands::Tick() {
  if (!onProcess.Advance(fighter.TimeMinus())) return;
  // The bar is taken away even from a dead fighter, but only a living one gets the result.
  fighter.playerMan->Send(presentation::UnProcess{});
  if (!fighter.isDead) Complete();
}

void Errands::Complete() {
  switch (onProcessType) {
    case Process::TakeIntel:
      igotIntel = true;
      fighter.playerMan->Send(presentation::GetScroll{});
      return fighter.Tell(motor::SNotice{NoticeType::IntelTaken});
    case Process::TakeTreasure:
    case Process::TakeAmmunition:
      // The mount or the empty cart of six seconds ago may be gone by now, and Take itself does
      // not check.
      if (!haul.CanTake()) return;
      haul.Take(onProcessType == Process::TakeTreasure ? Load::Treasure : Load::Ammunition);
      return fighter.Tell(motor::SNotice{NoticeType::CaravanTaken});
    case Process::Report:
      return;
    case Process::Deliver:
      return Deliver();
    case Process::Exit:
      fighter.Log().Info(" Safe Exit War");
      return fighter.Tell(motor::SafeExit{});
    case Process::Climb:
      return Climb();
  }
}

// The treasure may have been thrown off while the bar ran.
void Errands::Deliver() {
  if (haul.CaravanId() != Load::Treasure) return;
  haul.Drop();
  fighter.Service<battle_server::Reports>().SubmitCaravan(fighter.Battle().Room(), fighter.Cid());
}

void Errands::Climb() {
  const auto cost = static_cast<float>(fighter.Data().JumpCost);
  // Energy is looked at only here, so a climb broken off costs nothing, and one that cannot be
  // paid for at the end does not happen.
  if (!wallMotor || !fighter.CanAfford(cost)) return;
  fighter.Spend(cost);
  fighter.legs.PlaceAt(wallMotor->UpZonePosition->WorldPosition());
}

}  // namespace craterwind::battle_rules
