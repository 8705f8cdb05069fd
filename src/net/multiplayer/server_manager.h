// The server side of the multiplayer framework: connections, spawning and scene loading.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/multiplayer/connection.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::net {

class Replicator;

struct ServerOptions {
  std::string address = "127.0.0.1";
  int port = 0;  // 0 takes a free one
  // Spawned for each new connection, as its first object. Empty for none.
  std::string memberTemplate;

  int maxConnections = 128;
  // Of those, how many may be waiting to verify: the rest are kept for those who have.
  int maxUnverified = 32;
  // Of one IP address: so that one machine cannot fill the server. See docs/reliability.md.
  int connectionsPerAddress = 16;
  int unverifiedPerAddress = 8;
  SocketLimits limits{.messageBytes = 16 << 10, .backlogBytes = 4 << 20};
  // The time that a connection has until Connection::MarkVerified; 0 for no limit.
  float verifySeconds = 15;
  // A client earns so many messages a tick, and may save up a burst. Beyond that it is dropped.
  int messagesPerTick = 8;
  int messageBurst = 256;
};

struct LoadEnd {
  std::string name;
  Ref<Scene> scene;  // empty when it failed to load
  std::any parameters;
};

// Objects in a scene from LoadScene are seen by the connections present in that scene. Those in the
// active or the persistent scene are seen by everyone, and a client builds them in its active one.
class ServerManager final : public NetworkManager {
 public:
  explicit ServerManager(Runtime& runtime);
  ~ServerManager() override;

  // Goes through Starting to Started inside the call. Throws, stopped again, when it cannot listen.
  void Start(ServerOptions options);
  // Disconnects everyone, despawns everything and unloads the scenes from LoadScene.
  void Stop();
  int Port() const;

  std::vector<Ref<Connection>> Connections() const;
  // The ticks until the next that writes to the clients, that one included.
  int TicksUntilSend() const { return ticksPerSend - Tick() % ticksPerSend; }
  // It now sees what everyone sees, and has its member object.
  Signal<Connection&> startScenesLoaded;
  // Its objects are still there; they are despawned right afterwards.
  Signal<Connection&> connectionStopped;

  // Builds a template with a NetworkObject on its root, to be set up and then spawned.
  Object& Instantiate(std::string_view templateName, Placement placement = {},
                      const Parameters& parameters = {});
  // Runs the OnStartServer hooks. Clients are told before the next message or at the end of the
  // frame, so poses and values that are set until then travel with the spawn.
  Object& Spawn(Object& instance, const Ref<Connection>& owner = {});
  Object& Spawn(std::string_view templateName, Placement placement = {},
                const Parameters& parameters = {}, const Ref<Connection>& owner = {}) {
    return Spawn(Instantiate(templateName, placement, parameters), owner);
  }

  // Loads a new instance on the server alone and spawns the network objects in it. loadEnded
  // follows on a later frame, also for a name that does not exist.
  void LoadScene(std::string name, std::any parameters = {});
  Signal<const LoadEnd&> loadEnded;
  // Has the client load that instance over its own scene. Does nothing when it has or is doing so.
  void LoadFor(Connection& connection, Scene& scene);
  void UnloadFor(Connection& connection, Scene& scene);
  void UnloadFor(Connection& connection, std::string_view sceneName);
  // Added: the client has loaded it and has been sent all that is in it.
  Signal<Scene&, Connection&, bool /*added*/> presenceChanged;

 private:
  friend class Replicator;
  struct Load {
    LoadEnd end;
    std::int64_t frame = 0;  // in which it was asked for
  };

  void Receive() override;
  void Flush() override;
  bool Transmit(NetworkObject& object, const detail::PortState& port, int id, const Writer& body,
                Connection* target) override;
  void NoteEdit(NetworkObject& object) override;
  void Release(NetworkObject& object) override;

  void Welcome(std::unique_ptr<Socket> socket);
  // Why a new connection is turned away, or null.
  const char* Refusal(const Socket& socket) const;
  void Attend(Connection& connection);
  void TakeFrame(Connection& connection, std::string_view bytes);
  void TakeRequest(Connection& connection, Reader& in);
  void TakeSceneLoaded(Connection& connection, Reader& in);
  void Ignore(Connection& connection, std::string_view offence);
  void Drop(Connection& connection, std::string_view reason);
  void RemoveInactive();
  void EndLoads();
  void Admit(Connection& connection, int handle);
  // Whether it was present.
  bool Dismiss(Connection& connection, int handle);
  void ForgetUnloadedScenes();

  ServerOptions options;
  std::unique_ptr<Listener> listener;
  std::vector<std::shared_ptr<Connection>> connections;
  std::vector<std::shared_ptr<Load>> loads;
  std::map<int, Ref<Scene>> scenes;  // from LoadScene, by handle
  std::unique_ptr<Replicator> replicator;
  int lastConnectionId = 0;
  bool toldFull = false;
  bool toldCrowded = false;
};

}  // namespace craterwind::net
