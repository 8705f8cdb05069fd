// The two ways to reach a battle server: one of the hosting service's, or one on this machine.
#pragma once

#include <string>

#include "battle_client/screen_part.h"
#include "battle_server/server_config.h"
#include "engine/ui/button.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::battle_client {

class HostingClient final : public Behaviour {
 public:
  std::string applicationId;

  // "host:port". Does nothing while a connection stands or is being made.
  void Connect(const std::string& serverIp);
};

// The connection panel for a local server: a lamp, and a button that connects or hangs up.
// <NetworkHudCanvases itsforclient="true" autoStart="false" host="127.0.0.1" port="7777"/>
class NetworkHudCanvases final : public ScreenPart {
 public:
  void DirectConnnect();

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnClick_Client();
  void UpdateColor(net::LinkState state);

  Bound<ui::Button> clientButton{this, "clientButton"};
  Bound<ui::Image> clientIndicator{this, "clientIndicator"};
  bool itsforclient = true;  // it asks the backend for the address as it starts
  bool autoStart = false;
  std::string host = "127.0.0.1";
  int port = battle_server::localPort;
};

}  // namespace craterwind::battle_client
