#include "desktop/offscreen.h"

#include <filesystem>

#include <SDL_image.h>

#include "desktop/paint/painter.h"
#include "desktop/surface.h"
#include "engine/core/error.h"

namespace craterwind::desktop {

std::shared_ptr<TextMetrics> MakeTextMetrics() { return std::make_shared<Fonts>(); }

void SavePng(const DrawList& list, Vec2 window, const std::string& path) {
  Painter painter(std::make_shared<Fonts>());
  do {
    painter.Paint(list, window);
  } while (painter.Provisional());

  std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
  const Surface surface = ViewOf(painter.Frame());
  if (surface == nullptr || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    Fail("cannot write {}: {}", path, SDL_GetError());
  }
}

}  // namespace craterwind::desktop
