// What the table's events do to the turn battle's fighters: hits and ice, heals, vanishing and
// coming back, the places that the backend gives, falls and deaths.
#include <string>

#include "battle_protocol/turn_events.h"
#include "engine/physics/body.h"
#include "engine/scene/world.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/turn/game_manager.h"

namespace craterwind::socket_modes {
namespace {

namespace event = battle_protocol::turn_event;
using battle_protocol::IceStage;
constexpr Vec2 deadPlace{0, -25};
constexpr float placeSlack = 0.5f;
constexpr float deathDelay = 1.2f;
constexpr int invisibleTurns = 3;
constexpr float ownInvisible = 0.5f;  // the own fighter sees itself, faintly
constexpr int iceBreaks = 2;          // a hit's iP1 that breaks the block
constexpr int frozenTurns = 3;        // counted at each of its turns: two sat out, the third thaws

}  // namespace

// Only this client sees its fighter fall under the map, where its reported places stop: it tells
// the backend, whose deadly hit every client then shows. The parked dead lie down there too.
void GameManager::Fell() {
  if (!myPlayerManager || !IsAlive(myTag) || std::exchange(fellOnce, true)) return;
  if (timerOn) PassTimer();
  Service<session::NetworkClient>().Emit(event::fall);
}

void GameManager::Hitz(int P1, int CP1, int iP1, int DeadP1, const std::string& TagPlayer,
                       int SkillWeapon, int AffectedTurn) {
  PlayerManager* fighter = Fighter(TagPlayer);
  if (fighter == nullptr) return;
  Object& object = fighter->GetObject();
  object.Get<HpLife>().HpDamagex(P1, CP1, turnBattle);
  fighter->LockConstrainHitz();
  if (iP1 == iceBreaks) {
    fighter->Freeze = 0;
    fighter->IceGrow(IceStage::Smashed);
  }
  Reappear(*fighter);
  if (DeadP1 == 1) {
    Alive[TagPlayer] = 1;
    fighter->PlayByDead();
    Ref<Object> dead = &object;
    After(deathDelay, [this, dead, TagPlayer] {
      if (dead) Imdead(*dead, TagPlayer);
    });
  } else if (P1 > 0) {
    fighter->PlayByHurt();
  }
  // A status outlasts even the death that came with it; the ice bomb's block is IceHitz's.
  const std::optional<Status> status = StatusOfSkill(SkillWeapon);
  if (AffectedTurn > 0 && status && *status != Status::IceBomb) {
    fighter->StatusOnB1(*status, static_cast<float>(AffectedTurn));
  }
}

void GameManager::IceHitz(int P1, const std::string& hitTag) {
  if (P1 != 1) return;
  PlayerManager* fighter = Fighter(hitTag);
  if (fighter == nullptr) return;
  fighter->Freeze = frozenTurns;
  fighter->IceGrow(IceStage::Encased);
  Reappear(*fighter);
}

void GameManager::Reappear(PlayerManager& fighter) {
  if (fighter.state.InviStatus <= 0) return;
  fighter.state.InviStatus = 0;
  fighter.AlphaPlayer(1);
}

void GameManager::Healz(int HpHeal, const std::string& TagHeal) {
  if (HpHeal <= 0 || !IsSlot(TagHeal)) return;
  if (PlayerManager* fighter = Fighter(TagHeal)) {
    fighter->GetObject().Get<HpLife>().HpHealz(HpHeal, turnBattle);
  }
}

void GameManager::Invithis(const std::string& TagInvi) {
  PlayerManager* fighter = Fighter(TagInvi);
  if (fighter == nullptr) return;
  fighter->state.InviStatus = invisibleTurns;
  fighter->AlphaPlayer(TagInvi == myTag ? ownInvisible : 0);
}

void GameManager::AnimateSkill(const std::string& Tagz, int SkillId) {
  if (PlayerManager* fighter = Fighter(Tagz)) fighter->DisplaySkill(SkillId);
}

void GameManager::UpdatePositionTag(const std::string& tagdead, float xx, float yy) {
  if (!IsAlive(tagdead) || tagdead == myTag) return;
  PlayerManager* fighter = Fighter(tagdead);
  if (fighter == nullptr) return;
  fighter->AnimPlayer(1);
  fighter->NormalizedWeapon();
  Object& object = fighter->GetObject();
  const Vec2 at = object.position;
  if (std::abs(at.x - xx) > placeSlack || std::abs(at.y - yy) > placeSlack) {
    object.position = {xx, yy};
  }
}

void GameManager::AlreadyDeadCheck(const std::string& tagdead) {
  if (!IsAlive(tagdead)) return;
  Alive[tagdead] = 1;
  if (PlayerManager* fighter = Fighter(tagdead)) Imdead(fighter->GetObject(), tagdead);
}

// The marker "t_" + name exists only once the fighter played its death; without it the rest holds.
void GameManager::Imdead(Object& PlayerDead, const std::string& Deadtag) {
  World& world = GetRuntime().GetWorld();
  if (const Ref<Object> marker = world.FindByName("t_" + PlayerDead.name))
    marker->position = deadPlace;
  const Vec2 at = PlayerDead.WorldPosition();
  world.Instantiate("socket_modes/blood2", {.position = at + Vec2{0, 0.75f}});
  // The fighter's place is under its wheels: the stone, 1.1 tall, stands on the ground there.
  world.Instantiate("socket_modes/tomb", {.position = at + Vec2{0, 0.5f}});
  InviDead(Deadtag);
}

void GameManager::InviDead(const std::string& TagInvi) {
  if (PlayerManager* fighter = Fighter(TagInvi)) {
    fighter->AlphaPlayer(0);
    fighter->GetObject().position = deadPlace;
  }
}

}  // namespace craterwind::socket_modes
