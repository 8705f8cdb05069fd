// The owners of a chunk's pixels.
#pragma once

#include <memory>

#include "engine/draw/sprite.h"

namespace craterwind::terrain {

class ITextureSource {
 public:
  virtual ~ITextureSource() = default;

  // What the chunk shows and paints.
  virtual std::shared_ptr<PixelBuffer> Texture() = 0;
  virtual void SetTexture(PixelBuffer pixels) = 0;
  // Once, after the chunk has made its sprite.
  virtual void SetUpToRenderer(PixelSprite& /*renderer*/) {}

  int PPU = 1;  // pixels per world unit
};

// Paints on a working copy, and keeps the texture as it was given.
class SingleTextureSource : public Behaviour, public ITextureSource {
 public:
  PixelBuffer OriginalTexture;

  std::shared_ptr<PixelBuffer> Texture() override { return texture; }
  void SetTexture(PixelBuffer pixels) override {
    texture = std::make_shared<PixelBuffer>(pixels);
    OriginalTexture = std::move(pixels);
  }

 private:
  std::shared_ptr<PixelBuffer> texture = std::make_shared<PixelBuffer>();
};

class ITextureGenerator {
 public:
  virtual ~ITextureGenerator() = default;
  // Asked on every read of the texture, so one that wants paint to last returns the same buffer.
  virtual std::shared_ptr<PixelBuffer> GenerateTexture() = 0;
};

// Ignores the layer's picture for that of its generator.
class GeneratedTextureSource : public Behaviour, public ITextureSource {
 public:
  explicit GeneratedTextureSource(std::unique_ptr<ITextureGenerator> generator)
      : TextureGenerator(std::move(generator)) {}

  std::shared_ptr<PixelBuffer> Texture() override { return TextureGenerator->GenerateTexture(); }
  void SetTexture(PixelBuffer /*pixels*/) override {}

 private:
  std::unique_ptr<ITextureGenerator> TextureGenerator;
};

}  // namespace craterwind::terrain
