// A scene or a template as the engine alone shows it: the game's own behaviours do nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/scene/runtime.h"

namespace craterwind::tools {

struct Still {
  std::string scene;
  std::string templateName;
  std::vector<std::string> parameters;  // "name=value"
  std::vector<std::string> shownIds;
  Vec2 window{1280, 720};
  float seconds = 0.1f;
  // A camera of its own is added when there is none, or when this half height is given.
  float cameraSize = 0;
  Vec2 eye;
  Color background;

  void Draw(Runtime& runtime, DrawList& list) const;
};

}  // namespace craterwind::tools
