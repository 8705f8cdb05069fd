/*
 * Tests the life of scene objects and their behaviours by stepping a runtime frame by frame and
 * comparing what was recorded with what should have happened. The fixture holds one runtime, its
 * world and a bare owner behaviour, and the helper behaviours and routines report into its two
 * lists or into counters of their own. Many scenes are built from XML, so parsing and binding are
 * tried along the way. Much takes effect at a frame's end or in the next frame, so where a step
 * stands between a call and its check matters.
 */
#include <gmock/gmock.h>

#include "engine/core/error.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Story = std::vector<std::string>;

class Narrator : public Behaviour {
 public:
  explicit Narrator(Story& story) : story(story) {}

 private:
  void Tell(const std::string& event) { story.push_back(GetObject().name + " " + event); }
  void OnCreate() override { Tell("create"); }
  void OnStart() override { Tell("start"); }
  void OnFrame() override { Tell("frame"); }
  void OnLateFrame() override { Tell("late"); }
  void OnPhysicsStep() override { Tell("physics"); }
  void OnDestroy() override { Tell("destroy"); }

  Story& story;
};

// Counts its frames; pauses them after each unless told to keep going.
struct Dozer : Behaviour {
  int frames = 0;
  bool keepGoing = false;
  void OnFrame() override {
    ++frames;
    if (!keepGoing) PauseFrames();
  }
};

// The id is looked up while the XML is built, so a Seeker with no "target" in reach makes the
// build throw.
struct Seeker : Behaviour {
  Bound<Object> target{this, "target"};
};

template <int number>
struct Numbered : Behaviour {};

class SceneTest : public testing::Test {
 protected:
  SceneTest() {
    // Narrator takes the story in its constructor, so it needs a factory; Seeker is made without
    // arguments.
    world.Define("Narrator", [this] { return std::make_unique<Narrator>(story); });
    world.Define<Seeker>();
  }

  // Never returns by itself: it runs until its handle stops it or its owner goes.
  Routine Count(float seconds) {
    for (;;) {
      frames.push_back(runtime.Frame());
      co_await Seconds(seconds);
    }
  }

  // Declared before the runtime and so destroyed after it, as narrators and routines hold on to
  // these lists.
  Story story;
  std::vector<std::int64_t> frames;
  test::TestRuntime runtime;
  World& world = runtime.GetWorld();
  Behaviour& owner = world.Create("owner").Add<Behaviour>();
};

// The fixture names Seeker by its class; a template's name would not read as an element.
TEST_F(SceneTest, AClassIsDefinedByItsOwnNameOnlyWhenThatIsPlain) {
  EXPECT_TRUE(world.Defines("Seeker"));
  EXPECT_THROW(world.Define<Numbered<1>>(), Error);
  EXPECT_THROW(world.Define<Seeker>(), Error);  // twice
}

TEST_F(SceneTest, HooksRunInOrderAndAHiddenObjectStartsWhenShown) {
  const Ref<Object> a = runtime.Build(
      R"(<Object id="a"><Narrator/><Object id="b" hidden="true"><Narrator/></Object></Object>)");
  // The exchange empties the story, so each check sees just the events since the last one. A child
  // is created before its parent, and the hidden b does not start.
  EXPECT_THAT(std::exchange(story, {}), ElementsAre("b create", "a create"));
  runtime.Step();
  EXPECT_THAT(std::exchange(story, {}), ElementsAre("a start", "a frame", "a late", "a physics"));

  a->Part("b").Show();
  a->Destroy();
  EXPECT_TRUE(a);
  runtime.Step();
  // Destroy waits for the end of the frame: a still gets its whole frame, and b, its child, starts
  // in that frame and goes with it.
  EXPECT_THAT(story, ElementsAre("b start", "a frame", "b frame", "a late", "b late", "a physics",
                                 "b physics", "a destroy", "b destroy"));
  EXPECT_FALSE(a);
  EXPECT_THROW(a->Show(), Error);
}

TEST_F(SceneTest, APausedBehaviourGetsFramesAgainOnlyWhenItResumesAndOnceAFrame) {
  Object& object = world.Create("dozer");
  Dozer& dozer = object.Add<Dozer>();
  const auto steps = [this](int count) {
    for (int frame = 0; frame < count; ++frame) runtime.Step();
  };
  dozer.PauseFrames();  // before its start
  steps(3);
  EXPECT_EQ(dozer.frames, 0);

  dozer.ResumeFrames();
  dozer.ResumeFrames();
  steps(3);
  // The first step's OnFrame pauses again, so the other two add nothing.
  EXPECT_EQ(dozer.frames, 1);

  // Paused and resumed within one frame, it is still listed once.
  dozer.keepGoing = true;
  dozer.ResumeFrames();
  runtime.Step();
  dozer.PauseFrames();
  dozer.ResumeFrames();
  steps(2);
  // One frame from before, one from the single step and two from the last two; listed twice, it
  // would have reached 6.
  EXPECT_EQ(dozer.frames, 4);

  // One that is hidden while paused and resumed while hidden starts again when shown.
  dozer.PauseFrames();
  object.Hide();
  dozer.ResumeFrames();
  runtime.Step();
  EXPECT_EQ(dozer.frames, 4);
  object.Show();
  runtime.Step();
  EXPECT_EQ(dozer.frames, 5);
}

TEST_F(SceneTest, AMirroredParentSubtractsTheLocalAngle) {
  Object& fighter =
      runtime.Build(R"(<Object scale="-1 1"><Object id="arrow" pos="2 0" angle="45"/></Object>)");
  Object& arrow = fighter.Part("arrow");
  // The mirror turns the angle round: 0 - 45 is -45, which reads as 315. With the parent at 90 it
  // is 90 - 45 = 45.
  EXPECT_FLOAT_EQ(arrow.WorldAngle(), 315);
  fighter.angle = 90;
  EXPECT_FLOAT_EQ(arrow.WorldAngle(), 45);

  arrow.SetParent(nullptr, Keep::World);
  // The mirror takes (2, 0) to (-2, 0), and the parent's quarter turn takes that to (0, -2), give
  // or take rounding.
  EXPECT_NEAR(arrow.position.y, -2, 1e-5);
  EXPECT_FLOAT_EQ(arrow.angle, 45);
  EXPECT_EQ(arrow.scale, (Vec2{-1, 1}));
}

TEST_F(SceneTest, FindingSeesActiveObjectsAndEmptiedParentsAreEmptyAtOnce) {
  Object& list = runtime.Build(
      R"(<Object><Object id="off" tag="Row" hidden="true"/><Object id="on" tag="Row"/>
         <Object id="last"/></Object>)");
  // The hidden row comes first but is passed over, while FindChild below does find it.
  EXPECT_EQ(world.FindByTag("Row")->name, "on");
  EXPECT_TRUE(list.FindChild("off"));
  const Ref<Object> on = list.FindChild("on");
  on->Discard();
  ASSERT_EQ(list.Children().size(), 2);
  EXPECT_EQ(list.Children().back()->name, "last");
  EXPECT_TRUE(on) << "until the end of the frame";
  list.DestroyChildren();
  EXPECT_TRUE(list.Children().empty());
  EXPECT_FALSE(world.FindByTag("Row"));
}

TEST_F(SceneTest, ABindingTakesTheNearestId) {
  Object& root = runtime.Build(R"(
    <Object>
      <Object id="target" name="far"/>
      <Object><Object id="seeker"><Seeker/></Object><Object id="target" name="near"/></Object>
    </Object>)");
  // "far" comes first in the XML, but "near" shares the seeker's own parent.
  EXPECT_EQ(root.Part<Seeker>("seeker").target->name, "near");
}

TEST_F(SceneTest, BadXmlNamesItsLineAndLeavesNothingBehind) {
  const std::size_t before = world.ObjectCount();
  for (const auto& [line, problem] : {std::pair{"<Nonsense/>", "unknown element"},
                                      {"<Object poss='1'/>", "unknown attribute \"poss\""},
                                      {"<Object pos='left'/>", "no value for pos"},
                                      {"<Seeker/>", "\"target\" is missing"}}) {
    // The narrator is sound and comes before the bad line, so a half-built object would show in
    // the count or the story.
    const std::string xml = fmt::format("<Object><Narrator/>\n{}</Object>", line);
    EXPECT_THAT([&] { runtime.Build(xml); },
                ThrowsMessage<Error>(AllOf(HasSubstr("test.xml:2"), HasSubstr(problem))));
  }
  runtime.Step();
  EXPECT_EQ(world.ObjectCount(), before);
  EXPECT_TRUE(story.empty());
}

TEST_F(SceneTest, AWaitLastsWholeFrames) {
  // At 60 frames a second a wait is rounded up to whole frames, and is at least one: 0.04 s is 2.4
  // frames and takes 3.
  for (const auto& [seconds, length] : {std::pair{0.0f, 1}, {1 / 30.0f, 2}, {0.04f, 3}, {1, 60}}) {
    frames.clear();
    RoutineHandle counting = owner.Start(Count(seconds));
    EXPECT_EQ(frames.size(), 1U) << "runs at once";
    while (frames.size() < 3) runtime.Step();
    EXPECT_EQ(frames[2] - frames[1], length) << seconds;
    // Left running, it would add its frames to the next case's list.
    counting.Stop();
  }
}

TEST_F(SceneTest, ARoutineOutlivesHidingButNotItsOwner) {
  const RoutineHandle counting = owner.Start(Count(0));
  owner.Hide();
  owner.GetObject().Destroy();
  runtime.Run(1);
  // Frame 0 is from Start itself. Frame 1 still comes although the owner is hidden and due to be
  // destroyed; then the routine ends with it.
  EXPECT_THAT(frames, ElementsAre(0, 1));
  EXPECT_FALSE(counting.Running());
}

Routine Stumble() {
  // Waiting first makes the failure come in a later step, not inside Start.
  co_await NextFrame();
  Fail("stumbled");
}

Routine Follow(bool* wentOn) {
  co_await Stumble();
  *wentOn = true;
}

TEST_F(SceneTest, AFailureEndsOnlyItsOwnChainOfRoutines) {
  bool wentOn = false;
  runtime.ExpectFault("stumbled");
  owner.Start(Follow(&wentOn));
  const RoutineHandle bystander = owner.Start(Count(0));
  runtime.Run(0.1f);
  EXPECT_FALSE(wentOn);
  EXPECT_TRUE(bystander.Running());
}

TEST_F(SceneTest, AListenerLastsAsLongAsItsOwner) {
  Signal<int> signal;
  int sum = 0;
  signal.Connect(&owner, [&](int value) { sum += value; });
  signal.Emit(1);
  owner.Remove();
  runtime.Step();
  signal.Emit(10);
  // A listener still connected would have made this 11.
  EXPECT_EQ(sum, 1);
}

}  // namespace
}  // namespace craterwind
