/*
 * Builds a battle rig whose default game scene holds a server-only behaviour that writes each call
 * it gets as a line of text. The notes live in a service of the server's runtime: InstallReferee
 * provides it, Note appends to it and TakeNotes empties it. Asset folders are kept per scene text,
 * and Answer turns a client's request into the refusal text by listening while the rig runs.
 */
#include "tests/battle_server/lobby_rig.h"

#include <filesystem>
#include <map>
#include <utility>

#include "battle_server/client_instance.h"
#include "engine/core/files.h"
#include "engine/scene/assets.h"
#include "net/multiplayer/client_manager.h"
#include "tests/support/temp_folder.h"

namespace craterwind::battle_server {
namespace {

namespace fs = std::filesystem;

class NotingReferee : public Behaviour, public Referee {
 public:
  void FirstInitialize(std::shared_ptr<RoomDetails> room, LobbyEvents& lobby) override {
    Note("room " + room->Name);
    lobby.OnClientStarted.Connect(this, [this](RoomDetails&, ClientInstance& member) {
      Note("started " + member.Settings().GetBid());
    });
    lobby.OnClientLeftRoom.Connect(this, [this](RoomDetails&, ClientInstance& member) {
      Note("left " + member.Settings().GetBid());
    });
  }
  void warOverTime(int team) override { Note(fmt::format("over {}", team)); }
  void SpawnCannonGeneral(Vec2 at, bool right, int team) override {
    Note(fmt::format("cannon {} {} {:.0f}", team, right ? "right" : "left", at.x));
  }
  void SpawnMedicGeneral(Vec2 at, bool right, int team) override {
    Note(fmt::format("medic {} {} {:.0f}", team, right ? "right" : "left", at.x));
  }
  std::vector<float> StandingPlaces() const override { return {}; }

 private:
  void Note(std::string note) const { Service<Notes>().push_back(std::move(note)); }
};

// The game's assets, but for the game scene.
class AssetsWithGameScene {
 public:
  // The scenes are copied and not linked, so that replacing Game.xml changes the temporary folder
  // and leaves the real assets alone.
  explicit AssetsWithGameScene(std::string_view xml) {
    const fs::path game = DataFolder("assets");
    for (const fs::path& entry : fs::directory_iterator(game)) {
      if (entry.filename() != "scenes") fs::create_symlink(entry, folder.Path(entry.filename()));
    }
    fs::copy(game / "scenes", folder.Path("scenes"));
    ReplaceFile(folder.Path("scenes/Game.xml"), xml);
    assets = std::make_shared<Assets>(folder.Path());
  }

  const test::TempFolder folder;
  std::shared_ptr<Assets> assets;
};

std::shared_ptr<Assets> LobbyAssets(std::string_view gameScene) {
  // Lives until the process ends, so rigs with the same scene text share one folder. A new text
  // builds its folder in place, inside the map's node.
  static std::map<std::string, AssetsWithGameScene> made;
  if (gameScene.empty())
    gameScene = R"(<Scene><Object><NotingReferee only="server"/></Object></Scene>)";
  return made.try_emplace(std::string(gameScene), gameScene).first->second.assets;
}

void InstallReferee(Runtime& server) {
  server.Provide<Notes>();
  server.GetWorld().Define<NotingReferee>("NotingReferee");
}

}  // namespace

LobbyRig::LobbyRig(std::string processId, std::string_view gameScene)
    : BattleRig({.installServer = InstallReferee,
                 .processId = std::move(processId),
                 .assets = LobbyAssets(gameScene)}) {}

// Needs a room: at(0) throws while none has been created.
RoomDetails& LobbyRig::Room() const { return *Lobby().rooms.CreatedRooms().at(0); }

Notes LobbyRig::TakeNotes() { return std::exchange(server.Service<Notes>(), {}); }

// Both signals write the same string, so the last one heard wins. An empty result means either
// that no refusal was given or that none came within the half second.
std::string LobbyRig::Answer(TestRuntime& client, const std::function<void()>& ask) {
  std::string refusal;
  const Tracked listener;
  LobbyOf(client).signInFailed.Connect(&listener, [&](const std::string& text) { refusal = text; });
  LobbyOf(client).roomStatus.Connect(
      &listener, [&](const RoomStatus& status) { refusal = status.failedReason; });
  ask();
  Run(0.5f);
  return refusal;
}

bool IsConnected(TestRuntime& client) { return client.Service<net::ClientManager>().Started(); }

}  // namespace craterwind::battle_server
