// The backend's end of the control link: it starts battle servers, registers them, gives them the
// balance, and recycles or ends them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "practice/battle/hosting.h"
#include "practice/feature.h"

namespace craterwind::practice {

// Keep it by Ref, which empties when it dies, loses its link or never registers.
class BattleServer final : public Tracked {
 public:
  int Number() const { return number; }
  // Where players connect: "host:port".
  std::string Address() const;
  // It has the balance and takes orders.
  bool Registered() const { return pass != 0; }
  bool Signed(std::string_view keycode) const;
  // Sends an order with the pass number.
  void Send(std::string_view event, net::Json order = net::Json::Object()) const;

 private:
  friend class BattleServers;

  int number = 0;
  // What it registers as: never that of another, even one that held its number before.
  std::string processId;
  int port = 0;
  std::unique_ptr<HostedServer> process;
  Ref<net::SocketPeer> peer;
  int pass = 0;
  std::string outcomePassword;
  double registerBy = 0;
  bool reserved = false;
  int restarts = 0;  // since it last registered
};

class BattleServers : public Feature {
 public:
  using Report = std::function<void(BattleServer& server, const net::Json& data)>;

  explicit BattleServers(Backend& backend);

  // The spare server or a new one, which may not have registered yet. Throws without either.
  BattleServer& Acquire();
  // It is recycled as the spare one, or ended when there is one already.
  void Release(BattleServer& server);
  // An event of a registered server. One from a connection that has yet to register is kept until
  // it has, as a player may reach a new server first; from any other connection it is dropped.
  void OnReport(std::string event, const Tracked* owner, Report handler);
  int Count() const { return static_cast<int>(servers.size()); }

 private:
  BattleServer& Start();
  void Launch(BattleServer& server);
  bool Relaunch(BattleServer& server);
  int FreeNumber() const;
  int FreePort(int number) const;
  BattleServer* Spare() const;
  void Register(net::SocketPeer& peer, const net::Json& data);
  bool IsLost(BattleServer& server) const;
  void Hold(net::SocketPeer& peer, std::string event, const net::Json& data);
  void Replay(const net::SocketPeer& peer);

  // Reports that came before their server's registration, oldest first.
  struct HeldReport {
    Ref<net::SocketPeer> peer;
    std::string event;
    net::Json data;
    double until = 0;
    std::size_t bytes = 0;
  };

  std::shared_ptr<Hosting> hosting;
  std::string registrationPassword = common::SecureToken();
  std::string maintenancePassword = common::SecureToken();
  std::vector<std::unique_ptr<BattleServer>> servers;
  std::vector<HeldReport> held;
  int started = 0;
};

}  // namespace craterwind::practice
