// The camera of a hosted battle: it shows both camps, then follows a fighter and looks ahead of it.
// It rises and sinks only as far as it must to keep that fighter in the band of the screen that the
// controls leave free, so a fighter in a crater or in mid-jump is never drawn under a button.
// Wherever the fighter is said to be, it keeps to the field: a LimitMap beside it bounds x, and
// `lowestShown` and `highestShown` the lines that the view may show.
#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"
#include "fighter_presentation/camera/limit_map.h"

namespace craterwind::battle_client {

class CameraControllerRO final : public Behaviour {
 public:
  Ref<Object> player;
  bool gameStart = false;  // it follows `player`
  int teamID = 1;

  // Pans to the object tagged `startPoint`, to `firstTurn`, and then to the fighter `myTag`.
  // Without the two markers there is no pan.
  void RunStartCamera(std::string_view startPoint, std::string_view firstTurn,
                      std::string_view myTag);
  void StopStartCamera() { DemoIE.Stop(); }

 private:
  void OnStart() override;
  void OnFrame() override;
  // After the pans' routines, which may lead it anywhere too.
  void OnLateFrame() override;
  Routine Demo(float near, float far, Ref<Object> middle);
  Routine Glide(float from, float to);

  void Read(Attributes& xml) override;
  // The height at which the followed fighter's feet lie within the free band, nearest to rest.
  float HeightFor(Vec2 feet) const;
  // `at`, or the nearest place to it from which the view stays on the field.
  Vec2 Bounded(Vec2 at) const;
  // `offset`, or less in a window too narrow to show that much and `keptInView` behind it.
  float Ahead() const;

  float offset = 5;           // world units of look-ahead
  float keptInView = 3;       // world units, at the least, from the fighter to the window's edge
  float offsetSmoothing = 2;  // of the remaining way, each second
  // Shares of the screen's height from the top: the controls lie above `freeTop` and below
  // `freeBottom`. Both scale with the window's height, as the view does.
  float freeTop = 0.2f;
  float freeBottom = 0.72f;
  float headroom = 4.5f;  // world units from the feet to the top of the name plate
  // The lowest line of the world that the view shows; below the scenery the window's night
  // showed. The ground's strips and the cloud bank end at -13, where the fall that kills begins,
  // and the sea's front waves at -12.9 to -12.74 as they swell.
  float lowestShown = -12.7f;
  // The highest, well above any fighter's jump from the highest ground (y 0.5) with its plate.
  float highestShown = 24;
  float restY = 0;
  RoutineHandle DemoIE;
  Ref<fighter_presentation::LimitMap> field;
};

}  // namespace craterwind::battle_client
