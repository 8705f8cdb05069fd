/*
 * Gives a fighter its layer, tag and name as it starts on a client, and for the player's own
 * fighter ties the port's messages to the parts of the battle screen. The screen is looked for
 * only by the owner, and gameManager then decides whether handlers are set and ticks passed on.
 * The profile is asked for last. FindPlayerFighter relies on the name given here to lead from a
 * character id back to its fighter.
 */
#include "battle_client/messages/fighter_link.h"

#include "battle_client/controls/battle_controls.h"
#include "battle_client/controls/war_buttons.h"
#include "battle_client/hud/notices.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/join/battle_join.h"
#include "battle_protocol/tags.h"
#include "engine/scene/world.h"
#include "fighter_presentation/fighter_view.h"

namespace craterwind::battle_client {

using namespace battle_protocol::motor;

void FighterLink::OnStartClient() {
  Object& fighter = GetObject();
  // Keeps the figure out of the minimap, which shows a dot in its place.
  fighter.layer = battle_protocol::layer::OfTeam(battle_protocol::redTeam);
  // An enemy by its view gets the layer and nothing more: no tag, name, handlers or profile.
  if (fighter.Get<fighter_presentation::FighterView>().isEnemy) return;

  const Port::Values& who = port.Values();
  fighter.tag = battle_protocol::tag::Player(who.myTagNumber);
  // PlayerLooks finds the fighter by this name when the backend's answer comes; without it the
  // answer would be dropped and the fighter stay undressed.
  fighter.name = who.myCid;
  if (IsOwner()) gameManager = FindBattleScreen(GetRuntime());
  // Empty on other players' fighters, and on the own one if no battle screen was found. The
  // handlers are set before the join hears that the fighter is ready, so that messages which
  // follow find them in place.
  if (gameManager) {
    ListenForControls();
    ListenForSkills();
    ListenForWar();
    gameManager->join->ReadyPlayer(who.myTagNumber,
                                   fighter.Get<battle_protocol::FighterCommands>());
  }
  // Reached for other players' fighters as well, with or without a screen.
  fighter.Get<avatar::CharManagerDm>().LoadProfile(who.myTagNumber, who.myCid);
}

void FighterLink::OnTick() {
  // Only the own fighter ticks the meter; if each fighter did, it would advance several times a
  // tick.
  if (gameManager) gameManager->power->TimerTick();
}

// Needs gameManager to be set, as do the two methods below: the parts are fetched from it now, not
// when a message comes.
void FighterLink::ListenForControls() {
  // The handlers outlive this call, so they hold copies of the Ref and not references to the
  // local.
  const Ref<PowerMeter> power = gameManager->power;
  port.On<StartFireCLient>([=] { power->StartFiring(); });
  port.On<EndFireCLient>([=] { power->EndFiring(); });
  port.On<ForceChange>([=](const ForceChange& m) { power->ForceChange(m.force); });

  const Ref<BattleControls> controls = gameManager->controls;
  port.On<PowRefresh>([=](const PowRefresh& m) { controls->PowRefresh(m.PowS); });
  port.On<ItemDistibution>(
      [=](const ItemDistibution& m) { controls->ItemDistibution(m.itemData); });
  port.On<ItemDelete>([=](const ItemDelete& m) { controls->ItemDelete(m.slotId); });
  port.On<StunTarget>([=] { controls->StunEffect(); });
  port.On<UnStunTarget>([=] { controls->UnStunEffect(); });

  const Ref<Notices> notices = gameManager->notices;
  port.On<LackEnergy>([=](const LackEnergy& m) { notices->LackEnergy(m.errorCode); });
  port.On<SNotice>([=](const SNotice& m) { notices->SNotice(m.type); });
}

void FighterLink::ListenForSkills() {
  // Weapon and mount have lights of the same type, so the message type alone tells which one is
  // meant.
  const Ref<SkillLight> weapon = gameManager->controls->weaponSkill;
  port.On<weaponSkillLock>([=] { weapon->Lock(); });
  port.On<weaponSkillClear>([=] { weapon->Clear(); });
  port.On<weaponSkillBeep>(
      [=](const weaponSkillBeep& m) { weapon->Beep(m.secondsBeep, m.wholeBeep); });

  const Ref<SkillLight> mount = gameManager->controls->mountSkill;
  port.On<mountSkillLock>([=] { mount->Lock(); });
  port.On<mountSkillClear>([=] { mount->Clear(); });
  port.On<mountSkillBeep>(
      [=](const mountSkillBeep& m) { mount->Beep(m.secondsBeep, m.wholeBeep); });
}

void FighterLink::ListenForWar() {
  const Ref<WarButtons> war = gameManager->warButtons;
  // The Show messages carry the wanted state, so the same message both brings a button and takes
  // it away.
  port.On<ShowECannon>([=](const ShowECannon& m) { war->ShowECannon(m.show, m.gotCaravan); });
  port.On<ShowEHealth>([=](const ShowEHealth& m) { war->ShowEHealth(m.show, m.gotCaravan); });
  port.On<ShowEsiege>([=](const ShowEsiege& m) { war->ShowEsiege(m.show, m.gotCaravan); });
  port.On<ShowEReload>([=](const ShowEReload& m) { war->ShowEReload(m.show); });
  port.On<ShowEtower>([=](const ShowEtower& m) { war->ShowEtower(m.show); });
  port.On<ShowEexittower>([=](const ShowEexittower& m) { war->ShowEexittower(m.show); });
  port.On<ShowLockGate>([=](const ShowLockGate& m) { war->ShowLockGate(m.show); });
  port.On<ShowOffload>([=](const ShowOffload& m) { war->ShowOffload(m.show); });
  port.On<SafeExit>([this] { gameManager->exits->SafeLeavingWar(); });
}

// The id comes from a peer, and must not name any other object of the scene.
Ref<Object> FindPlayerFighter(const Runtime& runtime, std::string_view cid) {
  // The name is compared first, so the component is sought only on a match. An object with the
  // right name but no FighterCommands is passed over and the search goes on. Callers must test the
  // result, since the fighter may have left.
  return runtime.GetWorld().FindIf([cid](Object& object) {
    return object.name == cid && object.Find<battle_protocol::FighterCommands>() != nullptr;
  });
}

}  // namespace craterwind::battle_client
