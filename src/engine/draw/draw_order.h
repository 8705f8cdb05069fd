// Gathers the drawables of object trees and draws them back to front.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/draw/drawable.h"
#include "engine/physics/physics.h"

namespace craterwind::inline engine {

// Widgets and all below them are left out: their screen or canvas draws them.
class DrawOrder {
 public:
  // Without a sight nothing is culled.
  explicit DrawOrder(LayerMask layers = allLayers, const Sight* sight = nullptr)
      : layers(layers), sight(sight) {}

  // `toWindow` maps the space that the object is placed in.
  void Add(Object& object, const Affine& toWindow, float alpha);
  void Draw(DrawList& list);

 private:
  enum class Kind { Other, Drawable, Group, Widget };

  // What an object takes over from its parent.
  struct Context {
    Affine toWindow;
    float alpha = 1;
    int layer = 0;
    std::size_t group = 0;
  };
  // A drawable, or else a group whose members are in groups[members].
  struct Item {
    std::pair<SortingLayer, int> rank;
    Drawable* drawable = nullptr;
    SortingGroup* group = nullptr;
    std::size_t members = 0;
    Affine toWindow;
    float alpha = 1;
  };

  void Visit(Object& object, Context context);
  void DrawGroup(std::size_t group, DrawList& list);
  static Kind KindOf(Behaviour& behaviour);

  LayerMask layers;
  const Sight* sight;
  std::vector<std::vector<Item>> groups{1};
};

}  // namespace craterwind::inline engine
