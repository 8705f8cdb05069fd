#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/scene/assets.h"

namespace craterwind::inline engine::ui {

void Slider::ReadLook(Attributes& xml) {
  Control::ReadLook(xml);
  ReadPicture(xml, "bar", bar);
  ReadPicture(xml, "knob", knob);
  xml.Read("barTint", barTint);
  SetSilently(xml.Get("value", value));
}

void Slider::Set(float newValue) {
  if (std::exchange(value, Clamp01(newValue)) != Clamp01(newValue)) changed.Emit(value);
}

// A gauge is all track; a slider keeps room for its knob around a thinner one.
Rect Slider::Track() const {
  const Vec2 size = Box().size;
  if (knob == nullptr) return {{}, size};
  const Vec2 margin{knob->size.x / 2, size.y * 0.3f};
  return {margin, size - margin * 2};
}

void Slider::OnPointer(PointerEvent::Kind kind, Vec2 at) {
  if (!Interactable() || kind == PointerEvent::Kind::Cancel) return;
  Set((at.x - Track().min.x) / Track().size.x);
}

void Slider::DrawSelf(const Paint& paint) {
  const Rect track = Track();
  const Rect filled{track.min, {track.size.x * value, track.size.y}};
  DrawPicture(paint, background, track, tint);
  if (value > 0) {
    // Anything in it shows as long as the bar is high at least, so that its round end shows whole:
    // a sliver would fall inside the end's outline, and a fighter with a little life left would
    // seem to have none. A knob stays at the value itself.
    const float end = std::min(track.size.y, track.size.x);
    const Rect shown{track.min, {std::max(filled.size.x, end), track.size.y}};
    // The whole bar under a clip, so that its picture is drawn at one size only.
    paint.list.emplace_back(draw::BeginClip{paint.toWindow.Bounds(shown)});
    DrawPicture(paint, bar, track, barTint);
    paint.list.emplace_back(draw::EndClip{});
  }
  if (knob == nullptr) return;
  const Vec2 size = knob->size * (Hovered() ? 1.1f : 1.0f);
  DrawPicture(paint, knob, {Vec2{filled.Max().x, track.Centre().y} - size / 2, size},
              palette::white.Faded(Interactable() ? 1 : 0.5f));
}

}  // namespace craterwind::inline engine::ui
