#include "session/presence/spawners.h"

#include <array>
#include <optional>

#include "session/network_client.h"
#include "session/user_account_manager.h"

namespace craterwind::session {
namespace {

constexpr float delaySeconds = 2;

struct SpawnerKind {
  std::string_view element;
  std::string_view request;
  bool asksForMoney = false;
  std::optional<int> onlyInCity{};  // a value of UseCity
};

constexpr std::array<SpawnerKind, 4> kinds{{
    {.element = "SpawnPlayer", .request = "joinCountry", .asksForMoney = true},
    {.element = "SpawnPlayerBorder", .request = "joinMainBorder", .onlyInCity = 2},
    {.element = "SpawnPlayerCity", .request = "joinMainCity"},
    {.element = "SpawnPlayerGame", .request = "Imready"},
}};

class Spawner : public Behaviour {
 public:
  explicit Spawner(const SpawnerKind& kind) : kind(kind) {}

 private:
  void OnStart() override {
    if (kind.onlyInCity && kind.onlyInCity != Service<UserAccountManager>().UseCity) return;
    After(delaySeconds, [this] {
      auto& link = Service<NetworkClient>();
      link.Emit(kind.request);
      if (kind.asksForMoney) link.Emit("UpdateMoney");
    });
  }

  const SpawnerKind& kind;
};

}  // namespace

void DefineSpawners(World& world) {
  for (const SpawnerKind& kind : kinds) {
    world.Define(std::string(kind.element), [&kind] { return std::make_unique<Spawner>(kind); });
  }
}

}  // namespace craterwind::session
