// The core of the practice backend: one loopback port, the saved world, the tables, and who is
// connected as whom. All that it answers is in its features; see feature.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/secrets.h"
#include "engine/scene/assets.h"
#include "practice/player.h"
#include "practice/saved_world.h"
#include "practice/value_table.h"

namespace craterwind::practice {

class Hosting;

// Drawn afresh for each run, and handed to the programs that may connect.
struct Secrets {
  std::string configPassword = common::SecureToken();
  std::string webPassword = common::SecureToken();
  std::string guestToken = common::SecureToken();
};

// What a player is told of a request whose changes could not be saved.
inline constexpr std::string_view unsavedNotice =
    "That could not be saved; please try again in a while";

struct BackendOptions {
  int port = 0;           // for sockets and web requests alike; 0 takes a free one
  std::string worldFile;  // the database; empty keeps the world in memory. See SavedWorld
  bool fresh = false;
  // Each commit also compares the whole world with the database, and a change that no request
  // reached is a fault. For tests.
  bool auditWorld = false;
  bool veterans = false;  // gives each account a second, seasoned character to choose
  Secrets secrets;
  // Keys the digests of the mailed codes that the world keeps, so that whoever reads the world's
  // file cannot find a code by trying them all. Empty takes the one kept beside the world file,
  // "mail.key", made at its first run; a world in memory draws one.
  std::string mailKey;
  std::shared_ptr<Hosting> hosting;  // of battle servers; null runs each as a process
  common::HashCost hashCost = common::HashCost::Normal;
  // The date at the runtime's first frame.
  std::chrono::sys_seconds startTime = std::chrono::sys_days(std::chrono::year(2026) / 3 / 2);
  // The machine's date, which the backend's catches up with when it falls behind, as the runtime's
  // clock does while the machine is suspended. A machine's date set back is not followed. Unset,
  // the runtime's clock alone moves the date on.
  std::function<std::chrono::sys_seconds()> machineDate;

  // What the title screen is told.
  std::string version = "0.8";
  std::string maintenanceUntil;  // empty while the service is open
};

// A service of a runtime that has a net::Network.
//
// Each socket event and each web request is one transaction of the world: what it changed is
// written before any of its answers leave, and when that fails the request is refused and its
// changes are undone. What timers and (dis)connections change is written before the messages that
// tell of it leave, at the frame's end, or within a second when they tell nobody; when that fails,
// it stays, and it is written, and told, once the disk takes it.
class Backend : public Tracked, private net::Keeper {
 public:
  using Handler = std::function<void(Player& player, const net::Json& data)>;
  using Page = std::function<net::Json(const net::HttpRequest& request)>;

  Backend(Runtime& runtime, BackendOptions options);
  ~Backend() override;

  Runtime& runtime;
  BackendOptions options;
  SavedWorld world;
  // For what comes before or beside a player: the handshake, accounts, battle servers.
  net::SocketServer server;

  // Before anyone has seen the character: the time to give it a starter kit.
  Signal<Character&> characterCreated;
  // Just before the session reply.
  Signal<Player&> entered;
  // It is no longer among Players(), and hears nothing more.
  Signal<Player&> left;

  // An event of a player. The actor is the connection's, whatever the payload claims; from a
  // connection without a character the event is dropped.
  void On(std::string event, const Tracked* owner, Handler handler);
  // A data web request. One without the shared password is refused.
  void Route(std::string path, const Tracked* owner, Page page);
  // What answers an event, or a web request, whose changes could not be saved, in place of its
  // own answers: the feature's refusal, so that its screen stops waiting (each feature that gives
  // one for the event is heard, so one may tell the others who waited on it). A player hears an
  // "ErrorData" that says why in any case, and a web request without one gets status 503.
  void RefuseUnsaved(std::string event, std::function<void(net::SocketPeer& peer)> refusal);
  void RefuseUnsavedPage(std::string path, std::function<net::Json()> refusal);

  std::vector<Player*> Players() const;
  // Null when nobody is playing that character.
  Player* FindPlayer(const Character& character) const;
  Player* FindPlayer(const net::SocketPeer& peer) const;
  Player& Admit(net::SocketPeer& peer, Character& character);
  void Dismiss(const net::SocketPeer& peer);

  // Gives it an id, adds it to the world and announces it.
  Character& AddCharacter(Character character);

  // practice/tables/<name>.xml, as a T made once by T(const Element&).
  template <class T = ValueTable>
  const T& Table(std::string_view name) {
    return tables.Table<T>(name);
  }
  // Another feature.
  template <class F>
  F& Get() const {
    return runtime.Service<F>();
  }
  const Logger& Log() const { return runtime.Log(); }
  // The date, moved on by the runtime's clock.
  std::chrono::sys_seconds Now() const;

  // Each settle either keeps what the requests since the last one changed or puts it all back: a
  // request's own settle is the next one after it was handled (Settles() + 1 while it runs).
  std::int64_t Settles() const { return settles; }
  // Whether that settle, of this frame, put back what came before it.
  bool PutBack(std::int64_t settle) const;

 private:
  bool Keep() override;
  bool KeepOrWait() override;
  void Discard() override;
  // Nobody may go on playing a character that was never saved.
  void DismissUnsaved();
  void Refuse(net::SocketPeer& peer, const std::string& event) override;
  net::HttpResponse Refuse(const net::HttpRequest& request) override;
  void Remove(std::vector<std::unique_ptr<Player>>::iterator player);
  void PutBackNow();

  Assets tables;
  std::vector<std::unique_ptr<Player>> players;
  // In the order the features gave them: several may each put back their own part of one event.
  std::map<std::string, std::vector<std::function<void(net::SocketPeer&)>>, std::less<>>
      eventRefusals;
  std::map<std::string, std::function<net::Json()>, std::less<>> pageRefusals;
  std::int64_t settles = 0;
  std::chrono::seconds caughtUp{0};  // with the machine's date
  // This frame's settles that put back, and the frame.
  std::vector<std::int64_t> putBack;
  std::int64_t putBackFrame = -1;
};

// Provides the Backend and all its features, and seeds a new world.
Backend& Install(Runtime& runtime, BackendOptions options);

}  // namespace craterwind::practice
