#include "socket_modes/camp/name_plate_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <ranges>
#include <tuple>

#include "engine/draw/camera.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"
#include "socket_modes/camp/player_manager_mp.h"

namespace craterwind::socket_modes {
namespace {

// World units kept clear between two plates side by side.
constexpr float margin = 0.1f;

bool Overlap(const PlateSpan& one, const PlateSpan& other) {
  return one.left < other.right + margin && other.left < one.right + margin;
}

// In world units; zero for an avatar without a plate.
Vec2 PlateSize(const Object& plate) {
  const auto* canvas = plate.Find<ui::Canvas>();
  if (canvas == nullptr || !plate.Shown()) return {};
  for (Object* child : plate.Children()) {
    if (auto* widget = child->Find<ui::Widget>(); widget != nullptr && child->Shown()) {
      return widget->Measure({ui::unbounded, ui::unbounded}) / canvas->unit;
    }
  }
  return {};
}

// The window boxes of a widget and of each shown one below it, each on its own: a button's
// picture may stand out over its box, and a row's small buttons stand lower than its large ones.
void PartsOf(const ui::Widget& widget, std::vector<Rect>& boxes) {
  const Rect box = widget.WindowBox();
  if (box.size.x > 0 && box.size.y > 0) boxes.push_back(box);
  for (const ui::Widget* child : widget.ShownChildren()) PartsOf(*child, boxes);
}

}  // namespace

std::vector<float> PlateDrops(std::span<const PlateSpan> plates, float floor) {
  std::vector<std::size_t> order(plates.size());
  std::iota(order.begin(), order.end(), 0);
  // One that was raised is as far from its place as one dropped as much, and comes after it.
  std::ranges::sort(order, {}, [&](std::size_t i) {
    const PlateSpan& plate = plates[i];
    return std::tuple(!plate.own, std::abs(plate.lastDrop), plate.lastDrop < 0, plate.left);
  });
  std::vector<float> drops(plates.size(), 0);
  std::vector<std::size_t> placed;
  // The plate's bottom and top once dropped that far.
  const auto span = [&](std::size_t i, float drop) {
    return std::pair(plates[i].top - drop - plates[i].height, plates[i].top - drop);
  };
  for (const std::size_t i : order) {
    const auto free = [&](float drop) {
      const auto [bottom, top] = span(i, drop);
      return std::ranges::none_of(placed, [&](std::size_t other) {
        const auto [otherBottom, otherTop] = span(other, drops[other]);
        return Overlap(plates[i], plates[other]) && bottom < otherTop && otherBottom < top;
      });
    };
    // Where it hangs, or else right under one of the plates in its way; where that is below the
    // floor, over the head or right over a plate there. The lowest bottom is always free.
    float drop = 0;
    const float lowest = std::max(floor, plates[i].floor);
    if (!free(drop)) {
      // Above the floor first, then a drop before a rise, then the shorter move.
      const auto rank = [&](float move) {
        return std::tuple(span(i, move).first < lowest, move < 0, std::abs(move));
      };
      std::optional<float> best;
      const auto consider = [&](float move) {
        if (free(move) && (!best || rank(move) < rank(*best))) best = move;
      };
      const float raised = plates[i].raised;
      if (raised < 0) consider(raised);
      for (const std::size_t other : placed) {
        const auto [otherBottom, otherTop] = span(other, drops[other]);
        if (const float under = plates[i].top - otherBottom; under >= 0) consider(under);
        const float over = plates[i].top - plates[i].height - otherTop;
        if (raised < 0 && over <= raised) consider(over);
      }
      drop = best.value_or(0);
    }
    drops[i] = drop;
    placed.push_back(i);
  }
  return drops;
}

void NamePlateRows::Read(Attributes& xml) {
  std::string names;
  xml.Read("keepAbove", names);
  for (const auto part : std::views::split(names, ' ')) {
    if (!part.empty()) keepAbove.emplace_back(part.begin(), part.end());
  }
  covers.resize(keepAbove.size());
  xml.Read("overHeads", overHeads);
}

std::vector<NamePlateRows::Cover> NamePlateRows::Covers() {
  std::vector<Cover> found;
  const Ref<Camera> camera = Camera::Main(GetRuntime());
  if (!camera) return found;
  for (std::size_t i = 0; i < keepAbove.size(); ++i) {
    // The chat outlives the scene that it came with, so each is looked for where it is.
    if (!covers[i]) covers[i] = GetRuntime().GetWorld().FindByName(keepAbove[i]);
    const auto* widget = covers[i] ? covers[i]->Find<ui::Widget>() : nullptr;
    // Until it is first laid out, it has no place.
    if (widget == nullptr || !covers[i]->Shown() || widget->Box().Empty()) continue;
    std::vector<Rect> boxes;
    PartsOf(*widget, boxes);
    for (const Rect& box : boxes) {
      const Vec2 topLeft = camera->WindowToWorld(box.min);
      const Vec2 right = camera->WindowToWorld(box.Max());
      found.push_back({.left = topLeft.x, .right = right.x, .top = topLeft.y});
    }
  }
  return found;
}

void NamePlateRows::OnLateFrame() {
  std::vector<PlayerManagerMP*> walkers;
  std::vector<PlateSpan> spans;
  for (Object* root : GetObject().GetScene().Roots()) {
    auto* walker = root->Find<PlayerManagerMP>();
    if (walker == nullptr || !root->Shown() || !walker->Plate()) continue;
    const Vec2 size = PlateSize(*walker->Plate()) * std::abs(root->scale.x);
    if (size.x <= 0) continue;
    const float x = root->position.x;
    const float rest = walker->PlateRest();
    walkers.push_back(walker);
    spans.push_back({.left = x - size.x / 2,
                     .right = x + size.x / 2,
                     .top = root->position.y + rest,
                     .height = size.y,
                     .lastDrop = walker->PlateDrop(),
                     .own = walker->IsOwn(),
                     .raised = overHeads > 0 ? rest - size.y - overHeads : 0});
  }
  const std::vector<Cover> under = Covers();
  for (PlateSpan& span : spans) {
    for (const Cover& cover : under) {
      if (span.left < cover.right && cover.left < span.right) {
        span.floor = std::max(span.floor, cover.top);
      }
    }
  }
  const std::vector<float> drops = PlateDrops(spans);
  for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->DropPlate(drops[i]);
}

}  // namespace craterwind::socket_modes
