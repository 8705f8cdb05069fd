// The other end of socket events and web requests, on one port: for the practice backend and tests.
//
//   server.connected.Connect(this, [](net::SocketPeer& peer) {
//     peer.Emit("register", net::Json::Object({{"id", peer.Id()}}));
//   });
//   server.On("signIn", this, [this](net::SocketPeer& peer, const net::Json& data) { ... });
//   server.Route("/mail/inbox", this, [this](const net::HttpRequest& request) -> net::Json {
//     return Inbox(request.Field("cid"));
//   });
//
// With a Keeper, nothing that a request emits leaves before the keeper has kept what it changed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "net/event_handlers.h"
#include "net/network.h"
#include "net/record.h"

namespace craterwind::net {

class SocketServer;

// One connected client. Keep it by Ref, which empties after `disconnected`.
class SocketPeer final : public Tracked {
 public:
  // Never used twice by one server. No secret.
  const std::string& Id() const { return id; }
  void Emit(std::string_view name, const Json& data = {});
  // What was emitted before still arrives. `disconnected` follows within a frame.
  void Close();
  // Without this it is closed after the server's sign-in time.
  void MarkSignedIn() { signedIn = true; }
  // Whether its connection ended, or fell silent, with no word from either side.
  bool Lost() const { return lost; }

 private:
  friend class SocketServer;
  void Send(const std::string& text);
  void Shut();

  SocketServer* server = nullptr;
  std::unique_ptr<Socket> socket;
  std::string id;
  bool joined = false;
  bool closed = false;
  bool signedIn = false;
  bool lost = false;
  int offences = 0;
  double connectedAt = 0;
  double heardAt = 0;
  double pingAt = 0;
  // The same on the wall clock, for when game time has fallen behind it.
  Network::Clock::time_point pingDue;
};

// Decides whether what the requests since its last word changed is kept, before any of their
// answers leave: a store that writes each socket event and each web request as one transaction.
class Keeper {
 public:
  virtual ~Keeper() = default;
  // When it says no, all that was emitted since the last call is dropped.
  virtual bool Keep() = 0;
  // The same for work that no request waits on, as a timer's: when it says no, what changed stays
  // changed, to be kept by the next call of either, and what was emitted waits until then.
  virtual bool KeepOrWait() = 0;
  // For a request whose handler failed part-way: what it changed is put back rather than kept, and
  // what it emitted is dropped.
  virtual void Discard() = 0;
  // Sent in place of what was dropped, without asking Keep again.
  virtual void Refuse(SocketPeer& peer, const std::string& event) = 0;
  virtual HttpResponse Refuse(const HttpRequest& request) = 0;
};

// The answer to a web request, which its page may give on a later frame, from work that it handed
// off the frame loop. Each step so handed on is wrapped by Later, and runs as part of the request:
// when a step fails, or the last step ends without an answer, what the request changed since that
// step began is put back and the page's refusal goes out, so that no screen waits for ever. A step
// that is dropped without having run is answered with the refusal too.
//
//   auto then = answer.Later<std::string>([answer](std::string hash) { answer(...); });
//   passwords.Hash(password, std::move(then));
class LaterAnswer {
 public:
  struct State;
  // A step that was handed on and has yet to run.
  class Step {
   public:
    explicit Step(std::shared_ptr<State> state);
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    ~Step();
    // Once; a second call does nothing.
    void Run(const std::function<void()>& work);

   private:
    std::shared_ptr<State> state;
    bool ran = false;
  };

  explicit LaterAnswer(std::shared_ptr<State> state) : state(std::move(state)) {}
  // It leaves once what the request changed is kept. Only the first answer counts.
  void operator()(HttpResponse response) const;
  template <class... Args>
  std::function<void(Args...)> Later(std::function<void(Args...)> step) const {
    auto pending = std::make_shared<Step>(state);
    return [pending, step = std::move(step)](Args... args) {
      pending->Run([&] { step(std::move(args)...); });
    };
  }

 private:
  std::shared_ptr<State> state;
};

class SocketServer : public Tracked {
 public:
  using Handler = std::function<void(SocketPeer& peer, const Json& data)>;
  using Page = std::function<HttpResponse(const HttpRequest& request)>;
  using LaterPage = std::function<void(const HttpRequest& request, const LaterAnswer& answer)>;

  // Listens at once; throws when the port cannot be had. A peer that has not been marked signed in
  // after `signInSeconds` is closed; 0 for no limit.
  SocketServer(Runtime& runtime, const ListenOptions& options, double signInSeconds = 0);
  ~SocketServer() override;
  int Port() const { return listener->Port(); }

  Signal<SocketPeer&> connected;
  Signal<SocketPeer&> disconnected;
  // Every event before its handlers, and those that have none.
  Signal<SocketPeer&, const std::string&, const Json&> received;
  Signal<SocketPeer&, const std::string&, const Json&> unhandled;

  void On(std::string name, const Tracked* owner, Handler handler) {
    handlers.Add(std::move(name), owner, std::move(handler));
  }
  // An unknown path gets 404, a form that is not UTF-8 400, and a page that fails 500, or with a
  // keeper its refusal. A later page replaces an earlier one.
  void Route(std::string path, const Tracked* owner, Page page);
  void Route(std::string path, const Tracked* owner, std::function<Json(const HttpRequest&)> page);
  void RouteLater(std::string path, const Tracked* owner, LaterPage page);
  // The events that have a handler and the paths that have a page, in alphabetical order.
  std::vector<std::string> Events() const { return handlers.Names(); }
  std::vector<std::string> Paths() const;

  std::vector<Ref<SocketPeer>> Peers() const;
  // Logs a peer's first offence, and counts the rest until it leaves, so that one peer cannot fill
  // the log. A handler's failure counts as one.
  void Complain(SocketPeer& peer, std::string_view offence);
  // Runs the handlers of an event again, as if the peer had sent it now, as a request of its own:
  // what came before it is kept first, and a handler that fails puts back only what it changed.
  void Replay(SocketPeer& peer, std::string_view name, const Json& data);

  // From now on every emit and close waits for the next Settle, which asks the keeper. The server
  // settles after each socket event, each web request, and the (dis)connections of a frame.
  void SetKeeper(Keeper* keeper);
  // For what a request changed so far, when it must know that it is kept before it goes on. False
  // when it was not kept, and then it is put back.
  bool Settle();
  // For what changes between requests, such as a timer's work. When it cannot be kept it is not put
  // back, and what it emitted waits: both are tried again by the next settle. A request that comes
  // meanwhile is refused unrun, as what it changed could not be put back apart from that work.
  bool SettleBetween();
  // Whether anything waits for the next settle.
  bool Holding() const { return !held.empty(); }
  // What work between requests emitted and still waits for its keeping.
  std::size_t WaitingBytes() const;

  // Of what waits for one peer while work between requests cannot be kept. A peer whose share
  // grows past it is let go: it would otherwise grow for as long as the disk stays full.
  std::size_t mostWaitingBytes = defaultMostWaitingBytes;
  static constexpr std::size_t defaultMostWaitingBytes = 1 << 20;

 private:
  friend class SocketPeer;
  friend class LaterAnswer;
  struct OwnedPage {
    Ref<const Tracked> owner;
    LaterPage page;
  };
  // An event's text, or a close when empty.
  struct Held {
    Ref<SocketPeer> peer;
    std::string text;
  };
  void Deliver();
  // Drops what waits, and has the keeper put back what changed since its last word.
  void Discard();
  // False when they could not be kept, and a request must not run on top of them.
  bool KeepOthers();
  // Forgets what waits for peers that have gone, and lets go of those for whom too much waits.
  void BoundWaiting();
  void Refuse(SocketPeer& peer, std::string_view name);

  void Pump();
  void Greet(std::unique_ptr<Socket> socket);
  void Attend(SocketPeer& peer);
  // Sets when the next ping to the peer is due.
  void PlanPing(SocketPeer& peer);
  void Take(SocketPeer& peer, std::string_view text);
  // False when a handler failed.
  bool Run(SocketPeer& peer, std::string_view name, const Json& data);
  void Fault(SocketPeer& peer, std::string_view where, std::string_view what);
  // Runs the handlers of an event as one request, and refuses it when it cannot be kept. A `fresh`
  // one has just come, and is announced as received.
  void Transact(SocketPeer& peer, std::string_view name, const Json& data, bool fresh);
  void Respond(const HttpRequest& request, const Listener::Answer& answer);
  void Answer(LaterAnswer::State& state, HttpResponse response);
  // After the page or one of its steps, which failed unless `sound`.
  void Conclude(LaterAnswer::State& state, bool sound);
  // Answers the page's refusal; `discard` puts back what its last step changed.
  void Fail(LaterAnswer::State& state, bool discard);

  Runtime& runtime;
  Network& network;
  std::unique_ptr<Listener> listener;
  EventHandlers<SocketPeer&, const Json&> handlers;
  std::map<std::string, OwnedPage, std::less<>> pages;
  std::vector<std::unique_ptr<SocketPeer>> peers;
  double signInSeconds = 0;
  int greeted = 0;
  Keeper* keeper = nullptr;
  std::vector<Held> held;
  // What work between requests emitted, while what it changed could not be kept.
  std::vector<Held> waiting;
  bool unkept = false;
  // Whether a frame's other work may have changed something since the keeper's last word. That is
  // kept before a request runs, so that a request that fails puts back only its own changes.
  bool othersChanged = false;
};

}  // namespace craterwind::net
