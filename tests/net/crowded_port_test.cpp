// One machine that floods the battle port with connections that never finish cannot keep others
// out: the callers come from one loopback address and the players from another.
#include <cerrno>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/net/gate.h"

namespace craterwind::net {
namespace {

constexpr const char* attackerAddress = "127.0.0.2";
constexpr const char* halfRequest = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
constexpr const char* upgrade =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

// A bare TCP connection from the attacker's address, which sends what it is told and reads all.
class Intruder {
 public:
  Intruder(int port, std::string opening) : pending(std::move(opening)) {
    descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in from{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
    ::inet_pton(AF_INET, attackerAddress, &from.sin_addr);
    sockaddr_in to = from;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (::connect(descriptor, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 &&
         errno != EINPROGRESS)) {
      Fail("cannot connect from {}: {}", attackerAddress, std::strerror(errno));
    }
  }
  Intruder(const Intruder&) = delete;
  Intruder& operator=(const Intruder&) = delete;
  ~Intruder() { ::close(descriptor); }

  // Whether the server still holds the connection.
  bool Held() {
    if (open && !pending.empty()) {
      const ssize_t sent = ::send(descriptor, pending.data(), pending.size(), MSG_NOSIGNAL);
      if (sent > 0) pending.erase(0, static_cast<std::size_t>(sent));
    }
    char buffer[4096];
    while (open) {
      const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, 0);
      if (got > 0) heard.append(buffer, static_cast<std::size_t>(got));
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != ENOTCONN)) open = false;
      if (got <= 0) break;
    }
    return open;
  }

  // Whether it was upgraded and then given the multiplayer welcome, a binary frame.
  bool Welcomed() const {
    const std::size_t end = heard.find("\r\n\r\n");
    return end != heard.npos && end + 4 < heard.size() &&
           static_cast<unsigned char>(heard[end + 4]) == 0x82;
  }

 private:
  int descriptor = -1;
  std::string pending;
  std::string heard;
  bool open = true;
};

TEST(CrowdedPort, EveryPlayerGetsInAndOnlyTheFloodersAreTurnedAway) {
  test::MultiplayerRig rig(GateRig(Transport::Tcp));
  ServerManager& server = rig.Server();
  server.Start({.memberTemplate = "gate"});
  const ServerOptions limits;

  std::vector<std::unique_ptr<Intruder>> trickling, silent;
  for (int i = 0; i < 300; ++i) {
    trickling.push_back(std::make_unique<Intruder>(server.Port(), halfRequest));
    silent.push_back(std::make_unique<Intruder>(server.Port(), upgrade));
  }
  const auto heldOf = [](auto& intruders) {
    return std::ranges::count_if(intruders, [](auto& one) { return one->Held(); });
  };
  rig.Run(0.5f);
  heldOf(trickling);
  heldOf(silent);

  // All at once, as the players of a battle on one machine come, while the trickling renew theirs.
  std::vector<test::TestRuntime*> players;
  for (int i = 0; i < limits.unverifiedPerAddress; ++i) {
    players.push_back(&rig.AddClient());
    players.back()->Service<ClientManager>().Connect("127.0.0.1", server.Port());
  }
  int renewed = 0;
  rig.RunUntil([&] {
    for (auto& one : trickling) {
      if (!one->Held() && renewed < 600) {
        one = std::make_unique<Intruder>(server.Port(), halfRequest);
        ++renewed;
      }
    }
    return std::ranges::all_of(players, [](const auto* player) {
      return player->template Service<ClientManager>().Started();
    });
  });
  for (const auto* player : players) rig.ConnectionOf(*player)->MarkVerified();
  rig.Run(0.5f);

  for (const auto* player : players) EXPECT_TRUE(rig.ConnectionOf(*player));
  const auto stillTrickling = heldOf(trickling);
  const auto stillSilent = heldOf(silent);
  EXPECT_LE(stillTrickling, limits.unverifiedPerAddress);
  EXPECT_LE(stillTrickling + stillSilent, limits.connectionsPerAddress);
  EXPECT_LE(std::ranges::count_if(silent, [](auto& one) { return one->Welcomed(); }),
            limits.unverifiedPerAddress);
}

}  // namespace
}  // namespace craterwind::net
