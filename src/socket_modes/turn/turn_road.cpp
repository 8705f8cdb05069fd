#include "socket_modes/turn/turn_road.h"

#include "battle_protocol/turn_events.h"
#include "session/hub/menu_hub.h"
#include "session/hub/menu_manager_control.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/user_account_manager.h"

namespace craterwind::socket_modes {

void TurnRoad::OnCreate() {
  auto& link = Service<session::NetworkClient>();
  Service<session::MenuHub>().control->Offer(session::HubButton::Turns, this, {}, [this] {
    BlockPanel->Ask(battle_protocol::turn_event::join);
  });
  link.On(battle_protocol::turn_event::order, this, [this](const net::Json& data) {
    // A seat names its fighter: an order without a tag takes none, and leaves the lock to give up.
    data.Text("Tag");
    auto& link = Service<session::NetworkClient>();
    // The player was told that no answer came, and has gone on in the town: the seat is given
    // back rather than taken by surprise, and the table does not wait for nobody. What the table
    // tells its seats until then, their places in the turns once it starts, is for nobody here.
    if (BlockPanel->GaveUp()) {
      if (data.Has("ArenaMapId")) {
        link.Emit(battle_protocol::turn_event::leave, net::Json::Object({{"Stay", true}}));
      }
      return;
    }
    Service<session::UserAccountManager>().ArenaMapId = data.Int("ArenaMapId");
    BlockPanel->Release();
    if (Service<session::SceneFlow>().GoTo("TurnBattle")) {
      link.ClearAll();
      // The table may start while the scene loads, and its seats would reach nobody: they wait
      // for the battle's manager, which resumes the link.
      link.SetPaused(true);
    }
  });
}

}  // namespace craterwind::socket_modes
