// Drawing without a window, for screenshots and tests.
#pragma once

#include <memory>
#include <string>

#include "engine/draw/draw_list.h"

namespace craterwind::desktop {

// Measures with the game's real fonts.
std::shared_ptr<TextMetrics> MakeTextMetrics();

// Paints the list as a window of that many pixels would, and writes it as a PNG.
void SavePng(const DrawList& list, Vec2 window, const std::string& path);

}  // namespace craterwind::desktop
