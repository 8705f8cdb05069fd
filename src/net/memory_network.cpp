/*
 * Carries connections and web requests between callers in one process, without real sockets.
 * Connect makes a Pipe with a socket for each end and queues the server's end at the Port until
 * Accept takes it; Send moves a message straight into the other end's inbox. Post queues an
 * exchange that waits for Serve, and the reply comes back through a slot shared with the Transfer.
 * The listener owns its Port while the network holds it weakly, so dropping the listener frees the
 * number.
 */
#include "net/memory_network.h"

#include <deque>
#include <vector>

#include "engine/core/error.h"
#include "net/transport/socket_state.h"

namespace craterwind::net {
namespace {

constexpr const char* refused = "the connection was refused";
constexpr const char* lost = "the connection was lost";

// The two ends of one connection.
struct Pipe {
  void End(const std::string& problem) {
    client.End(problem);
    server.End(problem);
  }

  SocketState client;
  SocketState server;
  std::function<void(std::string& message)> wiretap;
  std::function<void(std::string& message)> uptap;
};

class MemorySocket final : public Socket {
 public:
  // Near and far refer into the Pipe, which the shared pointer keeps alive even after the other
  // end's socket is gone. Client and server sockets differ just in which end is near.
  MemorySocket(const std::shared_ptr<Pipe>& pipe, bool isClient)
      : pipe(pipe),
        near(isClient ? pipe->client : pipe->server),
        far(isClient ? pipe->server : pipe->client) {}
  // Ends both sides, so a socket that is merely dropped also breaks the connection for its peer.
  ~MemorySocket() override { pipe->End(lost); }

  State GetState() const override { return near.state; }
  const std::string& Problem() const override { return near.problem; }
  std::optional<std::string> Receive() override { return near.inbox.Pop(); }
  void Close() override { pipe->End(""); }

  void Send(std::string message, Format /*format*/) override {
    if (near.state != State::Open) return;
    // The taps run before the size check, so a message they lengthen is measured at its new size.
    if (pipe->wiretap && &near == &pipe->server) pipe->wiretap(message);
    if (pipe->uptap && &near == &pipe->client) pipe->uptap(message);
    // The backlog is what the receiver has not yet read, held against the sender's limit. The new
    // message is not counted, so the inbox may pass the limit once before the next Send ends the
    // connection. The side that found the problem gets the exact reason, the other reads it as
    // lost.
    if (far.inbox.Bytes() > near.limits.backlogBytes) {
      near.End(problem::notReading);
      far.End(lost);
    } else if (message.size() > far.limits.messageBytes) {
      far.End(problem::tooLarge);
      near.End(lost);
    } else {
      far.inbox.Push(std::move(message));
    }
  }

 private:
  std::shared_ptr<Pipe> pipe;
  SocketState& near;
  SocketState& far;
};

// A reply that the server dropped unanswered reads as lost, as a real one would time out.
struct PendingReply {
  explicit PendingReply(std::shared_ptr<std::optional<HttpResponse>> reply)
      : reply(std::move(reply)) {}
  // A copy would report the reply as lost when it died, while the other could still answer.
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    if (!*reply) *reply = HttpResponse{0, lost};
  }
  std::shared_ptr<std::optional<HttpResponse>> reply;
};

class MemoryTransfer final : public Transfer {
 public:
  const HttpResponse* Response() const override { return *reply ? &**reply : nullptr; }

  // The slot outlives whichever side goes first: the server can answer after the Transfer is gone,
  // and the Transfer can still read after the Port is gone.
  std::shared_ptr<std::optional<HttpResponse>> reply =
      std::make_shared<std::optional<HttpResponse>>();
};

}  // namespace

struct MemoryNetwork::Port {
  struct Exchange {
    HttpRequest request;
    std::shared_ptr<std::optional<HttpResponse>> reply;
    std::function<void(HttpResponse& reply)> tap;
  };

  // Serve takes out what it hands on, so the exchanges left here never reached a responder.
  ~Port() {
    for (const Exchange& exchange : exchanges) *exchange.reply = HttpResponse{0, lost};
  }

  ListenOptions options;
  std::deque<std::unique_ptr<Socket>> arrivals;
  std::vector<std::weak_ptr<Pipe>> pipes;
  std::vector<Exchange> exchanges;
};

namespace {

class MemoryListener final : public Listener {
 public:
  explicit MemoryListener(std::shared_ptr<MemoryNetwork::Port> port) : port(std::move(port)) {}

  int Port() const override { return port->options.port; }

  std::unique_ptr<Socket> Accept() override {
    if (port->arrivals.empty()) return nullptr;
    std::unique_ptr<Socket> socket = std::move(port->arrivals.front());
    port->arrivals.pop_front();
    return socket;
  }

  void Serve(const Responder& respond) override {
    // The list is emptied before the loop, so a request posted by a responder waits for the next
    // Serve instead of disturbing this one.
    for (const auto& exchange : std::exchange(port->exchanges, {})) {
      // The callback may be kept and called later. Its copies share one PendingReply, so the reply
      // counts as lost only when the last copy goes without an answer.
      respond(exchange.request, [pending = std::make_shared<PendingReply>(exchange.reply),
                                 tap = exchange.tap](HttpResponse response) {
        if (tap) tap(response);
        *pending->reply = std::move(response);
      });
    }
  }

 private:
  std::shared_ptr<MemoryNetwork::Port> port;
};

}  // namespace

std::shared_ptr<MemoryNetwork::Port> MemoryNetwork::Find(std::string_view url) const {
  const std::optional<Url> address = Url::Parse(url);
  const auto found = address ? ports.find(address->port) : ports.end();
  // Null stands for a malformed address, an unknown port and a listener that is gone alike.
  return found != ports.end() ? found->second.lock() : nullptr;
}

std::unique_ptr<Socket> MemoryNetwork::Connect(std::string_view url, SocketLimits limits) {
  const auto pipe = std::make_shared<Pipe>();
  pipe->client.limits = limits;
  pipe->wiretap = wiretap;
  pipe->uptap = uptap;
  const std::shared_ptr<Port> port = Find(url);
  if (port) {
    // Ended connections are cleared before the count below, or they would go on taking up places
    // under maxConnections.
    std::erase_if(port->pipes, [](const std::weak_ptr<Pipe>& other) {
      return other.expired() || other.lock()->server.state == Socket::State::Closed;
    });
  }
  if (port && std::cmp_less(port->pipes.size(), port->options.maxConnections)) {
    pipe->server.limits = port->options.limits;
    // Both ends are open at once, so the client can send before the server has called Accept.
    pipe->client.state = pipe->server.state = Socket::State::Open;
    port->pipes.push_back(pipe);
    port->arrivals.push_back(std::make_unique<MemorySocket>(pipe, false));
  } else {
    // A full port refuses just as one where nobody listens does. The caller still gets a socket,
    // with the problem on it.
    pipe->End(Url::Parse(url) ? refused : problem::badAddress);
  }
  return std::make_unique<MemorySocket>(pipe, true);
}

std::unique_ptr<Listener> MemoryNetwork::Listen(const ListenOptions& options) {
  const auto port = std::make_shared<Port>();
  port->options = options;
  // A reference, so the number picked for port 0 (40000, then 40001) lands in the options, where
  // the listener's Port() reads it.
  int& number = port->options.port;
  if (number == 0) number = nextFreePort++;
  if (!ports[number].expired()) Fail("cannot listen on port {}: it is in use", number);
  ports[number] = port;
  return std::make_unique<MemoryListener>(port);
}

std::unique_ptr<Transfer> MemoryNetwork::Post(std::string_view url, const Form& form) {
  auto transfer = std::make_unique<MemoryTransfer>();
  if (const std::shared_ptr<Port> port = Find(url)) {
    // Find has parsed this address already, so the optional holds a value here.
    HttpRequest request{.target = Url::Parse(url)->target, .body = EncodeForm(form)};
    if (requestTap) requestTap(url, request);
    port->exchanges.push_back({std::move(request), transfer->reply, replyTap});
  } else {
    *transfer->reply = HttpResponse{0, refused};
  }
  return transfer;
}

void MemoryNetwork::Sever(int port) {
  const std::shared_ptr<Port> listening = ports[port].lock();
  if (!listening) return;
  for (const std::weak_ptr<Pipe>& pipe : listening->pipes) {
    if (const auto alive = pipe.lock()) alive->End(lost);
  }
}

void MemoryNetwork::Sever(int port, std::size_t index) {
  const std::shared_ptr<Port> listening = ports[port].lock();
  if (!listening) return;
  for (const std::weak_ptr<Pipe>& pipe : listening->pipes) {
    const auto alive = pipe.lock();
    if (!alive || alive->server.state == Socket::State::Closed) continue;
    // Only open connections count the index down. With A closed and B and C open, index 1 drops to
    // 0 at B and ends C; an index past the last one does nothing.
    if (index-- == 0) return alive->End(lost);
  }
}

}  // namespace craterwind::net
