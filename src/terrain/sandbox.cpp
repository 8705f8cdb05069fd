/*
 * Digs and builds ground at the pointer through handlers, and drops a template there on a key
 * press. The layers and both round stamps are prepared in OnStart, which has to run before a
 * handler does. Each handler turns a point relative to the primary layer into a stamp's corner and
 * paints there.
 */
#include "terrain/sandbox.h"

#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "terrain/click_and_destroy_optimized.h"

namespace craterwind::terrain {
namespace {

constexpr Color black = Color::Rgb(0);
constexpr Vec2 fixedPoint{22, 11};

Vec2 PointerInWorld(Runtime& runtime) {
  return Camera::Main(runtime)->WindowToWorld(runtime.Service<Input>().Pointer());
}

}  // namespace

void ClickAndDestroy::Read(Attributes& xml) {
  primaryId = xml.Get("primaryLayer");
  xml.Read("secondaryLayer", secondaryId);
  xml.Read("circleSize", circleSize);
  xml.Read("outlineSize", outlineSize);
}

void ClickAndDestroy::OnStart() {
  primaryLayer = GetObject().Part<PaintableLayer>(primaryId);
  if (!secondaryId.empty()) secondaryLayer = GetObject().Part<PaintableLayer>(secondaryId);
  // Made once, while the corners are worked out from circleSize at each paint. Whoever changes a
  // size later has to make the stamps again.
  destroyCircle = Shape::GenerateShapeCircle(circleSize);
  outlineCircle = Shape::GenerateShapeCircle(circleSize + outlineSize);
}

void ClickAndDestroy::OnLeftMouseButtonClick() { Dig(PointerOnLayer()); }

void ClickAndDestroy::OnRightMouseButtonClick() {
  primaryLayer->Paint({.Shape = destroyCircle,
                       .Position = StampCorner(PointerOnLayer(), primaryLayer->PPU, circleSize),
                       .Color = black,
                       .DestructionMode = DestructionMode::BUILD});
}

void ClickAndDestroy::PinPoint() { Dig(fixedPoint); }

Vec2 ClickAndDestroy::PointerOnLayer() const {
  return PointerInWorld(GetRuntime()) - primaryLayer->GetObject().WorldPosition();
}

// The offset is measured from the primary layer and used for both, so the craters line up only if
// the layers share an origin. At equal PPU the default outline stamp has radius 20 against 16,
// which leaves a rim of 4 pixels around the hole.
void ClickAndDestroy::Dig(Vec2 offset) {
  primaryLayer->Paint({.Shape = destroyCircle,
                       .Position = StampCorner(offset, primaryLayer->PPU, circleSize),
                       .DestructionMode = DestructionMode::DESTROY});
  if (!secondaryLayer) return;
  secondaryLayer->Paint(
      {.Shape = outlineCircle,
       .Position = StampCorner(offset, secondaryLayer->PPU, circleSize + outlineSize),
       .Color = black.Faded(0.75f)});
}

void MouseBallSpawn::Read(Attributes& xml) { ball = xml.Get("ball"); }

void MouseBallSpawn::OnFrame() {
  if (!Service<Input>().Pressed("B")) return;
  GetRuntime().GetWorld().Instantiate(ball, {PointerInWorld(GetRuntime())});
}

}  // namespace craterwind::terrain
