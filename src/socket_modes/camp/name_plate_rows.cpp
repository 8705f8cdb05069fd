#include "socket_modes/camp/name_plate_rows.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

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

}  // namespace

std::vector<float> PlateDrops(std::span<const PlateSpan> plates) {
  std::vector<std::size_t> order(plates.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::sort(order, {}, [&](std::size_t i) {
    const PlateSpan& plate = plates[i];
    return std::tuple(!plate.own, plate.lastDrop, plate.left);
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
    // Where it hangs, or else right under one of the plates in its way.
    float drop = 0;
    if (!free(drop)) {
      drop = std::numeric_limits<float>::max();
      for (const std::size_t other : placed) {
        const float under = plates[i].top - span(other, drops[other]).first;
        if (under >= 0 && under < drop && free(under)) drop = under;
      }
    }
    drops[i] = drop;
    placed.push_back(i);
  }
  return drops;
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
    walkers.push_back(walker);
    spans.push_back({.left = x - size.x / 2,
                     .right = x + size.x / 2,
                     .top = root->position.y + walker->PlateRest(),
                     .height = size.y,
                     .lastDrop = walker->PlateDrop(),
                     .own = walker->IsOwn()});
  }
  const std::vector<float> drops = PlateDrops(spans);
  for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->DropPlate(drops[i]);
}

}  // namespace craterwind::socket_modes
