// The client of socket events: Socket.IO over one WebSocket that reconnects by itself.
//
//   link.On("register", this, [this](const net::Json& data) { id = data.Text("id"); });
//   link.On("FullRoom", this, &GameMenu::ShowFull);
//   link.Connect("ws://127.0.0.1:52300/socket.io/?EIO=4&transport=websocket");
//   link.Emit("updateArenaList", ArenaData{.arenaModID = mode});
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/event_handlers.h"
#include "net/event_packet.h"
#include "net/network.h"
#include "net/record.h"

namespace craterwind::net {

// Handlers run in the Receive phase. Besides the backend's events they can hear these notices,
// which have no payload: "open" (the WebSocket opened, and again when the backend greeted),
// "connect", "close" and "disconnect", and "error" for each failed attempt or broken connection.
class SocketClient : public Tracked {
 public:
  using Handler = std::function<void(const Json& data)>;
  // The wait after a failed attempt or a lost connection, without which a link to a backend that
  // is down would keep a core busy.
  static constexpr double retrySeconds = 0.25;

  explicit SocketClient(Runtime& runtime);
  ~SocketClient() override;

  // Starts afresh, and keeps connecting until Close. The handlers stay.
  void Connect(std::string address);
  // Says goodbye and stops reconnecting; events that still wait are dropped.
  void Close();
  // Between Connect and Close.
  bool Started() const { return started; }
  // Whether an Emit would go out now.
  bool Connected() const { return joined; }
  const std::string& Sid() const { return sid; }
  // While paused the connection is kept alive, and events wait.
  void SetPaused(bool pause) { paused = pause; }

  // `data` is null for an event without payload. A failure ends only that handler.
  void On(std::string_view name, const Tracked* owner, Handler handler) {
    handlers.Add(std::string(name), owner, std::move(handler));
  }
  void On(std::string_view name, const Tracked* owner, std::function<void()> handler) {
    On(name, owner, [handler = std::move(handler)](const Json&) { handler(); });
  }
  template <class Owner, class... Data>
  void On(std::string_view name, Owner* owner, void (Owner::*method)(Data...)) {
    On(name, owner, [owner, method](Data... data) { (owner->*method)(data...); });
  }
  // Runs the handlers of an event as if it had just come.
  void Raise(std::string_view name, const Json& data = {}) { handlers.Run(runtime, name, data); }
  std::vector<std::string> HandledEvents() const { return handlers.Names(); }

  // Lost while not connected. A record turns into its Json by itself.
  void Emit(std::string_view name, const Json& data = {});

 private:
  void Pump();
  void Maintain();
  void Take(std::string_view text);
  void Join();
  void TakeGreeting(std::string_view json);
  void KeepAlive();
  void Lose(const std::string& problem);
  void Queue(SocketEvent event);
  void Send(std::string text);

  Runtime& runtime;
  EventHandlers<const Json&> handlers;
  std::deque<SocketEvent> events;
  std::unique_ptr<Socket> socket;
  std::string url;
  std::string sid;
  std::string lastProblem;
  bool started = false;
  bool opened = false;
  bool joined = false;
  bool paused = false;
  bool sendsPings = false;
  // Game seconds.
  double retryAt = 0;
  double pingAt = 0;
  double heardAt = 0;
  double pingInterval = 0;
  double silenceLimit = 0;
};

}  // namespace craterwind::net
