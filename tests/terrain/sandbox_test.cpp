// What the terrain offers beyond the needs of the game's own maps.
#include "terrain/sandbox.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/scene/assets.h"
#include "terrain/module.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind::terrain {
namespace {

// One solid chunk of 32 units square at one pixel a unit, wholly in the camera's sight.
class SandboxTest : public testing::Test {
 protected:
  // The picture has to be set before the first step, since that step gives the layer its chunk.
  SandboxTest() {
    Install(runtime);
    Object& root = runtime.Build(R"(<Object>
        <Camera size="36"/><MouseBallSpawn ball="ball"/>
        <ClickAndDestroy primaryLayer="ground" circleSize="4"/>
        <Object id="ground"><BasicPaintableLayer PPU="1" chunkTemplate="chunk"/></Object>
      </Object>)");
    tool = root.Get<ClickAndDestroy>();
    layer = root.Part<PaintableLayer>("ground");
    layer->OriginalTexture = {32, 32, std::vector<Color>(32 * 32, palette::white)};
    runtime.Step();
  }

  // Builds an asset folder that links to everything in the game's own except `templates`, which is
  // a real folder holding just the two templates written here. Tests can so replace templates
  // without touching the checkout, and removing the folder later deletes the links, not what they
  // point to.
  std::shared_ptr<Assets> MakeAssets() const {
    const std::filesystem::path game = DataFolder("assets");
    for (const std::filesystem::path& entry : std::filesystem::directory_iterator(game)) {
      if (entry.filename() != "templates") create_symlink(entry, folder.Path(entry.filename()));
    }
    std::filesystem::create_directory(folder.Path("templates"));
    ReplaceFile(folder.Path("templates/ball.xml"), R"(<Template><Object name="Ball"/></Template>)");
    ReplaceFile(folder.Path("templates/chunk.xml"), R"(<Template><Object>
        <ComplexChunk/><MaskSingleTextureSource/><SpriteMask/>
        <Object id="masked" hidden="true"><Object><Sprite picture="ui/knob"/></Object></Object>
      </Object></Template>)");
    return std::make_shared<Assets>(folder.Path());
  }

  // The event carries window pixels, so the world position goes through the main camera first. It
  // is only queued by Post; the step delivers it, and the tool can use the position afterwards.
  void PointAt(Vec2 world) {
    runtime.Service<Input>().Post(
        PointerEvent{.kind = PointerEvent::Kind::Down, .at = Pixels(world)});
    runtime.Step();
  }

  Vec2 Pixels(Vec2 world) { return Camera::Main(runtime)->WorldToWindow(world); }

  // Draws a frame into a list and looks for a picture that is visible at the point. A picture
  // right after a BeginClip counts only if the clip's window contains the point; one without a
  // clip before it counts everywhere. The loop starts at 1 because each entry is judged together
  // with the one before it.
  bool MaskShows(Vec2 world) {
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
    for (std::size_t i = 1; i < list.size(); ++i) {
      const auto* clip = std::get_if<draw::BeginClip>(&list[i - 1]);
      const bool picture = std::holds_alternative<draw::Image>(list[i]);
      if (picture && (clip == nullptr || clip->window.Contains(Pixels(world)))) return true;
    }
    return false;
  }

  // Must stay above `runtime`: MakeAssets writes into this folder while the runtime is being
  // initialised, and the folder has to outlast the runtime that reads from it.
  test::TempFolder folder;
  test::TestRuntime runtime{Role::Client, 1, MakeAssets()};
  Ref<ClickAndDestroy> tool;
  Ref<PaintableLayer> layer;
};

TEST_F(SandboxTest, ThePointerDigsAndBuildsAndTheMaskFollows) {
  const Vec2 spot{8.5f, 8.5f};
  EXPECT_TRUE(MaskShows(spot));
  PointAt(spot);
  tool->OnLeftMouseButtonClick();
  runtime.Step();
  EXPECT_FALSE(layer->IsOccupied(spot));
  EXPECT_FALSE(MaskShows(spot));
  // Twelve units above the spot, well outside a circle of size 4, so the mask must have lost only
  // the hole and not the whole picture.
  EXPECT_TRUE(MaskShows({8.5f, 20.5f}));

  tool->OnRightMouseButtonClick();
  runtime.Step();
  EXPECT_TRUE(dynamic_cast<ComplexChunk&>(*layer->Chunks[0]).IsOccupiedAt({8, 8}));
  EXPECT_TRUE(MaskShows(spot));
}

TEST_F(SandboxTest, BDropsABallAtThePointer) {
  // The key event has no position of its own, so the pointer has to be placed a step earlier.
  PointAt({3, 4});
  runtime.Service<Input>().Post(KeyEvent{"B"});
  runtime.Step();
  EXPECT_LT(Distance(runtime.GetWorld().FindByName("Ball")->position, {3, 4}), 0.1f);
}

}  // namespace
}  // namespace craterwind::terrain
