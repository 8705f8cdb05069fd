/*
 * Loads the game's maps as a server and as a client and checks that the two agree about the
 * ground. Side builds one of them with fixed crater radii, and Explode sends the same blasts to
 * each. The server's ground is then measured with raycasts against its colliders and the client's
 * by the pixels of its layers. The later tests compare ground painted off the frame with the same
 * ground painted at once, pixel by pixel.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/physics/physics.h"
#include "terrain/click_and_destroy_optimized.h"
#include "terrain/collision_destroy_manager.h"
#include "terrain/ground.h"
#include "terrain/module.h"
#include "terrain/paintable_layer.h"
#include "terrain/texture_source.h"
#include "tests/support/driver.h"
#include "tests/support/test_runtime.h"
#include "tests/terrain/every_map.h"

namespace craterwind::terrain {
namespace {

// One side of a battle, with only its map.
struct Side {
  // `prepare` goes on to the runtime's constructor, where it runs before the engine is installed.
  // The radii are set before the map is loaded and before any blast.
  Side(Role role, const std::string& name, const std::function<void(Runtime&)>& prepare = {})
      : runtime(role, 1, test::GameAssets(), prepare) {
    Install(runtime);
    CraterRadii radii;
    // Radii are in pixels, 32 to the unit: an ordinary crater of 40 is 1.25 units deep and a
    // digging one of 80 is 2.5.
    radii.PolyScaleX[0].fill(40);
    radii.DigScale.fill(80);
    runtime.Service<CraterTables>().ShapeStart(radii);
    map =
        runtime.GetWorld().Instantiate((runtime.IsServer() ? "maps/ground/" : "maps/view/") + name);
    craters = runtime.Build(R"(<Object><CollisionDestroyManager AddPosPol="0"/></Object>)")
                  .Get<CollisionDestroyManager>();
    if (runtime.IsServer()) craters->Ddestroyer = map->Find<ClickAndDestroyOptimized>();
    runtime.Step();
  }

  // Steps once after the blast, because colliders take up a dig on the next frame and a raycast
  // before that would still meet the old ground.
  void Explode(Vec2 at, Blast blast = {}) {
    craters->DamageRAW(at, blast, runtime.IsServer());
    runtime.Step();
  }

  void Shot(const std::string& name, float x) {
    Object& camera = runtime.Build(R"(<Object pos="0 0.5"><Camera size="10"/></Object>)");
    camera.position.x = x;
    runtime.Run(2);
    test::Driver(runtime).Shot("maps/" + name);
  }

  test::TestRuntime runtime;
  Ref<Object> map;
  Ref<CollisionDestroyManager> craters;
};

TEST(MapViewTest, EveryMapHasWhatTheBattleScreenLooksFor) {
  for (const MapId& map : EveryMap()) {
    Side client(Role::Client, map.name);
    for (const std::string_view tag : {"Weather", "Cam1", "Cam2"}) {
      EXPECT_TRUE(client.runtime.GetWorld().FindByTag(tag)) << map.name << " " << tag;
    }
    client.Shot(map.name, battle_server::ArenaPos(map.mode, map.id, 1));
  }
}

TEST(MapViewTest, CratersShowWhereTheServersGroundIsGone) {
  Side server(Role::Server, "arena_1");
  Side client(Role::Client, "arena_1");
  for (Side* side : {&server, &client}) {
    for (const Vec2 at : {Vec2{-12, -1.4f}, {-11, -2.6f}, {0, -0.4f}, {14, -1.2f}})
      side->Explode(at);
    // The weapon effect makes this blast use the digging radius of 80 instead of the weapon's 40.
    side->Explode({7, -2.7f}, {.weaponId = 7, .isWeaponEffect = true});
    // A position that is no number or far off the map must neither stop the runtime nor change the
    // ground.
    side->Explode({NAN, 1e30f});
    // There is no crater for weapon 99, so the surface at -5 is expected to be where it was.
    side->Explode({-5, -2.3f}, {.weaponId = 99});
  }
  client.Shot("craters", 0);

  constexpr float pixel = 1.0f / 32;
  const auto& visible = *client.map->Get<ClickAndDestroyOptimized>().secondaryLayer;
  const auto surfaceAt = [&](float x) {
    // Looks down from height 4 to -8. If no ground is hit, value() throws and the test fails
    // there.
    return server.runtime.Service<Physics>().Raycast({x, 4}, {0, -1}, 12).value().point.y;
  };
  // Starts half a pixel in and moves by 0.25, which is eight whole pixels, so each sample falls on
  // the centre of a pixel.
  for (float x = -24 + pixel / 2; x < 24; x += 0.25f) {
    // The picture's edge must lie between one pixel below the collider's surface and four pixels
    // above it.
    EXPECT_TRUE(visible.IsOccupied({x, surfaceAt(x) - pixel})) << x;
    EXPECT_FALSE(visible.IsOccupied({x, surfaceAt(x) + 4 * pixel})) << x;
  }
  // The floor of a crater is its centre less the radius: -0.4 - 1.25 = -1.65 here, and -2.7 - 2.5
  // = -5.2 for the digging one. Both may be off by two pixels, 0.0625 units.
  EXPECT_NEAR(surfaceAt(0), -0.4f - 40 * pixel, 2 * pixel);
  EXPECT_NEAR(surfaceAt(7), -2.7f - 80 * pixel, 2 * pixel);
  EXPECT_NEAR(surfaceAt(-5), -2.3f, 2 * pixel);
}

// A window's device, which lets the ground be painted on other threads.
struct OffFrameDevice : Device {
  bool WorksOffFrame() const override { return true; }
};

// All the pixels of a layer, chunk by chunk.
std::vector<Color> PixelsOf(const PaintableLayer& layer) {
  std::vector<Color> pixels;
  for (const Ref<PaintableChunk>& chunk : layer.Chunks) {
    const auto& texture = chunk->TextureSource->Texture()->pixels;
    pixels.insert(pixels.end(), texture.begin(), texture.end());
  }
  return pixels;
}

// The frames go on while the ground that only shows is painted, and it comes as the same picture,
// with the craters that were dug meanwhile. The collision layer is there at once.
TEST(MapViewTest, GroundPaintedOffTheFrameComesWholeAndKeepsItsCraters) {
  Side atOnce(Role::Client, "arena_1");
  Side later(Role::Client, "arena_1",
             [](Runtime& runtime) { runtime.Provide<Device, OffFrameDevice>(); });
  Side server(Role::Server, "arena_1",
              [](Runtime& runtime) { runtime.Provide<Device, OffFrameDevice>(); });
  // Even on a device that works off the frame the server must not wait for this layer, since its
  // colliders depend on it.
  EXPECT_FALSE(server.map->Part<PaintableLayer>("collisionLayer").Painting());
  EXPECT_FALSE(server.map->Part<PaintableLayer>("collisionLayer").Chunks.empty());

  for (Side* side : {&atOnce, &later}) side->Explode({0, -0.4f});
  const auto settled = [&later] {
    for (const char* id : {"visibleLayer", "outlineLayer"}) {
      if (later.map->Part<PaintableLayer>(id).Painting()) return false;
    }
    return true;
  };
  // The runtime's clock is stepped, but the painting threads need real time, hence the sleep. The
  // bound gives them at least five seconds; after that the assertion below reports the layer that
  // is still being painted.
  for (int frame = 0; frame < 1000 && !settled(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    later.runtime.Step();
  }
  for (const char* id : {"visibleLayer", "outlineLayer"}) {
    const auto& layer = later.map->Part<PaintableLayer>(id);
    ASSERT_FALSE(layer.Painting()) << id;
    EXPECT_EQ(PixelsOf(layer), PixelsOf(atOnce.map->Part<PaintableLayer>(id))) << id;
  }
}

// Ground that is never dug shows strip by strip. Off the frame a strip is left out until it comes,
// a few at a time, and then it is the same picture in the same place.
TEST(MapViewTest, StripsPaintedOffTheFrameComeAsTheSamePictures) {
  Side atOnce(Role::Client, "adventure_2");
  Side later(Role::Client, "adventure_2",
             [](Runtime& runtime) { runtime.Provide<Device, OffFrameDevice>(); });
  // Where the camera marks of the map are, 40 pixels to the unit.
  const Sight sight{{{-86 * 40, -800}, {24 * 40, 1600}}, {-74, 0}};
  // Asks the ground picture directly for its strips, without a frame of the runtime. Off the
  // frame, a strip that is not ready is simply missing from the list, so the same question has to
  // be repeated.
  const auto strips = [&sight](Side& side) {
    DrawList list;
    side.map->Get<GroundPicture>().DrawInSight(list, Affine::Place({}, 0, {40, 40}), 1, sight);
    return list;
  };
  const DrawList whole = strips(atOnce);
  // Enough strips that they cannot all come from one small batch.
  ASSERT_GE(whole.size(), 6u);
  DrawList shown = strips(later);
  EXPECT_TRUE(shown.empty());
  // Each round asks anew, which also lets the next few strips begin. It gives up after 2000
  // rounds, at least four seconds, and the size check below then fails.
  for (int frame = 0; frame < 2000 && shown.size() < whole.size(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    shown = strips(later);
  }
  ASSERT_EQ(shown.size(), whole.size());
  for (std::size_t at = 0; at < whole.size(); ++at) {
    // std::get throws if an entry is anything but a pixel buffer. The contents are compared, since
    // each side has buffers of its own.
    const auto& expected = std::get<draw::Pixels>(whole[at]);
    const auto& actual = std::get<draw::Pixels>(shown[at]);
    EXPECT_EQ(actual.transform, expected.transform) << at;
    EXPECT_EQ(actual.buffer->pixels, expected.buffer->pixels) << at;
  }
}

}  // namespace
}  // namespace craterwind::terrain
