// Many pictures side by side, each over its name.
#pragma once

#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/scene/assets.h"

namespace craterwind::tools {

struct ContactSheet {
  float width = 0;  // pixels
  float cell = 0;
  Color background;

  // A name is a picture, with or without parameters, or a folder of them. Returns the sheet's size.
  Vec2 Draw(Assets& assets, const std::vector<std::string>& names, DrawList& list) const;
};

}  // namespace craterwind::tools
