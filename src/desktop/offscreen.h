// Drawing without a window, for screenshots and tests.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "desktop/paint/bitmap.h"
#include "desktop/render/drawing.h"
#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

// Measures with the game's real fonts.
std::shared_ptr<TextMetrics> MakeTextMetrics();

// Draws frames by the way that a window on this machine takes, on SDL's offscreen video driver: a
// screenshot is what a player sees.
class Offscreen {
 public:
  explicit Offscreen(Drawing drawing = Drawing::Automatic);
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;
  ~Offscreen();

  // As a window of that many pixels shows the list, once it is as sharp as it gets.
  Bitmap Draw(const DrawList& list, Vec2 window);
  // The same through our painter, whatever draws the window.
  Bitmap Paint(const DrawList& list, Vec2 window);
  // Through SDL's renderer, or none where it cannot be opened.
  std::optional<Bitmap> DrawOnCard(const DrawList& list, Vec2 window);
  bool ThroughCard() const;
  // SDL's renderer, where it opened.
  Card* CardOrNone() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};

void SavePng(const Bitmap& frame, const std::string& path);
// Draws the list as a window of that many pixels here would, and writes it as a PNG.
void SavePng(const DrawList& list, Vec2 window, const std::string& path);

}  // namespace craterwind::desktop
