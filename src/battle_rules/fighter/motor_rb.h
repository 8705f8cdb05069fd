// The battle server's authority over one fighter: who it is, its life and its SP. Its parts move
// it, fire for it and time its effects; only the tick, commands and contacts drive them.
#pragma once

#include <memory>
#include <string>

#include "battle_protocol/motor_port.h"
#include "battle_rules/fighter/arms.h"
#include "battle_rules/fighter/locomotion.h"
#include "battle_rules/fighter/specials.h"
#include "battle_rules/fighter/status_effects.h"
#include "battle_rules/rules/damage.h"
#include "common/sp_pool.h"
#include "engine/core/signal.h"
#include "fighter_presentation/player_management.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_server {
class ClientInstance;
}

namespace craterwind::battle_rules {

class BotBrain;
class GameplayManager;

namespace motor = battle_protocol::motor;
namespace presentation = battle_protocol::presentation;

enum class FighterKind { Player, Bot, Monster, Friend };

enum class TutorialStep { Walk = 0, Arm = 1, Fire = 2, Done = 3 };

// A fighter that no player steers.
struct EnemySheet {
  FighterKind kind = FighterKind::Monster;
  int MonsterType = 0;
  int tagNumber = 0;  // only bots have one
  Stats stats;
};

const battle_server::MonsterKind& KindOf(const EnemySheet& sheet);

// What a war map does to a fighter. The rules of every mode read it; the war's zones, units and
// commands write it.
struct WarState {
  bool isInsideTower = false;
  int TowerLevel = 0;
  bool isGeneralBoost = false;
  bool igotCaravan = false;
  bool startCannonWeapon = false;
};

class MotorRB final : public net::NetworkBehaviour {
 public:
  MotorRB();
  ~MotorRB() override;

  // One of the two is called before the spawn.
  void SetUpPlayer(GameplayManager& battle, battle_server::ClientInstance& client, int tagNumber);
  void SetUpEnemy(GameplayManager& battle, const EnemySheet& sheet);
  // After the spawn, since clients are told.
  void FaceClosestEnemy() const;

  // Tells the clients its items, bars and aim.
  void PlayeDistribution();
  // Tells the clients its bars alone.
  void PlayerStartStat() const;
  // Lets it act, unless it has died meanwhile.
  void Unlock() { LockPlayer = isDead; }
  // The SP that it has left goes into the power gauge, and is refilled.
  void BeginRound();

  // Tells the owner when it has too little.
  bool CanAfford(float cost) const;
  void Spend(float cost);
  void WindEffect(float spDamage, float distanceFactor);

  Vec2 BasePositionDamage() const { return damagePoint->WorldPosition(); }
  Victim AsVictim() const;
  // Reports a projectile's hit, which has been taken from `Life` already.
  void DamageHit(Hit hit, bool freezing);
  void CurseDmgCall(float damage, Curse typeCurse);
  void Died(const std::string& killer);
  void Heal(float amount);
  // Its share of the damage that its own shot has just dealt.
  void BatHeal(float addLife);

  // A fighter without a player has nobody to tell.
  template <class Message>
  void Tell(const Message& message) const {
    if (Owner()) port.SendToOwner(message);
  }
  void Refuse(ErrorCode code) const { Tell(motor::LackEnergy{code}); }
  void ShowStance(Stance stance) const;
  // Shows it standing, once its clients have had time to build its figure.
  void ResetAnim();
  void ShowTutorial(TutorialStep step) const;

  FighterKind Kind() const { return kind; }
  bool IsPlayer() const { return kind == FighterKind::Player; }
  bool IsBot() const { return kind == FighterKind::Bot; }
  bool IsFriend() const { return kind == FighterKind::Friend; }
  Ref<battle_server::ClientInstance> Player() const { return player; }
  int TagNumber() const { return port.Values().myTagNumber; }
  const std::string& Cid() const { return port.Values().myCid; }
  int Team() const { return port.Values().myTeam; }
  // Whom its shots pass through: its team, or in the royal arena only itself.
  int Side() const;
  GameplayManager& Battle() const;
  const ServerData& Data() const { return *data; }
  // The balance's per-tick step, as it was when the fighter was made: a balance that comes in
  // during the battle does not change the length of the effects that are running.
  float TimeMinus() const { return timeMinus; }
  battle_protocol::Gauge Hp() const { return {Life, stats.HpStat}; }
  battle_protocol::Gauge Sp() const { return {spEnergy, stats.SpStat}; }

  Stats stats;
  float Life = 0;
  common::SpPool energy{.WholeSP = 0, .floorAtZero = false};  // walking can take it below 0
  float& spEnergy = energy.SpCurrent;
  bool isDead = false;
  bool LockPlayer = true;
  int mountId = mount::none;
  int MonsterType = 0;
  WarState war;

  net::Endpoint<motor::Port> port{this};
  Ref<fighter_presentation::PlayerManagement> playerMan;
  Locomotion legs{*this};
  Arms arms{*this};
  Specials specials{*this};
  StatusEffects status{*this};

  // After it has been marked as dead, and before the referee hears of it.
  Signal<> died;

 private:
  void OnCreate() override;
  void OnTick() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void TakeCommands();
  void ImReadyPlayer();
  void TakePlace(GameplayManager& battle, motor::Port::Values identity, int figureMount);
  void powerRegen();
  void SpReset();
  void ShowSp() const;

  const ServerData* data = nullptr;
  float timeMinus = 0;
  Ref<GameplayManager> gameplayManager;
  Ref<battle_server::ClientInstance> player;
  FighterKind kind = FighterKind::Player;
  std::unique_ptr<BotBrain> brain;
  bool reportedReady = false;
  bool passedPortal = false;
  Bound<Object> hitBox{this, "hitBox"};
  Bound<Object> damagePoint{this, "BasePositionDamage"};
};

}  // namespace craterwind::battle_rules
