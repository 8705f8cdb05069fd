// The real Network: one event loop, run only from Poll and Wait.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/signal_set.hpp>

#include "net/transport/tcp.h"

namespace craterwind::net {
namespace {

// So that no peer, however fast, can hold a frame up.
constexpr int stepsPerPoll = 8192;
constexpr std::chrono::milliseconds farewellTime{250};

class TcpNetwork final : public Network {
 public:
  // The last words of a program that is ending still go out.
  ~TcpNetwork() override {
    const Clock::time_point deadline = Clock::now() + farewellTime;
    while (context.lingering.use_count() > 1 && context.io.run_one_until(deadline) > 0) {
    }
  }

  std::unique_ptr<Socket> Connect(std::string_view url, SocketLimits limits) override {
    return tcp::ConnectSocket(context, url, limits);
  }
  std::unique_ptr<Listener> Listen(const ListenOptions& options) override {
    return tcp::OpenListener(context, options);
  }

  void Poll() override {
    for (int step = 0; step < stepsPerPoll && context.io.poll_one() > 0; ++step) {
    }
  }

  // Looks before it sleeps: run_one_until alone takes nothing at all once its deadline has come.
  bool Wait(Clock::time_point deadline) override {
    if (context.io.poll_one() == 0 && context.io.run_one_until(deadline) == 0) return false;
    Poll();
    return true;
  }

  bool AskedToEnd() override {
    if (!endSignals) {
      endSignals.emplace(context.io, SIGTERM, SIGINT);
      endSignals->async_wait([this](auto error, int) { askedToEnd = !error; });
    }
    return askedToEnd;
  }

 private:
  tcp::Context context;
  std::optional<boost::asio::signal_set> endSignals;
  bool askedToEnd = false;
  // Without it the loop would stop for good the first time it has nothing to do.
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{
      context.io.get_executor()};
};

}  // namespace

std::shared_ptr<Network> MakeTcpNetwork() { return std::make_shared<TcpNetwork>(); }

}  // namespace craterwind::net
