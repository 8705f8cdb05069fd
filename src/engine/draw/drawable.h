// The base of all that is drawn in the world, and the order in which it is drawn.
#pragma once

#include <optional>

#include "engine/draw/draw_list.h"
#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

// Back to front. In XML: sorting="sky" and so on.
enum class SortingLayer { Sky, Scenery, Ground, Units, Fighters, Shots, Effects, Labels };

// Shots and what bursts from them show for a moment (draw::Image::passing).
constexpr bool Passes(SortingLayer layer) {
  return layer == SortingLayer::Shots || layer == SortingLayer::Effects;
}

// What is being drawn into, and from where.
struct Sight {
  Rect window;  // pixels
  Vec2 eye;     // the camera's place in the world
};

// Drawn by layer, then by order, then in tree order. sorting="fighters" order="0" tint="#FFFFFF"
class Drawable : public Behaviour {
 public:
  SortingLayer sorting = SortingLayer::Fighters;
  int order = 0;
  Color tint;

  // `toWindow` maps the object's own space (world units, y up) to window pixels. `alpha` is the
  // product of Object::alpha down to here.
  virtual void Draw(DrawList& list, const Affine& toWindow, float alpha) = 0;
  // What a camera calls: for those that skip what it cannot see, or depend on where it stands.
  virtual void DrawInSight(DrawList& list, const Affine& toWindow, float alpha, const Sight&) {
    Draw(list, toWindow, alpha);
  }

 protected:
  void Read(Attributes& xml) override;
};

// While enabled, all below its object is sorted among itself and drawn as one thing: two figures
// never mix their limbs. <SortingGroup sorting="fighters" order="0"/>
class SortingGroup : public Behaviour {
 public:
  SortingLayer sorting = SortingLayer::Fighters;
  int order = 0;

  // The shape outside which nothing of the group shows, if there is one.
  virtual std::optional<draw::Image> Stencil(const Affine& /*toWindow*/) const { return {}; }

 protected:
  void Read(Attributes& xml) override;
};

// Draws the drawables below `root` (not its own), whose space `toWindow` maps: a figure in a panel.
void DrawBelow(Object& root, DrawList& list, const Affine& toWindow, float alpha);

// Draws what every camera sees and then the screens, for a window of that many pixels.
void DrawFrame(Runtime& runtime, Vec2 window, DrawList& list);

}  // namespace craterwind::inline engine
