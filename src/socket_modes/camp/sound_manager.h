// The camp's sound board.
#pragma once

#include <string>
#include <vector>

#include "engine/device/audio.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/element.h"

namespace craterwind::socket_modes {

// <SoundManager audioSound="ui/click ui/open"/>
class SoundManager : public Behaviour {
 public:
  // An index into audioSound, so the scene's list must keep the walking sound at this place;
  // PlayerManagerMP::Walk plays it whenever a walk begins or changes over to the other button.
  static constexpr int walkClip = 4;

  void StandardClip(int soundId) const { Service<Audio>().Play(At(audioSound, soundId)); }

 private:
  void Read(Attributes& xml) override { xml.Read("audioSound", audioSound); }

  std::vector<std::string> audioSound;
};

}  // namespace craterwind::socket_modes
