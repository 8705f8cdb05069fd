/*
 * Registers the terrain behaviours with the runtime's world, so that a scene's elements can name
 * them, and provides the crater service they draw on.
 */
#include "terrain/module.h"

#include "engine/scene/world.h"
#include "terrain/chunk_collider.h"
#include "terrain/click_and_destroy_optimized.h"
#include "terrain/collision_destroy_manager.h"
#include "terrain/ground.h"
#include "terrain/sandbox.h"
#include "terrain/scenery.h"
#include "terrain/sprite_mask.h"

namespace craterwind::terrain {

void Install(Runtime& runtime) {
  // No radii are known yet: until ShapeStart, a blast within the tables finds a crater of radius
  // 0.
  runtime.Provide<CraterTables>();
  World& world = runtime.GetWorld();
  world.Define<BasicPaintableLayer, CollidableChunk, ComplexChunk, MaskSingleTextureSource,
               SpriteMask, QuadTreeChunkCollider, NoChunkCollider, ClickAndDestroyOptimized,
               CollisionDestroyManager, GroundTexture, SolidGround, GroundPicture, Scatter,
               FollowCamera, ClickAndDestroy, MouseBallSpawn>();
}

}  // namespace craterwind::terrain
