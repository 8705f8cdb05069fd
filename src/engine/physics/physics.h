// The physics world of a runtime. It steps once a frame, and delivers contacts after the step.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/scene/object.h"

namespace craterwind::inline engine {

class Attributes;
class Collider;
class Runtime;
class Simulation;

// One bit an object layer.
using LayerMask = std::uint32_t;
static_assert(std::numeric_limits<LayerMask>::digits == layerCount);
inline constexpr LayerMask allLayers = ~LayerMask{0};
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }
// The layers that the attribute lists, such as "9 10"; empty without it, and an error for a number
// that is no layer.
std::optional<LayerMask> ReadLayers(Attributes& xml, std::string_view name);

struct RayHit {
  Ref<Collider> collider;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
};

class Physics : public Tracked {
 public:
  explicit Physics(Runtime& runtime);
  ~Physics() override;

  Vec2 Gravity() const;  // (0, -9.81)
  // At first every layer touches every layer.
  void SetLayersTouch(int a, int b, bool touch);
  // While off, the world moves only through Simulate.
  void SetAutomatic(bool automatic);
  void Simulate(float seconds);

  // The nearest hit, triggers included. A collider that the ray starts in is not hit.
  std::optional<RayHit> Raycast(Vec2 from, Vec2 direction, float length,
                                LayerMask layers = allLayers) const;
  // Any one collider around that point, or empty.
  Ref<Collider> ColliderAt(Vec2 point) const;

 private:
  friend class Body;
  friend class Collider;
  friend class ForceArea;
  friend class WheelJoint;

  Simulation& GetSimulation() const;
  // The last chance to tell others that they no longer touch a collider.
  void SeeOff(Collider& collider);

  struct State;
  std::unique_ptr<State> state;
};

}  // namespace craterwind::inline engine
