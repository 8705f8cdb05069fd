// The hub's clock, which shows the backend's time.
#pragma once

#include "engine/ui/text.h"
#include "net/json.h"

namespace craterwind::session {

class GetTime : public Behaviour {
 private:
  void OnCreate() override;
  void LoadStart() { TimerUpdate(0.1f); }
  void DeployTime(const net::Json& data);
  void TimerUpdate(float updateNext);

  Bound<ui::Text> TimeText{this, "TimeText"};
  RoutineHandle poll;
};

}  // namespace craterwind::session
