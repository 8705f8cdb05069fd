// A network inside one process, shared by all the runtimes of a test.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "net/network.h"

namespace craterwind::net {

// Every host name means the same machine: only the port of an address counts (80 or 443 when it
// names none). What is sent can be received at once, so runs replay exactly.
class MemoryNetwork final : public Network, public WebClient {
 public:
  std::unique_ptr<Socket> Connect(std::string_view url, SocketLimits limits = {}) override;
  std::unique_ptr<Listener> Listen(const ListenOptions& options) override;
  std::unique_ptr<Transfer> Post(std::string_view url, const Form& form) override;
  void Poll() override {}
  bool Wait(Clock::time_point /*deadline*/) override { return false; }
  // It stands still, so that how long frames really take changes nothing.
  Clock::time_point Now() const override { return {}; }

  // Breaks every connection to that port, as a pulled cable would. The port goes on listening.
  void Sever(int port);
  // Breaks only the one that is `index`th of those still open to that port, oldest first, as one
  // player's cable would.
  void Sever(int port, std::size_t index);

  // Overhears, and may change, all that a listening side sends on connections made from now on.
  std::function<void(std::string& message)> wiretap;
  // The same for all that a connecting side sends.
  std::function<void(std::string& message)> uptap;
  // May change each web request posted from now on, before the listening side reads it.
  std::function<void(std::string_view url, HttpRequest& request)> requestTap;
  // May change each reply to a web request posted from now on, before its sender reads it.
  std::function<void(HttpResponse& reply)> replyTap;

  struct Port;

 private:
  std::shared_ptr<Port> Find(std::string_view url) const;

  std::map<int, std::weak_ptr<Port>> ports;
  int nextFreePort = 40000;
};

}  // namespace craterwind::net
