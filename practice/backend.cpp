#include "practice/backend.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/text.h"

namespace craterwind::practice {
namespace {

constexpr int forbidden = 403;
constexpr int unavailable = 503;
// From connecting to a sign-in or a battle server's registration, as the battle server allows.
constexpr double signInSeconds = 15;

// Beside the world and never in it, readable only by its owner: a copy of world.db alone checks no
// code. A key that is lost or damaged is made anew, and the codes that wait under the old expire.
std::string MailKey(const std::string& worldFile) {
  constexpr std::size_t keyLength = 64;
  if (worldFile.empty()) return common::SecureToken(keyLength / 2);
  const std::string path = (std::filesystem::path(worldFile).parent_path() / "mail.key").string();
  std::string key(Trim(ReadFile(path).value_or("")));
  if (key.size() == keyLength) return key;
  key = common::SecureToken(keyLength / 2);
  ReplaceFile(path, key + '\n');
  return key;
}

}  // namespace

Backend::Backend(Runtime& owner, BackendOptions chosen)
    : runtime(owner),
      options(std::move(chosen)),
      world(options.worldFile, options.fresh, runtime.Log()),
      server(runtime, {.port = options.port}, signInSeconds),
      tables(DataFolder("practice/tables")) {
  server.connected.Connect(this, [](net::SocketPeer& peer) {
    peer.Emit("register", net::Json::Object({{"id", peer.Id()}}));
  });
  server.disconnected.Connect(this, [this](net::SocketPeer& peer) {
    if (Player* player = FindPlayer(peer)) player->linkBroken = peer.Lost();
    Dismiss(peer);
  });
  server.unhandled.Connect(this, [this](net::SocketPeer& peer, const std::string& event, auto&) {
    server.Complain(peer, fmt::format("No feature answers the event \"{}\"", event));
  });
  if (options.auditWorld) {
    world.untold = [this](const std::string& what) {
      runtime.ReportFault("the saved world", what);
    };
  }
  if (options.mailKey.empty()) options.mailKey = MailKey(options.worldFile);
  server.SetKeeper(this);
  // At a frame's end, so that a request sees one date from its start to its answer.
  if (options.machineDate) {
    runtime.Every(Phase::Send, this, [this] {
      constexpr std::chrono::seconds slack{2};
      const std::chrono::seconds behind = options.machineDate() - Now();
      if (behind > slack) caughtUp += behind;
    });
  }
  // A timer's change that nobody has been told of yet may wait a second, which spares each frame
  // a comparison of every player's character.
  runtime.Every(Phase::Send, this, [this] {
    if (server.Holding() || runtime.Frame() % runtime.FramesPerSecond() == 0) {
      server.SettleBetween();
    }
  });
}

Backend::~Backend() {
  server.Settle();
  server.SetKeeper(nullptr);
}

bool Backend::Keep() {
  ++settles;
  if (world.Commit()) return true;
  PutBackNow();
  DismissUnsaved();
  world.Undo();
  return false;
}

// What no request did has no one to refuse, and a timer that did it would not do it again.
bool Backend::KeepOrWait() {
  ++settles;
  return world.Commit();
}

void Backend::Discard() {
  ++settles;
  PutBackNow();
  DismissUnsaved();
  world.Discard();
}

void Backend::PutBackNow() {
  if (putBackFrame != runtime.Frame()) putBack.clear();
  putBackFrame = runtime.Frame();
  putBack.push_back(settles);
}

bool Backend::PutBack(std::int64_t settle) const {
  return putBackFrame == runtime.Frame() && std::ranges::find(putBack, settle) != putBack.end();
}

void Backend::DismissUnsaved() {
  for (auto player = players.begin(); player != players.end();) {
    if (world.IsNew((*player)->character)) {
      Remove(player);
      player = players.begin();
    } else {
      ++player;
    }
  }
}

void Backend::Refuse(net::SocketPeer& peer, const std::string& event) {
  peer.Emit("ErrorData", net::Json::Object({{"Error", unsavedNotice}, {"Color", 0}}));
  if (const auto found = eventRefusals.find(event); found != eventRefusals.end()) {
    for (const auto& refusal : found->second) refusal(peer);
  }
}

net::HttpResponse Backend::Refuse(const net::HttpRequest& request) {
  const auto found = pageRefusals.find(request.Path());
  if (found == pageRefusals.end()) return {.status = unavailable};
  return {.body = found->second().Dump()};
}

void Backend::RefuseUnsaved(std::string event, std::function<void(net::SocketPeer&)> refusal) {
  eventRefusals[std::move(event)].push_back(std::move(refusal));
}

void Backend::RefuseUnsavedPage(std::string path, std::function<net::Json()> refusal) {
  pageRefusals[std::move(path)] = std::move(refusal);
}

void Backend::On(std::string event, const Tracked* owner, Handler handler) {
  server.On(std::move(event), owner,
            [this, handler = std::move(handler)](net::SocketPeer& peer, const net::Json& data) {
              if (Player* player = FindPlayer(peer)) handler(*player, data);
            });
}

void Backend::Route(std::string path, const Tracked* owner, Page page) {
  server.Route(std::move(path), owner,
               [this, page = std::move(page)](const net::HttpRequest& request) {
                 const bool allowed =
                     common::SecretsEqual(request.Field("rPassword"), options.secrets.webPassword);
                 return allowed ? net::HttpResponse{.body = page(request).Dump()}
                                : net::HttpResponse{.status = forbidden};
               });
}

std::vector<Player*> Backend::Players() const {
  std::vector<Player*> all;
  for (const auto& player : players) all.push_back(player.get());
  return all;
}

Player* Backend::FindPlayer(const Character& character) const {
  const auto found =
      std::ranges::find(players, &character, [](const auto& player) { return &player->character; });
  return found == players.end() ? nullptr : found->get();
}

Player* Backend::FindPlayer(const net::SocketPeer& peer) const {
  const auto found = std::ranges::find(players, peer.Id(), &Player::Id);
  return found == players.end() ? nullptr : found->get();
}

Player& Backend::Admit(net::SocketPeer& peer, Character& character) {
  peer.MarkSignedIn();
  Player& player = *players.emplace_back(std::make_unique<Player>(peer, character));
  world.Watch(character);
  Log().Info("{} has come", character.name);
  entered.Emit(player);
  return player;
}

void Backend::Dismiss(const net::SocketPeer& peer) {
  const auto found = std::ranges::find(players, peer.Id(), &Player::Id);
  if (found != players.end()) Remove(found);
}

void Backend::Remove(std::vector<std::unique_ptr<Player>>::iterator found) {
  const std::unique_ptr<Player> player = std::move(*found);
  players.erase(found);
  Log().Info("{} has left", player->character.name);
  left.Emit(*player);
  world.Unwatch(player->character);
}

Character& Backend::AddCharacter(Character character) {
  // Far from the small numbers on the wire, so that mistaking one for an id shows.
  constexpr int firstId = 1001;
  character.id = world.characters.empty() ? firstId : world.characters.back().id + 1;
  Character& added = world.characters.emplace_back(std::move(character));
  characterCreated.Emit(added);
  return added;
}

std::chrono::sys_seconds Backend::Now() const {
  return options.startTime + caughtUp +
         std::chrono::seconds(runtime.Frame() / runtime.FramesPerSecond());
}

}  // namespace craterwind::practice
