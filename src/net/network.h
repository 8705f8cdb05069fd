// The transports under everything else: WebSockets, listening ports and form posts. Nothing here
// blocks or calls back; owners ask once a frame. Each has a real and an in-memory form.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/http.h"

namespace craterwind::net {

// A peer that goes beyond these is dropped.
struct SocketLimits {
  std::size_t messageBytes = 4 << 20;  // of one received message
  std::size_t backlogBytes = 8 << 20;  // sent, but not yet taken by the peer
  // Of silence from the peer: it is pinged after half of this, and given up after all of it.
  std::chrono::seconds silence{40};
};

// One WebSocket. Destroying it without Close drops the connection and all that is unsent.
class Socket {
 public:
  enum class State { Connecting, Open, Closed };
  enum class Format { Text, Binary };

  virtual ~Socket() = default;
  // What came before the end can still be received in the state Closed.
  virtual State GetState() const = 0;
  // Why it closed; empty after an orderly close by either side.
  virtual const std::string& Problem() const = 0;
  // Lost unless the socket is open.
  virtual void Send(std::string message, Format format) = 0;
  virtual std::optional<std::string> Receive() = 0;
  // What was sent before still goes out, even if the socket is destroyed next.
  virtual void Close() = 0;
  // The peer's IP address, for limits by address; empty where there is none.
  virtual std::string PeerAddress() const { return {}; }
};

// A caller is a connection whose first request has not been read in full yet. 0 is no limit.
struct CallerLimits {
  int total = 0;
  int perAddress = 0;
};

struct ListenOptions {
  std::string address = "127.0.0.1";
  int port = 0;                   // 0 takes a free one
  int maxConnections = 256;       // callers and sockets together
  int connectionsPerAddress = 0;  // likewise; 0 is no limit
  CallerLimits callers;
  SocketLimits limits;
};

// A port that takes WebSockets and plain HTTP requests alike.
class Listener {
 public:
  // Takes the reply to one request, on this frame or a later one. A request that is never answered
  // runs out on its own.
  using Answer = std::function<void(HttpResponse)>;
  using Responder = std::function<void(const HttpRequest&, const Answer&)>;

  virtual ~Listener() = default;
  virtual int Port() const = 0;
  // The next new connection, or null.
  virtual std::unique_ptr<Socket> Accept() = 0;
  // Hands on all HTTP requests that wait.
  virtual void Serve(const Responder& respond) = 0;
};

// A service of every runtime. It must outlive its sockets and listeners.
class Network {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~Network() = default;
  // Never fails at once: a bad address gives a socket that closes with a problem.
  virtual std::unique_ptr<Socket> Connect(std::string_view url, SocketLimits limits = {}) = 0;
  // Throws when the port cannot be had.
  virtual std::unique_ptr<Listener> Listen(const ListenOptions& options) = 0;
  // Moves what can be moved without waiting. net::Install calls it every frame.
  virtual void Poll() = 0;
  // For main loops: sleeps until there is traffic (true) or the deadline has come (false). Traffic
  // that waits already counts, even after the deadline.
  virtual bool Wait(Clock::time_point deadline) = 0;
  // Also for main loops. From its first call on, SIGTERM and SIGINT no longer end the process: they
  // count as traffic and make this true.
  virtual bool AskedToEnd() { return false; }
  // The wall clock, for what must keep to it even when game time does not, as after a stall.
  virtual Clock::time_point Now() const { return Clock::now(); }
};

// A form post under way. One that is dropped runs out on its own.
class Transfer {
 public:
  virtual ~Transfer() = default;
  // Null until it has ended.
  virtual const HttpResponse* Response() const = 0;
};

// The HTTP client, apart from Network because the battle server has none.
class WebClient {
 public:
  virtual ~WebClient() = default;
  virtual std::unique_ptr<Transfer> Post(std::string_view url, const Form& form) = 0;
  virtual void Poll() = 0;
};

// Real connections over TCP, all on the calling thread.
std::shared_ptr<Network> MakeTcpNetwork();

}  // namespace craterwind::net
