// A WebSocket over TCP, at either end.
#include <boost/asio/connect.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fmt/core.h>

#include "net/transport/socket_state.h"
#include "net/transport/tcp.h"

namespace craterwind::net::tcp {
namespace {

namespace websocket = beast::websocket;
using State = Socket::State;

// For a client this one span covers lookup, TCP connection and handshake together.
constexpr std::chrono::seconds openingTime{10};
constexpr std::chrono::seconds closingTime{5};
// With this much unread, reading pauses and TCP slows the peer down.
constexpr std::size_t inboxBytes = 256 << 10;

// Owned by its pending operations as well as by its Socket, so it can outlive the latter.
class Session : public SocketState, public std::enable_shared_from_this<Session> {
 public:
  Session(Context& context, Stream connection, SocketLimits socketLimits, Tickets seats = {})
      : context(context),
        stream(std::move(connection)),
        resolver(context.io),
        deadline(context.io),
        seats(std::move(seats)) {
    ErrorCode unknown;
    peerAddress = stream.next_layer().remote_endpoint(unknown).address().to_string();
    if (unknown) peerAddress.clear();
    limits = socketLimits;
    stream.read_message_max(limits.messageBytes);
    stream.auto_fragment(false);
    // The last value turns on Beast's keep-alive pings, so a quiet but living peer is not cut off
    // for its silence.
    stream.set_option(websocket::stream_base::timeout{openingTime, limits.silence, true});
  }

  void Connect(Url address) {
    url = std::move(address);
    AbortAfter(openingTime);
    // A literal address is connected to straight away: the resolver would look it up on a thread
    // of its own, and until that thread gets round to it nothing moves on the wire.
    ErrorCode notLiteral;
    if (const auto literal = asio::ip::make_address(url.host, notLiteral); !notLiteral) {
      stream.next_layer().async_connect({literal, static_cast<asio::ip::port_type>(url.port)},
                                        Then(&Session::Handshake));
      return;
    }
    resolver.async_resolve(url.host, std::to_string(url.port),
                           [self = shared_from_this()](ErrorCode error, const auto& endpoints) {
                             // The lookup may have succeeded just before an abort; going on would
                             // open the socket again.
                             if (self->Failed(error) || self->state == State::Closed) return;
                             asio::async_connect(self->stream.next_layer(), endpoints,
                                                 self->Then(&Session::Handshake));
                           });
  }

  // A client counts on what it is sent right away, so that waits in the outbox.
  void Accept(const Request& upgrade) {
    state = State::Open;
    stream.async_accept(upgrade, Then(&Session::Opened));
  }

  // The backlog is tested before the push, so one message may overshoot it: with a limit of 100
  // and 90 waiting, 50 more are queued, and a Send that still finds 140 aborts.
  void Send(std::string message, Socket::Format format) {
    if (state != State::Open) return;
    if (outbox.Bytes() > limits.backlogBytes) return Abort(problem::notReading);
    outbox.Push(std::move(message));
    formats.push_back(format);
    Write();
  }

  std::optional<std::string> Receive() {
    std::optional<std::string> message = inbox.Pop();
    // Popping may have made room in a full inbox, and nothing else restarts a paused reading.
    Read();
    return message;
  }

  // Messages already queued still go out, then the close frame, all within closingTime. A socket
  // that is not open goes to Release: an unfinished connection attempt is dropped at once, a
  // farewell under way is left alone.
  void Close() {
    if (state != State::Open) return Release();
    End("");
    // Must be set before Write, which sends the close frame only while this is held. The copy also
    // keeps ~TcpNetwork running the loop, up to its own time limit.
    lingering = context.lingering;
    AbortAfter(closingTime);
    Write();
  }

  void Release() {
    if (!lingering) Abort("");
  }

  const std::string& PeerAddress() const { return peerAddress; }

 private:
  // A completion handler that goes on with `next` unless the operation failed.
  struct Step {
    void operator()(ErrorCode error, const auto&... /*results*/) const {
      if (!self->Failed(error)) ((*self).*next)();
    }
    std::shared_ptr<Session> self;
    void (Session::*next)();
  };
  Step Then(void (Session::*next)()) { return {shared_from_this(), next}; }

  void Handshake() {
    // An IPv6 address needs brackets to set it apart from the port: ::1 with port 8080 becomes
    // [::1]:8080.
    const bool ipv6 = url.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? '[' + url.host + ']' : url.host;
    stream.async_handshake(fmt::format("{}:{}", host, url.port), url.target,
                           Then(&Session::Opened));
  }

  // An accepted session is Open already and may even have been closed by now; its deadline then
  // bounds the farewell and must not be cancelled. Hence the test for Connecting.
  void Opened() {
    if (state == State::Connecting) {
      state = State::Open;
      deadline.cancel();
    }
    ErrorCode ignored;
    stream.next_layer().set_option(asio::ip::tcp::no_delay(true), ignored);
    ready = true;
    Read();
    Write();
  }

  // Keeps at most one read pending, as Beast demands. The inbox limit is soft: a message is taken
  // whole even if it carries the inbox past it.
  void Read() {
    if (!ready || reading || inbox.Bytes() > inboxBytes) return;
    reading = true;
    stream.async_read(buffer, Then(&Session::Received));
  }

  void Received() {
    reading = false;
    if (state == State::Open) inbox.Push(beast::buffers_to_string(buffer.data()));
    // async_read appends, so without this the next message would start with the bytes of this one.
    buffer.clear();
    Read();
  }

  void Write() {
    if (!ready || writing) return;
    if (!outbox.Empty()) {
      writing = true;
      // A member, because asio::buffer only points at the bytes, which must stay put until
      // Written.
      outgoing = *outbox.Pop();
      stream.binary(formats.front() == Socket::Format::Binary);
      formats.pop_front();
      stream.async_write(asio::buffer(outgoing), Then(&Session::Written));
    } else if (lingering) {
      // Not reset after this, so nothing can follow the close frame.
      writing = true;
      stream.async_close(websocket::close_code::normal, Then(&Session::Closed));
    }
  }

  void Written() {
    writing = false;
    Write();
  }

  void Closed() { Abort(""); }

  // An orderly close has no reason to report, unless the peer closed because a message was too big
  // for it. Abort makes pending operations fail in turn, and their handlers come through here and
  // call Abort again.
  bool Failed(ErrorCode error) {
    if (error == websocket::error::closed) {
      Abort(stream.reason().code == websocket::close_code::too_big ? problem::tooLarge : "");
    } else if (error) {
      Abort(error == websocket::error::message_too_big ? problem::tooLarge : error.message());
    }
    return error.failed();
  }

  void AbortAfter(std::chrono::seconds time) {
    deadline.expires_after(time);
    deadline.async_wait([self = shared_from_this()](ErrorCode cancelled) {
      if (!cancelled) self->Abort("the connection timed out");
    });
  }

  void Abort(std::string reason) {
    End(std::move(reason));
    ready = false;
    // Given back here rather than in the destructor, since pending handlers may keep the session
    // alive for a while.
    seats.clear();
    lingering.reset();
    deadline.cancel();
    resolver.cancel();
    ErrorCode ignored;
    stream.next_layer().close(ignored);
  }

  Context& context;
  websocket::stream<Stream, false> stream;
  asio::ip::tcp::resolver resolver;
  asio::steady_timer deadline;
  Tickets seats;
  Ticket lingering;
  std::string peerAddress;
  Url url;
  beast::flat_buffer buffer;
  MessageQueue outbox;
  // One entry for each message in the outbox, in the same order.
  std::deque<Socket::Format> formats;
  std::string outgoing;
  bool ready = false;
  bool reading = false;
  bool writing = false;
};

class TcpSocket final : public Socket {
 public:
  explicit TcpSocket(std::shared_ptr<Session> session) : session(std::move(session)) {}
  ~TcpSocket() override { session->Release(); }

  State GetState() const override { return session->state; }
  const std::string& Problem() const override { return session->problem; }
  void Send(std::string message, Format format) override {
    session->Send(std::move(message), format);
  }
  std::optional<std::string> Receive() override { return session->Receive(); }
  void Close() override { session->Close(); }
  std::string PeerAddress() const override { return session->PeerAddress(); }

 private:
  std::shared_ptr<Session> session;
};

}  // namespace

// Never returns null: an address that does not parse, or whose scheme is not ws, gives a socket
// that has ended with badAddress.
std::unique_ptr<Socket> ConnectSocket(Context& context, std::string_view url, SocketLimits limits) {
  auto session = std::make_shared<Session>(context, Stream(context.io), limits);
  if (std::optional<Url> address = Url::Parse(url); address && address->scheme == "ws") {
    session->Connect(std::move(*address));
  } else {
    session->End(problem::badAddress);
  }
  return std::make_unique<TcpSocket>(std::move(session));
}

std::unique_ptr<Socket> AcceptSocket(Context& context, Stream stream, const Request& upgrade,
                                     SocketLimits limits, Tickets seats) {
  auto session = std::make_shared<Session>(context, std::move(stream), limits, std::move(seats));
  session->Accept(upgrade);
  return std::make_unique<TcpSocket>(std::move(session));
}

}  // namespace craterwind::net::tcp
