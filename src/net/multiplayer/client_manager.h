// The client side of the multiplayer framework: one connection to a battle server.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/multiplayer/network_manager.h"
#include "net/multiplayer/wire.h"
#include "net/network.h"

namespace craterwind::net {

enum class MessageKind : std::uint8_t;
struct SpawnMessage;

// When the connection ends, for whatever reason, the state goes to Stopping, all spawned objects
// and the scenes that the server had it load go, and the state goes to Stopped.
class ClientManager final : public NetworkManager {
 public:
  static constexpr double connectSeconds = 10;
  // Scenes that the server may have loaded here at once. A battle holds one, and a room that is
  // changed may bring the next before the last has gone; beyond these a load is ignored, as each
  // would cost a map's memory.
  static constexpr std::size_t mostScenes = 4;
  // Spawned objects at once: a battle of six has about 35, and the spawns beyond these are passed
  // over.
  static constexpr std::size_t mostObjects = 1024;

  explicit ClientManager(Runtime& runtime);
  ~ClientManager() override;

  // One attempt, in place of any earlier one: Starting, then Started or back to Stopped.
  void Connect(std::string_view host, int port);
  // What was sent before still goes out.
  void Disconnect();

  // This client's Connection::Id on the server; 0 unless started.
  int ConnectionId() const { return connectionId; }
  // Its member object.
  Ref<NetworkObject> FirstObject() const { return firstObject; }
  // A scene has been loaded at the server's order; its objects are spawned a moment later.
  Signal<Scene&> sceneLoaded;

 private:
  // A scene of the server's, known by its handle there.
  struct RemoteScene {
    Ref<Scene> scene;
    std::vector<Ref<NetworkObject>> placed;
  };

  void Receive() override;
  void Flush() override;
  bool Transmit(NetworkObject& object, const detail::PortState& port, int id, const Writer& body,
                Connection* target) override;
  void Release(NetworkObject& object) override;

  void TakeFrame(std::string_view bytes);
  void Ignore(std::string_view why);
  void Take(MessageKind kind, Reader& in);
  void TakeTick(Reader& in);
  void TakeSpawn(Reader& in);
  // Empty when its scene has gone.
  std::vector<Ref<NetworkObject>> Build(const SpawnMessage& message);
  void SetUp(NetworkObject& object, const SpawnMessage& message, std::size_t index);
  void TakeCall(Reader& in);
  void TakeValues(Reader& in);
  void TakePose(Reader& in);
  void TakeLoad(Reader& in);
  void Unload(int handle);
  void HangUp();
  void PlayTransforms();

  std::shared_ptr<Socket> socket;
  Writer outbox;
  double giveUpAt = 0;
  int connectionId = 0;
  // Of the server's messages on this connection: the first is logged, and the count of the rest
  // when it ends, so that a server cannot fill the log.
  int ignored = 0;
  Ref<NetworkObject> firstObject;
  std::map<int, std::shared_ptr<RemoteScene>> scenes;
  int serverTick = 0;  // of the frame being read
  // The server's tick minus ours, as seen in the frames that travelled fastest.
  std::optional<double> tickOffset;
};

}  // namespace craterwind::net
