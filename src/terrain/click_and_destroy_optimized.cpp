#include "terrain/click_and_destroy_optimized.h"

#include <algorithm>

#include "engine/scene/element.h"
#include "terrain/crater_tables.h"

namespace craterwind::terrain {
namespace {

// The outline's hole is `Crater::rimWidth` smaller than the crater. Its box corner moves this many
// pixels right and up, which leaves its centre 2 right of and above the crater's.
constexpr int holeOffCentre = 2;
constexpr int outlineShift = Crater::rimWidth + holeOffCentre;

// Far enough out to miss every layer, and near enough to add a stamp to without overflow.
int ToPixel(float scaled) {
  constexpr int farthest = 1 << 24;
  return std::isfinite(scaled) ? std::clamp(TruncateToInt(scaled), -farthest, farthest) : farthest;
}

}  // namespace

Pixel StampCorner(Vec2 offset, int pixelsPerUnit, int radius) {
  const Vec2 scaled = offset * static_cast<float>(pixelsPerUnit);
  return {ToPixel(scaled.x) - radius, ToPixel(scaled.y) - radius};
}

void ClickAndDestroyOptimized::Read(Attributes& xml) {
  xml.Read("primaryLayer", primaryId);
  xml.Read("secondaryLayer", secondaryId);
  xml.Read("thirdLayer", thirdId);
  xml.Read("Xgap", Xgap);
  xml.Read("Ygap", Ygap);
}

void ClickAndDestroyOptimized::OnCreate() {
  if (!primaryId.empty()) primaryLayer = GetObject().Part<PaintableLayer>(primaryId);
  if (!secondaryId.empty()) secondaryLayer = GetObject().Part<PaintableLayer>(secondaryId);
  if (!thirdId.empty()) thirdLayer = GetObject().Part<PaintableLayer>(thirdId);
}

void ClickAndDestroyOptimized::PinPoint(Vec2 at, int circleSize, const Shape& destroyCircle) {
  if (!primaryLayer) return;
  primaryLayer->Paint(
      {.Shape = destroyCircle,
       .Position = StampCorner(Vec2{Xgap, Ygap} + at, primaryLayer->PPU, circleSize),
       .DestructionMode = DestructionMode::DESTROY});
}

void ClickAndDestroyOptimized::PinPointLocal(Vec2 at, int circleSize, const Shape& destroyCircle,
                                             const Shape& outlineCircle) {
  const Ref<PaintableLayer>& measure = secondaryLayer ? secondaryLayer : thirdLayer;
  if (!measure) return;
  const Pixel corner = StampCorner(Vec2{Xgap, Ygap} + at, measure->PPU, circleSize);
  if (secondaryLayer) secondaryLayer->Paint({destroyCircle, corner});
  if (!thirdLayer) return;
  thirdLayer->Paint({outlineCircle, {corner.x + outlineShift, corner.y + outlineShift}});
}

}  // namespace craterwind::terrain
