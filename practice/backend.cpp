#include "practice/backend.h"

#include <algorithm>

#include "engine/core/files.h"

namespace craterwind::practice {
namespace {

constexpr int forbidden = 403;
// From connecting to a sign-in or a battle server's registration, as the battle server allows.
constexpr double signInSeconds = 15;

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
  server.disconnected.Connect(this, [this](net::SocketPeer& peer) { Dismiss(peer); });
  server.unhandled.Connect(this, [this](net::SocketPeer& peer, const std::string& event, auto&) {
    server.Complain(peer, fmt::format("No feature answers the event \"{}\"", event));
  });
  // Comparing once a second spares every feature the duty of reporting its changes.
  runtime.Every(Phase::Send, this, [this] {
    if (runtime.Frame() % runtime.FramesPerSecond() == 0) world.Save();
  });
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
  Log().Info("{} has come", character.name);
  entered.Emit(player);
  return player;
}

void Backend::Dismiss(const net::SocketPeer& peer) {
  const auto found = std::ranges::find(players, peer.Id(), &Player::Id);
  if (found == players.end()) return;
  const std::unique_ptr<Player> player = std::move(*found);
  players.erase(found);
  Log().Info("{} has left", player->character.name);
  left.Emit(*player);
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
  return options.startTime + std::chrono::seconds(runtime.Frame() / runtime.FramesPerSecond());
}

}  // namespace craterwind::practice
