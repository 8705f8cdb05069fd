#include "engine/physics/anchor.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

namespace craterwind::inline engine {
namespace {

b2BodyType ToBox2d(BodyType type) {
  if (type == BodyType::Static) return b2_staticBody;
  return type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}

}  // namespace

Anchor::Anchor(b2Body& origin, const Object& object, const BodySettings& settings)
    : origin(origin) {
  const b2BodyDef definition;
  body = origin.GetWorld()->CreateBody(&definition);
  Follow(object);
  Apply(settings);
}

Anchor::~Anchor() { origin.GetWorld()->DestroyBody(body); }

void Anchor::Apply(const BodySettings& newSettings) {
  settings = newSettings;
  body->SetType(ToBox2d(settings.type));
  body->SetGravityScale(settings.gravityScale);
  body->SetFixedRotation(settings.freezeRotation);
  RestoreMass();
}

void Anchor::RestoreMass() {
  b2MassData data;
  data.mass = settings.mass;
  data.center = ToBox2d(settings.centre * scale);
  // Box2D wants the inertia about the body's origin.
  if (settings.type == BodyType::Dynamic) {
    data.I = settings.mass * (InertiaPerMass() + data.center.LengthSquared());
    body->SetMassData(&data);
  }
  RefreshRail();
}

// That of its solid shapes about their own centroid.
float Anchor::InertiaPerMass() const {
  float area = 0;
  float inertia = 0;
  b2Vec2 moment{0, 0};
  for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2MassData piece;
    fixture->GetShape()->ComputeMass(&piece, 1);
    area += piece.mass;
    inertia += piece.I;
    moment += piece.mass * piece.center;
  }
  constexpr float least = 1e-3f;
  if (area <= 0) return 1;
  return std::max(inertia / area - moment.LengthSquared() / (area * area), least);
}

// A wheel joint without a spring keeps a point on a line and leaves all else free. Putting x back
// after each step instead would let a body creep into the slope that it stands on.
void Anchor::RefreshRail() {
  b2World& world = *origin.GetWorld();
  if (rail != nullptr) world.DestroyJoint(std::exchange(rail, nullptr));
  if (!settings.freezeX || settings.type != BodyType::Dynamic) return;
  b2WheelJointDef definition;
  definition.Initialize(&origin, body, body->GetWorldCenter(), {0, 1});
  rail = world.CreateJoint(&definition);
}

void Anchor::Follow(const Object& object) {
  if (!watch.Changed(object)) return;
  const Vec2 position = object.WorldPosition();
  const float angle = Radians(object.WorldAngle());
  const Vec2 newScale = object.WorldScale();
  if (!IsFinite(position) || !std::isfinite(angle) || !IsFinite(newScale)) return;

  agreedPosition = ToBox2d(position);
  agreedAngle = angle;
  body->SetTransform(agreedPosition, agreedAngle);
  if (std::exchange(scale, newScale) != newScale) {
    RestoreMass();
  } else {
    RefreshRail();
  }
}

void Anchor::Lead(Object& object) {
  const bool moved = body->GetPosition() != agreedPosition;
  const bool turned = body->GetAngle() != agreedAngle;
  // A body that stood still below one that moved has been carried along in the scene, and is put
  // back, or the next step would take that for a teleport.
  const bool carried = !moved && !turned && watch.Changed(object);
  if (!moved && !turned && !carried) return;
  agreedPosition = body->GetPosition();
  agreedAngle = body->GetAngle();
  if (moved || carried) object.SetWorldPosition(FromBox2d(agreedPosition));
  if (turned || carried) object.SetWorldAngle(NormalAngle(Degrees(agreedAngle)));
  watch.Changed(object);
}

}  // namespace craterwind::inline engine
