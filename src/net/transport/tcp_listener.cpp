// A TCP port that reads one HTTP request from each caller, and answers it or upgrades it.
#include <deque>
#include <map>

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <fcntl.h>

#include "engine/core/error.h"
#include "net/transport/tcp.h"

namespace craterwind::net::tcp {
namespace {

namespace http = beast::http;

// To send a whole request: an honest one comes at once. What keeps it short is that a caller that
// trickles its request holds a seat for no longer than this.
constexpr std::chrono::seconds requestTime{5};
// From the whole request to the last byte of the reply.
constexpr std::chrono::seconds answerTime{30};
constexpr std::chrono::milliseconds acceptPause{100};
constexpr std::size_t requestBytes = 64 << 10;

// A child process that inherited the descriptor would hold the port or the connection open.
void KeepFromChildren(int descriptor) { ::fcntl(descriptor, F_SETFD, FD_CLOEXEC); }

// Connections and callers, of one address or of all.
struct Tally {
  Ticket connections = std::make_shared<int>();
  Ticket callers = std::make_shared<int>();
};

// A caller, from its arrival until it has its reply or is a WebSocket.
struct Caller : std::enable_shared_from_this<Caller> {
  Caller(Stream connection, Tickets seats, Tickets calling)
      : stream(std::move(connection)),
        deadline(stream.get_executor()),
        seats(std::move(seats)),
        calling(std::move(calling)) {
    parser.body_limit(requestBytes);
  }

  void CloseAfter(std::chrono::seconds time) {
    deadline.expires_after(time);
    deadline.async_wait([weak = weak_from_this()](ErrorCode cancelled) {
      if (const auto late = weak.lock(); late && !cancelled) late->stream.close(cancelled);
    });
  }

  Stream stream;
  asio::steady_timer deadline;
  Tickets seats;
  Tickets calling;  // given back once the request is in
  beast::flat_buffer buffer;
  http::request_parser<http::string_body> parser;
  http::response<http::string_body> response;
};

void Reply(const std::shared_ptr<Caller>& caller, HttpResponse reply) {
  caller->response.result(static_cast<unsigned>(reply.status));
  caller->response.set(http::field::content_type, "application/json");
  caller->response.keep_alive(false);
  caller->response.body() = std::move(reply.body);
  caller->response.prepare_payload();
  http::async_write(caller->stream, caller->response, [caller](ErrorCode, std::size_t) {});
}

struct Door : std::enable_shared_from_this<Door> {
  Door(Context& context, ListenOptions options)
      : context(context), options(std::move(options)), acceptor(context.io), pause(context.io) {}

  void AwaitCaller() {
    acceptor.async_accept([weak = weak_from_this()](ErrorCode error, Stream stream) {
      const std::shared_ptr<Door> self = weak.lock();
      if (!self) return;
      if (error) return self->AwaitCallerLater();
      self->Admit(std::move(stream));
      self->AwaitCaller();
    });
  }

  // Out of file descriptors, an immediate retry would spin.
  void AwaitCallerLater() {
    pause.expires_after(acceptPause);
    pause.async_wait([weak = weak_from_this()](ErrorCode) {
      if (const auto self = weak.lock()) self->AwaitCaller();
    });
  }

  // Refused: its stream closes as it goes out of scope.
  void Admit(Stream stream) {
    ErrorCode error;
    const std::string address = stream.remote_endpoint(error).address().to_string();
    if (error) return;
    std::erase_if(byAddress,
                  [](const auto& entry) { return entry.second.connections.use_count() == 1; });
    const Tally& same = byAddress[address];
    // Each ticket is held once by its tally as well.
    const auto full = [](const Ticket& ticket, int limit) {
      return limit > 0 && ticket.use_count() > limit;
    };
    if (full(all.connections, options.maxConnections) ||
        full(same.connections, options.connectionsPerAddress) ||
        full(all.callers, options.callers.total) ||
        full(same.callers, options.callers.perAddress)) {
      return;
    }
    KeepFromChildren(stream.native_handle());
    const auto caller =
        std::make_shared<Caller>(std::move(stream), Tickets{all.connections, same.connections},
                                 Tickets{all.callers, same.callers});
    caller->CloseAfter(requestTime);
    http::async_read(caller->stream, caller->buffer, caller->parser,
                     [weak = weak_from_this(), caller](ErrorCode error, std::size_t) {
                       if (const auto self = weak.lock(); self && !error) self->Sort(caller);
                     });
  }

  void Sort(const std::shared_ptr<Caller>& caller) {
    caller->calling = {};
    const Request& request = caller->parser.get();
    if (!beast::websocket::is_upgrade(request)) {
      caller->CloseAfter(answerTime);
      return waiting.push_back(caller);
    }
    caller->deadline.cancel();
    arrivals.push_back(AcceptSocket(context, std::move(caller->stream), request, options.limits,
                                    std::move(caller->seats)));
  }

  Context& context;
  ListenOptions options;
  asio::basic_socket_acceptor<asio::ip::tcp, asio::io_context::executor_type> acceptor;
  asio::steady_timer pause;
  Tally all;
  std::map<std::string, Tally> byAddress;  // of each address that has a connection
  std::deque<std::unique_ptr<Socket>> arrivals;
  std::vector<std::shared_ptr<Caller>> waiting;
};

class TcpListener final : public Listener {
 public:
  explicit TcpListener(std::shared_ptr<Door> door) : door(std::move(door)) {}

  int Port() const override { return door->acceptor.local_endpoint().port(); }

  std::unique_ptr<Socket> Accept() override {
    if (door->arrivals.empty()) return nullptr;
    std::unique_ptr<Socket> socket = std::move(door->arrivals.front());
    door->arrivals.pop_front();
    return socket;
  }

  void Serve(const Responder& respond) override {
    for (const std::shared_ptr<Caller>& caller : std::exchange(door->waiting, {})) {
      Request& request = caller->parser.get();
      respond({std::string(request.method_string()), std::string(request.target()),
               std::move(request.body())},
              [caller](HttpResponse reply) { Reply(caller, std::move(reply)); });
    }
  }

 private:
  std::shared_ptr<Door> door;
};

}  // namespace

std::unique_ptr<Listener> OpenListener(Context& context, const ListenOptions& options) {
  auto door = std::make_shared<Door>(context, options);
  if (!std::in_range<std::uint16_t>(options.port)) Fail("there is no port {}", options.port);
  try {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(options.address),
                                           static_cast<std::uint16_t>(options.port));
    door->acceptor.open(endpoint.protocol());
    KeepFromChildren(door->acceptor.native_handle());
    door->acceptor.set_option(asio::socket_base::reuse_address(true));
    door->acceptor.bind(endpoint);
    door->acceptor.listen();
  } catch (const boost::system::system_error& failure) {
    Fail("cannot listen on {}:{}: {}", options.address, options.port, failure.code().message());
  }
  door->AwaitCaller();
  return std::make_unique<TcpListener>(std::move(door));
}

}  // namespace craterwind::net::tcp
