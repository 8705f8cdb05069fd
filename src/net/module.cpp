/*
 * Wires a runtime to its transports and to the one manager that fits its role. The transports are
 * polled through a Transports object, once in the Receive phase and once in the Send phase.
 */
#include "net/module.h"

#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/network_transform.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::net {
namespace {

// Turns the transports, and keeps them alive for as long as the runtime.
struct Transports : Tracked {
  void Poll() const {
    network->Poll();
    if (web) web->Poll();
  }

  std::shared_ptr<Network> network;
  std::shared_ptr<WebClient> web;
};

template <class Manager>
void ProvideManager(Runtime& runtime) {
  const auto manager = std::make_shared<Manager>(runtime);
  runtime.Share<Manager>(manager);
  // The same object under its base type, so code that does not know the role reaches the same
  // manager.
  runtime.Share<NetworkManager>(manager);
}

}  // namespace

void Install(Runtime& runtime, std::shared_ptr<Network> network, std::shared_ptr<WebClient> web) {
  runtime.GetWorld().Define<NetworkObject, NetworkTransform>();

  Transports& transports = runtime.Provide<Transports>();
  // Copied before the moves below, which leave the parameters empty.
  transports.network = network;
  transports.web = web;
  runtime.Share<Network>(std::move(network));
  // Without a web client nothing is shared under that type, and Poll skips it.
  if (web) runtime.Share<WebClient>(std::move(web));

  // Before anything reads, and after the manager has written.
  runtime.Every(Phase::Receive, &transports, [&transports] { transports.Poll(); });
  if (runtime.IsServer()) {
    ProvideManager<ServerManager>(runtime);
  } else {
    ProvideManager<ClientManager>(runtime);
  }
  runtime.Every(Phase::Send, &transports, [&transports] { transports.Poll(); });
}

}  // namespace craterwind::net
