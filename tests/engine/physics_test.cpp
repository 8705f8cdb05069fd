/*
 * Runs small scenes through physics steps on a server runtime and checks what colliders hear and
 * where bodies end up. Many tests build objects from XML, add a Feeler that writes down its
 * callbacks, change something between steps and compare the words heard since. Touches are
 * reported by a step, so one has to run between a change and its check, while rays and points see
 * a change at once. The wheel tests share a cart on three jointed wheels.
 */
#include <array>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "engine/physics/body.h"
#include "engine/physics/wheel_joint.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes down touches as words with the other collider's tag, in the order heard. Stays come step
// after step and are only counted. onEnter runs inside the callback, after the word is written, so
// a test can change the scene in the middle of a step.
struct Feeler : Behaviour {
  void OnTriggerEnter(Collider& other) override {
    heard.push_back("enter " + other.Tag());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.Tag()); }
  void OnCollisionEnter(Collider& other) override { heard.push_back("hit " + other.Tag()); }
  void OnCollisionExit(Collider& other) override { heard.push_back("leave " + other.Tag()); }

  // Empties the list as it hands it over, so the next check sees only what is new. Reading heard
  // leaves it growing.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }

  std::vector<std::string> heard;
  int stays = 0;
  std::function<void(Collider&)> onEnter;
};

class PhysicsTest : public testing::Test {
 protected:
  // The box is 2 high around y = -1, so its top is at 0.
  Object& Floor() {
    return runtime.Build(R"(<Object tag="Map" pos="0 -1"><BoxCollider size="40 2"/></Object>)");
  }
  Object& Zone() {
    return runtime.Build(R"(<Object tag="Zone"><BoxCollider size="4 4" trigger="true"/></Object>)");
  }
  // Box2D pairs a dynamic body with everything, and a kinematic one with nothing that is not
  // dynamic: the two find their touches in different ways.
  Object& Visitor(std::string_view body = "type=\"kinematic\"") {
    // The collider sits on a child: events name its tag, Foot, yet a Feeler on the object with the
    // body hears them.
    return runtime.Build(fmt::format(R"(<Object tag="Visitor"><Body {}/>
        <Object tag="Foot"><CircleCollider trigger="true"/></Object></Object>)",
                                     body));
  }
  Object& Shot(Vec2 velocity) {
    Object& shot = runtime.Build(R"(<Object tag="Shot" layer="9"><Body gravityScale="0"/>
        <CircleCollider radius="0.1" trigger="true" swept="true"/></Object>)");
    // Without gravity, and with a mass of 1 when none is given, the impulse is the speed in units
    // a second.
    shot.Get<Body>().AddImpulse(velocity);
    return shot;
  }

  test::TestRuntime runtime{Role::Server};
  Physics& physics = runtime.Service<Physics>();
};

TEST_F(PhysicsTest, ABodyLandsOnceOnManyBoxesAndFallsWhenTheyGo) {
  Object& ground = runtime.Build(R"(<Object tag="Map"><BoxSetCollider/></Object>)");
  std::vector<Rect> boxes;
  // These are 64 boxes side by side from -1 to 1, with their tops at 0. The crate comes down at 0,
  // where two of them meet, and still hears one hit, since they are one collider.
  for (int i = -32; i < 32; ++i) boxes.push_back({{i / 32.0f, -1 / 32.0f}, {1 / 32.0f, 1 / 32.0f}});
  ground.Get<BoxSetCollider>().SetBoxes(boxes);
  Object& crate =
      runtime.Build(R"(<Object pos="0 8"><Body/><CircleCollider radius="0.2"/></Object>)");
  Feeler& feeler = crate.Add<Feeler>();

  runtime.Run(5);
  EXPECT_NEAR(crate.position.y, 0.2f, 0.03f);
  EXPECT_THAT(feeler.Take(), ElementsAre("hit Map"));

  boxes.resize(4);
  ground.Get<BoxSetCollider>().SetBoxes(boxes);
  runtime.Run(1);
  EXPECT_LT(crate.position.y, -3);
  EXPECT_THAT(feeler.Take(), ElementsAre("leave Map"));
}

// The ground of a map is made of these: reshaped in place, and placed anew only when it wakes.
TEST_F(PhysicsTest, AStationaryColliderIsReshapedWhereItIsAndMovesOnlyWhenItWakesAnew) {
  Object& ground =
      runtime.Build(R"(<Object tag="Map"><BoxSetCollider stationary="true"/></Object>)");
  ground.Get<BoxSetCollider>().SetBoxes({{{-2, -1}, {4, 1}}});
  Object& crate =
      runtime.Build(R"(<Object pos="0 3"><Body/><CircleCollider radius="0.2"/></Object>)");
  runtime.Run(3);
  EXPECT_NEAR(crate.position.y, 0.2f, 0.03f);

  ground.position.y = -3;
  runtime.Run(1);
  EXPECT_NEAR(crate.position.y, 0.2f, 0.03f);

  ground.Hide();
  ground.Show();
  runtime.Run(3);
  // The ground's top is now at -3, and the crate rests its radius above: -3 + 0.2.
  EXPECT_NEAR(crate.position.y, -2.8f, 0.03f);

  ground.Get<BoxSetCollider>().SetBoxes({{{-2, -1}, {1, 1}}});
  runtime.Run(2);
  EXPECT_LT(crate.position.y, -5);
}

// A trigger's touch with ground of many pieces is found again each step from the piece that it
// met, until that piece goes.
TEST_F(PhysicsTest, ATriggerStaysOnGroundThatIsDugAwayUntilNoPieceIsLeftUnderIt) {
  Object& ground = runtime.Build(R"(<Object tag="Map"><BoxSetCollider/></Object>)");
  const auto lay = [&](float from) {
    std::vector<Rect> boxes;
    for (int i = -32; i < 32; ++i) {
      // Keeps the pieces from the given x to 1, so a growing value digs the ground away from the
      // left.
      if (i / 32.0f >= from) boxes.push_back({{i / 32.0f, -1 / 32.0f}, {1 / 32.0f, 1 / 32.0f}});
    }
    ground.Get<BoxSetCollider>().SetBoxes(boxes);
  };
  lay(-1);
  Feeler& visitor = Visitor().Add<Feeler>();  // a foot of radius one half at the origin
  runtime.Step();
  EXPECT_THAT(visitor.Take(), ElementsAre("enter Map"));

  // At 0.3 the first piece begins at 10 / 32 = 0.3125, still within the foot's 0.5. Replacing the
  // pieces must be neither an exit nor an enter, just one more stay.
  for (const float from : {-0.3f, 0.0f, 0.3f}) {
    const int stays = visitor.stays;
    lay(from);
    runtime.Step();
    EXPECT_THAT(visitor.Take(), IsEmpty()) << from;
    EXPECT_EQ(visitor.stays, stays + 1) << from;
  }
  const int stays = visitor.stays;
  // The first piece now begins at 0.625, beyond the foot. The step that brings the exit brings no
  // stay.
  lay(0.6f);
  runtime.Step();
  EXPECT_THAT(visitor.Take(), ElementsAre("exit Map"));
  EXPECT_EQ(visitor.stays, stays);
}

constexpr std::array visitorBodies{"type=\"kinematic\"", "gravityScale=\"0\""};

TEST_F(PhysicsTest, TriggersMeetTriggersAndStayEveryStep) {
  Object& zoneObject = Zone();
  Feeler& zone = zoneObject.Add<Feeler>();
  for (const char* body : visitorBodies) {
    Object& visitorObject = Visitor(body);
    Feeler& visitor = visitorObject.Add<Feeler>();
    runtime.Run(10);
    EXPECT_THAT(zone.Take(), ElementsAre("enter Foot")) << body;
    EXPECT_THAT(visitor.heard, ElementsAre("enter Zone")) << body;
    EXPECT_EQ(visitor.stays, 299) << body;
    // The zone ends at 2. At 2.4 the foot begins at 1.9 and still touches; at 2.6 it begins at 2.1
    // and does not.
    visitorObject.position.x = 2.4f;  // the zone is 4 wide, the foot 1
    runtime.Step();
    EXPECT_THAT(visitor.heard, ElementsAre("enter Zone")) << body;
    visitorObject.position.x = 2.6f;
    runtime.Step();
    EXPECT_THAT(visitor.Take(), ElementsAre("enter Zone", "exit Zone")) << body;
    visitorObject.Destroy();
    runtime.Step();
    zone.Take();
  }
}

TEST_F(PhysicsTest, EveryWayOfLeavingIsAnExitForBoth) {
  constexpr int deadLayer = 15;
  physics.SetLayersTouch(0, deadLayer, false);
  const std::vector<std::pair<std::string, std::function<void(Object&)>>> ways{
      {"hidden", [](Object& visitor) { visitor.Hide(); }},
      {"disabled",
       [](Object& visitor) { visitor.Children()[0]->Get<Collider>().SetEnabled(false); }},
      {"teleported", [](Object& visitor) { visitor.position.x = 50; }},
      {"re-layered", [](Object& visitor) { visitor.Children()[0]->layer = deadLayer; }},
      {"destroyed", [](Object& visitor) { visitor.Destroy(); }},
  };
  Feeler& zone = Zone().Add<Feeler>();
  for (const char* body : visitorBodies) {
    for (const auto& [way, leave] : ways) {
      Object& visitor = Visitor(body);
      const Ref<Feeler> feeler = visitor.Add<Feeler>();
      runtime.Step();
      leave(visitor);
      runtime.Step();
      EXPECT_THAT(zone.Take(), ElementsAre("enter Foot", "exit Foot")) << way << ", " << body;
      // The way that destroys leaves the Ref empty and visitor referring to nothing, so neither
      // may be used below.
      if (!feeler) continue;
      EXPECT_THAT(feeler->heard, ElementsAre("enter Zone", "exit Zone")) << way << ", " << body;
      visitor.Destroy();
    }
  }
}

TEST_F(PhysicsTest, ShowingAgainEntersAgainEvenWithinOneFrame) {
  Object& zone = Zone();
  Feeler& visitor = Visitor().Add<Feeler>();
  runtime.Step();
  zone.Hide();
  zone.Show();
  runtime.Step();
  // No step ran between hiding and showing, yet the touch counts as broken: a zone that wakes
  // starts its touches afresh.
  EXPECT_THAT(visitor.heard, ElementsAre("enter Zone", "exit Zone", "enter Zone"));
}

TEST_F(PhysicsTest, AShotMeetsThinThingsInOrderAndStopsWhereItHits) {
  runtime.Build(R"(<Object tag="Wall" pos="1.5 0"><BoxCollider size="0.02 4"/></Object>)");
  runtime.Build(R"(<Object tag="Behind" pos="1.62 0"><BoxCollider size="0.02 4"/></Object>)");
  runtime.Build(
      R"(<Object tag="Veil" pos="1.1 0"><BoxCollider size="0.02 4" trigger="true"/></Object>)");
  // At 25 units a second one step carries the shot far past a wall 0.02 thick, so the wall can
  // only be met along the way swept.
  Object& shot = Shot({25, 0});
  Feeler& feeler = shot.Add<Feeler>();
  feeler.onEnter = [&](Collider& other) {
    if (other.Tag() != "Wall") return;
    shot.Get<Collider>().SetEnabled(false);
    shot.Get<Body>().SetVelocity({});
  };
  runtime.Run(1);
  EXPECT_THAT(feeler.heard, ElementsAre("enter Veil", "enter Wall", "exit Wall", "exit Veil"));
  // The wall's face is at 1.5 - 0.01 = 1.49, and the shot's centre stops its radius of 0.1 short
  // of it.
  EXPECT_NEAR(shot.position.x, 1.39f, 0.03f);
}

TEST_F(PhysicsTest, AShotThatPassesThroughKeepsItsWayAndATeleportSweepsNothing) {
  Zone().position.x = 5;
  Object& shot = Shot({24, 0});
  Feeler& feeler = shot.Add<Feeler>();
  runtime.Run(1);
  EXPECT_NEAR(shot.position.x, 24, 0.01f);
  EXPECT_THAT(feeler.Take(), ElementsAre("enter Zone", "exit Zone"));

  // From 24 to -20 the straight line runs through the zone at 3 to 7. A position set by hand is a
  // jump, not a flight along that line.
  shot.position.x = -20;
  runtime.Step();
  EXPECT_THAT(feeler.heard, IsEmpty());
}

TEST_F(PhysicsTest, CollidersMirrorAndFollowTheirParents) {
  Object& fighter = runtime.Build(R"(<Object><Body type="kinematic"/><Object id="arm">
      <BoxCollider size="1 1" offset="3 0" trigger="true"/></Object></Object>)");
  Object& beam = runtime.Build(R"(<Object pos="-9 0"><Object tag="Beam" pos="6 0">
      <BoxCollider size="1 1"/></Object></Object>)");
  Feeler& feeler = fighter.Add<Feeler>();
  const auto after = [&](auto change) {
    change();
    runtime.Step();
    return feeler.Take();
  };
  EXPECT_THAT(after([] {}), IsEmpty());
  EXPECT_THAT(after([&] { fighter.scale.x = -1; }), ElementsAre("enter Beam"));
  // Turned by 90 degrees, the offset (3, 0) points up to (0, 3), away from the beam, which the
  // next line brings there: -6 + 6 = 0 across, 3 up.
  EXPECT_THAT(after([&] { fighter.Part("arm").angle = 90; }), ElementsAre("exit Beam"));
  EXPECT_THAT(after([&] { beam.position = {-6, 3}; }), ElementsAre("enter Beam"));
}

TEST_F(PhysicsTest, FrozenXHoldsOnASlopeButStillFalls) {
  Floor().angle = 30;
  Object& siege = runtime.Build(R"(<Object pos="0 3"><Body freezeX="true" freezeRotation="true"/>
      <CircleCollider friction="0"/></Object>)");
  runtime.Run(5);
  EXPECT_NEAR(siege.position.x, 0, 0.01f);
  // The floor turns around its middle at y = -1. The ball's centre is 1 + 0.5 from the floor's
  // middle line, measured square to the slope, so straight above the middle it is at -1 + 1.5 /
  // cos 30 = 0.73.
  EXPECT_NEAR(siege.position.y, 0.73f, 0.05f);

  siege.Get<Body>().FreezeX(false);
  runtime.Run(1);
  EXPECT_LT(siege.position.x, -1);
}

// A socket fighter's rig: a light body on three wheels of radius 0.17, two of them driven.
class WheelTest : public PhysicsTest {
 protected:
  Object& Cart() {
    Object& cart = runtime.Build(R"(<Object pos="0 0.6"><Body mass="0.03" centre="0 -0.1"/>
        <BoxCollider size="0.8 0.4"/>
        <Object id="w1" pos="-0.35 -0.3"><Body mass="0.005"/><CircleCollider radius="0.17"
            friction="1"/><WheelJoint/></Object>
        <Object id="w2" pos="0.35 -0.3"><Body mass="0.005"/><CircleCollider radius="0.17"
            friction="1"/><WheelJoint/></Object>
        <Object id="w3" pos="0 -0.3"><Body mass="0.005"/><CircleCollider radius="0.17"
            friction="1"/><WheelJoint/></Object></Object>)");
    cart.layer = 5;
    for (Object* wheel : cart.Children()) wheel->layer = 20;
    physics.SetLayersTouch(5, 20, false);  // the wheels and the body do not meet
    physics.SetLayersTouch(20, 20, false);
    return cart;
  }
  // Only two wheels are driven; the third rolls freely. A positive speed carries the cart to the
  // right.
  static void Drive(Object& cart, float speed, bool on) {
    for (const char* id : {"w1", "w2"}) {
      cart.Part<WheelJoint>(id).SetMotorSpeed(speed);
      cart.Part<WheelJoint>(id).UseMotor(on);
    }
  }
};

TEST_F(WheelTest, TwoDrivenWheelsCarryTheBodyBothWaysAndHoldItWhenStopped) {
  Floor().position.y = -1;
  Object& cart = Cart();
  // Each wheel hears its own contacts, and the body none of theirs.
  Feeler& wheel = cart.Part("w1").Add<Feeler>();
  Feeler& body = cart.Add<Feeler>();
  runtime.Run(1);
  EXPECT_THAT(wheel.heard, ElementsAre("hit Map"));
  EXPECT_THAT(body.heard, IsEmpty());
  EXPECT_NEAR(cart.position.x, 0, 0.02f);
  const float rest = cart.position.y;
  EXPECT_GT(rest, -0.2f);  // on its wheels, not fallen through them

  // Once it has got going, 1000 degrees a second on radius 0.17 is about 3 units a second.
  const auto speedOver = [&](float seconds) {
    const float from = cart.position.x;
    runtime.Run(seconds);
    return (cart.position.x - from) / seconds;
  };
  Drive(cart, 1000, true);
  runtime.Run(1);
  // 1000 degrees are 17.45 radians, and 17.45 * 0.17 = 2.97. The second run before this is left
  // out, as speeding up would pull the average down.
  EXPECT_NEAR(speedOver(1), 2.97f, 0.1f);
  EXPECT_NEAR(cart.position.y, rest, 0.05f);

  Drive(cart, -1000, true);
  runtime.Run(1.5f);
  EXPECT_NEAR(speedOver(1), -2.97f, 0.1f);

  // A motor on at speed 0 brakes.
  Drive(cart, 0, true);
  runtime.Run(1);
  EXPECT_NEAR(speedOver(1), 0, 0.01f);
}

TEST_F(WheelTest, MirroringTurnsTheWheelsOverWithTheBody) {
  Floor().position.y = -1;
  Object& cart = Cart();
  // Off the middle, so that mirroring has to move it: from 0.2 right of the body to 0.2 left.
  cart.Part("w3").position.x = 0.2f;
  runtime.Run(0.5f);
  cart.scale.x = -1;
  runtime.Run(0.5f);
  EXPECT_NEAR(cart.Part("w3").WorldPosition().x, cart.position.x - 0.2f, 0.02f);
  EXPECT_TRUE(cart.Part<WheelJoint>("w3").Holds());
  Drive(cart, -1000, true);  // to the left, whichever way it faces
  runtime.Run(1.5f);
  EXPECT_LT(cart.position.x, -2);
  EXPECT_NEAR(cart.Part("w1").WorldPosition().y, cart.Part("w2").WorldPosition().y, 0.05f);
}

TEST_F(WheelTest, AOneStepForceLiftsALightRigAndItLandsOnItsWheels) {
  Floor().position.y = -1;
  Object& cart = Cart();
  runtime.Run(1);
  const float rest = cart.position.y;
  // The socket fighter's jump: one step of 17.5 upward, on the body alone.
  cart.Get<Body>().AddForce({0, 17.5f});
  float top = rest;
  for (int frame = 0; frame < 120; ++frame) {
    runtime.Step();
    top = std::max(top, cart.position.y);
  }
  EXPECT_GT(top - rest, 2);
  EXPECT_NEAR(cart.position.y, rest, 0.05f);
}

TEST_F(WheelTest, AJointGoesWithEitherOfItsBodies) {
  Floor().position.y = -1;
  Object& cart = Cart();
  runtime.Step();
  cart.Part("w1").Destroy();
  runtime.Step();
  cart.Part("w2").Hide();
  runtime.Run(0.5f);
  EXPECT_FALSE(cart.Part<WheelJoint>("w2").Holds());
  cart.Destroy();
  // Nothing is checked after this: the step has only to get through with the whole cart gone.
  runtime.Step();
}

TEST_F(PhysicsTest, MassSurvivesChangesOfShapeAndType) {
  Object& object = runtime.Build(R"(<Object><Body type="kinematic" mass="4" gravityScale="0"/>
      <BoxCollider size="3 3"/></Object>)");
  Body& body = object.Get<Body>();
  runtime.Step();
  body.SetType(BodyType::Dynamic);
  object.scale.x = -1;
  runtime.Step();
  object.Get<Collider>().SetEnabled(false);
  // With its only collider off, the body has no shape to take a mass from, and the 4 given must
  // still count: 8 / 4 = 2.
  body.AddImpulse({8, 0});
  // An impulse that is not a number is ignored; added, it would spoil the velocity for good.
  body.AddImpulse({NAN, 0});
  EXPECT_EQ(body.Velocity(), (Vec2{2, 0}));
}

TEST_F(PhysicsTest, AMassBeyondItsFootTipsABodyOverAndMirrorsWithIt) {
  Floor();
  for (const float facing : {1.0f, -1.0f}) {
    Object& cart = runtime.Build(R"(<Object pos="0 0.5"><Body mass="2" centre="1.5 0"/>
        <BoxCollider size="1 1"/></Object>)");
    cart.scale.x = facing;
    runtime.Run(2);
    // It has rolled over a corner onto its side, towards its weight.
    EXPECT_NEAR(cart.position.x, 1.5f * facing, 0.1f) << facing;
    // The mass at 1.5 lies outside the half width of 0.5, so the box cannot stand. Tipping to the
    // right is a clockwise quarter turn, given as 270 and not -90; the mirrored box goes to 90.
    EXPECT_NEAR(cart.angle, facing > 0 ? 270 : 90, 1) << facing;
    cart.Destroy();
    runtime.Step();
  }
}

TEST_F(PhysicsTest, WindPushesOnlyItsLayersAndOnlyWhenStepped) {
  runtime.Build(
      R"(<Object><ForceArea size="100 100" layers="9" magnitude="2" angle="180"/></Object>)");
  Object& shot = Shot({});
  Object& other = Shot({});
  other.layer = 20;
  physics.SetAutomatic(false);
  // Must change nothing, as stepping is by hand now. Only the 0.5 seconds after it count: a force
  // of 2 to the left on a mass of 1 gives -1.
  runtime.Run(1);
  physics.Simulate(0.5f);
  EXPECT_NEAR(shot.Get<Body>().Velocity().x, -1, 1e-4f);
  EXPECT_EQ(other.Get<Body>().Velocity(), Vec2{});
}

TEST_F(PhysicsTest, EveryListOfLayersRefusesANumberThatIsNoLayer) {
  runtime.Build(
      R"(<Object layer="31"><ForceArea layers="0 31"/><Camera onlyLayers="31"/></Object>)");
  for (const char* element :
       {R"(<Object layer="32"/>)", R"(<Object><ForceArea layers="9 32"/></Object>)",
        R"(<Object><Camera hideLayers="-1"/></Object>)"}) {
    EXPECT_THROW(runtime.Build(element), Error) << element;
  }
}

TEST_F(PhysicsTest, ARaySkipsWhatItStartsInAndOtherLayers) {
  Floor();
  runtime.Build(R"(<Object pos="0 2" layer="20"><BoxCollider size="1 1"/></Object>)");
  runtime.Build(R"(<Object pos="0 5"><BoxCollider size="1 1"/></Object>)");
  // The ray starts inside the box at 5, which is skipped. The direction's length of 2 does not
  // scale the distance: it is 2.5 from 5 down to the top at 2.5.
  EXPECT_NEAR(physics.Raycast({0, 5}, {0, -2}, 10).value().distance, 2.5f, 1e-4f);
  EXPECT_EQ(physics.Raycast({0, 5}, {0, -1}, 10, LayerBit(0)).value().collider->Tag(), "Map");
  EXPECT_FALSE(physics.Raycast({0, 5}, {0, -1}, 2));
  EXPECT_FALSE(physics.Raycast({0, 5}, {}, 2));
}

// Triggers are no part of Box2D's world, so a ray or a point finds them through the colliders' own
// boxes, which must also know of a body that has been put somewhere new since the last step.
TEST_F(PhysicsTest, RaysAndPointsFindTriggersWhereverTheyHaveBeenPut) {
  Floor();
  runtime.Build(
      R"(<Object tag="Zone" pos="0 3"><BoxCollider size="2 2" trigger="true"/></Object>)");
  Object& visitor = Visitor();
  runtime.Step();
  visitor.position = {5, 3};

  const auto hit = [&](Vec2 from) { return physics.Raycast(from, {0, -1}, 20).value(); };
  EXPECT_EQ(hit({0, 10}).collider->Tag(), "Zone");
  // The zone's top is at 3 + 1 = 4, which is 6 below the start. From (0, 3), inside the zone, the
  // ray passes on to the floor.
  EXPECT_NEAR(hit({0, 10}).distance, 6, 1e-4f);
  EXPECT_EQ(hit({0, 3}).collider->Tag(), "Map");
  EXPECT_EQ(hit({5, 10}).collider->Tag(), "Foot");
  EXPECT_EQ(physics.ColliderAt({0, 3})->Tag(), "Zone");
  EXPECT_EQ(physics.ColliderAt({5, 3})->Tag(), "Foot");
  EXPECT_FALSE(physics.ColliderAt({0, 0.5f}));
}

}  // namespace
}  // namespace craterwind
