// The hub's clock, which shows the backend's time.
#pragma once

#include "engine/ui/text.h"
#include "net/json.h"

namespace craterwind::session {

class GetTime : public Behaviour {
 private:
  static constexpr float firstPollSeconds = 0.1f;
  static constexpr float pollSeconds = 30;

  void OnCreate() override;
  void LoadStart() { TimerUpdate(firstPollSeconds); }
  void DeployTime(const net::Json& data);
  void TimerUpdate(float updateNext);

  Bound<ui::Text> TimeText{this, "TimeText"};
  RoutineHandle poll;
};

}  // namespace craterwind::session
