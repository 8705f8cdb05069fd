#include "engine/draw/effects.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/text.h"
#include "engine/draw/placing.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"

namespace craterwind::inline engine {
namespace {

constexpr float popSeconds = 0.22f;
constexpr float fadingShare = 0.3f;  // the end of a floating number's life

// From 0 to 1, swinging a little past it.
float Overshoot(float progress) {
  const float left = Clamp01(progress) - 1;
  return 1 + left * left * (3.5f * left + 2.5f);
}

// How far a glide has come at `progress` (0 to 1) of its time, from 0 to 1: setting off and
// settling gently.
float Glided(float progress) {
  const float done = Clamp01(progress);
  return done * done * (3 - 2 * done);
}

}  // namespace

void Trail::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  if (marks.empty()) return;
  const Affine worldToWindow = toWindow * GetObject().WorldTransform().Inverse();
  Vec2 head = GetObject().WorldPosition();
  for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
    const Vec2 step = mark->position - head;
    const float left = Clamp01(1 - static_cast<float>(GetRuntime().Now() - mark->time) / life);
    if (step != Vec2{}) {
      list.emplace_back(draw::Fill{{{0, -width * left / 2}, {step.Length(), width * left}},
                                   worldToWindow * Affine::Place(head, step.Angle()),
                                   tint.Faded(alpha * left)});
    }
    head = mark->position;
  }
}

void Trail::Read(Attributes& xml) {
  sorting = SortingLayer::Shots;
  order = -1;
  Drawable::Read(xml);
  xml.Read("width", width);
  xml.Read("life", life);
  if (life <= 0) xml.RejectValue("life");
}

void Trail::OnLateFrame() {
  if (GetRuntime().IsServer()) return;
  const double now = GetRuntime().Now();
  while (!marks.empty() && now - marks.front().time >= life) marks.pop_front();
  marks.push_back({GetObject().WorldPosition(), now});
}

float NumberStack::HeldDown(float needed, double now) {
  // Each of the stack is drawn in the same frame, and by more than one camera maybe: all of them
  // go back up from where the stack stood the frame before.
  if (now != heldAt) {
    before = held;
    since = now - heldAt;
    heldAt = now;
  }
  held = std::max(needed, static_cast<float>(before - riseBack * since));
  return held;
}

// Where the overshoot's slope is nought: 10.5 left² + 5 left = 0.
float FloatingNumber::MostSwell() { return Overshoot(1 - 5 / 10.5f); }

float FloatingNumber::Reach() const { return size * TextMetrics::lineHeight / 2 * MostSwell(); }

std::string FloatingNumber::Label() const {
  return showNumber ? leftText + Fixed(number, 0) : leftText;
}

float FloatingNumber::ReachIn(float seconds) const {
  // The overshoot grows until its slope is nought, where MostSwell is.
  const float swelling = std::min((age + seconds) / popSeconds, 1 - 5 / 10.5f);
  return size * TextMetrics::lineHeight / 2 * Overshoot(swelling);
}

// Fast at first, slowing to a stop at the end of its life.
float FloatingNumber::RisenIn(float seconds) const {
  const float left = Clamp01(1 - (age + seconds) / life);
  return rise * (1 - left * left) + LiftIn(seconds);
}

float FloatingNumber::LiftIn(float seconds) const {
  if (lifts.empty()) return 0;
  const float at = std::max(liftAge + seconds, 0.0f) / liftStep;
  const auto before = static_cast<std::size_t>(at);
  if (before + 1 >= lifts.size()) return lifts.back();
  return Lerp(lifts[before], lifts[before + 1], at - static_cast<float>(before));
}

void FloatingNumber::LiftAlong(std::vector<float> along) {
  lifts = std::move(along);
  liftAge = 0;
}

void FloatingNumber::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  DrawDown(list, toWindow, alpha, 0);
}

// A fighter near the top of the view hit fast several times lifted its oldest numbers off the top,
// unread: the whole stack is drawn lower, as far as its highest must go to stay in the view.
void FloatingNumber::DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                                 const Sight& sight) {
  const float pixelsPerUnit = toWindow.yAxis.Length();
  if (!stack || !(pixelsPerUnit > 0)) return Draw(list, toWindow, alpha);
  // How far above where this one stands the highest of the stack reaches, in world units.
  const float here = GetObject().WorldPosition().y;
  float highest = RisenIn(0) + ReachIn(0);
  for (const Ref<Object>& one : stack->rising) {
    const auto* other = one ? one->Find<FloatingNumber>() : nullptr;
    if (other == nullptr) continue;
    highest =
        std::max(highest, one->WorldPosition().y - here + other->RisenIn(0) + other->ReachIn(0));
  }
  const float ceiling = sight.window.min.y + RisingNumbers::gap * pixelsPerUnit;
  const float needed = (ceiling - (toWindow.origin.y - highest * pixelsPerUnit)) / pixelsPerUnit;
  DrawDown(list, toWindow, alpha, stack->HeldDown(std::max(needed, 0.0f), GetRuntime().Now()));
}

void FloatingNumber::DrawDown(DrawList& list, const Affine& toWindow, float alpha, float down) {
  const float left = Clamp01(1 - age / life);
  const float pixelsPerUnit = toWindow.yAxis.Length();
  const float opacity = alpha * Clamp01(left / fadingShare);
  const Font font{size * pictureUnitsPerWorldUnit};
  const float scale = Overshoot(age / popSeconds) * pixelsPerUnit / pictureUnitsPerWorldUnit;
  const Vec2 centre = toWindow.origin - Vec2{0, (RisenIn(0) - down) * pixelsPerUnit};
  std::string label = Label();
  const Vec2 extent{Service<ui::Desk>().Metrics().Width(label, font),
                    font.size * TextMetrics::lineHeight};
  list.emplace_back(draw::Text{std::move(label), font, -extent / 2,
                               Affine::Place(centre, 0, {scale, scale}), tint.Faded(opacity),
                               palette::ink.Faded(opacity)});
}

void FloatingNumber::Read(Attributes& xml) {
  sorting = SortingLayer::Labels;
  order = 1;
  Drawable::Read(xml);
  xml.Read("size", size);
  xml.Read("rise", rise);
  xml.Read("life", life);
  xml.Read("number", number);
  xml.Read("leftText", leftText);
  xml.Read("showNumber", showNumber);
  if (life <= 0) xml.RejectValue("life");
}

void FloatingNumber::OnFrame() {
  age += FrameSeconds();
  liftAge += FrameSeconds();
  if (age >= life) GetObject().Destroy();
}

// A new number rises fast while one still rising from the same spot has slowed down, and would
// catch up with it and be printed over it; kinds also rise at paces of their own. Each older one
// glides up as far as it must to stay clear above the one after it, and where the new one would
// reach it before that, as one that pops up right under it, it is pushed along ahead of it: a lift
// that jumped there at once moved a number that was being read.
void LiftOver(std::vector<Ref<Object>>& rising, Object& newest) {
  constexpr float step = FloatingNumber::liftStep;
  constexpr float glideSeconds = 0.4f;
  std::erase_if(rising, [](const Ref<Object>& one) { return !one; });
  const Object* below = &newest;
  for (auto older = rising.rbegin(); older != rising.rend(); ++older) {
    const FloatingNumber& under = below->Get<FloatingNumber>();
    auto& over = (*older)->Get<FloatingNumber>();
    const float together = std::min(under.SecondsLeft(), over.SecondsLeft());
    // How much higher than it would rise by itself it must be drawn at each moment.
    std::vector<float> needed;
    for (int at = 0; at <= static_cast<int>(together / step); ++at) {
      const float after = static_cast<float>(at) * step;
      const float underTop = under.shownAt.y + under.RisenIn(after) + under.ReachIn(after + step);
      const float overBottom =
          over.shownAt.y + over.RisenIn(after) - over.LiftIn(after) - over.ReachIn(after + step);
      needed.push_back(underTop - overBottom);
    }
    const float from = over.LiftIn(0);
    const float to = std::max(*std::ranges::max_element(needed), over.LiftGoal());
    std::vector<float> lifts;
    float pushed = from;
    bool clear = true;
    for (std::size_t at = 0; at < needed.size(); ++at) {
      const float after = static_cast<float>(at) * step;
      const float now = over.LiftIn(after);
      clear = clear && now >= needed[at];
      pushed = std::max(pushed, needed[at]);
      lifts.push_back(std::max({now, pushed, from + (to - from) * Glided(after / glideSeconds)}));
    }
    if (!clear) over.LiftAlong(std::move(lifts));
    below = older->Get();
  }
  rising.emplace_back(newest);
}

Object& RisingNumbers::Show(World& world, std::string_view kind, const Placement& at, float number,
                            float floor) {
  Object& shown = world.Instantiate(kind, at);
  auto* floating = shown.Find<FloatingNumber>();
  if (floating == nullptr) return shown;
  floating->number = number;
  floating->stack = stack;
  const float lowest = floor + floating->Reach() + gap;
  if (at.position.y < lowest) shown.SetWorldPosition({at.position.x, lowest});
  floating->shownAt = shown.WorldPosition();
  LiftOver(stack->rising, shown);
  return shown;
}

void Backdrop::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  if (picture == nullptr) return;
  draw::Image tile = PlacePicture(*picture, {}, size, toWindow);
  tile.tint = tint.Faded(alpha);
  list.emplace_back(tile);
}

void Backdrop::DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                           const Sight& sight) {
  if (picture == nullptr) return;
  const Vec2 shift = follow * sight.eye + Vec2{static_cast<float>(drift * GetRuntime().Now()), 0};
  const draw::Image placed = PlacePicture(*picture, shift, size, toWindow);
  Rect tile = placed.transform.Bounds(placed.box);
  if (!(tile.size.x >= 1)) return;
  // Starts at the window's left edge, in whole pixels, so that tiles neither part nor overlap. The
  // phase is taken in double, so that the start stays within a period of the edge however far the
  // camera is: there a float no longer moves by a step, and the tiles would never end.
  const float period = every > 0 ? tile.size.x * every / size.x : tile.size.x;
  const double phase = std::fmod(double{tile.min.x} - sight.window.min.x, period);
  tile.min.x = static_cast<float>(sight.window.min.x + (phase > 0 ? phase - period : phase));
  tile.min.x = std::floor(tile.min.x);
  tile.size.x = std::round(tile.size.x);
  const float step = std::max(1.0F, std::round(period));
  for (; tile.min.x < sight.window.Max().x; tile.min.x += step) {
    if (tile.Intersection(sight.window).Empty()) continue;
    list.emplace_back(draw::Image{.picture = picture, .box = tile, .tint = tint.Faded(alpha)});
  }
}

void Backdrop::Read(Attributes& xml) {
  sorting = SortingLayer::Scenery;
  Drawable::Read(xml);
  picture = ReadPicture(GetRuntime(), xml);
  xml.Read("size", size);
  xml.Read("follow", follow);
  xml.Read("drift", drift);
  xml.Read("every", every);
  if (every < 0 || (every > 0 && !(size.x > 0))) xml.RejectValue("every");
}

}  // namespace craterwind::inline engine
