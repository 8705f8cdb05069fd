// Fills a landscape's outline with pixels.
#pragma once

#include "engine/draw/draw_list.h"
#include "terrain/landscape.h"
#include "terrain/soil.h"

namespace craterwind::terrain {

// The part of the world that a picture shows.
struct Canvas {
  Vec2 corner;  // lower left
  int width = 0;
  int height = 0;
  int pixelsPerUnit = 32;
};

// Opaque where there is ground, and clear elsewhere.
PixelBuffer PaintSilhouette(const Landscape& landscape, Canvas canvas);
// The ground as it is seen: a textured body, a lit cap and an ink outline.
PixelBuffer PaintSurface(const Landscape& landscape, Canvas canvas, const Soil& soil);
// The scorched inside of the ground, which shows around a crater.
PixelBuffer PaintScorch(const Landscape& landscape, Canvas canvas, const Soil& soil);

}  // namespace craterwind::terrain
