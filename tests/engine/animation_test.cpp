/*
 * Plays a small XML set of states on one built figure and checks the head's pose, the current
 * state and the events a listener receives. The fixture writes the set to a temporary folder and
 * loads it as assets, and the tests move time by running the runtime or by advancing the animator
 * directly. The last test needs no figure and parses malformed sets.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "engine/animation/animation_set.h"
#include "engine/animation/animator.h"
#include "engine/core/error.h"
#include "engine/scene/assets.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::ElementsAre;

// Idle also has a track for a target the figure lacks, which must not stop it playing. The
// transition leaves from Idle alone, so a parameter set during another state takes effect once
// Idle is reached.
constexpr std::string_view figureStates = R"(<Animator blend="0.2">
  <State name="Idle" length="1" loop="true">
    <Track target="head" property="y" ease="linear" keys="0:0 1:1"/>
    <Track target="absent" property="x" keys="0:1"/>
  </State>
  <State name="Walk" length="1" loop="true">
    <Track target="head" property="scale" keys="0:2"/>
    <Event at="0" name="Step"/>
  </State>
  <State name="Hurt" like="Idle" length="0.5" loop="false" next="Idle">
    <Track target="head" property="shown" keys="0:0"/>
    <Event at="0.5" name="Recover"/>
  </State>
  <State name="Dead" length="0.5"><Event at="0.5" name="Rest"/></State>
  <State name="Breathe" length="1" loop="true" poseEvery="0.25">
    <Track target="head" property="y" ease="linear" keys="0:0 1:1"/>
    <Event at="0.3" name="Exhale"/>
  </State>
  <Transition parameter="State" equals="2 102" to="Walk" from="Idle"/>
</Animator>)";

struct Listener : Behaviour {
  void OnAnimationEvent(std::string_view event) override { events.emplace_back(event); }
  std::vector<std::string> events;
};

class AnimatorTest : public testing::Test {
 protected:
  ~AnimatorTest() override { std::filesystem::remove_all(folder); }

  std::shared_ptr<Assets> WriteAssets() const {
    std::filesystem::create_directories(folder / "animators");
    std::ofstream(folder / "animators/figure.xml") << figureStates;
    return std::make_shared<Assets>(folder);
  }

  // Must stay above the runtime, whose initialiser calls WriteAssets and needs this path. The
  // process id keeps parallel runs apart.
  std::filesystem::path folder = fmt::format("{}animator_{}", testing::TempDir(), getpid());
  test::TestRuntime runtime{Role::Server, 1, WriteAssets()};
  Object& figure =
      runtime.Build(R"(<Object><Animator states="figure"/><Object id="head" pos="0 2"/></Object>)");
  Animator& animator = figure.Get<Animator>();
  Object& head = figure.Part("head");
  Listener& listener = figure.Add<Listener>();
};

TEST_F(AnimatorTest, TracksLoopOverTheRestPoseAndPlayOnlyRestartsWhenAsked) {
  runtime.Run(1.5f);
  // 1.5 seconds is 0.5 into the second loop, and the track's 0.5 is added to the rest height of 2.
  EXPECT_NEAR(head.position.y, 2.5f, 1e-3f);
  animator.Play("Idle");
  animator.Play("Unknown");
  animator.Advance(0.25f);
  EXPECT_NEAR(head.position.y, 2.75f, 1e-3f);
  EXPECT_EQ(runtime.Logged("Unknown"), 1);

  animator.PlayFromStart("Idle");
  animator.speed = 0;
  runtime.Run(1);
  EXPECT_EQ(head.position.y, 2);
}

TEST_F(AnimatorTest, AOneShotHandsOverAndLeavesThingsAtRest) {
  animator.Play("Hurt");
  // Hurt ends at 0.5 and hands over to Idle, where the 102 still set leads on to Walk. Walk then
  // has about 1.4 of the 1.9 seconds, enough for the steps at its start and after one loop.
  animator.SetInteger("State", 102);
  runtime.Run(0.4f);
  EXPECT_EQ(animator.State(), "Hurt");
  EXPECT_FALSE(head.Shown());

  runtime.Run(1.5f);
  EXPECT_EQ(animator.State(), "Walk");
  EXPECT_TRUE(head.Shown());
  EXPECT_EQ(head.position.y, 2);

  animator.Play("Dead");
  runtime.Run(3);
  EXPECT_THAT(listener.events, ElementsAre("Recover", "Step", "Step", "Rest"));
}

TEST_F(AnimatorTest, StatesFadeAndOtherCodeMayMoveAndMirrorATarget) {
  animator.Advance(0);
  animator.Play("Walk");
  animator.Advance(0.1f);
  // Half of the 0.2 blend has passed, so the scale is midway between 1 and 2.
  EXPECT_FLOAT_EQ(head.scale.x, 1.5f);

  head.scale.x = -head.scale.x;
  head.position.y = 5;
  animator.Advance(0.1f);
  // The mirrored sign survives while the size reaches 2. Walk has no y track, so the height set
  // above stays.
  EXPECT_EQ(head.scale, (Vec2{-2, 2}));
  EXPECT_EQ(head.position.y, 5);
}

TEST_F(AnimatorTest, ASlowLoopHoldsEachPoseUntilItsNextStep) {
  animator.Play("Breathe");
  // The elapsed times 0.3, 0.4 and 0.55 fall back to the poses at 0.25, 0.25 and 0.5.
  for (const auto& [seconds, y] : {std::pair{0.3f, 2.25f}, {0.1f, 2.25f}, {0.15f, 2.5f}}) {
    animator.Advance(seconds);
    EXPECT_FLOAT_EQ(head.position.y, y);
  }
  // Its events keep their own times.
  EXPECT_THAT(listener.events, ElementsAre("Exhale"));
}

TEST(AnimationSetTest, MistakesAreRejected) {
  // In order: no states, an unknown next state, a repeated name, a transition to an unknown state,
  // keys out of time order, a track without a property, and a negative pose step.
  for (const std::string_view inside : {
           "",
           R"(<State name="A" next="B"/>)",
           R"(<State name="A"/><State name="A"/>)",
           R"(<State name="A"/><Transition parameter="P" equals="1" to="B"/>)",
           R"(<State name="A"><Track target="." property="x" keys="1:0 0:1"/></State>)",
           R"(<State name="A"><Track target="." keys="0:1"/></State>)",
           R"(<State name="A" poseEvery="-0.1"/>)",
       }) {
    const Element root = Element::Parse(fmt::format("<Animator>{}</Animator>", inside), "bad.xml");
    EXPECT_THROW(AnimationSet{root}, Error) << inside;
  }
}

}  // namespace
}  // namespace craterwind
