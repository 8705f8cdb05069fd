// Particles, trails, floating numbers and parallax. They draw on their own random source, so they
// never disturb the rules' numbers.
#pragma once

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/draw/drawable.h"

namespace craterwind::inline engine {

class World;
struct Placement;

// Pairs are "from to" ranges, but for size and colours, which run over a particle's life.
// <Particles picture="fx/puff" burst="12" rate="0" duration="0" life="0.4 0.8" speed="2 5"
//            direction="0 360" area="0 0" gravity="0" drag="0" size="0.5 0.1" spin="-90 90"
//            color="white" endColor="#FFFFFF00" aligned="false" local="false" prewarm="false"/>
// Starts when it wakes; a duration of 0 emits at `rate` for ever. `size` is a width in world units,
// `area` a box around the object, and a positive `gravity` pulls down.
class Particles : public Drawable {
 public:
  float simulationSpeed = 1;
  float rate = 0;
  Vec2 drift;  // added to every particle's velocity: the wind

  void Play();
  void Stop();
  void Burst(int count);

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;

 private:
  struct Style {
    const Picture* picture = nullptr;
    int burst = 0;
    float duration = 0;
    Vec2 life{0.4f, 0.8f};
    Vec2 speed{2, 5};
    Vec2 direction{0, 360};
    Vec2 area;
    float gravity = 0;
    float drag = 0;
    Vec2 size{0.5f, 0.1f};
    Vec2 spin;
    Color color;
    Color endColor;
    bool aligned = false;
    bool local = false;
    bool prewarm = false;
  };
  // In world space, or in the object's own when the style is local.
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float angle = 0;
    float spin = 0;
    float scale = 1;
    float age = 0;
    float life = 1;
  };

  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnWake() override { Play(); }
  void OnSleep() override;
  void OnFrame() override;
  void Advance(float seconds);
  void Emit(int count);
  float Between(Vec2 range) { return random.Float(range.x, range.y); }

  Style style;
  Random random{0};
  std::vector<Particle> particles;
  bool emitting = false;
  bool fresh = false;  // played, and not yet advanced
  float playedFor = 0;
  float owed = 0;  // the fraction of a particle that `rate` has earned
};

// A tapering ribbon along the way that its object came. <Trail width="0.3" life="0.4" tint="gold"/>
class Trail : public Drawable {
 public:
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;

 private:
  struct Mark {
    Vec2 position;
    double time = 0;
  };

  void Read(Attributes& xml) override;
  void OnLateFrame() override;
  void OnSleep() override { marks.clear(); }

  float width = 0.3f;
  float life = 0.4f;
  std::deque<Mark> marks;  // oldest first
};

// What the numbers that rise from one spot, as over one fighter, share.
struct NumberStack {
  // How fast, in world units a second, a stack held down goes back up where it need not stand so
  // low any more, as when its highest number goes.
  static constexpr float riseBack = 1.5f;

  // How far down to draw them this frame, at the least `needed`: down at once, back up gently.
  float HeldDown(float needed, double now);

  std::vector<Ref<Object>> rising;  // oldest first

 private:
  float held = 0;    // world units
  float before = 0;  // held, the frame before
  double since = 0;  // seconds from that frame to this one
  double heldAt = -std::numeric_limits<double>::infinity();
};

// A number or text that pops, rises, fades and destroys its object. Never mirrored or tilted.
// <FloatingNumber size="0.8" rise="1.5" life="1.2" tint="red" leftText="-" showNumber="true"/>
class FloatingNumber : public Drawable {
 public:
  float number = 0;
  std::string leftText;
  bool showNumber = true;
  // Shared by the numbers that rise from one spot, which are drawn lower together where the
  // highest would leave the top of the view; none for one on its own.
  std::shared_ptr<NumberStack> stack;
  // Where it stood in the world as it was shown. The numbers of a stack are kept apart from there:
  // what moves a stack, as the city's chat does, moves all of it, but not yet a number just shown.
  Vec2 shownAt;

  // How far it swells past its size as it pops up, from nothing.
  static float MostSwell();
  // How far, in world units, it reaches below its centre at its largest.
  float Reach() const;
  // How far it reaches below its centre so many seconds from now, at the most up to then: it
  // grows as it pops up and keeps its largest reach after that.
  float ReachIn(float seconds) const;
  // How far above where it stands it will be drawn so many seconds from now, in world units, its
  // lift included.
  float RisenIn(float seconds) const;
  // The seconds it still has before it goes.
  float SecondsLeft() const { return life - age; }
  // The seconds between two steps of a lift.
  static constexpr float liftStep = 1 / 120.0f;
  // From now on it is drawn `along[n]` higher than it would rise by itself n steps from now, and
  // the last of them after that.
  void LiftAlong(std::vector<float> along);
  // How much higher than it would rise by itself it will be drawn so many seconds from now.
  float LiftIn(float seconds) const;
  // How much higher it is drawn in the end.
  float LiftGoal() const { return lifts.empty() ? 0 : lifts.back(); }

  std::string Label() const;
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
  void DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                   const Sight& sight) override;

 private:
  void Read(Attributes& xml) override;
  void OnFrame() override;
  // Drawn `down` world units lower than it stands.
  void DrawDown(DrawList& list, const Affine& toWindow, float alpha, float down);

  float size = 0.8f;
  float rise = 1.5f;
  float life = 1.2f;
  float age = 0;
  std::vector<float> lifts;  // begun `liftAge` seconds ago
  float liftAge = 0;
};

// Keeps the numbers rising from one spot readable: glides each of `rising` (objects that carry a
// FloatingNumber, oldest first; gone ones are dropped) up clear above the one after it for the
// rest of their lives, each from where it was shown, then adds `newest`.
void LiftOver(std::vector<Ref<Object>>& rising, Object& newest);

// The numbers that rise from one spot, as over a fighter, kept readable and within the view.
class RisingNumbers {
 public:
  // Between a number at its largest and the top of what stands under it, in world units.
  static constexpr float gap = 0.1f;

  // Makes a number from the template `kind` that shows `number`, at `at` or, higher, clear above
  // `floor` (the top of a plate under the spot, say), and glides the older ones clear above it.
  Object& Show(World& world, std::string_view kind, const Placement& at, float number,
               float floor = -std::numeric_limits<float>::infinity());

 private:
  std::shared_ptr<NumberStack> stack = std::make_shared<NumberStack>();
};

// A picture repeated along x that follows the camera by `follow` (1 stands still in the window)
// and drifts. It repeats `every` so many world units, or where it ends when that is 0; one cloud
// of a row that repeats every 28 units is <Backdrop picture="maps/cloud" size="5 1.3" every="28"/>.
// <Backdrop picture="maps/hills" size="40 12" follow="0.6 0" drift="0" every="0"/>
class Backdrop : public Drawable {
 public:
  // Without a camera: one tile, where it stands.
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
  void DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                   const Sight& sight) override;

 private:
  void Read(Attributes& xml) override;

  const Picture* picture = nullptr;
  Vec2 size;
  Vec2 follow;
  float drift = 0;  // world units a second
  float every = 0;  // world units
};

}  // namespace craterwind::inline engine
