// Sets a runtime up with the network layer.
#pragma once

#include <memory>

#include "net/network.h"

namespace craterwind::inline engine {
class Runtime;
}

namespace craterwind::net {

// Provides Network, WebClient (when given) and, by the runtime's role, ServerManager or
// ClientManager; defines <NetworkObject/> and <NetworkTransform/>. Call it before other modules.
//
//   net::Install(runtime, net::MakeTcpNetwork(), net::MakeCurlClient());  // the game client
//   net::Install(runtime, memoryNetwork, memoryNetwork);                  // a test
void Install(Runtime& runtime, std::shared_ptr<Network> network,
             std::shared_ptr<WebClient> web = nullptr);

}  // namespace craterwind::net
