// Everyone's hit points and SP: on the row of faces, and for the player on the large bars too.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "battle_client/hud/pop.h"
#include "battle_client/screen_part.h"
#include "engine/ui/widget.h"
#include "fighter_presentation/hud/icon_face.h"

namespace craterwind::battle_client {

using fighter_presentation::Face;
using fighter_presentation::IconFace;

class FighterStatus final : public ScreenPart {
 public:
  using FighterId = battle_protocol::FighterId;
  using Gauge = battle_protocol::Gauge;

  // Tag numbers 1-3 are shown on the left and 4-6 on the right.
  void Addface(const Face& face, int tagNumber, std::string cid);
  void PlayerStartStat(const FighterId& fighter, Gauge hp, Gauge sp);
  void DamageHit(const FighterId& fighter, Gauge hp, bool isDied);
  void HpHeal(const FighterId& fighter, Gauge hp);
  void SpUsed(const FighterId& fighter, Gauge sp);
  void PlayerQuit(int tagNumber);

  // For a fighter that no battle server reports on.
  void UpdateHP(float hpbar, float hpremain);
  void UpdateSP(float spbar, float spremain);
  // Its place in the order of turns, on the face of the slot "P1" to "P6".
  void AsignTurn(int playerNum, const std::string& tag) const;
  // The panel of the player's fall and the crosses of the faces' falls, as they pop in from a fifth
  // of their size past a third more (fighter/pop), and the edges of low health.
  void NameAhead();

 private:
  // What a face is told. A fall comes with the life that is left.
  struct FaceNews {
    std::optional<float> hp;
    std::optional<float> sp;
    bool fallen = false;
  };

  void ShowOnFace(int tagNumber, const FaceNews& news);
  static void Show(IconFace& face, const FaceNews& news);
  bool IsOwn(const FighterId& fighter) const;
  void ShowOwnHp(Gauge hp);
  void ShowOwnDeath();

  std::array<Ref<IconFace>, battle_protocol::maxTagNumber + 1> iconFace;
  // The news of each face so far. A player who joins a battle under way hears how the others stand
  // before the backend sends their faces, which would otherwise show them unhurt and standing.
  std::array<FaceNews, battle_protocol::maxTagNumber + 1> told;
  Bound<ui::Slider> HpImage{this, "HpImage"};
  Bound<ui::Slider> SpImage{this, "SpImage"};
  Bound<ui::Text> HpText{this, "HpText"};
  Bound<ui::Text> SpText{this, "SpText"};
  Bound<Object> HeartBeat{this, "HeartBeat"};
  Bound<Object> ControllPanel{this, "ControllPanel"};
  Bound<Object> DeadPanel{this, "DeadPanel"};
};

}  // namespace craterwind::battle_client
