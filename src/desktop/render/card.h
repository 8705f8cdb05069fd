// SDL's 2D renderer, which draws on the graphics card or on what stands in for it: a thin layer
// that knows how our premultiplied pixels blend and counts what each frame asks of the card.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "desktop/paint/bitmap.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace craterwind::desktop {

struct TextureFree {
  // A target's renderer, where that draws through OpenGL: see Card::Make.
  SDL_Renderer* detachFrom = nullptr;
  void operator()(SDL_Texture* texture) const;
};
using Texture = std::unique_ptr<SDL_Texture, TextureFree>;

// What a frame asked of the card: what costs on a real one.
struct CardCounts {
  int draws = 0;
  // Textures filled from memory: pictures, lines of text or the glyphs new to a line, pixel
  // buffers whole, and the parts of pixel buffers that a frame wrote, such as the ground's dug
  // rectangles.
  int pictures = 0;
  int lines = 0;
  int buffers = 0;
  int bufferParts = 0;
  std::int64_t uploadedPixels = 0;
};

enum class Upload { Picture, Line, Buffer, BufferPart };

// One of the quads that a draw lays from one texture.
struct TexturedQuad {
  std::array<Vec2, 4> corners;  // top left, top right, bottom right, bottom left
  Rect uv;                      // in fractions of the texture's size
  Color tint;
};

// How a draw lays its pixels over the target's.
enum class Blend {
  Over,     // premultiplied, as the painter lays them
  Replace,  // the target takes them as they are
  KeepIn,   // the target keeps its pixels as far as the source covers them
  KeepOut,  // and as far as the source does not
};

class Card {
 public:
  // Opens the first of SDL's renderers that draws into textures and blends premultiplied pixels.
  // SDL's own software renderer does neither, so it takes OpenGL, on the card or on Mesa's
  // rasteriser. Throws when there is none.
  explicit Card(SDL_Window* window);
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;
  ~Card();

  // The renderer, and for OpenGL the rasteriser: "opengl on llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& Name() const { return name; }
  // Whether the rasteriser runs on the processor: Mesa's llvmpipe, softpipe or swrast.
  bool OnProcessor() const { return onProcessor; }

  // Its pixels are undefined until uploaded or drawn.
  Texture Make(int width, int height, bool target);
  // `pixels` hold `part` of the texture, `stride` pixels apart from row to row.
  void Load(SDL_Texture* texture, Area part, const Pixel* pixels, int stride, Upload kind);
  // The window, or a texture made as a target.
  void Target(SDL_Texture* texture);
  void Clip(Area area);

  // `part` of the texture over `onto`, mirrored where `flip` is -1.
  void Copy(SDL_Texture* texture, Area part, Area onto, Color tint, Vec2 flip = {1, 1},
            Blend blend = Blend::Over);
  // The part `uv` of the texture, in fractions of its size, with its corners (top left, top right,
  // bottom right, bottom left) there.
  void Quad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color tint);
  // Many, in one draw.
  void Quads(SDL_Texture* texture, std::span<const TexturedQuad> quads);
  void Fill(Area area, Color color, Blend blend = Blend::Over);
  // `box` through `transform`, its edges soft over a unit of the box, as the painter's are.
  void FillTurned(Rect box, const Affine& transform, Color color);

  // Reads `area` of the target back into the same area of `into`.
  void Read(Area area, Bitmap& into);
  void Present();

  CardCounts TakeCounts();

 private:
  void Apply(SDL_Texture* texture, Color tint, Blend blend);

  SDL_Renderer* renderer = nullptr;
  std::string name;
  bool onProcessor = false;
  int blends[4] = {};
  CardCounts counts;
};

}  // namespace craterwind::desktop
