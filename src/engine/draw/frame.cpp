// One frame's picture: what the cameras see of the world, and the screens over it.
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/ui/desk.h"

namespace craterwind::inline engine {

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
}

}  // namespace craterwind::inline engine
