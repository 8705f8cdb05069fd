#include "engine/scene/assets.h"

#include <gmock/gmock.h>

#include "engine/core/files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::HasSubstr;

class AssetsTest : public testing::Test {
 protected:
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
  const Ref<Object> well = world.FindByName("well");
  const Ref<Object> oldTree = world.FindByName("tree");

  world.Load("Field");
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

TEST_F(AssetsTest, OnlyNamesOfThisSidesTableLoad) {
  for (const char* name : {"Lobby", "Nowhere", "../scenes/Town", "/Town", ""}) {
    EXPECT_THROW(world.Load(name), Error) << name;
  }
}

TEST_F(AssetsTest, AnIncludeSetsParametersAndOverridesItsRoot) {
  Write("templates/sign.xml", "<Template word='none'><Object id='sign' tag='${word}'/></Template>");
  Write("templates/road.xml", R"(<Template place="">
    <Object><Include template="sign" word="to ${place}" id="left"><Object id="crow"/></Include>
            <Include template="sign" only="server"/></Object></Template>)");
  Object& road = world.Instantiate("road", {}, {{"place", "town"}});
  EXPECT_EQ(road.Part("left").tag, "to town");
  EXPECT_TRUE(road.FindChild("left/crow"));
  EXPECT_EQ(road.Children().size(), 1U);
  EXPECT_THROW(world.Instantiate("road", {}, {{"plaec", "town"}}), Error);
}

TEST_F(AssetsTest, APicturesNameFillsItsParameters) {
  Write("pictures/cape.svg", R"(<svg width="8" height="4" data-main="red">{main} {ink}</svg>)");
  const Picture& cape = runtime.GetAssets().GetPicture("cape?main=#112233");
  EXPECT_THAT(cape.Svg(), HasSubstr("#112233 #2B1D33"));
  EXPECT_EQ(cape.pivot, (Vec2{4, 2}));
  EXPECT_THROW(runtime.GetAssets().GetPicture("cape?trim=gold"), Error);
}

}  // namespace
}  // namespace craterwind
