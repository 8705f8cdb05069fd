// A field to try the socket fighters on, with the HUD that the managers of the modes give them:
// the own fighter, driven by taps and keys, beside another player's copy that only shows.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "socket_modes/mode_hud.h"

namespace craterwind::socket_modes {

// <SocketStage BattleType="1" fighter="full"/>; fighter is "full", "city" or "scene".
class SocketStage : public Behaviour, public ModeHud {
 public:
  // What the fighters asked of their manager, in order, for tests and the stage's log line.
  std::vector<std::string> heard;

  // A fighter of the stage's kind, named "Player" + its socket id and tagged `tag`.
  Object& Spawn(const std::string& socketId, Vec2 place, int team, const std::string& tag,
                int mountId = 0);
  Object& Own() const { return *own; }
  Object& Other() const { return *other; }

  void UpdateSP(float bar, float sp) override;
  void UpdateHP(float bar, float hp) override;
  void ShotStarted() override { Note("shot started"); }
  void ShotFired() override;
  void PassTurn() override;
  void Fell() override { Note("fell"); }
  void FighterDied(std::string_view tag) override { Note(fmt::format("died {}", tag)); }
  void Adopt(Object& fighter) override;
  void DragCancel(bool cancel) override;
  void Declined(std::string_view why) override { Note(std::string(why)); }

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnLateFrame() override;
  void Note(std::string line);
  // The turn battle's next turn, which its manager would start on the backend's word.
  void NextTurn();
  void ShowRowsOfMode() const;
  void StockItems() const;

  int battleType = 1;
  std::string fighter = "full";
  Ref<Object> own, other;
  Bound<ui::Slider> SpImage{this, "SpImage"};
  Bound<ui::Text> SpText{this, "SpText"};
  Bound<ui::Slider> HpImage{this, "HpImage"};
  Bound<ui::Text> HpText{this, "HpText"};
  Bound<ui::Text> stageLog{this, "stageLog"};
  Bound<Object> MainCamera{this, "MainCamera"};
};

}  // namespace craterwind::socket_modes
