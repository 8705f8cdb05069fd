#include "socket_modes/city/city_road.h"

#include "session/hub/menu_hub.h"
#include "session/hub/menu_manager_control.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/user_account_manager.h"

namespace craterwind::socket_modes {

// UseCity 1 is the way to the city, not to a border war: a border spawner joins its border at 2.
void CityRoad::OnCreate() {
  Service<session::MenuHub>().control->Offer(session::HubButton::City, this, {}, [this] {
    Service<session::UserAccountManager>().UseCity = 1;
    BlockPanel->Ask("JoinCityWhere");
  });
  auto& link = Service<session::NetworkClient>();
  link.On("JoinCity", this, [this, &link](const net::Json& data) {
    const std::string scene = data.Text("toScene");
    // The player was told that no answer came, and has gone on in the town: a city that opened
    // seconds later would take him by surprise. The backend holds nothing for him until the city
    // has loaded, so there is nothing to give back.
    if (BlockPanel->GaveUp()) return;
    BlockPanel->Release();
    if (Service<session::SceneFlow>().GoTo(scene)) link.ClearAll();
  });
}

}  // namespace craterwind::socket_modes
