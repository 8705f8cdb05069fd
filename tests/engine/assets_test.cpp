/*
 * Checks how scenes, templates and pictures get from files in a temporary folder into a running
 * world. Loads are requested first and carried out by later runtime steps, so the tests look at
 * the world both before and after a step. A second fixture opens another runtime on the same
 * folder to compare a scene build spread over several turns with one done at once. The remaining
 * tests cover pictures read ahead, the names a side may load, and the parameters of templates and
 * pictures.
 */
#include "engine/scene/assets.h"

#include <filesystem>
#include <optional>

#include <gmock/gmock.h>

#include "engine/core/error.h"
#include "engine/core/files.h"
#include "engine/device/device.h"
#include "engine/ui/widget.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::HasSubstr;

class AssetsTest : public testing::Test {
 protected:
  // The members are initialised before this body runs, so the Assets object exists before the
  // scene files do. The tests rely on files written later still being found.
  AssetsTest() {
    Write("scenes/Town.xml", "<Scene><Object id='well'/><Object id='link'/></Scene>");
    Write("scenes/Field.xml", "<Scene><Object id='tree'/></Scene>");
    Write("scenes/Lobby.xml", "<Scene only='server'/>");
  }
  void Write(const std::string& name, std::string_view text) {
    ReplaceFile(folder.Path(name), text);
  }

  test::TempFolder folder;
  test::TestRuntime runtime{Role::Client, 1, std::make_shared<Assets>(folder.Path())};
  World& world = runtime.GetWorld();
};

TEST_F(AssetsTest, ASingleLoadWaitsForTheFramesEndAndSparesPersistentObjects) {
  world.Load("Town");
  runtime.Step();
  world.FindByName("link")->Persist();
  world.Load("Field", LoadMode::Additive);
  runtime.Step();
  // These references turn false when their objects are destroyed, which tells the old tree from
  // the new one that the second load of Field builds.
  const Ref<Object> well = world.FindByName("well");
  const Ref<Object> oldTree = world.FindByName("tree");

  world.Load("Field");
  // Load only requests the change, so the old objects live until the next step.
  EXPECT_TRUE(well && oldTree);
  runtime.Step();
  EXPECT_FALSE(well || oldTree);
  EXPECT_TRUE(world.FindByName("link") && world.FindByName("tree"));
}

TEST_F(AssetsTest, ABackgroundLoadHoldsAtNineTenthsUntilItMayActivate) {
  const std::shared_ptr<SceneLoad> load = world.LoadInBackground("Town");
  load->allowActivation = false;
  runtime.Run(1);
  EXPECT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(world.FindByName("well"));
  load->allowActivation = true;
  runtime.Step();
  EXPECT_TRUE(load->Done());
  EXPECT_EQ(world.ActiveScene().Name(), "Town");
}

// A chore that warms a cache, counted; the build would do the same work.
TEST_F(AssetsTest, ABackgroundLoadDoesTheChoresOfItsElementsBeforeItBuilds) {
  std::vector<std::string> done;
  // Town holds two Object elements, yet the expected list has each chore once. The failing chore
  // in the middle must neither stop the one after it nor fail the load.
  world.Foresee("Object", [&] {
    return std::vector<World::Chore>{[&] { done.push_back("first"); },
                                     [] { Fail("a template that the build will report"); },
                                     [&] { done.push_back("last"); }};
  });
  world.Foresee("Nowhere", [&] {
    return std::vector<World::Chore>{[&] { done.push_back("not in the scene"); }};
  });

  const std::shared_ptr<SceneLoad> load = world.LoadInBackground("Town");
  load->allowActivation = false;
  runtime.Step();
  EXPECT_TRUE(done.empty()) << "the first frame reads the scene's file";
  runtime.Run(1);
  EXPECT_THAT(done, testing::ElementsAre("first", "last"));
  load->allowActivation = true;
  runtime.Step();
  EXPECT_EQ(world.ActiveScene().Name(), "Town");

  done.clear();
  world.Load("Field");
  runtime.Step();
  EXPECT_TRUE(done.empty()) << "a load at once has no frames to do them on";
}

// Hands on a step of its scene's build for each of its words; the step "more" hands on another.
struct Stepper : Behaviour {
  // Points at the test's own list and must be set before OnCreate, which writes to it. The factory
  // in Open does so.
  std::vector<std::string>* done = nullptr;
  std::vector<std::string> words;
  void Read(Attributes& xml) override { xml.Read("steps", words); }
  void OnCreate() override {
    done->push_back(GetObject().name + " created");
    for (const std::string& word : words) Later(word);
  }
  void OnStart() override { done->push_back(GetObject().name + " started"); }
  void Later(const std::string& word) {
    // The step is tied to this behaviour and is dropped if its object is destroyed first. The word
    // is captured by value because the step may run after the caller's string is gone.
    GetRuntime().GetWorld().BuildLater(this, [this, word] {
      done->push_back(word);
      if (word == "more") Later("after all");
    });
  }
};

// Makes the world hand out a scene's build steps over several turns instead of doing them at once.
struct OffFrameDevice : Device {
  bool WorksOffFrame() const override { return true; }
};

class SteppedBuildTest : public AssetsTest {
 protected:
  // Camp is written first, then the device is chosen while the runtime is being made, and Stepper
  // is defined before a test loads the scene that uses it.
  void Open(bool offFrame) {
    Write("scenes/Camp.xml", R"(<Scene><Object id="hub"><Stepper steps="one more"/></Object>
                                       <Object id="late"><Stepper steps="gone"/></Object></Scene>)");
    window.emplace(Role::Client, 1, std::make_shared<Assets>(folder.Path()),
                   [offFrame](Runtime& runtime) {
                     if (offFrame) runtime.Provide<Device, OffFrameDevice>();
                   });
    window->GetWorld().Define("Stepper", [this] {
      auto stepper = std::make_unique<Stepper>();
      stepper->done = &done;
      return stepper;
    });
    window->GetWorld().sceneLoaded.Connect(&listener, [this](Scene&) { ++announced; });
  }

  std::vector<std::string> done;
  int announced = 0;
  Tracked listener;
  // Declared last so that it is destroyed first: its hooks write to the members above, which must
  // outlive it.
  std::optional<test::TestRuntime> window;
};

// A window's turns stay short: the steps come on the turns after the one that builds the scene,
// and until the last the scene has not started, its load has not finished, and others wait.
TEST_F(SteppedBuildTest, AWindowBuildsASceneInTheStepsThatItsHooksHandOn) {
  Open(true);
  World& world = window->GetWorld();
  const std::shared_ptr<SceneLoad> load = world.Load("Camp");
  window->Step();
  EXPECT_THAT(done, testing::ElementsAre("hub created", "late created"));
  EXPECT_TRUE(world.Building());
  EXPECT_FALSE(load->Done());
  world.FindByName("late")->Destroy();  // its step goes with it
  // Requested in mid-build, so it must wait until Camp is complete and not replace it halfway.
  world.Load("Town");

  // Three steps remain: "one", "more" and the "after all" that "more" adds. The limit of four
  // turns makes a build that never ends fail the test instead of hanging it.
  for (int turn = 0; turn < 4 && world.Building(); ++turn) window->Step();
  EXPECT_FALSE(world.Building());
  EXPECT_TRUE(load->Done());
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(world.ActiveScene().Name(), "Camp");
  window->Step();
  EXPECT_THAT(done, testing::ElementsAre("hub created", "late created", "one", "more", "after all",
                                         "hub started"));
  EXPECT_EQ(world.ActiveScene().Name(), "Town") << "the load that waited";

  done.clear();
  // Here the step has already run when Instantiate returns, even on a device that works off the
  // frame.
  world.Instantiate(Element::Parse(R"(<Object><Stepper steps="now"/></Object>)", "hut"));
  EXPECT_THAT(done, testing::ElementsAre("Object created", "now")) << "outside a scene's build";
}

// Tests and the server have every step at once, in order.
TEST_F(SteppedBuildTest, ElsewhereTheStepsAreDoneAtOnce) {
  Open(false);
  const std::shared_ptr<SceneLoad> load = window->GetWorld().Load("Camp");
  window->Step();
  EXPECT_TRUE(load->Done());
  // Each object's steps finish, including the one added by "more", before the next object is
  // created. Neither object has started yet after this single step.
  EXPECT_THAT(done, testing::ElementsAre("hub created", "one", "more", "after all", "late created",
                                         "gone"));
}

TEST_F(AssetsTest, PicturesAreReadAheadFromAttributesAndStylesAndKept) {
  // The first style reaches every Panel through the element's name, the second only the one that
  // asks for "gold". Together with the Image they name three pictures that exist.
  Write("theme.xml", R"(<Theme><Style name="Panel" background="frame"/>
                            <Style name="gold" hoverBackground="shine"/></Theme>)");
  const Element tree = Element::Parse(R"(<Panel><Panel style="gold"><Image picture="cape?main=red"/>
      <Image picture="missing"/><Text background=""/></Panel></Panel>)",
                                      "tree");
  for (const char* name : {"frame", "shine", "cape"}) {
    Write("pictures/" + std::string(name) + ".svg",
          R"(<svg width="8" height="4" data-main="blue"><rect/></svg>)");
  }

  // The missing picture must not throw here. Its error comes when the picture itself is asked for,
  // as the last line checks.
  ui::Widget::ReadPicturesAhead(runtime, tree);
  // Read once and kept: the build that follows does not look at the files again.
  for (const char* name : {"frame", "shine", "cape"}) {
    std::filesystem::remove(folder.Path("pictures/" + std::string(name) + ".svg"));
  }
  for (const char* name : {"frame", "shine", "cape?main=red"}) {
    EXPECT_NO_THROW(runtime.GetAssets().GetPicture(name)) << name;
  }
  EXPECT_THROW(runtime.GetAssets().GetPicture("missing"), Error);
}

TEST_F(AssetsTest, OnlyNamesOfThisSidesTableLoad) {
  // Lobby exists but is marked for the server, and this runtime is a client. The two paths lead
  // towards Town, yet only a plain scene name counts. The error comes from Load itself, without
  // waiting for a step.
  for (const char* name : {"Lobby", "Nowhere", "../scenes/Town", "/Town", ""}) {
    EXPECT_THROW(world.Load(name), Error) << name;
  }
}

TEST_F(AssetsTest, AnIncludeSetsParametersAndOverridesItsRoot) {
  Write("templates/sign.xml", "<Template word='none'><Object id='sign' tag='${word}'/></Template>");
  Write("templates/road.xml", R"(<Template place="">
    <Object><Include template="sign" word="to ${place}" id="left"><Object id="crow"/></Include>
            <Include template="sign" only="server"/></Object></Template>)");
  // "town" fills the place in road, which makes the word "to town" for sign, which becomes the
  // tag. The include's id "left" replaces the root's "sign", and the crow is added beneath it.
  Object& road = world.Instantiate("road", {}, {{"place", "town"}});
  EXPECT_EQ(road.Part("left").tag, "to town");
  EXPECT_TRUE(road.FindChild("left/crow"));
  // The second include is for the server, so on this client it leaves no child.
  EXPECT_EQ(road.Children().size(), 1U);
  // A misspelt parameter is an error, not silently ignored.
  EXPECT_THROW(world.Instantiate("road", {}, {{"plaec", "town"}}), Error);
}

TEST_F(AssetsTest, APicturesNameFillsItsParameters) {
  Write("pictures/cape.svg", R"(<svg width="8" height="4" data-main="red">{main} {ink}</svg>)");
  const Picture& cape = runtime.GetAssets().GetPicture("cape?main=#112233");
  // The name's value replaces the default red, while {ink} is filled although neither the name nor
  // the file sets it.
  EXPECT_THAT(cape.Svg(), HasSubstr("#112233 #2B1D33"));
  // The pivot defaults to the middle of the 8 by 4 picture.
  EXPECT_EQ(cape.pivot, (Vec2{4, 2}));
  EXPECT_THROW(runtime.GetAssets().GetPicture("cape?trim=gold"), Error);
}

}  // namespace
}  // namespace craterwind
