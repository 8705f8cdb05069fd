// The manager of a walking scene: its map picture, its walk buttons and its gauges.
#pragma once

#include <optional>
#include <string>

#include "engine/ui/slider.h"
#include "socket_modes/camp/camera_controller_mp.h"
#include "socket_modes/camp/sound_manager.h"

namespace craterwind::socket_modes {

// <GameManagerMP map="1"/>; without `map` it shows the one that the backend has named.
class GameManagerMP : public Behaviour {
 public:
  // Every map is level, and its street ends this far to each side of the middle.
  static constexpr float halfWidth = 24;

  Bound<CameraControllerMP> cam{this, "MainCamera"};
  Bound<SoundManager> soundManager{this, "GameManagerMp"};
  Bound<ui::Button> Button1{this, "Button1"};
  Bound<ui::Button> Button2{this, "Button2"};
  Ref<Object> MyPlayer;
  std::string charName;

  // The own avatar has arrived: the camera follows it, and the cover is lifted.
  void Welcome(Object& player);

  // The gauges stay hidden until one of these is called.
  void AssignName() const;
  void UpdateSP(float spbar, float spremain) const { ShowGauge("Sp", spbar, spremain); }
  void UpdateHP(float hpbar, float hpremain) const { ShowGauge("Hp", hpbar, hpremain); }

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnFrame() override;
  void ShowGauge(std::string_view kind, float fill, float remaining) const;

  Bound<Object> BattleMapPos{this, "BattleMapPos"};
  Bound<Object> BlockPanel{this, "arrivalCover"};
  Bound<Object> gauges{this, "campGauges"};
  std::optional<int> fixedMap;
};

}  // namespace craterwind::socket_modes
