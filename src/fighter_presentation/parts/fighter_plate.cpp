#include "fighter_presentation/parts/fighter_plate.h"

#include <algorithm>

#include "engine/draw/camera.h"

namespace craterwind::fighter_presentation {
namespace {

// Measuring a plate lays its texts out, which is too much for every frame.
constexpr float secondsBetweenLooks = 0.2f;
constexpr float secondsToSettle = 0.12f;
constexpr float gap = 0.04f;
constexpr float edgeMargin = 0.1f;  // between a plate shifted into the view and its edge

}  // namespace

float LiftClearOf(Rect plate, std::span<const Rect> taken) {
  const float restingHeight = plate.min.y;
  const auto overlaps = [&plate](Rect other) { return !plate.Intersection(other).Empty(); };
  // It only rises, so it meets each of them at most once.
  for (std::size_t tries = 0; tries < taken.size(); ++tries) {
    const auto other = std::ranges::find_if(taken, overlaps);
    if (other == taken.end()) break;
    plate.min.y = other->Max().y + gap;
  }
  return plate.min.y - restingHeight;
}

void FighterPlate::OnCreate() {
  canvas = GetObject().Get<ui::Canvas>();
  if (!GetObject().Children().empty()) plate = GetObject().Children().front()->Find<ui::Widget>();
  if (!plate) return Log().Warn("The plate of {} has nothing to keep clear", GetObject().Path());
  auto& all = Service<FighterPlates>().all;
  std::erase_if(all, [](const Ref<FighterPlate>& other) { return !other; });
  all.emplace_back(*this);
  Start(KeepClear());
}

void FighterPlate::OnLateFrame() {
  if (!plate) return;
  FindRoom();
  lift = Lerp(lift, wantedLift, FrameSeconds() / secondsToSettle);
  plate->layout.offset.y = -lift * canvas->unit;
  plate->layout.offset.x = ShiftIntoView(width) * canvas->unit;
}

float FighterPlate::ShiftIntoView(float plateWidth) const {
  const Ref<Camera> camera = Camera::Main(GetRuntime());
  if (!camera || !(plateWidth > 0)) return 0;
  const Rect view = camera->View();
  const float half = plateWidth / 2 + edgeMargin;
  // One wider than the view stays centred over its fighter.
  if (2 * half >= view.size.x) return 0;
  const float x = GetObject().WorldPosition().x;
  // It moves no further than keeps it over its fighter, so that the plate of one beyond the view
  // stays beyond it with the fighter rather than stand at the edge.
  const float shift = std::clamp(x, view.min.x + half, view.Max().x - half) - x;
  return std::clamp(shift, -plateWidth / 2, plateWidth / 2);
}

Routine FighterPlate::KeepClear() {
  for (;;) {
    co_await Seconds(secondsBetweenLooks);
    resting = {};
    if (Awake() && Seen()) {
      resting = RestingRoom();
      resting.min -= GetObject().WorldPosition();
      width = resting.size.x;
    }
  }
}

bool FighterPlate::Seen() const {
  for (const Object* up = &GetObject(); up != nullptr; up = up->Parent()) {
    if (up->alpha <= 0) return false;
  }
  return true;
}

Rect FighterPlate::RestingRoom() const {
  const Vec2 size = plate->Measure({ui::unbounded, ui::unbounded}) / canvas->unit;
  // The anchor is the point of the plate (y down) that hangs at the canvas: mostly its bottom, but
  // a tower's or a wall's plate hangs from its top.
  const Vec2 anchor = plate->layout.anchor.value_or(Vec2{0.5f, 1});
  return {GetObject().WorldPosition() - Vec2{size.x * anchor.x, size.y * (1 - anchor.y)}, size};
}

// Each frame, from the size measured at the last look: fighters and the camera move between
// looks, and a lift decided at one stood over a neighbour's plate gone from under it, or under one
// come over it, until the next.
void FighterPlate::FindRoom() {
  room = {};
  if (resting.Empty()) return;
  std::vector<Rect> taken;
  for (const Ref<FighterPlate>& older : Service<FighterPlates>().all) {
    if (older.Get() == this) break;
    if (older && !older->room.Empty()) taken.push_back(older->room);
  }
  room = {GetObject().WorldPosition() + resting.min, resting.size};
  room.min.x += ShiftIntoView(width);
  wantedLift = LiftClearOf(room, taken);
  room.min.y += wantedLift;
}

float FighterPlate::Top() const {
  if (!plate) return GetObject().WorldPosition().y;
  return RestingRoom().Max().y + std::max(lift, wantedLift);
}

}  // namespace craterwind::fighter_presentation
