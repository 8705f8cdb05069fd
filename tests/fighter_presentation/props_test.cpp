/*
 * Checks networked components by comparing the server's object with the copies that two clients
 * hold. A test hands Spawn the XML of its components; Spawn writes it as a template, starts the
 * server, joins both clients and spawns the object for the first. The test then changes the
 * server's object, runs the rig and looks up the copies by name through On. Spawn has to come
 * first, as owner and other are null until then.
 */
#include "fighter_presentation/props/props.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/physics/body.h"
#include "engine/scene/assets.h"
#include "engine/ui/text.h"
#include "tests/support/multiplayer_rig.h"
#include "tests/support/temp_folder.h"

namespace craterwind::fighter_presentation {
namespace {

// One networked object on a server, owned by the first of two clients.
class Props : public testing::Test {
 protected:
  // The rig reads its assets from the temporary folder, so the real theme has to be copied there.
  Props() {
    ReplaceFile(folder.Path("theme.xml"), ReadFile(DataFolder("assets") + "/theme.xml").value());
  }

  Object& Spawn(std::string_view content) {
    // The template must be on disk before the object is spawned from it by name.
    ReplaceFile(
        folder.Path("templates/prop.xml"),
        fmt::format(R"(<Template><Object name="prop"><NetworkObject/>{}</Object></Template>)",
                    content));
    rig.Server().Start({.verifySeconds = 0});
    owner = &rig.Join();
    other = &rig.Join();
    Object& prop = rig.Server().Spawn("prop", {}, {}, rig.ConnectionOf(*owner));
    rig.Step();
    return prop;
  }

  static Ref<Object> On(Runtime* runtime, std::string_view name = "prop") {
    return runtime->GetWorld().FindByName(name);
  }

  // Declared before the rig, whose initialiser already needs the folder's path.
  test::TempFolder folder;
  test::MultiplayerRig rig{{.install = [](Runtime& runtime) { DefineProps(runtime.GetWorld()); },
                            .assets = std::make_shared<Assets>(folder.Path())}};
  Runtime* owner = nullptr;
  Runtime* other = nullptr;
};

TEST_F(Props, ATimerFollowsItsObjectCompletesOnceAndGoesWithIt) {
  Object& prop = Spawn(R"(<NetworkTransform/>
      <Object name="timer"><KingTimer timeLeft="3" offset="2"/>
        <Object only="client"><Canvas/><Text id="timeText"/></Object></Object>)");
  auto& timer = On(&rig.ServerRuntime(), "timer")->Get<KingTimer>();
  int completions = 0;
  timer.OnTimerComplete.Connect(&timer, [&](net::NetworkObject&) { ++completions; });
  prop.position = {3, 0};
  prop.angle = 40;
  rig.Run(1);
  const Ref<Object> label = On(other, "timer");
  // The timer starts at 3, so 2 is left after one second. The object stands at (3, 0) and the
  // offset of 2 puts the label at (3, 2), upright although the object is turned by 40.
  EXPECT_EQ(label->Part<ui::Text>("timeText").GetText(), "2");
  EXPECT_LT(Distance(label->WorldPosition(), {3, 2}), 0.01f);
  EXPECT_EQ(label->WorldAngle(), 0);

  // Five seconds have now passed on a timer of three, so a second completion would have been
  // counted.
  rig.Run(4);
  EXPECT_EQ(completions, 1);
  prop.Destroy();
  rig.Run(0.2f);
  EXPECT_FALSE(label);
}

TEST_F(Props, OnlyTheOwnerSeesItsOwnColourAndIsCorrected) {
  Object& prop = Spawn(R"(<ColorPlayer/><Sprite/><MotorBullet/><Body gravityScale="0"/>)");
  prop.Get<Body>().SetVelocity({6, 0});
  rig.Run(1);
  EXPECT_NEAR(On(owner)->position.x, prop.position.x, 0.3);
  // The template has no NetworkTransform, so the other client's copy stays at 0 while the server's
  // moves about 6 units.
  EXPECT_EQ(On(other)->position.x, 0);
  EXPECT_EQ(On(owner)->Get<Drawable>().tint, palette::blue);
  EXPECT_EQ(On(other)->Get<Drawable>().tint, palette::red);
}

TEST_F(Props, ScriptedSteppingMovesOnlyTheServersBodies) {
  Object& prop = Spawn("<SimulatePhysics/><Body/>");
  rig.Run(1);
  EXPECT_NEAR(prop.Get<Body>().Velocity().y, -9.81, 0.5);
  // A body falling freely for a second would be near -4.9, far outside this tolerance.
  EXPECT_NEAR(On(owner)->position.y, 0, 0.1);
}

}  // namespace
}  // namespace craterwind::fighter_presentation
