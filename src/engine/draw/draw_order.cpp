#include "engine/draw/draw_order.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/ui/widget.h"

namespace craterwind::inline engine {

void DrawOrder::Add(Object& object, const Affine& toWindow, float alpha) {
  Visit(object, {.toWindow = toWindow, .alpha = alpha});
}

void DrawOrder::Draw(DrawList& list) { DrawGroup(0, list); }

void DrawOrder::Visit(Object& object, Context context) {
  context.alpha *= object.alpha;
  if (!object.Shown() || context.alpha <= 0) return;
  context.toWindow = context.toWindow * object.LocalTransform();
  if (object.layer != 0) context.layer = object.layer;

  // Most objects have no group and at most one drawable, so the kinds are looked up once, and the
  // drawables placed on a second pass only when there are any: a group takes in the drawables of
  // its own object too, so all groups must be open first.
  bool anyDrawable = false;
  for (const auto& behaviour : object.Behaviours()) {
    const Kind kind = KindOf(*behaviour);
    if (kind == Kind::Widget) return;
    anyDrawable |= kind == Kind::Drawable;
    if (kind != Kind::Group || !behaviour->Enabled()) continue;
    auto& group = static_cast<SortingGroup&>(*behaviour);
    groups[context.group].push_back({.rank = {group.sorting, group.order},
                                     .group = &group,
                                     .members = groups.size(),
                                     .toWindow = context.toWindow});
    context.group = groups.size();
    groups.emplace_back();
  }
  if (anyDrawable && (layers & LayerBit(context.layer)) != 0) {
    for (const auto& behaviour : object.Behaviours()) {
      if (!behaviour->Enabled() || KindOf(*behaviour) != Kind::Drawable) continue;
      auto& drawable = static_cast<Drawable&>(*behaviour);
      groups[context.group].push_back({.rank = {drawable.sorting, drawable.order},
                                       .drawable = &drawable,
                                       .toWindow = context.toWindow,
                                       .alpha = context.alpha});
    }
  }
  for (Object* child : object.Children()) Visit(*child, context);
}

void DrawOrder::DrawGroup(std::size_t group, DrawList& list) {
  std::ranges::stable_sort(groups[group], {}, &Item::rank);
  for (const Item& item : groups[group]) {
    if (item.group != nullptr) {
      if (groups[item.members].empty()) continue;
      const auto stencil = item.group->Stencil(item.toWindow);
      if (stencil) list.emplace_back(draw::BeginMask{*stencil});
      DrawGroup(item.members, list);
      if (stencil) list.emplace_back(draw::EndMask{});
    } else if (sight != nullptr) {
      item.drawable->DrawInSight(list, item.toWindow, item.alpha, *sight);
    } else {
      item.drawable->Draw(list, item.toWindow, item.alpha);
    }
  }
}

// A failing dynamic_cast is slow, and a scene has thousands of behaviours of a few dozen types.
// What a type is never changes, so the answers are kept for every frame after, in a table by the
// address of the type's description.
DrawOrder::Kind DrawOrder::KindOf(Behaviour& behaviour) {
  struct Known {
    const std::type_info* type = nullptr;
    Kind kind = Kind::Other;
  };
  constexpr std::size_t slots = 1024;  // far more than there are types
  thread_local std::array<Known, slots> kinds;
  const std::type_info* type = &typeid(behaviour);
  const std::size_t first = std::hash<const void*>{}(type) / alignof(std::type_info);
  Known* free = nullptr;
  for (std::size_t probe = 0; probe < slots && free == nullptr; ++probe) {
    Known& known = kinds[(first + probe) % slots];
    if (known.type == type) return known.kind;
    if (known.type == nullptr) free = &known;
  }
  Kind kind = Kind::Other;
  if (dynamic_cast<Drawable*>(&behaviour) != nullptr) kind = Kind::Drawable;
  if (dynamic_cast<SortingGroup*>(&behaviour) != nullptr) kind = Kind::Group;
  if (dynamic_cast<ui::Widget*>(&behaviour) != nullptr) kind = Kind::Widget;
  if (free != nullptr) *free = {type, kind};
  return kind;
}

void DrawBelow(Object& root, DrawList& list, const Affine& toWindow, float alpha) {
  DrawOrder order;
  for (Object* child : root.Children()) order.Add(*child, toWindow, alpha);
  order.Draw(list);
}

}  // namespace craterwind::inline engine
