#include "socket_modes/city/city_road.h"

#include "session/hub/menu_hub.h"
#include "session/hub/menu_manager_control.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"

namespace craterwind::socket_modes {

// UseCity 1 is the way to the city, not to a border war: a border spawner joins its border at 2.
void CityRoad::OnCreate() {
  Service<session::MenuHub>().control->Offer(session::HubButton::City, this, {}, [this] {
    Service<session::UserAccountManager>().UseCity = 1;
    BlockPanel->Ask("JoinCityWhere");
  });
}

}  // namespace craterwind::socket_modes
