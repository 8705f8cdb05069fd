#include "socket_modes/city/clear_of_chat.h"

#include <algorithm>
#include <map>

#include "engine/draw/camera.h"
#include "engine/draw/effects.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "engine/ui/widget.h"

namespace craterwind::socket_modes {
namespace {

// The chat outlives the scene that it came with, so it is looked for where it is.
constexpr std::string_view chatView = "SmallChatView";

}  // namespace

float DropClearOfChat(Runtime& runtime, Vec2 top, float halfWidth) {
  const Ref<Object> cover = runtime.GetWorld().FindByName(chatView);
  const Ref<Camera> camera = Camera::Main(runtime);
  const auto* widget = cover ? cover->Find<ui::Widget>() : nullptr;
  if (widget == nullptr || !cover->Shown() || widget->Box().Empty() || !camera) return 0;
  const Rect box = widget->WindowBox();
  const Vec2 left = camera->WorldToWindow(top - Vec2{halfWidth, 0});
  const Vec2 right = camera->WorldToWindow(top + Vec2{halfWidth, 0});
  if (std::max(left.x, right.x) < box.min.x || std::min(left.x, right.x) > box.Max().x) return 0;
  const float below = camera->WindowToWorld({left.x, box.Max().y}).y;
  return std::max(top.y - below, 0.0f);
}

float DropClearOfChatAndItsLabels(Runtime& runtime, Vec2 top, float halfWidth) {
  float drop = DropClearOfChat(runtime, top, halfWidth);
  if (drop <= 0) return 0;
  for (Object* root : runtime.GetWorld().ActiveScene().Roots()) {
    for (const KeptClearOfChat* label : root->FindAllBelow<KeptClearOfChat>()) {
      const std::optional<Rect> box = label->BelowChat();
      if (!box || top.x + halfWidth < box->min.x || top.x - halfWidth > box->Max().x) continue;
      drop = std::max(drop, top.y - box->min.y);
    }
  }
  return drop;
}

void NumbersClearOfChat::Read(Attributes& xml) { xml.Read("halfWidth", halfWidth); }

void NumbersClearOfChat::OnLateFrame() {
  std::erase_if(rising, [](const Rising& r) { return !r.number; });
  for (Object* root : GetRuntime().GetWorld().ActiveScene().Roots()) {
    if (root->Find<FloatingNumber>() == nullptr) continue;
    if (std::ranges::none_of(rising, [&](const Rising& r) { return r.number.Get() == root; })) {
      rising.push_back({root, root->position});
    }
  }
  // The numbers of one stack go down together, as far as the one that reaches highest now must:
  // each one dropped by its own amount, lift included, ended at the same ceiling as the newer one
  // that it was lifted clear of, and was printed over it. A stack rises back gently where it need
  // not stand so low any more, as when its highest goes: at once it jumped by a number's height.
  const float mostBack = NumberStack::riseBack * FrameSeconds();
  std::map<const NumberStack*, float> stackDrops;
  std::vector<float> drops;
  for (Rising& r : rising) {
    const auto* floating = r.number->Find<FloatingNumber>();
    const float above = floating != nullptr ? floating->RisenIn(0) + floating->ReachIn(0) : 0;
    const float drop =
        std::max(DropClearOfChatAndItsLabels(GetRuntime(), r.from + Vec2{0, above}, halfWidth),
                 r.drop - mostBack);
    drops.push_back(drop);
    if (floating != nullptr && floating->stack) {
      float& most = stackDrops[floating->stack.get()];
      most = std::max(most, drop);
    }
  }
  for (std::size_t at = 0; at < rising.size(); ++at) {
    Rising& r = rising[at];
    const auto* floating = r.number->Find<FloatingNumber>();
    r.drop = floating != nullptr && floating->stack ? stackDrops[floating->stack.get()] : drops[at];
    r.number->position = r.from - Vec2{0, r.drop};
  }
}

void KeptClearOfChat::Read(Attributes& xml) {
  xml.Read("halfWidth", halfWidth);
  xml.Read("halfHeight", halfHeight);
}

void KeptClearOfChat::OnStart() { home = GetObject().position; }

void KeptClearOfChat::OnLateFrame() {
  Object& label = GetObject();
  label.position = home;
  const Vec2 top = label.WorldPosition() + Vec2{0, halfHeight};
  const float drop = DropClearOfChat(GetRuntime(), top, halfWidth);
  dropped = drop > 0;
  label.position = home - Vec2{0, drop};
}

std::optional<Rect> KeptClearOfChat::BelowChat() const {
  if (!dropped || !GetObject().Active()) return std::nullopt;
  const Vec2 middle = GetObject().WorldPosition();
  return Rect{middle - Vec2{halfWidth, halfHeight}, Vec2{halfWidth, halfHeight} * 2};
}

}  // namespace craterwind::socket_modes
