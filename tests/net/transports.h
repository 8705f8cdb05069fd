// Runs a test once over the in-memory transport and once over real sockets on the loopback.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "net/curl/curl_client.h"
#include "net/memory_network.h"

namespace craterwind::net {

enum class Transport { Memory, Tcp };

inline std::shared_ptr<Network> MakeNetwork(Transport transport) {
  if (transport == Transport::Tcp) return MakeTcpNetwork();
  return std::make_shared<MemoryNetwork>();
}

inline std::shared_ptr<WebClient> WebClientFor(const std::shared_ptr<Network>& network) {
  const auto inMemory = std::dynamic_pointer_cast<WebClient>(network);
  return inMemory ? inMemory : MakeCurlClient();
}

inline std::string TransportName(const testing::TestParamInfo<Transport>& info) {
  return info.param == Transport::Tcp ? "Tcp" : "Memory";
}

}  // namespace craterwind::net

#define OVER_BOTH_TRANSPORTS(Suite)                                                         \
  INSTANTIATE_TEST_SUITE_P(                                                                 \
      , Suite,                                                                              \
      testing::Values(craterwind::net::Transport::Memory, craterwind::net::Transport::Tcp), \
      craterwind::net::TransportName)
