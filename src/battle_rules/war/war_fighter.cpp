/*
 * Ties one player's fighter to the war on its map. On server start the parts are built and take
 * commands before a WarMap is looked for, and without one the component disables itself.
 * Afterwards contacts go to the stations and errands, each tick drives the errands and the aura
 * check, and death and departure share one clean-up.
 */
#include "battle_rules/war/war_fighter.h"

#include <algorithm>
#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/war/war_map.h"
#include "battle_server/client_instance.h"
#include "battle_server/player_settings.h"

namespace craterwind::battle_rules {
namespace {

constexpr int lowestGeneralRank = 8;  // among the positions in a guild
constexpr float auraRadius = 8;

}  // namespace

void WarFighter::OnStartServer() {
  fighter = GetObject().Get<MotorRB>();
  parts.emplace(*fighter);
  parts->actions.TakeCommands();

  GameplayManager& referee = fighter->Battle();
  map = referee.Map().GetObject().Find<WarMap>();
  if (!map) return SetEnabled(false);

  if (fighter->Player()->Settings().GetLoadout().guildPos >= lowestGeneralRank) {
    // Generals that are gone leave empty references, which are swept out whenever a new one
    // enters.
    std::erase_if(map->generals, [](const Ref<MotorRB>& general) { return !general; });
    map->generals.push_back(fighter);
  }
  fighter->died.Connect(this, &WarFighter::Retire);
  // The signal fires for whichever client left, so the handler has to compare it with this
  // fighter's own player.
  referee.playerLeft.Connect(this, [this](battle_server::ClientInstance& client) {
    if (fighter->Player() == Ref(client)) Retire();
  });
}

void WarFighter::OnTick() {
  if (!map) return;
  parts->errands.Tick();
  FollowGeneral();
}

void WarFighter::OnTriggerEnter(Collider& other) {
  parts->stations.Enter(other);
  parts->errands.Enter(other);
}

void WarFighter::OnTriggerStay(Collider& other) { parts->stations.Stay(other); }

void WarFighter::OnTriggerExit(Collider& other) {
  parts->stations.Leave(other);
  parts->errands.Leave(other);
}

void WarFighter::Retire() {
  parts->stations.Vacate();
  parts->haul.Drop();
}

// An aura is a distance and no trigger: on the general's body, a trigger would touch the beam.
void WarFighter::FollowGeneral() {
  const bool boosted =
      std::ranges::any_of(map->generals, [this](const auto& other) { return IsInAuraOf(other); });
  // exchange stores the new state and returns the old one, so the player hears only of changes:
  // false to true sends one message, true to true none.
  if (std::exchange(fighter->war.isGeneralBoost, boosted) != boosted) {
    fighter->playerMan->Send(presentation::ShowGeneralIcon{boosted});
  }
}

// A general gets no boost from his own aura, but can get one from another. Exactly 8 units away
// still counts.
bool WarFighter::IsInAuraOf(const Ref<MotorRB>& other) const {
  return other && other != fighter && !other->isDead && other->Team() == fighter->Team() &&
         Distance(other->GetObject().position, GetObject().position) <= auraRadius;
}

}  // namespace craterwind::battle_rules
