/*
 * Draws frames from small XML scenes and checks the list of commands that comes out. A test builds
 * objects through Build, may change them or step the runtime, and then calls Drawn, which draws a
 * whole frame and keeps the commands of one type; Order boils that down to the sprites' world x in
 * drawing order. The fixture gives each test a runtime and a camera to share among its scenes.
 * Some tests ask Camera or FrameRate directly instead.
 */
#include <gmock/gmock.h>

#include "engine/draw/camera.h"
#include "engine/draw/effects.h"
#include "engine/draw/frame_rate.h"
#include "engine/draw/sprite.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::ElementsAre;

// The camera's size is half the height it shows: 2 * 9 units on 720 pixels make 40 pixels a unit,
// and 1280 pixels make 32 units across, from -16 to 16.
class DrawTest : public testing::Test {
 protected:
  // Sprites are told apart by their x, which this camera shows at 40 pixels a unit.
  DrawTest() : camera(runtime.Build(R"(<Object><Camera size="9"/></Object>)").Get<Camera>()) {}

  // "<Dot " is short for a sprite of one unit square.
  Object& Build(std::string xml) {
    // The replacement holds no further "<Dot", so searching from the start each time still ends.
    for (auto at = xml.find("<Dot"); at != xml.npos; at = xml.find("<Dot")) {
      xml.replace(at, 4, R"(<Sprite picture="ui/knob" size="1")");
    }
    return runtime.Build(xml);
  }

  template <class Command = draw::Image>
  std::vector<Command> Drawn() {
    DrawList list;
    DrawFrame(runtime, {1280, 720}, list);
    std::vector<Command> found;
    for (const draw::Command& command : list) {
      if (const auto* one = std::get_if<Command>(&command)) found.push_back(*one);
    }
    return found;
  }

  static Rect BoundsOf(const draw::Image& image) { return image.transform.Bounds(image.box); }
  Vec2 PlaceOf(const draw::Image& image) { return camera.WindowToWorld(BoundsOf(image).Centre()); }

  std::vector<int> Order() {
    std::vector<int> xs;
    for (const draw::Image& image : Drawn()) xs.push_back(RoundToInt(PlaceOf(image).x));
    return xs;
  }

  // Must stand before camera: members are initialised in the order of declaration, and camera is
  // built in this runtime.
  test::TestRuntime runtime;
  Camera& camera;
};

TEST_F(DrawTest, SortsByLayerOrderAndTreeAndAGroupAsOneThing) {
  Object& root = Build(R"(<Object>
    <Dot offset="1 0" sorting="shots" order="-9"/>
    <Object id="group"><SortingGroup order="1"/>
      <Dot offset="2 0" sorting="labels"/> <Dot offset="3 0" order="-5"/>
    </Object>
    <Dot offset="4 0" order="2"/> <Dot offset="5 0"/> <Dot offset="6 0"/>
  </Object>)");
  // The layer counts before the order, so 1 comes last in spite of its -9. 5 and 6 tie at 0 and
  // keep their order in the tree. The group takes its place as a whole at 1, ahead of 4 at 2, and
  // sorts 3 before 2 inside itself.
  EXPECT_THAT(Order(), ElementsAre(5, 6, 3, 2, 4, 1));
  root.Part<SortingGroup>("group").SetEnabled(false);
  // Without the group its dots sort among the others: 3 is first with -5, and 2 last because
  // labels lies above shots.
  EXPECT_THAT(Order(), ElementsAre(3, 5, 6, 4, 1, 2));
}

TEST_F(DrawTest, LeavesOutWhatCannotBeSeen) {
  Build(R"(<Object>
    <Dot offset="1 0" enabled="false"/> <Dot offset="16 0"/> <Dot offset="17 0"/>
    <Object hidden="true"><Dot offset="2 0"/></Object>
    <Object alpha="0"><Dot offset="3 0"/></Object>
    <Object layer="17"><Object><Dot offset="4 0"/></Object><Object layer="9"><Dot offset="5 0"/></Object></Object>
  </Object>)");
  camera.layers = ~LayerBit(17);
  // The view ends at 16, so the dot there still shows its left half, while the one at 17 begins at
  // 16.5. The dot at 4 takes layer 17 from above; for the dot at 5 the nearer layer 9 wins.
  EXPECT_THAT(Order(), ElementsAre(16, 5));
  camera.layers = LayerBit(17);
  EXPECT_THAT(Order(), ElementsAre(4));
}

TEST_F(DrawTest, AFigureInAPanelIsDrawnByItsStageAlone) {
  Build(R"(<Screen><Stage size="200 200"><Object><Dot/></Object></Stage></Screen>)");
  EXPECT_EQ(Drawn().size(), 1);
}

TEST_F(DrawTest, MirrorsAndFadesDownTheTree) {
  Build(
      R"(<Object pos="2 1" scale="-1 1" alpha="0.5"><Object pos="3 0" alpha="0.5"><Dot/></Object></Object>)");
  const draw::Image image = Drawn().at(0);
  // Mirrored, the child's 3 counts to the left: 2 - 3 = -1 across and 1 up, which is 640 - 40 =
  // 600 and 360 - 40 = 320 in pixels.
  EXPECT_LT(Distance(BoundsOf(image).Centre(), {600, 320}), 3);
  EXPECT_NEAR(BoundsOf(image).size.x, 40, 0.01);
  EXPECT_LT(image.transform.xAxis.x, 0);
  EXPECT_GT(image.transform.yAxis.y, 0);
  EXPECT_NEAR(image.tint.a, 64, 1);
}

TEST_F(DrawTest, AMaskAppliesWhileItsObjectIsShown) {
  Object& head = Build(R"(<Object scale="-1 1">
    <Object pos="0 1"><Dot mask="helmet" maskInside="false"/></Object>
    <Object id="helmet" pos="2 0"><Dot enabled="false"/></Object>
  </Object>)");
  // The helmet's own sprite is disabled and so not drawn as a picture, yet it still gives the mask
  // its shape.
  const draw::BeginMask mask = Drawn<draw::BeginMask>().at(0);
  EXPECT_FALSE(mask.inside);
  EXPECT_LT(Distance(PlaceOf(mask.shape), {-2, 0}), 0.1);
  EXPECT_EQ(Drawn<draw::EndMask>().size(), 1);
  head.Part("helmet").Hide();
  EXPECT_TRUE(Drawn<draw::BeginMask>().empty());
}

TEST_F(DrawTest, TheLastCameraToWakeFillsTheWindow) {
  Object& second = Build(R"(<Object pos="10 2" scale="-1 1"><Camera size="4.5"/></Object>)");
  Build(R"(<Object><Camera inset="true"/></Object>)");
  const Rect view = Camera::Main(runtime)->View();
  // Half a height of 4.5 around (10, 2) gives 16 by 9 units from (2, -2.5). The camera's mirrored
  // object does not turn the view over, and the inset camera, though built last, does not take the
  // window.
  EXPECT_LT(Distance(view.min, {2, -2.5f}) + Distance(view.size, {16, 9}), 0.001);
  second.Hide();
  EXPECT_EQ(Camera::Main(runtime).Get(), &camera);
}

// The runtime steps 60 times a second: a frame drawn 30 times a second stands for two steps.
TEST_F(DrawTest, TheFewestFramesAskedForCountWhileTheirScreensAreAwake) {
  EXPECT_EQ(FrameRate::StepsAFrame(runtime), 1);
  Object& title = Build(R"(<Object><FrameRate perSecond="30"/></Object>)");
  const Ref<Object> slower = Build(R"(<Object><FrameRate perSecond="20"/></Object>)");
  EXPECT_EQ(FrameRate::StepsAFrame(runtime), 3);
  slower->Destroy();
  runtime.Step();
  EXPECT_EQ(FrameRate::StepsAFrame(runtime), 2);
  title.Get<FrameRate>().SetEnabled(false);
  EXPECT_EQ(FrameRate::StepsAFrame(runtime), 1);
  title.Get<FrameRate>().SetEnabled(true);
  title.Hide();
  EXPECT_EQ(FrameRate::StepsAFrame(runtime), 1);
  title.Show();
  EXPECT_EQ(FrameRate::StepsAFrame(runtime), 2);
  EXPECT_THROW(Build(R"(<Object><FrameRate perSecond="0"/></Object>)"), Error);
}

TEST_F(DrawTest, ACameraSeesOnlyItsLayersAndAChildTakesItsParentsLayer) {
  Build(R"(<Object pos="1 0"><Dot/></Object>)");
  Build(R"(<Object pos="2 0" layer="16"><Object><Dot/></Object></Object>)");
  EXPECT_THAT(Order(), ElementsAre(1, 2));
  camera.layers = allLayers & ~LayerBit(16);
  EXPECT_THAT(Order(), ElementsAre(1));
  camera.layers = LayerBit(16);
  EXPECT_THAT(Order(), ElementsAre(2));
}

TEST_F(DrawTest, ParticlesStayBehindAndLeaveTheRulesNumbersAlone) {
  // A copy of the generator as it is now. If the particles drew from the runtime's own, the two
  // would differ at the end.
  Random expected = runtime.Rng();
  Object& emitter = Build(R"(<Object><Particles picture="ui/knob" burst="3" rate="10"
                               duration="0.55" life="2" speed="0"/></Object>)");
  emitter.position = {5, 0};
  runtime.Run(1);
  emitter.position = {9, 0};
  // Three come from the burst and five more at 10 a second within the duration of 0.55. They stay
  // at 5, where they were born.
  EXPECT_EQ(Order(), std::vector(3 + 5, 5));
  runtime.Run(2);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(runtime.Rng().Bits(), expected.Bits());
}

TEST_F(DrawTest, AFloatingNumberRisesUnmirroredAndEnds) {
  const Ref<Object> object =
      Build(R"(<Object scale="-1 1" angle="30"><FloatingNumber life="1" leftText="-"/></Object>)");
  object->Get<FloatingNumber>().number = 120;
  runtime.Run(0.5f);
  const draw::Text text = Drawn<draw::Text>().at(0);
  EXPECT_EQ(text.line, "-120");
  EXPECT_TRUE(text.transform.xAxis.x > 0 && text.transform.xAxis.y == 0);
  EXPECT_LT(text.transform.origin.y, 340);
  runtime.Run(0.6f);
  EXPECT_FALSE(object);
}

TEST_F(DrawTest, ABackdropCoversTheWindowWithoutAGapWhereverTheCameraIs) {
  Build(R"(<Object><Backdrop picture="ui/knob" size="7.31 4" follow="0.6 0" drift="1"/></Object>)");
  // Far out, as a broken server's place for the followed fighter may put the camera.
  for (const float x : {0.0f, -123.4f, 987.6f, 4.53264548e10f, -8.82059409e16f}) {
    // Near 4.5e10 neighbouring floats are 4096 units apart, far more than the 32 in view, so the
    // tiles cannot be placed by adding widths to a world position in floats.
    camera.GetObject().position.x = x;
    const std::vector<draw::Image> tiles = Drawn();
    EXPECT_LE(tiles.at(0).box.min.x, 0);
    EXPECT_GE(tiles.back().box.Max().x, 1280);
    for (std::size_t at = 1; at < tiles.size(); ++at) {
      // Exactly equal, not nearly: a tile is 7.31 * 40 = 292.4 pixels wide, and edges rounded
      // apart would leave a seam.
      EXPECT_EQ(tiles[at].box.min.x, tiles[at - 1].box.Max().x);
    }
  }
}

TEST_F(DrawTest, ABackdropThatRepeatsFartherThanItsWidthLeavesOutNoCopy) {
  // 40 pixels a unit: copies 3 units wide, every 292.4 pixels.
  Build(R"(<Object><Backdrop picture="ui/knob" size="3 1" every="7.31" drift="1"/></Object>)");
  for (const float x : {0.0f, -123.4f, 987.6f, 2.41496e10f, -2.76421e15f}) {
    camera.GetObject().position.x = x;
    const std::vector<draw::Image> tiles = Drawn();
    ASSERT_FALSE(tiles.empty());
    EXPECT_LE(tiles.front().box.min.x - 292, 0);
    EXPECT_GE(tiles.back().box.min.x + 292, 1280);
    for (std::size_t at = 1; at < tiles.size(); ++at) {
      EXPECT_NEAR(tiles[at].box.min.x - tiles[at - 1].box.min.x, 292.4f, 1);
      EXPECT_EQ(tiles[at].box.size.x, 120);
    }
  }
}

TEST_F(DrawTest, APictureThatDriftsByAFractionOfAPixelIsTheSameCommandUntilItsPixelsMove) {
  Object& cloud = Build(R"(<Object><Sprite picture="ui/knob" size="8 4"/></Object>)");
  cloud.position.x = 0.3f / 40;
  const draw::Image first = Drawn().at(0);
  EXPECT_EQ(BoundsOf(first).min.x, std::floor(BoundsOf(first).min.x));
  cloud.position.x += 0.1f / 40;
  EXPECT_TRUE(Drawn().at(0) == first);
  cloud.position.x += 1.0f / 40;
  EXPECT_NEAR(BoundsOf(Drawn().at(0)).min.x, BoundsOf(first).min.x + 1, 1e-3f);
}

// As a breathing figure's limbs do, by hundredths of a pixel a frame.
TEST_F(DrawTest, ATurnedPictureThatMovesByLessThanAVisibleFractionOfAPixelKeepsItsPlace) {
  Object& arm = Build(R"(<Object angle="20"><Sprite picture="ui/knob" size="2 1"/></Object>)");
  const draw::Image first = Drawn().at(0);
  arm.position.x += 0.1f / 40;
  arm.angle += 0.05f;
  EXPECT_TRUE(Drawn().at(0) == first);
  arm.position.x += 0.2f / 40;
  const draw::Image moved = Drawn().at(0);
  // Both moves count from the place last shown, 0.1 + 0.2 = 0.3 pixels, so what an earlier call of
  // Drawn showed matters to the next.
  EXPECT_NEAR(BoundsOf(moved).min.x, BoundsOf(first).min.x + 0.3f, 0.01f);
  EXPECT_NE(moved.transform.xAxis, first.transform.xAxis) << "the turn comes along";
  // A steady glide of a third of a pixel a frame is shown where it is in every frame.
  for (int frame = 1; frame <= 3; ++frame) {
    arm.position.x += 0.34f / 40;
    EXPECT_NEAR(BoundsOf(Drawn().at(0)).min.x, BoundsOf(moved).min.x + 0.34f * frame, 1e-3f);
  }
}

TEST_F(DrawTest, OnlyAClientLooksForPictures) {
  constexpr const char* xml = R"(<Object><Sprite picture="no/such"/></Object>)";
  EXPECT_THAT([&] { Build(xml); }, testing::ThrowsMessage<Error>(testing::HasSubstr("test.xml:1")));
  // A server takes the name as it is and does not look for the picture.
  test::TestRuntime server(Role::Server);
  EXPECT_EQ(server.Build(xml).Get<Sprite>().PictureName(), "no/such");
}

}  // namespace
}  // namespace craterwind
