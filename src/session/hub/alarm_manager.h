// The count badges on the hub's buttons.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::session {

enum class Badge { Mail, Chat, Tasks, PurchaseRewards, LevelRewards, SpendRewards };

class AlarmManager : public Behaviour {
 public:
  // Shown while the count is above 0.
  void Alarm(Badge id, int notice) { Write(id, notice, notice > 0); }
  void AlarmNotice(Badge id, int notice) { Write(id, notice, true); }
  void AlarmOff(Badge id, int notice) { Write(id, notice, false); }
  // For a badge that only says that something waits.
  void Mark(Badge id, bool show);

 private:
  void OnStart() override;
  void Write(Badge id, int notice, bool show);
};

}  // namespace craterwind::session
