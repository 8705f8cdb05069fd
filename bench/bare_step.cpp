/*
 * Times Box2D alone by rebuilding a scene's enabled bodies in a temporary world and stepping that.
 * The runtime's own world is only read, so measuring does not move the game on. The second figure
 * is read from the profile that Box2D kept of the runtime's last step.
 */
#include "bench/bare_step.h"

#include <box2d/box2d.h>

#include "bench/gauges.h"
#include "engine/physics/physics.h"
#include "engine/physics/simulation.h"

namespace craterwind::bench {
namespace {

constexpr int timedSteps = 10;
// Those of the game.
constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;
// Fighters walk through each other.
constexpr int16 neverTouching = -1;

const b2World& WorldOf(const Runtime& runtime) {
  return runtime.Service<Physics>().GetSimulation().Box2d();
}

void Copy(const b2Body& body, b2World& into) {
  b2BodyDef definition;
  definition.type = body.GetType();
  definition.position = body.GetPosition();
  definition.angle = body.GetAngle();
  definition.linearVelocity = body.GetLinearVelocity();
  definition.gravityScale = body.GetGravityScale();
  definition.fixedRotation = body.IsFixedRotation();
  b2Body& copy = *into.CreateBody(&definition);
  for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    if (fixture->IsSensor()) continue;
    b2FixtureDef part;
    part.shape = fixture->GetShape();
    part.friction = fixture->GetFriction();
    // Box2D lets no two fixtures of the same negative group collide, while the other bodies keep
    // group 0 and still stop these.
    if (body.GetType() == b2_dynamicBody) part.filter.groupIndex = neverTouching;
    copy.CreateFixture(&part);
  }
  // The parts were given no density, so mass, centre and inertia have to come from the original
  // body.
  b2MassData mass{};
  body.GetMassData(&mass);
  copy.SetMassData(&mass);
}

}  // namespace

double BareStepSeconds(const Runtime& runtime) {
  const b2World& scene = WorldOf(runtime);
  const float stepSeconds = runtime.FrameSeconds();
  b2World world(scene.GetGravity());
  world.SetAllowSleeping(false);
  for (const b2Body* body = scene.GetBodyList(); body; body = body->GetNext()) {
    if (body->IsEnabled()) Copy(*body, world);
  }
  const auto step = [&] { world.Step(stepSeconds, velocityIterations, positionIterations); };
  step();  // the first has to find all contacts
  double spent = 0;
  // The world moves on with each step, so the mean spans ten successive moments.
  for (int count = 0; count < timedSteps; ++count) spent += ThreadSecondsOf(step);
  return spent / timedSteps;
}

// The profile is in milliseconds: 2.5 there returns 0.0025.
double OwnStepSeconds(const Runtime& runtime) { return WorldOf(runtime).GetProfile().step / 1000; }

}  // namespace craterwind::bench
