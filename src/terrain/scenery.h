// What dresses a map: props along its ground, and weather that stays in view.
#pragma once

#include <vector>

#include "engine/draw/drawable.h"

namespace craterwind::terrain {

class Land;
class ClickAndDestroyOptimized;

// Stands pictures along a landscape's surface, about `every` units apart and the same way for
// every player. A prop goes when the ground under it is dug away.
// <Scatter ground="arena_1" pictures="maps/props/fern maps/props/rock" every="4" size="0.8 1.2"
//          sink="0.1" steepest="0.6" lean="0" seed="1"/>
class Scatter : public Drawable {
 public:
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
  void DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                   const Sight& sight) override;

 private:
  struct Prop {
    const Picture* picture = nullptr;
    Affine placement;
    Vec2 root;  // a point of the ground that holds it
  };

  struct Rules {
    std::vector<const Picture*> pictures;
    float every = 4;
    Vec2 size{0.8f, 1.2f};  // from, to
    float sink = 0.1f;
    float steepest = 0.6f;
    float lean = 0;  // 0 stands upright, 1 square to the slope
  };

  void Read(Attributes& xml) override;
  void OnCreate() override;
  void Plant(const Land& land, const Rules& rules, Random& random);
  void DrawProp(const Prop& prop, DrawList& list, const Affine& toWindow, float alpha) const;

  std::vector<Prop> props;
  Ref<ClickAndDestroyOptimized> map;  // empty on ground that is never dug
};

// Keeps its object's x on that of the main camera.
class FollowCamera : public Behaviour {
 private:
  void OnStart() override { OnLateFrame(); }
  void OnLateFrame() override;
};

}  // namespace craterwind::terrain
