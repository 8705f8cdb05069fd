/*
 * Turns the settings of and calls on bodies, colliders and force areas into work for the physics
 * simulation. A Body keeps its settings itself and passes changes to its Anchor, which GetAnchor
 * obtains once and then reuses. Colliders reduce whatever they are given to ColliderPieces;
 * SetPieces stores these and flags the Fixtures, which exist only while the collider is awake and
 * build the shapes later. Reading a collider's attributes therefore needs no simulation, while
 * waking does.
 */
#include "engine/physics/body.h"

#include <box2d/b2_body.h>

#include "engine/core/error.h"
#include "engine/physics/simulation.h"
#include "engine/scene/element.h"

namespace craterwind::inline engine {
namespace {

// Goes round the rim, so corners 0 and 2 are opposite, as are 1 and 3; MakePolygon takes these
// pairs as diagonals.
Quad Corners(Rect box) {
  const Vec2 max = box.Max();
  return {box.min, Vec2{max.x, box.min.y}, max, Vec2{box.min.x, max.y}};
}

}  // namespace

void Body::Read(Attributes& xml) {
  xml.ReadChoice("type", settings.type,
                 {{"static", BodyType::Static},
                  {"kinematic", BodyType::Kinematic},
                  {"dynamic", BodyType::Dynamic}});
  if (xml.Read("mass", settings.mass) && settings.mass <= 0) xml.RejectValue("mass");
  xml.Read("centre", settings.centre);
  xml.Read("gravityScale", settings.gravityScale);
  xml.Read("freezeRotation", settings.freezeRotation);
  xml.Read("freezeX", settings.freezeX);
}

// Made on first use, which may come from another behaviour's creation hook before its own.
Anchor& Body::GetAnchor() {
  if (!anchor) anchor = Service<Physics>().GetSimulation().Add(*this);
  return *anchor;
}

void Body::OnWake() { GetAnchor().Handle().SetEnabled(true); }

void Body::OnSleep() { GetAnchor().Handle().SetEnabled(false); }

void Body::SetType(BodyType type) {
  // The exchange stores the new type and yields the old, so Apply runs only on a real change. The
  // freeze setters work the same way.
  if (std::exchange(settings.type, type) != type) GetAnchor().Apply(settings);
}

Vec2 Body::Velocity() const {
  // Reading a velocity does not make an anchor: before there is one the answer is zero.
  return anchor ? FromBox2d(anchor->Handle().GetLinearVelocity()) : Vec2{};
}

// A number that is not finite would spread through Box2D's tree, so all of these drop it.
void Body::SetVelocity(Vec2 velocity) {
  if (IsFinite(velocity)) GetAnchor().Handle().SetLinearVelocity(ToBox2d(velocity));
}

float Body::AngularVelocity() const {
  return anchor ? Degrees(anchor->Handle().GetAngularVelocity()) : 0;
}

void Body::SetAngularVelocity(float degreesPerSecond) {
  if (settings.freezeRotation || !std::isfinite(degreesPerSecond)) return;
  GetAnchor().Handle().SetAngularVelocity(Radians(degreesPerSecond));
}

void Body::AddImpulse(Vec2 impulse) {
  if (IsFinite(impulse)) GetAnchor().Handle().ApplyLinearImpulseToCenter(ToBox2d(impulse), true);
}

void Body::AddForce(Vec2 force) {
  if (IsFinite(force)) GetAnchor().Handle().ApplyForceToCenter(ToBox2d(force), true);
}

void Body::FreezeRotation(bool freeze) {
  if (std::exchange(settings.freezeRotation, freeze) != freeze) GetAnchor().Apply(settings);
}

void Body::FreezeX(bool freeze) {
  if (std::exchange(settings.freezeX, freeze) != freeze) GetAnchor().Apply(settings);
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Read(Attributes& xml) {
  xml.Read("offset", centre);
  xml.Read("trigger", trigger);
  xml.Read("stationary", stationary);
  xml.Read("friction", friction);
}

Body* Collider::GetBody() const { return GetObject().FindAbove<Body>(); }

Body* Collider::AttachedBody() const { return Fixtures::BodyOf(*this); }

void Collider::SetPieces(std::vector<ColliderPiece> newPieces) {
  pieces = std::move(newPieces);
  // Without fixtures nothing is lost: new ones start with their pieces marked as changed and read
  // this list when they are first built.
  if (fixtures) fixtures->NotePiecesChanged();
}

void Collider::OnWake() { fixtures = Service<Physics>().GetSimulation().Add(*this); }

void Collider::OnSleep() { fixtures.reset(); }

void Collider::OnDestroy() { Service<Physics>().SeeOff(*this); }

void BoxCollider::Read(Attributes& xml) {
  Collider::Read(xml);
  // Comes after the base has read `offset`, since the centre is baked into the corners here.
  SetBox(xml.Get("size", Vec2{1, 1}), centre);
}

void BoxCollider::SetBox(Vec2 size, Vec2 offset) {
  // The rectangle starts at its low corner: size 2 by 1 at offset 0 runs from (-1, -0.5) to (1,
  // 0.5).
  SetPieces({{Corners({offset - size / 2, size})}});
}

void CircleCollider::Read(Attributes& xml) {
  Collider::Read(xml);
  xml.Read("swept", swept);
  SetCircle(xml.Get("radius", 0.5f), centre);
}

void CircleCollider::SetCircle(float radius, Vec2 offset) { SetPieces({{{offset}, radius}}); }

void BoxSetCollider::SetBoxes(const std::vector<Rect>& boxes) {
  std::vector<ColliderPiece> made;
  made.reserve(boxes.size());
  for (const Rect box : boxes) made.push_back({Corners({box.min + centre, box.size})});
  SetPieces(std::move(made));
}

void BoxSetCollider::SetQuads(const std::vector<Quad>& quads) {
  std::vector<ColliderPiece> made;
  made.reserve(quads.size());
  for (Quad quad : quads) {
    for (Vec2& corner : quad) corner += centre;
    made.push_back({quad});
  }
  SetPieces(std::move(made));
}

void ForceArea::Read(Attributes& xml) {
  xml.Read("size", size);
  xml.Read("magnitude", magnitude);
  xml.Read("angle", angle);
  if (const std::optional<LayerMask> listed = ReadLayers(xml, "layers")) layers = *listed;
}

void ForceArea::OnCreate() { Service<Physics>().GetSimulation().Add(*this); }

bool ForceArea::Covers(const Object& pushed) const {
  if ((layers & LayerBit(pushed.layer)) == 0) return false;
  // Only the object's position counts, not its shapes. In the area's own space the box is centred,
  // so size 300 by 200 covers x from -150 to 150 and y from -100 to 100, however the area is
  // turned.
  const Vec2 local = GetObject().WorldTransform().Inverse() * pushed.WorldPosition();
  return Rect{-size / 2, size}.Contains(local);
}

}  // namespace craterwind::inline engine
