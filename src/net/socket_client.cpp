#include "net/socket_client.h"

#include <algorithm>

namespace craterwind::net {
namespace {

constexpr double shortestPeriod = 0.1;
// A backend greets as soon as the WebSocket opens, so an attempt that has heard nothing in this
// time has stalled. Bearing the usual silence would hold the player on "Connecting..." for minutes.
constexpr double greetingWait = 10;
// A backend need not answer the client's pings, so its silence proves next to nothing. One that has
// died is noticed by the WebSocket's own keep-alive.
constexpr double pongWait = 60'000;
// Only a paused link can gather so many.
constexpr std::size_t maxWaitingEvents = 10'000;

double SecondsOf(const Json& greeting, std::string_view key, double fallback) {
  const Json* member = greeting.Find(key);
  const std::optional<int> milliseconds = member != nullptr ? member->AsInt() : std::nullopt;
  return milliseconds ? std::max(*milliseconds / 1000.0, shortestPeriod) : fallback;
}

}  // namespace

SocketClient::SocketClient(Runtime& runtime) : runtime(runtime) {
  runtime.Every(Phase::Receive, this, [this] { Pump(); });
}

SocketClient::~SocketClient() { Close(); }

void SocketClient::Connect(std::string address) {
  Close();
  runtime.Log().Info("Try Connect");
  url = std::move(address);
  lastProblem.clear();
  started = true;
  retryAt = 0;
}

void SocketClient::Close() {
  if (socket) {
    if (joined) Send(packet::leave);
    Send(packet::close);
    socket->Close();
    socket.reset();
  }
  started = opened = joined = false;
  events.clear();
}

void SocketClient::Emit(std::string_view name, const Json& data) {
  if (joined) Send(EncodeEvent(name, data));
}

void SocketClient::Send(std::string text) { socket->Send(std::move(text), Socket::Format::Text); }

void SocketClient::Pump() {
  if (started) Maintain();
  // A handler may destroy the link.
  for (const Ref<SocketClient> self = this; self && !paused && !events.empty();) {
    const SocketEvent event = std::move(events.front());
    events.pop_front();
    Raise(event.name, event.data);
  }
}

void SocketClient::Maintain() {
  if (!socket) {
    if (runtime.Now() < retryAt) return;
    socket = runtime.Service<Network>().Connect(url, {.silence = eventLinkSilence});
    heardAt = runtime.Now();
    silenceLimit = greetingWait;
    sendsPings = false;
  }
  if (!opened && socket->GetState() == Socket::State::Open) {
    opened = true;
    Queue({"open"});
  }
  while (const std::optional<std::string> text = socket->Receive()) {
    heardAt = runtime.Now();
    Take(*text);
  }
  if (socket->GetState() == Socket::State::Closed) return Lose(std::string(socket->Problem()));
  KeepAlive();
}

void SocketClient::Take(std::string_view text) {
  if (text.starts_with(packet::event)) {
    std::optional<SocketEvent> event = DecodeEvent(text);
    if (!event) return runtime.Log().Warn("A malformed socket event was ignored");
    // A backend that sends events has opened the session, whether or not it has said so.
    Join();
    Queue(std::move(*event));
  } else if (text.starts_with(packet::join)) {
    Join();
  } else if (text.starts_with(packet::ping)) {
    Send(packet::pong + std::string(text.substr(1)));
  } else if (text.starts_with(packet::open)) {
    TakeGreeting(text.substr(1));
  } else if (text.starts_with(packet::close)) {
    socket->Close();
  }
}

void SocketClient::Join() {
  if (std::exchange(joined, true)) return;
  lastProblem.clear();
  Queue({"connect"});
}

// Two generations of server answer to the same address. The older joins a client unasked, would
// give it a second session if it asked too, and expects its pings. The newer, which alone names
// "maxPayload", waits to be asked, does the pinging, and hangs up on a client that pings.
void SocketClient::TakeGreeting(std::string_view json) {
  const Json greeting = Json::Parse(json).value_or(Json());
  sid = greeting.Has("sid") ? greeting.Text("sid") : "";
  pingInterval = SecondsOf(greeting, "pingInterval", usualPingInterval);
  pingAt = runtime.Now() + pingInterval;
  sendsPings = !greeting.Has("maxPayload");
  silenceLimit =
      sendsPings ? pongWait : pingInterval + SecondsOf(greeting, "pingTimeout", usualPingTimeout);
  if (!sendsPings) Send(packet::join);
  Queue({"open"});
}

void SocketClient::KeepAlive() {
  if (runtime.Now() - heardAt > silenceLimit) return Lose("the backend has fallen silent");
  if (sendsPings && runtime.Now() >= pingAt) {
    Send(packet::ping);
    pingAt = runtime.Now() + pingInterval;
  }
}

void SocketClient::Lose(const std::string& problem) {
  socket.reset();
  retryAt = runtime.Now() + retrySeconds;
  if (!problem.empty()) {
    // A backend that is down for an hour is worth one line.
    if (std::exchange(lastProblem, problem) != problem) {
      runtime.Log().Warn("The socket link failed: {}", problem);
    }
    Queue({"error"});
  }
  if (std::exchange(opened, false)) Queue({"close"});
  if (std::exchange(joined, false)) Queue({"disconnect"});
}

void SocketClient::Queue(SocketEvent event) {
  if (events.size() < maxWaitingEvents) events.push_back(std::move(event));
}

}  // namespace craterwind::net
