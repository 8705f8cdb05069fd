// A Box2D body that is kept in step with a scene object. Private to the physics folder.
#pragma once

#include <box2d/b2_math.h>

#include "engine/physics/body.h"
#include "engine/physics/pose_watch.h"

class b2Body;
class b2Joint;

namespace craterwind::inline engine {

inline b2Vec2 ToBox2d(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromBox2d(b2Vec2 v) { return {v.x, v.y}; }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

class Anchor {
 public:
  // `origin` is a static body at the world's origin.
  Anchor(b2Body& origin, const Object& object, const BodySettings& settings);
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;
  ~Anchor();

  b2Body& Handle() const { return *body; }
  // Box2D has no scale, so shapes are built scaled, and so mirrored, by this.
  Vec2 Scale() const { return scale; }

  void Apply(const BodySettings& newSettings);
  // Box2D works out a mass of its own whenever a fixture goes.
  void RestoreMass();

  // Before a step: goes where the object has been put.
  void Follow(const Object& object);
  // After a step: puts the object where the step has left the body.
  void Lead(Object& object);

 private:
  float InertiaPerMass() const;
  void RefreshRail();

  b2Body& origin;
  b2Body* body = nullptr;
  b2Joint* rail = nullptr;  // holds x while that is frozen
  BodySettings settings;
  PoseWatch watch;
  Vec2 scale{1, 1};
  b2Vec2 agreedPosition{0, 0};
  float agreedAngle = 0;
};

}  // namespace craterwind::inline engine
