// Dresses the players' fighters and makes their faces. The battle server knows nothing of looks:
// they come from the backend.
#pragma once

#include <vector>

#include "battle_client/screen_part.h"
#include "net/json.h"

namespace craterwind::battle_client {

class PlayerLooks final : public ScreenPart {
 private:
  void OnCreate() override;
  void OnStart() override;
  // A war without fighters of the other side says that it waits for them.
  Routine WatchForRivals();
  void OnFrame() override;
  void spawnLobby(const net::Json& data);
  void GetMe(const net::Json& data);
  bool IsOwn(const net::Json& data) const;

  std::vector<Ref<Object>> rivals;  // the fighters of the other side, while they are here
  Bound<Object> WarWaits{this, "WarWaits"};
};

}  // namespace craterwind::battle_client
