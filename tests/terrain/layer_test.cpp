/*
 * Checks how a paintable layer maps positions to chunks, clips shapes, keeps pixels apart from
 * solid runs, and takes a picture that arrives late. The fixture sets the picture and steps once,
 * which gives the layer its chunks. Tests then paint and read the result back from the textures,
 * from the occupancy queries or from the collider's boxes, stepping first where the result is due
 * only on a later frame.
 */
#include <future>

#include <gtest/gtest.h>

#include "terrain/chunk_collider.h"
#include "terrain/module.h"
#include "terrain/paintable_layer.h"
#include "terrain/texture_source.h"
#include "tests/support/test_runtime.h"

namespace craterwind::terrain {
namespace {

// Four by three solid chunks of eight pixels, and one column of pixels that is left over.
class LayerTest : public testing::Test {
 protected:
  LayerTest() {
    Install(runtime);
    layer = runtime
                .Build(R"(<Object><BasicPaintableLayer ChunkCountX="4" ChunkCountY="3" PPU="1"
        chunkTemplate="maps/parts/chunk"/></Object>)")
                .Get<PaintableLayer>();
    // The picture is 33 pixels wide, but four chunks of eight cover only 32, so x = 32 belongs to
    // no chunk.
    layer->OriginalTexture = {33, 24, std::vector<Color>(33 * 24, Color{100, 100, 200, 255})};
    runtime.Step();
  }

  int ClearPixels() const {
    int clear = 0;
    for (const auto& chunk : layer->Chunks) {
      for (const Color pixel : chunk->TextureSource->Texture()->pixels) clear += pixel.a == 0;
    }
    return clear;
  }
  CollidableChunk& FirstChunk() const { return dynamic_cast<CollidableChunk&>(*layer->Chunks[0]); }

  test::TestRuntime runtime{Role::Server};
  Ref<PaintableLayer> layer;
};

// At {9, 17} the chunk column is 1 and the row 2. With three chunks to a column that is number 1 *
// 3 + 2 = 5, whose corner is at {8, 16}.
TEST_F(LayerTest, ChunksGoColumnByColumn) {
  const Object& chunk = layer->GetChunkByPosition({9, 17}).GetObject();
  EXPECT_EQ(chunk.name, "Chunk5");
  EXPECT_EQ(chunk.position, (Vec2{8, 16}));
}

TEST_F(LayerTest, AColumnIsClippedToTheLayerAndCrossesChunks) {
  // The shape reaches 50 rows above its start, both ends included. From -51 it ends at row -1 and
  // misses the layer; from -30 it ends at row 20 and clears rows 0 to 20, which are 21 pixels in
  // three chunks.
  const Shape column = Shape::GenerateShapeRange(50);
  for (const Pixel outside : {Pixel{-5, 0}, {32, 0}, {3, 24}, {3, -51}})
    layer->Paint({column, outside});
  EXPECT_EQ(ClearPixels(), 0);

  layer->Paint({column, {9, -30}});
  EXPECT_EQ(ClearPixels(), 21);
  EXPECT_FALSE(layer->IsOccupied({9.5f, 20.5f}));
  EXPECT_TRUE(layer->IsOccupied({9.5f, 21.5f}));
}

TEST_F(LayerTest, PixelsAndRunsFollowTheirOwnModesAndUploadOnce) {
  const Shape block = Shape::GenerateShapeRect(2, 2);
  const auto texture = FirstChunk().TextureSource->Texture();
  // Takes the solid runs away but leaves the pixels, so the chunk is no longer occupied where its
  // picture still shows ground.
  layer->Paint({block, {2, 2}, {}, PaintingMode::NONE, DestructionMode::DESTROY});
  EXPECT_EQ(ClearPixels(), 0);
  EXPECT_FALSE(FirstChunk().IsOccupiedAt({3, 3}));
  EXPECT_TRUE(FirstChunk().IsOccupiedAt({3, 4}));

  layer->Paint({block, {2, 2}, {10, 0, 90, 0}, PaintingMode::ADD_COLOR, DestructionMode::BUILD});
  // The default modes clear pixels only, which is why {5, 5} still counts as occupied in the chunk
  // below.
  layer->Paint({block, {5, 5}});
  runtime.Run(1);
  EXPECT_TRUE(FirstChunk().IsOccupiedAt({3, 3}));
  EXPECT_TRUE(FirstChunk().IsOccupiedAt({5, 5}));
  // Row 2, column 2 of a texture eight wide. Blue would be 200 + 90 = 290 and stops at 255.
  EXPECT_EQ(texture->pixels[2 * 8 + 2], (Color{110, 100, 255, 255}));
  EXPECT_EQ(texture->version, 1);
}

// Chunks sit out the frames in which nothing is painted on them.
TEST_F(LayerTest, EachDiggingReshapesTheBoxesOfItsChunkOnTheNextFrame) {
  const auto& boxes = FirstChunk().GetObject().Get<QuadTreeChunkCollider>().rects;
  const auto area = [&boxes] {
    float sum = 0;
    for (const Rect& box : boxes) sum += box.size.x * box.size.y;
    return sum;
  };
  runtime.Run(1);
  // One whole chunk, 8 by 8 units.
  EXPECT_FLOAT_EQ(area(), 64);

  const Shape block = Shape::GenerateShapeRect(2, 2);
  for (const Pixel at : {Pixel{1, 1}, Pixel{5, 5}}) {
    const float before = area();
    layer->Paint({block, at, {}, PaintingMode::NONE, DestructionMode::DESTROY});
    EXPECT_FLOAT_EQ(area(), before);
    runtime.Step();
    // The dig takes 2 by 2 = 4 square units; asking for more than 3 leaves room for rounding.
    EXPECT_LT(area(), before - 3);
    // Lets the chunk fall idle, so that the second dig has to wake it again.
    runtime.Run(1);
  }
}

// A picture that is painted elsewhere leaves the layer clear until it comes. It is taken on the
// frame after, or at once by a dig, which so is never lost.
TEST(LaterLayerTest, HasChunksOnceItsPictureComesOrADigNeedsThem) {
  test::TestRuntime runtime{Role::Server};
  Install(runtime);
  for (const bool dig : {false, true}) {
    auto& layer = runtime
                      .Build(R"(<Object><BasicPaintableLayer ChunkCountX="4" ChunkCountY="3"
        PPU="1" chunkTemplate="maps/parts/chunk"/></Object>)")
                      .Get<PaintableLayer>();
    std::promise<PixelBuffer> picture;
    // The promise has no value yet, so the step below must pass without waiting for it.
    layer.PaintLater(picture.get_future());
    runtime.Step();
    EXPECT_TRUE(layer.Chunks.empty());
    EXPECT_FALSE(layer.IsOccupied({9.5f, 9.5f}));

    picture.set_value({33, 24, std::vector<Color>(33 * 24, Color{100, 100, 200, 255})});
    if (dig) {
      // No step comes between the picture and this dig, so Paint itself has to take the picture
      // before it clears the block.
      layer.Paint({Shape::GenerateShapeRect(2, 2), {9, 9}});
      EXPECT_FALSE(layer.IsOccupied({9.5f, 9.5f}));
    } else {
      runtime.Step();
      EXPECT_TRUE(layer.IsOccupied({9.5f, 9.5f}));
    }
    EXPECT_FALSE(layer.Painting());
    EXPECT_EQ(layer.Chunks.size(), 12u);
    EXPECT_TRUE(layer.IsOccupied({20.5f, 20.5f}));
  }
}

}  // namespace
}  // namespace craterwind::terrain
