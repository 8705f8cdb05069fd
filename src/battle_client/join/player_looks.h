// Dresses the players' fighters and makes their faces. The battle server knows nothing of looks:
// they come from the backend.
#pragma once

#include <string>
#include <vector>

#include "avatar/avatar_builder.h"
#include "battle_client/screen_part.h"
#include "net/json.h"

namespace craterwind::battle_client {

class PlayerLooks final : public ScreenPart {
 public:
  // At most so many fighters are asked about at once, and an answer is waited for so long before
  // that fighter may be asked about again. A battle has six players.
  static constexpr std::size_t mostUnanswered = 16;
  static constexpr double answerSeconds = 10;

  const std::vector<Ref<Object>>& Rivals() const { return rivals; }

 private:
  void OnCreate() override;
  void OnStart() override;
  // A war without fighters of the other side says that it waits for them.
  Routine WatchForRivals();
  void OnFrame() override;
  void spawnLobby(const net::Json& data);
  void AskAbout(const avatar::charLocator& who);
  void GetMe(const net::Json& data);
  bool IsOwn(const net::Json& data) const;

  struct Ask {
    std::string cid;
    double at = 0;
  };
  std::vector<Ask> unanswered;
  bool toldOfTooMany = false;

  std::vector<Ref<Object>> rivals;  // the fighters of the other side, while they are here
  bool rivalsCame = false;          // in this battle, ever
  Ref<Object> ownDot;
  Bound<Object> WarWaits{this, "WarWaits"};
  Bound<Object> WarWaitsYet{this, "WarWaitsYet"};
  Bound<Object> WarWaitsAgain{this, "WarWaitsAgain"};
};

}  // namespace craterwind::battle_client
