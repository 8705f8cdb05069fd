/*
 * Logs the player out at a click, closing the server line before SceneFlow takes over.
 */
#include "session/characters/log_out_button.h"

#include "engine/ui/button.h"
#include "session/network_client.h"
#include "session/scene_flow.h"

namespace craterwind::session {

void LogOutButton::OnCreate() {
  GetObject().Part<ui::Button>("logOutBtn").clicked.Connect(this, [this] {
    Service<NetworkClient>().DisconnectLine();
    Service<SceneFlow>().LogOut();
  });
}

}  // namespace craterwind::session
