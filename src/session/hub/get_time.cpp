#include "session/hub/get_time.h"

#include "session/hub/menu_hub.h"
#include "session/network_client.h"

namespace craterwind::session {

void GetTime::OnCreate() {
  Service<MenuHub>().ownSpawn.Connect(this, [this](const net::Json&) { LoadStart(); });
  Service<NetworkClient>().On("GetTime", this, &GetTime::DeployTime);
}

void GetTime::DeployTime(const net::Json& data) {
  TimeText->SetText(fmt::format("{:02}:{:02}", data.Int("hours"), data.Int("minutes")));
  TimerUpdate(pollSeconds);
}

// There is only ever one poll, however often the own character is placed.
void GetTime::TimerUpdate(float updateNext) {
  poll.Stop();
  poll = After(updateNext, [this] { Service<NetworkClient>().Emit("GetTime"); });
}

}  // namespace craterwind::session
