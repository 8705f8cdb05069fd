// Dresses the players' fighters and makes their faces. The battle server knows nothing of looks:
// they come from the backend.
#pragma once

#include "battle_client/screen_part.h"
#include "net/json.h"

namespace craterwind::battle_client {

class PlayerLooks final : public ScreenPart {
 private:
  void OnCreate() override;
  void OnFrame() override;
  void spawnLobby(const net::Json& data);
  void GetMe(const net::Json& data);
  bool IsOwn(const net::Json& data) const;
};

}  // namespace craterwind::battle_client
