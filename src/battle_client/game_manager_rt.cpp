/*
 * Finds the parts of the battle screen in its scene and passes the battle view's calls on to them.
 * OnCreate fills the references, and the forwarding methods use them unchecked, so they must not
 * be called before it has run. Gauge news goes to the status part alone, while a weapon switch and
 * a change of aim each reach two parts that have to agree.
 */
#include "battle_client/game_manager_rt.h"

#include "battle_client/camera/cameraman.h"
#include "battle_client/controls/aim_box.h"
#include "battle_client/controls/battle_controls.h"
#include "battle_client/controls/power_meter.h"
#include "battle_client/controls/war_buttons.h"
#include "battle_client/hud/fighter_status.h"
#include "battle_client/hud/notices.h"
#include "battle_client/hud/round_clock.h"
#include "battle_client/hud/tutorial.h"
#include "battle_client/hud/wind_controll_border.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/join/battle_join.h"
#include "battle_client/join/loading_cover.h"
#include "battle_protocol/tags.h"
#include "engine/scene/world.h"
#include "terrain/collision_destroy_manager.h"

namespace craterwind::battle_client {

using battle_protocol::FighterId;
using battle_protocol::Gauge;

namespace {

// Searches below each root of the scene and fails by name when nothing is found, so a missing part
// shows up at creation rather than at its first use. Were there several, the last one met would
// stay. Part must be a complete type here, hence the includes of headers that the class itself
// only forward-declares.
template <class Part>
void Locate(const Scene& scene, Ref<Part>& part) {
  for (const Object* root : scene.Roots()) {
    for (Part* found : root->FindAllBelow<Part>()) part = found;
  }
  if (!part) Fail("the scene {} has no {}", scene.Name(), TypeName(typeid(Part)));
}

}  // namespace

void GameManagerRT::OnCreate() {
  const auto locate = [this](auto&... parts) { (Locate(GetObject().GetScene(), parts), ...); };
  locate(join, exits, cover, cameraman, controls, power, aimBox, warButtons, status, clock, notices,
         tutorial, WindController, CollsMan);
}

std::string GameManagerRT::MyTag() const { return battle_protocol::tag::Player(myTagNumber); }

void GameManagerRT::PlayerStartStat(const FighterId& fighter, Gauge hp, Gauge sp) {
  status->PlayerStartStat(fighter, hp, sp);
}

void GameManagerRT::DamageHit(const FighterId& fighter, Gauge hp, bool isDied) {
  status->DamageHit(fighter, hp, isDied);
}

void GameManagerRT::HpHeal(const FighterId& fighter, Gauge hp) { status->HpHeal(fighter, hp); }

void GameManagerRT::SpUsed(const FighterId& fighter, Gauge sp) { status->SpUsed(fighter, sp); }

void GameManagerRT::DeadCall(Object& fighter, Ref<Object> figure, int deathType) {
  cameraman->DeadCall(fighter, std::move(figure), deathType);
}

// In the aim box this changes the weapon's picture alone; the words beside it and the choice
// between weapon and item follow with ChangeRange.
void GameManagerRT::SwitchWeaponEmit(int weaponId, bool isPrimary, int weaponLevel) {
  controls->SwitchWeaponEmit(weaponId, isPrimary);
  aimBox->ShowWeapon(weaponId, weaponLevel);
}

// One aim feeds both parts, so the bar's top and the label describe the same shot.
void GameManagerRT::ChangeRange(const battle_protocol::Aim& aim) {
  power->SetRange(aim.range);
  aimBox->ShowAim(aim);
}

void GameManagerRT::ShowAngle(const std::string& text) { aimBox->ShowAngle(text); }

void GameManagerRT::NameAhead() {
  clock->NameAhead();
  notices->NameAhead();
  power->NameAhead();
  tutorial->NameAhead();
  status->NameAhead();
}

void GameManagerRT::NameSwitchAhead(int weaponId, int weaponLevel) {
  controls->NameSwitchAhead(weaponId);
  aimBox->NameLongRangeAhead(weaponId, weaponLevel);
}

// Also empty when the tagged object carries no GameManagerRT, so callers have to test the result.
Ref<GameManagerRT> FindBattleScreen(const Runtime& runtime) {
  const Ref<Object> screen = runtime.GetWorld().FindByTag(battle_protocol::tag::battleScreen);
  return screen ? screen->Find<GameManagerRT>() : nullptr;
}

}  // namespace craterwind::battle_client
