/*
 * Opens and closes the link to a battle server through the one ClientManager service, whose state
 * is the guard: both classes begin a connection only from Stopped. The panel also listens to that
 * state, so its lamp follows a connection that HostingClient makes, and its button hangs up that
 * one too.
 */
#include "battle_client/join/connect_objects.h"

#include "battle_client/join/battle_join.h"
#include "engine/scene/element.h"
#include "net/http.h"
#include "net/multiplayer/client_manager.h"

namespace craterwind::battle_client {

using net::LinkState;

void HostingClient::Connect(const std::string& serverIp) {
  auto& client = Service<net::ClientManager>();
  if (client.State() != LinkState::Stopped) return;
  // The scheme turns a bare "host:port" into a URL that can be parsed; only the host and port go
  // on to the client.
  const auto address = net::Url::Parse("ws://" + serverIp);
  if (!address) return Log().Warn("\"{}\" is no address of a battle server", serverIp);
  Log().Info("Connecting to {} of the application \"{}\"", serverIp, applicationId);
  client.Connect(address->host, address->port);
}

void NetworkHudCanvases::Read(Attributes& xml) {
  xml.Read("itsforclient", itsforclient);
  xml.Read("autoStart", autoStart);
  xml.Read("host", host);
  xml.Read("port", port);
}

void NetworkHudCanvases::OnStart() {
  UpdateColor(LinkState::Stopped);
  // Connected before the automatic start below, so that the lamp hears of the changes it brings.
  Service<net::ClientManager>().stateChanged.Connect(this, &NetworkHudCanvases::UpdateColor);
  clientButton->clicked.Connect(this, &NetworkHudCanvases::OnClick_Client);
  if (autoStart) OnClick_Client();
  if (itsforclient) screen->join->NetworkStart();
}

void NetworkHudCanvases::DirectConnnect() {
  auto& client = Service<net::ClientManager>();
  if (client.State() == LinkState::Stopped) client.Connect(host, port);
}

void NetworkHudCanvases::OnClick_Client() {
  auto& client = Service<net::ClientManager>();
  // Any state but Stopped hangs up, so a press during an attempt calls it off.
  client.State() == LinkState::Stopped ? DirectConnnect() : client.Disconnect();
}

void NetworkHudCanvases::UpdateColor(LinkState state) {
  clientIndicator->tint = state == LinkState::Stopped   ? palette::red
                          : state == LinkState::Started ? palette::leaf
                                                        : palette::gold;
}

}  // namespace craterwind::battle_client
