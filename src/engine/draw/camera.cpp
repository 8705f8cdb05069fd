/*
 * Maps between world units and window pixels, and paints the world's scenes through that mapping.
 * Waking enters a camera in a list shared by its runtime, from which Main picks one. Draw and the
 * point conversions all build on ToWindow, so for a camera that fills the window they agree on
 * where things are.
 */
#include "engine/draw/camera.h"

#include <algorithm>
#include <vector>

#include "engine/device/input.h"
#include "engine/draw/draw_order.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {
namespace {

// The cameras that would fill the window, in the order in which they woke.
struct WindowCameras {
  std::vector<Ref<Camera>> list;
};

std::vector<Ref<Camera>>& CamerasOf(Runtime& runtime) {
  auto* cameras = runtime.FindService<WindowCameras>();
  return (cameras != nullptr ? *cameras : runtime.Provide<WindowCameras>()).list;
}

}  // namespace

Ref<Camera> Camera::Main(Runtime& runtime) {
  const auto& cameras = CamerasOf(runtime);
  // Nothing leaves the list on sleep, so sleeping and gone cameras are passed over here; searching
  // from the back finds the latest to wake.
  const auto awake = std::find_if(cameras.rbegin(), cameras.rend(),
                                  [](const Ref<Camera>& one) { return one && one->Awake(); });
  return awake != cameras.rend() ? *awake : nullptr;
}

Rect Camera::View() const { return ToWindow(WholeWindow()).Inverse().Bounds(WholeWindow()); }

Vec2 Camera::WindowToWorld(Vec2 pixel) const { return ToWindow(WholeWindow()).Inverse() * pixel; }

Vec2 Camera::WorldToWindow(Vec2 world) const { return ToWindow(WholeWindow()) * world; }

float Camera::UnitsAPixel() const {
  const float height = Service<Input>().window.y;
  return height > 0 ? 2 * size / height : 0;
}

void Camera::Draw(DrawList& list, Rect window) const {
  const Sight sight{window, GetObject().WorldPosition()};
  const Affine toWindow = ToWindow(window);
  DrawOrder order(layers, &sight);
  for (const auto& scene : GetRuntime().GetWorld().Scenes()) {
    for (Object* root : scene->Roots()) order.Add(*root, toWindow, 1);
  }
  list.emplace_back(draw::BeginClip{window});
  list.emplace_back(draw::Fill{.box = window, .color = background});
  order.Draw(list);
  list.emplace_back(draw::EndClip{});
}

void Camera::Read(Attributes& xml) {
  xml.Read("size", size);
  xml.Read("background", background);
  xml.Read("inset", inset);
  layers = ReadLayers(xml, "onlyLayers").value_or(allLayers);
  // Taken away last, so a layer named in both attributes is hidden.
  layers &= ~ReadLayers(xml, "hideLayers").value_or(0);
}

void Camera::OnWake() {
  if (inset) return;
  auto& cameras = CamerasOf(GetRuntime());
  // Waking again moves a camera to the end instead of listing it twice.
  std::erase_if(cameras, [this](const Ref<Camera>& one) { return !one || one.Get() == this; });
  cameras.emplace_back(this);
}

// Only its object's place counts: a camera on a mirrored, tilted fighter still looks straight.
Affine Camera::ToWindow(Rect window) const {
  const float pixelsPerUnit = window.size.y / (2 * size);
  // Window y runs down, hence the minus: with size 5 in a window 900 pixels high a unit is 90
  // pixels, and a point one unit above the centre lands at y 360.
  Affine toWindow{{pixelsPerUnit, 0}, {0, -pixelsPerUnit}, {}};
  toWindow.origin = window.Centre() - toWindow.Direction(GetObject().WorldPosition());
  return toWindow;
}

Rect Camera::WholeWindow() const { return {{}, Service<Input>().window}; }

}  // namespace craterwind::inline engine
