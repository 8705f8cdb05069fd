#include "net/socket_server.h"

#include <iterator>
#include <unordered_map>

#include "net/event_packet.h"

namespace craterwind::net {
namespace {

constexpr int pingInterval = usualPingInterval;
constexpr int pingTimeout = usualPingTimeout;
constexpr int notFound = 404;
constexpr int pageFailed = 500;
constexpr int badRequest = 400;
// Of one peer in one frame. A flood waits in its inbox for later frames, and once that is full TCP
// slows its sender down, while the other peers are heard each frame as usual.
constexpr int eventsPerFrame = 64;
constexpr auto asText = Socket::Format::Text;

ListenOptions WithEventLinkSilence(ListenOptions options) {
  options.limits.silence = eventLinkSilence;
  return options;
}

}  // namespace

struct LaterAnswer::State {
  Ref<SocketServer> server;
  HttpRequest request;
  Listener::Answer answer;
  bool answered = false;
  bool running = false;  // the page, or one of its steps, is under way
  int steps = 0;         // handed on, and yet to run
};

LaterAnswer::Step::Step(std::shared_ptr<State> state) : state(std::move(state)) {
  ++this->state->steps;
}

LaterAnswer::Step::~Step() {
  if (ran) return;
  --state->steps;
  // While the page or a step runs, it may still answer, as when the work could not be handed on.
  if (state->server && !state->running && !state->answered && state->steps == 0) {
    state->server->Fail(*state, false);
  }
}

void LaterAnswer::Step::Run(const std::function<void()>& work) {
  if (std::exchange(ran, true)) return;
  --state->steps;
  if (!state->server) return;
  SocketServer& server = *state->server;
  // What came between is not this request's to put back.
  if (!server.SettleBetween()) {
    if (!state->answered) server.Fail(*state, false);
    return;
  }
  state->running = true;
  const bool sound = server.runtime.Guard(fmt::format("the page {}", state->request.Path()), work);
  state->running = false;
  server.Conclude(*state, sound);
}

void LaterAnswer::operator()(HttpResponse response) const {
  if (state->server) state->server->Answer(*state, std::move(response));
}

void SocketPeer::Emit(std::string_view name, const Json& data) { Send(EncodeEvent(name, data)); }

void SocketPeer::Close() { Send({}); }

void SocketPeer::Send(const std::string& text) {
  if (server->keeper != nullptr) {
    server->held.push_back({*this, text});
  } else if (text.empty()) {
    Shut();
  } else {
    socket->Send(text, asText);
  }
}

void SocketPeer::Shut() {
  closed = true;
  socket->Close();
}

SocketServer::SocketServer(Runtime& runtime, const ListenOptions& options, double signInSeconds)
    : runtime(runtime),
      network(runtime.Service<Network>()),
      listener(network.Listen(WithEventLinkSilence(options))),
      signInSeconds(signInSeconds) {
  runtime.Every(Phase::Receive, this, [this] { Pump(); });
}

SocketServer::~SocketServer() {
  Deliver();
  for (const auto& peer : peers) peer->Shut();
}

void SocketServer::Route(std::string path, const Tracked* owner, Page page) {
  RouteLater(std::move(path), owner,
             [page = std::move(page)](const HttpRequest& request, const LaterAnswer& answer) {
               answer(page(request));
             });
}

void SocketServer::RouteLater(std::string path, const Tracked* owner, LaterPage page) {
  pages[std::move(path)] = {owner, std::move(page)};
}

void SocketServer::Route(std::string path, const Tracked* owner,
                         std::function<Json(const HttpRequest&)> page) {
  Route(std::move(path), owner, [page = std::move(page)](const HttpRequest& request) {
    return HttpResponse{.body = page(request).Dump()};
  });
}

void SocketServer::SetKeeper(Keeper* chosen) {
  Deliver();
  keeper = chosen;
}

bool SocketServer::Settle() {
  othersChanged = false;
  const bool kept = keeper == nullptr || keeper->Keep();
  if (kept) unkept = false;
  if (!kept) held.clear();
  Deliver();
  return kept;
}

bool SocketServer::SettleBetween() {
  othersChanged = false;
  if (keeper != nullptr && !keeper->KeepOrWait()) {
    unkept = true;
    waiting.insert(waiting.end(), std::make_move_iterator(held.begin()),
                   std::make_move_iterator(held.end()));
    held.clear();
    BoundWaiting();
    return false;
  }
  unkept = false;
  Deliver();
  return true;
}

// A full disk may last for hours, and timers go on emitting for the players at their tables and in
// the town. What waits for one of them is bounded as what a peer leaves unread is: past the bound
// it is let go, and on its return it hears that nothing can be saved.
void SocketServer::BoundWaiting() {
  std::erase_if(waiting, [](const Held& one) { return !one.peer || one.peer->closed; });
  std::unordered_map<SocketPeer*, std::size_t> bytes;
  for (const Held& one : waiting) bytes[one.peer.Get()] += one.text.size();
  bool dropped = false;
  for (const auto& [peer, total] : bytes) {
    if (total <= mostWaitingBytes) continue;
    runtime.Log().Warn("Dropped {}: {} bytes waited for it while nothing could be kept", peer->id,
                       total);
    peer->Shut();
    dropped = true;
  }
  if (dropped) std::erase_if(waiting, [](const Held& one) { return one.peer->closed; });
}

std::size_t SocketServer::WaitingBytes() const {
  std::size_t bytes = 0;
  for (const Held& one : waiting) bytes += one.text.size();
  return bytes;
}

void SocketServer::Discard() {
  if (keeper == nullptr) return;
  keeper->Discard();
  held.clear();
  othersChanged = false;
}

bool SocketServer::KeepOthers() { return !(othersChanged || unkept) || SettleBetween(); }

void SocketServer::Refuse(SocketPeer& peer, std::string_view name) {
  if (keeper == nullptr) return;
  runtime.Guard("a refusal", [&] { keeper->Refuse(peer, std::string(name)); });
  Deliver();
}

void SocketServer::Deliver() {
  std::vector<Held> leaving = unkept ? std::vector<Held>() : std::exchange(waiting, {});
  leaving.insert(leaving.end(), std::make_move_iterator(held.begin()),
                 std::make_move_iterator(held.end()));
  held.clear();
  // A peer that is shut stops reading, so it may go now.
  for (const Held& one : leaving) {
    if (!one.peer) continue;
    if (one.text.empty()) {
      one.peer->Shut();
    } else {
      one.peer->socket->Send(one.text, asText);
    }
  }
}

std::vector<Ref<SocketPeer>> SocketServer::Peers() const {
  std::vector<Ref<SocketPeer>> joined;
  for (const auto& peer : peers) {
    if (peer->joined && !peer->closed) joined.emplace_back(*peer);
  }
  return joined;
}

void SocketServer::Pump() {
  othersChanged = true;
  listener->Serve([this](const HttpRequest& request, const Listener::Answer& answer) {
    Respond(request, answer);
  });
  while (std::unique_ptr<Socket> socket = listener->Accept()) Greet(std::move(socket));
  for (const auto& peer : peers) Attend(*peer);
  bool left = false;
  for (const auto& peer : peers) {
    if (peer->closed && peer->offences > 1) {
      runtime.Log().Warn("{} offended {} times in all", peer->id, std::exchange(peer->offences, 0));
    }
    if (!peer->closed || !std::exchange(peer->joined, false)) continue;
    runtime.Guard("a disconnection", [&] { disconnected.Emit(*peer); });
    left = true;
  }
  if (left) SettleBetween();
  std::erase_if(peers, [](const auto& peer) { return peer->closed && !peer->joined; });
}

void SocketServer::Greet(std::unique_ptr<Socket> socket) {
  SocketPeer& peer = *peers.emplace_back(std::make_unique<SocketPeer>());
  peer.server = this;
  peer.socket = std::move(socket);
  peer.id = fmt::format("socket{}", ++greeted);
  peer.connectedAt = peer.heardAt = runtime.Now();
  PlanPing(peer);
  const Json greeting = Json::Object({{"sid", peer.id},
                                      {"upgrades", Json::Array()},
                                      {"pingInterval", pingInterval * 1000},
                                      {"pingTimeout", pingTimeout * 1000},
                                      {"maxPayload", Json::maxBytes}});
  peer.socket->Send(packet::open + greeting.Dump(), asText);
}

void SocketServer::Attend(SocketPeer& peer) {
  bool drained = false;
  for (int taken = 0; !peer.closed && taken < eventsPerFrame; ++taken) {
    const std::optional<std::string> text = peer.socket->Receive();
    if (!text) {
      drained = true;
      break;
    }
    peer.heardAt = runtime.Now();
    Take(peer, *text);
  }
  if (peer.closed) return;
  // What a peer sent before it closed is still heard.
  if ((drained && peer.socket->GetState() == Socket::State::Closed) ||
      runtime.Now() - peer.heardAt > pingInterval + pingTimeout) {
    peer.lost = true;
    peer.Shut();
  } else if (!peer.signedIn && signInSeconds > 0 &&
             runtime.Now() - peer.connectedAt > signInSeconds) {
    runtime.Log().Warn("Dropped {}: it did not sign in in time", peer.id);
    peer.Shut();
  } else if (runtime.Now() >= peer.pingAt || network.Now() >= peer.pingDue) {
    peer.socket->Send(packet::ping, asText);
    PlanPing(peer);
  }
}

// A client counts the silence on its own clock, which goes on while this program is stopped, and
// gives up after the interval and the timeout. Game time then barely moves, as a main loop drops
// the time that it lost, so the next ping is also due by the wall clock.
void SocketServer::PlanPing(SocketPeer& peer) {
  peer.pingAt = runtime.Now() + pingInterval;
  peer.pingDue = network.Now() + std::chrono::seconds(pingInterval);
}

void SocketServer::Take(SocketPeer& peer, std::string_view text) {
  if (text.starts_with(packet::event) && peer.joined) {
    const std::optional<SocketEvent> event = DecodeEvent(text);
    if (!event) {
      runtime.Log().Warn("Dropped {}: it sent a malformed socket event", peer.id);
      return peer.Shut();
    }
    if (!KeepOthers()) return Refuse(peer, event->name);
    Transact(peer, event->name, event->data, true);
  } else if (text.starts_with(packet::join) && !std::exchange(peer.joined, true)) {
    peer.socket->Send(packet::join + Json::Object({{"sid", peer.id}}).Dump(), asText);
    runtime.Guard("a new connection", [&] { connected.Emit(peer); });
    SettleBetween();
  } else if (text.starts_with(packet::leave) || text.starts_with(packet::close)) {
    peer.Shut();
  }
}

std::vector<std::string> SocketServer::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, page] : pages) {
    if (page.owner) paths.push_back(path);
  }
  return paths;
}

// It may come inside another request, such as a battle server's registration, whose changes are not
// its to put back.
void SocketServer::Replay(SocketPeer& peer, std::string_view name, const Json& data) {
  Settle();
  Transact(peer, name, data, false);
}

void SocketServer::Transact(SocketPeer& peer, std::string_view name, const Json& data, bool fresh) {
  bool ran = false;
  runtime.Guard("a socket event", [&] {
    if (fresh) received.Emit(peer, std::string(name), data);
    ran = Run(peer, name, data);
  });
  // A handler that failed part-way would otherwise keep half of what it meant to do.
  if (!ran) {
    Discard();
  } else if (Settle()) {
    return;
  }
  Refuse(peer, name);
}

bool SocketServer::Run(SocketPeer& peer, std::string_view name, const Json& data) {
  bool sound = true;
  const auto fault = [&](std::string_view where, std::string_view what) {
    sound = false;
    Fault(peer, where, what);
  };
  if (!handlers.RunWith(fault, name, peer, data)) unhandled.Emit(peer, std::string(name), data);
  return sound;
}

void SocketServer::Complain(SocketPeer& peer, std::string_view offence) {
  if (peer.offences++ > 0) return;
  runtime.Log().Warn("{} (from {}, whose further offences are only counted)", offence, peer.id);
}

// Tests still hear of every fault.
void SocketServer::Fault(SocketPeer& peer, std::string_view where, std::string_view what) {
  if (peer.offences++ == 0) {
    runtime.ReportFault(where, what);
  } else if (runtime.onFault) {
    runtime.onFault(fmt::format("{} failed: {}", where, what));
  }
}

void SocketServer::Respond(const HttpRequest& request, const Listener::Answer& answer) {
  const auto found = pages.find(request.Path());
  if (found == pages.end() || !found->second.owner) return answer({notFound});
  // Text that is not UTF-8 would be kept as it came and read back repaired, as other text. The
  // JSON of socket events is refused as malformed.
  if (!request.IsText()) return answer({badRequest});
  // An answer leaves only once what its request changed is kept; see LaterAnswer.
  if (!KeepOthers()) {
    HttpResponse refusal{pageFailed};
    runtime.Guard("a refusal", [&] { refusal = keeper->Refuse(request); });
    return answer(std::move(refusal));
  }
  auto state = std::make_shared<LaterAnswer::State>(
      LaterAnswer::State{.server = *this, .request = request, .answer = answer});
  state->running = true;
  const bool sound = runtime.Guard("the page " + found->first,
                                   [&] { found->second.page(request, LaterAnswer(state)); });
  state->running = false;
  Conclude(*state, sound);
}

void SocketServer::Answer(LaterAnswer::State& state, HttpResponse response) {
  if (std::exchange(state.answered, true)) return;
  if (!Settle()) {
    runtime.Guard("a refusal", [&] { response = keeper->Refuse(state.request); });
    Deliver();
  }
  state.answer(std::move(response));
}

void SocketServer::Conclude(LaterAnswer::State& state, bool sound) {
  if (state.answered) {
    // What it changed after its answer is not kept either.
    if (!sound) Discard();
  } else if (!sound || state.steps == 0) {
    Fail(state, true);
  }
}

void SocketServer::Fail(LaterAnswer::State& state, bool discard) {
  state.answered = true;
  if (discard) Discard();
  HttpResponse refusal{pageFailed};
  if (keeper != nullptr) {
    runtime.Guard("a refusal", [&] { refusal = keeper->Refuse(state.request); });
  }
  state.answer(std::move(refusal));
}

}  // namespace craterwind::net
