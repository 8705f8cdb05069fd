// Runs a test once over the in-memory transport and once over real sockets on the loopback.
#pragma once

#include <chrono>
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

// Moves all that is under way on the network until it has been quiet for a moment, so that what
// one frame sent has arrived before the next. Returns at once when nothing was under way: a frame
// that sent nothing costs no real time.
inline void Settle(Network& network) {
  // Loopback delivers in microseconds; a pause this long means that the wire is quiet.
  constexpr std::chrono::microseconds quiet{250};
  for (auto pause = std::chrono::microseconds{0}; network.Wait(Network::Clock::now() + pause);) {
    pause = quiet;
  }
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
