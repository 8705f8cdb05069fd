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
  runtime.Provide<CraterTables>();
  World& world = runtime.GetWorld();
  world.Define<BasicPaintableLayer>("BasicPaintableLayer");
  world.Define<CollidableChunk>("CollidableChunk");
  world.Define<ComplexChunk>("ComplexChunk");
  world.Define<MaskSingleTextureSource>("MaskSingleTextureSource");
  world.Define<SpriteMask>("SpriteMask");
  world.Define<QuadTreeChunkCollider>("QuadTreeChunkCollider");
  world.Define<NoChunkCollider>("NoChunkCollider");
  world.Define<ClickAndDestroyOptimized>("ClickAndDestroyOptimized");
  world.Define<CollisionDestroyManager>("CollisionDestroyManager");
  world.Define<GroundTexture>("GroundTexture");
  world.Define<SolidGround>("SolidGround");
  world.Define<GroundPicture>("GroundPicture");
  world.Define<Scatter>("Scatter");
  world.Define<FollowCamera>("FollowCamera");
  world.Define<ClickAndDestroy>("ClickAndDestroy");
  world.Define<MouseBallSpawn>("MouseBallSpawn");
}

}  // namespace craterwind::terrain
