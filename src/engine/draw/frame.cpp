// One frame's picture: what the cameras see of the world, and the screens over it.
#include <cmath>

#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/draw/placing.h"
#include "engine/ui/desk.h"

namespace craterwind::inline engine {
namespace {

// An upright picture that does not glide is painted from the nearest whole pixel anyway. Put
// there in the list, one that drifts by a fraction of a pixel a frame, as a slow cloud does, is
// the same command in each frame until its pixels move, and nothing is painted again before.
void SnapToPixels(DrawList& list) {
  for (draw::Command& command : list) {
    auto* image = std::get_if<draw::Image>(&command);
    if (image == nullptr || image->glides || !Upright(image->transform)) continue;
    const Vec2 corner = image->transform.Bounds(image->box).min;
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) continue;
    // From the corner without the origin, so that a picture that rests is the very same command
    // in every frame, to the last bit.
    Affine turn = image->transform;
    turn.origin = {};
    image->transform.origin = Vec2{std::floor(corner.x + 0.5f), std::floor(corner.y + 0.5f)} -
                              turn.Bounds(image->box).min;
  }
}

}  // namespace

void DrawFrame(Runtime& runtime, Vec2 window, DrawList& list) {
  runtime.Service<Input>().window = window;
  const Rect whole{{}, window};
  if (const Ref<Camera> camera = Camera::Main(runtime)) {
    camera->Draw(list, whole);
  } else {
    list.emplace_back(draw::Fill{.box = whole, .color = palette::night});
  }
  auto& desk = runtime.Service<ui::Desk>();
  desk.Arrange();
  desk.Draw(list);
  SnapToPixels(list);
}

}  // namespace craterwind::inline engine
