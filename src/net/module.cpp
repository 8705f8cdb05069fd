#include "net/module.h"

#include "engine/scene/world.h"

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

}  // namespace

void Install(Runtime& runtime, std::shared_ptr<Network> network, std::shared_ptr<WebClient> web) {
  Transports& transports = runtime.Provide<Transports>();
  transports.network = network;
  transports.web = web;
  runtime.Share<Network>(std::move(network));
  if (web) runtime.Share<WebClient>(std::move(web));

  // Before anything reads, and after the manager has written.
  runtime.Every(Phase::Receive, &transports, [&transports] { transports.Poll(); });
  runtime.Every(Phase::Send, &transports, [&transports] { transports.Poll(); });
}

}  // namespace craterwind::net
