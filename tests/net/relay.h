// A loopback relay for bad links: it stands between a client and a real port and moves what each
// side sends only when the test steps it, whole, in pieces of a few bytes, or not at all. Nothing
// in it waits on the clock, so a test of a stalled link is a count of bytes, not of seconds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace craterwind::test {

class Relay {
 public:
  // One way through the relay. What it may not pass yet waits in `held`.
  struct Way {
    // Bytes this way may still pass in all; 0 holds it, though the link stays open.
    std::size_t allowance = std::numeric_limits<std::size_t>::max();
    // The most that one write passes on, so that a message reaches the far side in pieces.
    std::size_t pieceBytes = std::numeric_limits<std::size_t>::max();
    std::string held;
  };

  explicit Relay(int targetPort) : target(targetPort) {
    door = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    EXPECT_EQ(::bind(door, Cast(address), sizeof address), 0);
    EXPECT_EQ(::listen(door, 16), 0);
    socklen_t length = sizeof address;
    ::getsockname(door, Cast(address), &length);
    port = ntohs(address.sin_port);
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;
  ~Relay() {
    for (const Pair& pair : pairs) Shut(pair);
    ::close(door);
  }

  struct Ways {
    Way toServer;
    Way toClient;
  };

  int Port() const { return port; }
  // Each new connection starts with these.
  Ways fresh;
  // Of the connection that came last; there must be one.
  Ways& Last() { return pairs.back().ways; }
  int Connections() const { return static_cast<int>(pairs.size()); }

  // Takes new connections and moves what may be moved, without waiting.
  void Step() {
    for (int near; (near = ::accept4(door, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
      const int far = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const sockaddr_in address = Loopback(target);
      EXPECT_EQ(::connect(far, Cast(address), sizeof address), 0);
      ::fcntl(far, F_SETFL, O_NONBLOCK);
      for (const int end : {near, far}) {
        const int on = 1;
        ::setsockopt(end, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      }
      pairs.push_back({near, far, fresh});
    }
    for (Pair& pair : pairs) {
      Move(pair.near, pair.far, pair.ways.toServer);
      Move(pair.far, pair.near, pair.ways.toClient);
    }
  }

 private:
  struct Pair {
    int near = -1;  // the client's end
    int far = -1;   // the server's end
    Ways ways;
  };

  static sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  static sockaddr* Cast(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }
  static const sockaddr* Cast(const sockaddr_in& address) {
    return reinterpret_cast<const sockaddr*>(&address);
  }
  static void Shut(const Pair& pair) {
    ::close(pair.near);
    ::close(pair.far);
  }

  // An end that closes is not passed on: to the other side the link just goes quiet.
  static void Move(int from, int to, Way& way) {
    std::array<char, 16 << 10> bytes{};
    for (ssize_t got; (got = ::recv(from, bytes.data(), bytes.size(), 0)) > 0;) {
      way.held.append(bytes.data(), static_cast<std::size_t>(got));
    }
    while (!way.held.empty() && way.allowance > 0) {
      const std::size_t size = std::min({way.held.size(), way.allowance, way.pieceBytes});
      const ssize_t sent = ::send(to, way.held.data(), size, MSG_NOSIGNAL);
      if (sent <= 0) return;
      const auto count = static_cast<std::size_t>(sent);
      way.held.erase(0, count);
      way.allowance -= count;
      if (way.pieceBytes <= count) return;  // one piece a step
    }
  }

  int target = 0;
  int door = -1;
  int port = 0;
  std::vector<Pair> pairs;
};

}  // namespace craterwind::test
