// The city manager's hits, deaths and revives: the paid revive with its countdown, and after more
// than two revives the way back to one's own city.

#include <fmt/format.h>

#include "battle_protocol/city_events.h"
#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "engine/scene/world.h"
#include "session/network_client.h"
#include "socket_modes/city/game_manager_ro.h"
#include "socket_modes/city/portal.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/fighter/player_manager_ro.h"

namespace craterwind::socket_modes {
namespace {

namespace event = battle_protocol::city_event;

constexpr float panelDelay = 1.5f;
constexpr float leaveDelay = 1.5f;
constexpr float suicideDelay = 0.5f;
constexpr float constrainDelay = 0.5f;
// The tomb, 1.1 tall, stands on the ground, which lies a little above the fighter's place.
constexpr Vec2 bloodRise{0, 0.75f}, tombRise{0, 0.65f};
constexpr float lyingDown = 80;  // degrees: a simple fighter has no pose of its own for death
// The status that a hit carries, by the skill id of its SkillWeapon.
enum HitStatus { iced = 2, poisoned = 3, blown = 4, stunned = 5, darkened = 6 };

}  // namespace

void GameManagerRO::Hitz(const std::string& hitname, int hitdmg, int crt, float /*hpwhole*/,
                         float /*hpleft*/, int SkillWeapon, float AffectedTime, int AffectedSp,
                         int dead, int revive, int revivePayment) {
  const Ref<Object> fighter = Fighter(hitname);
  if (!fighter) return;
  auto& life = fighter->Get<HpLife>();
  life.HpDamagex(hitdmg, crt, cityMode);
  PlayerManager* full = fighter->Find<PlayerManager>();
  if (full != nullptr) full->PlayByHurt();
  if (dead == 1) {
    if (hitname == OwnerId) {
      ownFallen = true;
      // Past the last revive no panel shows; the payment stands on it then.
      const int price = event::RevivePrice(revivePayment, revive).value_or(revivePayment);
      SpawnPayText->SetText(Grouped(price) + " Respawn");
      if (PlayerManagerRO* own = Own()) {
        own->StopMovingx();
        own->TurretStop();
        own->DropCharge();
        own->LockPlayer();
      }
      GuildAttackMenu->Hide();
      ShowControls();
      if (revive > event::mostRevives) {
        Start(ImDeadHitzDelay(hitname));
      } else {
        SpawnIE.Stop();
        SpawnIE = Start(SpawnCountdown());
      }
    }
    Fall(*fighter);
  }
  if (full != nullptr) {
    switch (SkillWeapon) {
      case HitStatus::iced:
        full->IceActivated(1, AffectedTime);
        break;
      case HitStatus::poisoned:
        full->PoisonActivated(AffectedTime);
        break;
      case HitStatus::blown:
        full->WindActivated(static_cast<float>(AffectedSp), AffectedTime);
        break;
      case HitStatus::stunned:
        full->StunActivated(AffectedTime);
        break;
      case HitStatus::darkened:
        full->DarkActivated(AffectedTime);
        break;
      case skill::IceBombItem:
        full->IceBombActivated(static_cast<float>(AffectedSp), battle_protocol::IceStage::Encased,
                               AffectedTime);
        break;
      default:
        break;
    }
  }
  if (AffectedSp > 0) life.SpMinusPref(AffectedSp);
}

// A full fighter plays its death; a simple one lies down. Either holds the defence zone no more.
void GameManagerRO::Fall(Object& fighter) const {
  if (auto* portal = fighter.Find<Portal>()) portal->Fallen(true);
  if (auto* full = fighter.Find<PlayerManager>()) return full->PlayByDead();
  if (const Ref<Object> figure = fighter.FindId("figure")) figure->angle = lyingDown;
}

Routine GameManagerRO::SpawnCountdown() {
  spawtimerOn = true;
  spawnStart = spawnTimer;
  SpawnText->SetText(std::to_string(spawnStart));
  co_await Seconds(panelDelay);
  SpawnCanvas->Show();
  for (;;) {
    const bool over = spawnStart <= 0;
    co_await Seconds(1);
    if (over) break;
    SpawnText->SetText(std::to_string(--spawnStart));
    MyTickSound();
  }
  spawtimerOn = false;
  ImDeadPortal();
}

void GameManagerRO::MyTickSound() { Service<Audio>().Play("socket_modes/city/tick"); }

void GameManagerRO::ImRevive() {
  SpawnCanvas->Hide();
  if (std::exchange(portalOnce, true)) return;
  if (spawtimerOn) {
    SpawnIE.Stop();
    spawtimerOn = false;
  }
  Ask("ImRevive");
}

void GameManagerRO::ImDeadPortal() {
  if (std::exchange(portalOnce, true)) return;
  Ask("gotoCityDead", {}, true);
}

void GameManagerRO::relivePlayer(const std::string& hitname, int wholeHp) {
  const Ref<Object> fighter = Fighter(hitname);
  if (!fighter) return;
  portalOnce = false;
  fighter->Get<HpLife>().HpHealz(wholeHp, cityMode);
  if (auto* portal = fighter->Find<Portal>()) portal->Fallen(false);
  if (auto* full = fighter->Find<PlayerManager>()) {
    full->AnimNormalize();
  } else if (const Ref<Object> figure = fighter->FindId("figure")) {
    figure->angle = 0;
  }
  if (hitname != OwnerId) return;
  ownFallen = false;
  // Standing, it has nothing to count down to.
  SpawnIE.Stop();
  spawtimerOn = false;
  BlockPanel->Hide();
  CityLock->Release();
  SpawnCanvas->Hide();
  if (PlayerManagerRO* own = Own()) own->UnLockPlayer();
  ShowControls();
}

void GameManagerRO::ImDeadHitz(const std::string& SuicideTag) {
  Start(ImDeadHitzDelay(SuicideTag));
}

// The fourth death, or the backend's word: blood and a tomb where the fighter fell, then home.
Routine GameManagerRO::ImDeadHitzDelay(std::string tag) {
  Ref<Object> fighter = Fighter(tag);
  co_await Seconds(leaveDelay);
  if (fighter) {
    World& world = GetRuntime().GetWorld();
    const Vec2 at = fighter->WorldPosition();
    world.Instantiate("socket_modes/blood2", {.position = at + bloodRise});
    world.Instantiate("socket_modes/city/tomb", {.position = at + tombRise});
    fighter->Destroy();
  }
  co_await Seconds(leaveDelay);
  ImDeadPortal();
}

void GameManagerRO::SuicideHitz(const std::string& SuicideTag) { Start(SuicideDelay(SuicideTag)); }

Routine GameManagerRO::SuicideDelay(std::string tag) {
  Ref<Object> fighter = Fighter(tag);
  co_await Seconds(suicideDelay);
  if (!fighter) co_return;
  World& world = GetRuntime().GetWorld();
  const Vec2 at = fighter->WorldPosition();
  world.Instantiate("socket_modes/blood2", {.position = at + bloodRise});
  world.Instantiate("socket_modes/city/tomb", {.position = at + tombRise});
  fighter->Destroy();
}

void GameManagerRO::ConstrainPlayer(const std::string& playerTag) {
  After(constrainDelay, [this, playerTag] {
    const Ref<Object> fighter = GetRuntime().GetWorld().FindByTag(playerTag);
    if (auto* full = fighter ? fighter->Find<PlayerManager>() : nullptr) full->LockConstrain();
  });
}

}  // namespace craterwind::socket_modes
