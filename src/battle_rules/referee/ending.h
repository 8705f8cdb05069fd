// Deaths and departures, and the one outcome that they lead to.
#pragma once

#include <optional>
#include <string_view>

#include "battle_rules/rules/outcome.h"
#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace craterwind::battle_server {
class ClientInstance;
}

namespace craterwind::battle_rules {

class GameplayManager;
class MotorRB;

class Ending {
 public:
  explicit Ending(GameplayManager& referee) : referee(referee) {}

  void OneDead(MotorRB& fighter);
  void PlayerLeft(battle_server::ClientInstance& client);
  // Catches a battle that was decided while no round ran.
  void ItIsOver();
  // The escorted friend has arrived.
  void WinPortalCondition();
  // The round limit is reached, or a war abandoned. Play goes on until the outcome.
  void TimeIsUp();
  // `side` is the index of the ore that fell: 0 for team 1's, 1 for team 2's, else neither.
  void warOver(int side);

 private:
  void CheckAfterLoss();
  void CheckAdventure();
  bool ArenaIsDecided() const;
  void Decide(std::string_view why);
  Standing CurrentStanding() const;
  Routine DelayOutCome();
  Routine DisconnectPlayer();
  Routine DelayDisconnect(Ref<MotorRB> fighter);
  static Routine DelayDestroy(Ref<MotorRB> fighter);

  GameplayManager& referee;
  bool WinPortalCon = false;
  std::optional<Winner> warWinner;
  bool outcomeUnderWay = false;
};

}  // namespace craterwind::battle_rules
