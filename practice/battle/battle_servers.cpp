#include "practice/battle/battle_servers.h"

#include <algorithm>
#include <utility>

#include "engine/core/error.h"
#include "practice/battle/battle_balance.h"

namespace craterwind::practice {
namespace {

constexpr double registrationSeconds = 15;
// Kept for a connection that has yet to register: a lobby's worth of sign-ins, and some. A server's
// reports are short, so the bytes keep any other connection from having the backend hold megabytes.
constexpr std::size_t mostHeldReports = 64;
constexpr std::size_t mostHeldBytes = 16 << 10;
// A server's port is let go for it to take, when it first starts and again while it recycles:
// another program may take it first, and the server then ends before it registers. It is started
// again on another port, this often before it registers, or else lost with its battle.
constexpr int mostRestarts = 2;
// With a port given, the servers keep to the nine beside it, so a machine's ports can be shared out
// in blocks of ten. A tenth battle at once is refused, with nobody sent anywhere, rather than
// take a port of the next block.
constexpr int blockServers = 9;

}  // namespace

std::string BattleServer::Address() const { return fmt::format("127.0.0.1:{}", port); }

bool BattleServer::Signed(std::string_view keycode) const {
  return common::SecretsEqual(keycode, outcomePassword);
}

void BattleServer::Send(std::string_view event, net::Json order) const {
  if (peer) peer->Emit(event, order.Set("ServerPass", pass));
}

BattleServers::BattleServers(Backend& backend)
    : Feature(backend),
      hosting(backend.options.hosting ? backend.options.hosting : MakeProcessHosting()) {
  backend.server.On("GetDataServer", this, std::bind_front(&BattleServers::Register, this));
  backend.runtime.Every(Phase::Tick, this, [this] {
    std::erase_if(servers,
                  [this](const auto& server) { return !Relaunch(*server) && IsLost(*server); });
    std::erase_if(held, [this](const HeldReport& report) {
      return !report.peer || this->backend.runtime.Now() > report.until;
    });
  });
}

BattleServer& BattleServers::Acquire() {
  BattleServer* spare = Spare();
  BattleServer& server = spare != nullptr ? *spare : Start();
  server.reserved = true;
  return server;
}

void BattleServers::Release(BattleServer& server) {
  if (Spare() != nullptr) {
    std::erase_if(servers, [&](const auto& other) { return other.get() == &server; });
    return;
  }
  server.reserved = false;
  // One that has yet to register has had no battle.
  if (std::exchange(server.pass, 0) == 0 || !server.peer) return;
  server.registerBy = backend.runtime.Now() + registrationSeconds;
  server.peer->Emit("deleteServer", net::Json::Object({{"ServerPass", maintenancePassword}}));
}

void BattleServers::OnReport(std::string event, const Tracked* owner, Report handler) {
  const std::string name = event;
  backend.server.On(
      std::move(event), owner,
      [this, name, handler = std::move(handler)](net::SocketPeer& peer, const net::Json& data) {
        const auto found = std::ranges::find(servers, &peer, [](auto& s) { return s->peer.Get(); });
        if (found != servers.end() && (*found)->Registered()) return handler(**found, data);
        Hold(peer, name, data);
      });
}

void BattleServers::Hold(net::SocketPeer& peer, std::string event, const net::Json& data) {
  const bool awaited = std::ranges::any_of(servers, [](const auto& s) { return !s->Registered(); });
  if (!awaited) return;
  const std::size_t size = event.size() + data.Dump().size();
  std::size_t count = 1;
  std::size_t bytes = size;
  for (const HeldReport& report : held) {
    if (report.peer.Get() != &peer) continue;
    ++count;
    bytes += report.bytes;
  }
  if (count > mostHeldReports || bytes > mostHeldBytes) return;
  held.push_back({peer, std::move(event), data, backend.runtime.Now() + registrationSeconds, size});
}

// Through the handlers again, which finds the server registered now.
void BattleServers::Replay(const net::SocketPeer& peer) {
  std::vector<HeldReport> mine;
  std::erase_if(held, [&](HeldReport& report) {
    if (report.peer.Get() != &peer) return false;
    mine.push_back(std::move(report));
    return true;
  });
  for (const HeldReport& report : mine) {
    if (report.peer) backend.server.Replay(*report.peer, report.event, report.data);
  }
}

BattleServer* BattleServers::Spare() const {
  const auto found = std::ranges::find(servers, false, &BattleServer::reserved);
  return found == servers.end() ? nullptr : found->get();
}

// The lowest that no server holds: one that is let go or lost ends with its record, and its number
// and port are free for the next; its process id is not. Numbered on and on, the servers would walk
// out of the block of ports beside the backend's, one for each time that a server was lost or two
// battles met.
int BattleServers::FreeNumber() const {
  int number = 1;
  while (std::ranges::find(servers, number, &BattleServer::Number) != servers.end()) ++number;
  return number;
}

// A hosted server does not report its port, so it is chosen here: beside the backend's own when
// that was given, for a machine whose ports are shared out, or else any free one. A port found in
// use is passed over, as a battle that cannot listen would never begin; in the block, for the next
// of it, as any free port may lie in the block of another's backend. Ports given to servers that
// have yet to listen are passed over too.
int BattleServers::FreePort(int number) const {
  auto& network = backend.runtime.Service<net::Network>();
  const int fixed = backend.options.port;
  if (fixed == 0) return network.Listen({})->Port();
  for (int step = 0; step < blockServers; ++step) {
    const int port = fixed + 1 + (number - 1 + step) % blockServers;
    if (std::ranges::count(servers, port, [](const auto& server) { return server->port; }) > 0) {
      continue;
    }
    try {
      return network.Listen({.port = port})->Port();
    } catch (const Error&) {
      backend.Log().Warn("Port {} is taken, so battle {} takes another", port, number);
    }
  }
  Fail("Ports {} to {} are all taken: no further battle until one is free", fixed + 1,
       fixed + blockServers);
}

BattleServer& BattleServers::Start() {
  const int number = FreeNumber();
  if (const int fixed = backend.options.port; fixed != 0 && number > blockServers) {
    Fail("Ports {} to {} are all held by battle servers: no further battle until one ends",
         fixed + 1, fixed + blockServers);
  }
  auto server = std::make_unique<BattleServer>();
  server->number = number;
  // A server lost for being late may still register: it must not pass for the one in its place.
  server->processId = fmt::format("battle-{}", ++started);
  Launch(*server);
  return *servers.emplace_back(std::move(server));
}

void BattleServers::Launch(BattleServer& server) {
  server.port = FreePort(server.number);
  server.registerBy = backend.runtime.Now() + registrationSeconds;
  server.process =
      hosting->Start({.backend = fmt::format("ws://127.0.0.1:{}", backend.server.Port()),
                      .processId = server.processId,
                      .port = server.port,
                      .registrationPassword = registrationPassword,
                      .maintenancePassword = maintenancePassword});
}

// One that has ended unregistered, new or recycling, is started again on another port, under its
// number and for the battle that waits for it. Its players have not been told where it is.
bool BattleServers::Relaunch(BattleServer& server) {
  if (server.Registered() || server.restarts >= mostRestarts || server.process->Running()) {
    return false;
  }
  backend.Log().Warn("Battle server {} ended unregistered, as when port {} is taken: started again",
                     server.number, server.port);
  ++server.restarts;
  try {
    Launch(server);
  } catch (const std::exception& failure) {
    backend.Log().Warn("Battle server {} could not be started again: {}", server.number,
                       failure.what());
    return false;
  }
  return true;
}

void BattleServers::Register(net::SocketPeer& peer, const net::Json& data) {
  const auto found = std::ranges::find(servers, TextIn(data, "pid"),
                                       [](const auto& server) { return server->processId; });
  if (found == servers.end() ||
      !common::SecretsEqual(TextIn(data, "keycode"), registrationPassword)) {
    backend.Log().Warn("A stranger tried to register as a battle server");
    return peer.Close();
  }
  peer.MarkSignedIn();
  BattleServer& server = **found;
  server.pass = NumberIn(data, "insidePass");
  server.peer = peer;
  server.restarts = 0;
  server.outcomePassword = common::SecureToken();

  server.Send("GetDataServer", BalanceOrder(backend.Table("battle"), server.outcomePassword));
  Replay(peer);
}

// Reports are never sent again, so a battle cannot be trusted once its link has broken. One that
// has yet to register again has no battle: its link may end before its process does, which is then
// started again.
bool BattleServers::IsLost(BattleServer& server) const {
  const bool late = !server.Registered() && backend.runtime.Now() > server.registerBy;
  const bool broken = server.Registered() && !server.peer;
  const bool lost = late || broken || !server.process->Running();
  if (lost) backend.Log().Warn("Battle server {} is lost", server.number);
  return lost;
}

}  // namespace craterwind::practice
