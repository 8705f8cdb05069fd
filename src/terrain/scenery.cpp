/*
 * Plants props along a landscape once, while the attributes are read, and afterwards only decides
 * which of them to draw. All random choices come from one seeded generator, so the order of the
 * draws from it is part of the result. Digging removes no prop from the list: each is tested
 * against the map's secondary layer whenever it is about to be drawn. A separate behaviour moves
 * its object sideways with the camera.
 */
#include "terrain/scenery.h"

#include <array>

#include "engine/draw/camera.h"
#include "engine/draw/placing.h"
#include "engine/scene/assets.h"
#include "terrain/click_and_destroy_optimized.h"
#include "terrain/ground.h"

namespace craterwind::terrain {
namespace {

// World units.
constexpr float rootDepth = 0.2f;
constexpr float clearOfEnds = 1.2f;
// DrawInSight tests roots, not pictures, so it widens the view by half of this. A wider prop could
// vanish while its edge is still in view.
constexpr float widestProp = 10;

// Few, since a picture is rasterised anew for every size at which it is shown.
constexpr std::array sizeSteps{0.0f, 0.5f, 1.0f};

}  // namespace

void Scatter::Read(Attributes& xml) {
  // Set before Drawable::Read, so that they are in place as defaults when it reads the attributes.
  sorting = SortingLayer::Ground;
  order = -1;  // the ground hides their feet
  Drawable::Read(xml);
  Rules rules;
  for (const std::string& name : xml.Get<std::vector<std::string>>("pictures")) {
    rules.pictures.push_back(&GetRuntime().GetAssets().GetPicture(name));
  }
  if (rules.pictures.empty()) xml.RejectValue("pictures");
  // Plant steps by as little as 0.45 times this, and a step of zero or less would never reach the
  // land's right end.
  if (xml.Read("every", rules.every) && rules.every < 0.1f) xml.RejectValue("every");
  xml.Read("size", rules.size);
  xml.Read("sink", rules.sink);
  xml.Read("steepest", rules.steepest);
  xml.Read("lean", rules.lean);
  Random random(static_cast<std::uint64_t>(xml.Get("seed", 1)));
  for (const Land& land : ReadLandscape(GetRuntime(), xml).lands) Plant(land, rules, random);
}

void Scatter::OnCreate() { map = GetObject().FindAbove<ClickAndDestroyOptimized>(); }

void Scatter::Plant(const Land& land, const Rules& rules, Random& random) {
  const int kinds = static_cast<int>(rules.pictures.size());
  int kind = random.Int(0, kinds);
  // With every = 4 the gaps run from 1.8 to 6.2 units and average 4.
  const auto gap = [&] { return rules.every * random.Float(0.45f, 1.55f); };
  for (float x = land.Left() + clearOfEnds + gap() / 3; x < land.Right() - clearOfEnds;
       x += gap()) {
    const float slope = land.Slope(x);
    // A steep place is skipped before size and kind are drawn, so changing `steepest` also changes
    // the props that follow.
    if (std::abs(slope) > rules.steepest) continue;
    const float size = Lerp(rules.size.x, rules.size.y, random.Pick(sizeSteps));
    // Never the same picture twice in a row.
    kind = (kind + random.Int(1, kinds)) % kinds;
    const Vec2 foot{x, land.Top(x) - rules.sink};
    props.push_back(
        {.picture = At(rules.pictures, kind),
         .placement = Affine::Place(foot, Degrees(std::atan(slope)) * rules.lean, {size, size}),
         .root = {x, land.Top(x) - rootDepth}});
  }
}

void Scatter::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  for (const Prop& prop : props) DrawProp(prop, list, toWindow, alpha);
}

void Scatter::DrawInSight(DrawList& list, const Affine& toWindow, float alpha, const Sight& sight) {
  const Rect view = toWindow.Inverse().Bounds(sight.window).Grown(widestProp / 2);
  for (const Prop& prop : props) {
    if (view.Contains(prop.root)) DrawProp(prop, list, toWindow, alpha);
  }
}

void Scatter::DrawProp(const Prop& prop, DrawList& list, const Affine& toWindow,
                       float alpha) const {
  // The root is taken as a world point, so the Scatter's own space has to match the world's.
  // Ground without a map keeps all its props.
  if (map && map->secondaryLayer && !map->secondaryLayer->IsOccupied(prop.root)) return;
  draw::Image image = PlacePicture(*prop.picture, {}, {}, toWindow * prop.placement);
  image.tint = tint.Faded(alpha);
  list.emplace_back(image);
}

void FollowCamera::OnLateFrame() {
  if (const Ref<Camera> camera = Camera::Main(GetRuntime())) {
    GetObject().SetWorldPosition(
        {camera->GetObject().WorldPosition().x, GetObject().WorldPosition().y});
  }
}

}  // namespace craterwind::terrain
