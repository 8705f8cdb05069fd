/*
 * Draws premultiplied textures and plain shapes through an SDL renderer. The constructor picks a
 * driver that can blend such pixels and fills the table of blend modes; Make and Load then provide
 * textures, and Copy, Quad and Quads draw them through Apply, while Fill and FillTurned draw
 * without one. Drawing goes to whatever Target and Clip set last, so their order matters. Loads
 * and draws add to the counts until TakeCounts fetches them.
 */
#include "desktop/render/card.h"

#include <cmath>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>

#include "engine/core/error.h"

namespace craterwind::desktop {
namespace {

// Sought anywhere within the name that OpenGL gives its renderer.
constexpr std::string_view processorRasterisers[] = {"llvmpipe", "softpipe", "swrast"};

// The result is source * its factor + target * its factor, for colour and alpha alike, so a
// premultiplied target stays premultiplied.
SDL_BlendMode Custom(SDL_BlendFactor source, SDL_BlendFactor target) {
  return SDL_ComposeCustomBlendMode(source, target, SDL_BLENDOPERATION_ADD, source, target,
                                    SDL_BLENDOPERATION_ADD);
}

SDL_Rect RectOf(Area area) { return {area.left, area.top, area.Width(), area.Height()}; }

// For SDL's own blend mode, which multiplies the colour by its alpha itself.
SDL_Color Straight(Color color) { return {color.r, color.g, color.b, color.a}; }

// A tint for premultiplied pixels fades their colour with their alpha.
SDL_Color PremultipliedTint(Color tint) {
  // Rounded to nearest: a channel of 128 at alpha 128 becomes (16384 + 127) / 255 = 64.
  const auto faded = [&](std::uint8_t channel) {
    return static_cast<std::uint8_t>((channel * tint.a + 127) / 255);
  };
  return {faded(tint.r), faded(tint.g), faded(tint.b), tint.a};
}

// Needs a current OpenGL context, so it is called once the renderer exists. The name is empty when
// it cannot be had.
std::string RasteriserName() {
  using GetString = const GLubyte* (*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* text = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// SDL's OpenGL renderers keep a framebuffer for each size of target that has been drawn into, and
// leave the last texture of that size attached to it. Freed so, a texture loses its name but not
// its memory, which the framebuffer holds until the renderer ends: each size that a resized window
// passed through kept a frame's worth, and more for masks. Let go of first, it goes whole.
void Detach(SDL_Renderer* renderer, SDL_Texture* texture) {
  using Attach = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint, GLint);
  auto attach = reinterpret_cast<Attach>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
  if (attach == nullptr) {
    // Older contexts offer the function only as an extension, under this name.
    attach = reinterpret_cast<Attach>(SDL_GL_GetProcAddress("glFramebufferTexture2DEXT"));
  }
  SDL_Texture* const was = SDL_GetRenderTarget(renderer);
  // Bound as the target, it is attached to its size's framebuffer, which is bound with it.
  if (attach == nullptr || SDL_SetRenderTarget(renderer, texture) != 0) return;
  attach(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
  // The texture is about to be destroyed, so if it was the target itself, the window takes its
  // place.
  SDL_SetRenderTarget(renderer, was == texture ? nullptr : was);
}

}  // namespace

// Detaching binds the texture, so it has to come before the destruction.
void TextureFree::operator()(SDL_Texture* texture) const {
  if (detachFrom != nullptr) Detach(detachFrom, texture);
  SDL_DestroyTexture(texture);
}

Card::Card(SDL_Window* window) {
  // Our pixels are placed at whole pixels or sampled on purpose, both between the four nearest.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // SDL reads this hint when it creates a renderer, so it must be set before the loop.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // Source + target * (1 - source alpha): a channel of 128 with alpha 128 over 200 gives 128 + 200
  // * 127 / 255, about 228.
  const SDL_BlendMode over = Custom(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  std::string refusals;
  // Drivers are tried in SDL's order until one is kept; the reasons of those refused go into the
  // final error.
  for (int index = 0; index < SDL_GetNumRenderDrivers() && renderer == nullptr; ++index) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(index, &info) != 0 || std::string_view(info.name) == "software") {
      continue;
    }
    renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
      refusals += fmt::format(" {}: {};", info.name, SDL_GetError());
      continue;
    }
    // A driver shows whether it supports a custom blend mode only when one is set, so a single
    // pixel tries both that and drawing into textures.
    const Texture probe(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1));
    if (probe == nullptr || SDL_SetTextureBlendMode(probe.get(), over) != 0) {
      refusals += fmt::format(" {}: no premultiplied blending;", info.name);
      SDL_DestroyRenderer(std::exchange(renderer, nullptr));
      continue;
    }
    name = info.name;
  }
  if (renderer == nullptr) Fail("no renderer draws as the game needs:{}", refusals);
  // Also matches the OpenGL ES drivers, whose names begin alike.
  if (name.starts_with("opengl")) {
    const std::string rasteriser = RasteriserName();
    name += " on " + rasteriser;
    for (const std::string_view software : processorRasterisers) {
      onProcessor |= rasteriser.find(software) != std::string::npos;
    }
  }
  blends[static_cast<int>(Blend::Over)] = over;
  blends[static_cast<int>(Blend::Replace)] = SDL_BLENDMODE_NONE;
  // These two add nothing of the source and scale the target by its alpha: a source alpha of 64
  // leaves about a quarter of the target with KeepIn and three quarters with KeepOut.
  blends[static_cast<int>(Blend::KeepIn)] = Custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
  blends[static_cast<int>(Blend::KeepOut)] =
      Custom(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
}

Card::~Card() { SDL_DestroyRenderer(renderer); }

// A side of zero becomes one pixel, since SDL makes no empty texture. Failure throws, so the
// result is never null.
Texture Card::Make(int width, int height, bool target) {
  Texture texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                    target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                    std::max(width, 1), std::max(height, 1)));
  if (texture == nullptr) Fail("cannot make a texture of {}x{}: {}", width, height, SDL_GetError());
  // The deleter keeps a bare pointer to the renderer, so such a texture must be freed before the
  // Card.
  if (target && name.starts_with("opengl")) texture.get_deleter().detachFrom = renderer;
  return texture;
}

void Card::Load(SDL_Texture* texture, Area part, const Pixel* pixels, int stride, Upload kind) {
  if (part.Empty()) return;
  const SDL_Rect rect = RectOf(part);
  // SDL wants the distance between rows in bytes, where `stride` counts pixels.
  SDL_UpdateTexture(texture, &rect, pixels, stride * static_cast<int>(sizeof(Pixel)));
  // In the order of Upload's values, which index it: a new kind needs its place in both.
  int* counted[] = {&counts.pictures, &counts.lines, &counts.buffers, &counts.bufferParts};
  ++*counted[static_cast<int>(kind)];
  counts.uploadedPixels += std::int64_t{part.Width()} * part.Height();
}

// Null means the window. SDL keeps the window's clip apart and starts a texture without one, so
// call Clip after this.
void Card::Target(SDL_Texture* texture) { SDL_SetRenderTarget(renderer, texture); }

void Card::Clip(Area area) {
  const SDL_Rect rect = RectOf(area);
  SDL_RenderSetClipRect(renderer, &rect);
}

// SDL stores these settings in the texture, where they stay from one draw to the next, so every
// draw of a texture sets all of them again.
void Card::Apply(SDL_Texture* texture, Color tint, Blend blend) {
  const SDL_Color shade = PremultipliedTint(tint);
  SDL_SetTextureColorMod(texture, shade.r, shade.g, shade.b);
  SDL_SetTextureAlphaMod(texture, shade.a);
  SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blends[static_cast<int>(blend)]));
}

void Card::Copy(SDL_Texture* texture, Area part, Area onto, Color tint, Vec2 flip, Blend blend) {
  if (onto.Empty() || part.Empty()) return;
  Apply(texture, tint, blend);
  const SDL_Rect from = RectOf(part);
  const SDL_Rect to = RectOf(onto);
  // Only the sign of `flip` counts. The mirrored picture still fills exactly `onto`.
  const int mirrored =
      (flip.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (flip.y < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyEx(renderer, texture, &from, &to, 0, nullptr,
                   static_cast<SDL_RendererFlip>(mirrored));
  ++counts.draws;
}

void Card::Quad(SDL_Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color tint) {
  const TexturedQuad quad{corners, uv, tint};
  Quads(texture, {&quad, 1});
}

void Card::Quads(SDL_Texture* texture, std::span<const TexturedQuad> quads) {
  if (quads.empty()) return;
  // White leaves the texture as it is: the tints travel in the vertices, so quads of different
  // colours can share a draw.
  Apply(texture, palette::white, Blend::Over);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(4 * quads.size());
  indices.reserve(6 * quads.size());
  for (const TexturedQuad& quad : quads) {
    const SDL_Color shade = PremultipliedTint(quad.tint);
    const Vec2 far = quad.uv.Max();
    const SDL_FPoint at[] = {{quad.uv.min.x, quad.uv.min.y},
                             {far.x, quad.uv.min.y},
                             {far.x, far.y},
                             {quad.uv.min.x, far.y}};
    // Indices count through the whole list, so the second quad, whose vertices start at 4, gets 4,
    // 5, 6 and 4, 6, 7.
    const int first = static_cast<int>(vertices.size());
    for (std::size_t corner = 0; corner < 4; ++corner) {
      vertices.push_back({{quad.corners[corner].x, quad.corners[corner].y}, shade, at[corner]});
    }
    for (const int index : {0, 1, 2, 0, 2, 3}) indices.push_back(first + index);
  }
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
  ++counts.draws;
}

void Card::Fill(Area area, Color color, Blend blend) {
  if (area.Empty()) return;
  // `color` is straight, so this takes SDL's own blending and not the table's premultiplied mode.
  // Both come to the same over a premultiplied target.
  SDL_SetRenderDrawBlendMode(renderer,
                             blend == Blend::Replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  const SDL_Rect rect = RectOf(area);
  SDL_RenderFillRect(renderer, &rect);
  ++counts.draws;
}

void Card::FillTurned(Rect box, const Affine& transform, Color color) {
  // A solid core and a clear rim half a pixel either side of each edge, with the colour's alpha
  // running between them. A box thinner than a pixel has no core and shows as thin as it is.
  const Vec2 scale{transform.xAxis.Length(), transform.yAxis.Length()};
  // Written as a negation so that NaN is turned away along with zero, by which the lines below
  // would divide.
  if (!(scale.x > 0 && scale.y > 0)) return;
  const Vec2 centre = box.min + box.size / 2;
  const Vec2 half{box.size.x * scale.x / 2, box.size.y * scale.y / 2};  // in pixels
  // Half a pixel is taken off or added in pixels, then divided back into the box's units, so the
  // rim is equally wide under uneven scales. A box of 10 by 0.4 at scale 2 has a `half` of 10 by
  // 0.4, a core of 4.75 by 0 and a rim of 5.25 by 0.45.
  const Vec2 core{std::max(half.x - 0.5f, 0.0f) / scale.x, std::max(half.y - 0.5f, 0.0f) / scale.y};
  const Vec2 rim{(half.x + 0.5f) / scale.x, (half.y + 0.5f) / scale.y};
  // A side thinner than a pixel lowers the alpha by its width: 0.8 pixels turn an alpha of 200
  // into 160.
  const float share = std::min(2 * half.x, 1.0f) * std::min(2 * half.y, 1.0f);
  SDL_Color solid = Straight(color);
  solid.a = static_cast<std::uint8_t>(std::lround(color.a * share));
  // Keeps the colour and drops just the alpha, or the edge would also fade towards another colour.
  SDL_Color clear = solid;
  clear.a = 0;
  constexpr Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  SDL_Vertex vertices[8];
  // Vertices 0 to 3 are the core's corners and 4 to 7 the rim's, in the same order, which the
  // indices rely on.
  for (std::size_t at = 0; at < 4; ++at) {
    const Vec2 inner = transform * (centre + Vec2{corners[at].x * core.x, corners[at].y * core.y});
    const Vec2 outer = transform * (centre + Vec2{corners[at].x * rim.x, corners[at].y * rim.y});
    vertices[at] = {{inner.x, inner.y}, solid, {0, 0}};
    vertices[at + 4] = {{outer.x, outer.y}, clear, {0, 0}};
  }
  // The core, then each side's band from the core's edge to the rim's.
  constexpr int indices[] = {0, 1, 2, 0, 2, 3, 4, 5, 1, 4, 1, 0, 5, 6, 2,
                             5, 2, 1, 6, 7, 3, 6, 3, 2, 7, 4, 0, 7, 0, 3};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // Without a texture the vertex colours are drawn alone, with the renderer's blend mode from the
  // line above. The 30 indices are ten triangles: two for the core and two for each side.
  SDL_RenderGeometry(renderer, nullptr, vertices, 8, indices, 30);
  ++counts.draws;
}

void Card::Read(Area area, Bitmap& into) {
  // Cut to the bitmap, since SDL writes straight into its memory.
  area = area.Within(into.Whole());
  if (area.Empty()) return;
  const SDL_Rect rect = RectOf(area);
  // The pixels start at the area's own corner in `into`, and the full stride steps over what lies
  // beside it. SDL first carries out the draws that it has gathered.
  if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888,
                           into.Row(area.top) + area.left,
                           into.Stride() * static_cast<int>(sizeof(Pixel))) != 0) {
    Fail("cannot read the frame back: {}", SDL_GetError());
  }
}

// SDL does not promise the window's pixels afterwards, so the next frame cannot build on them.
void Card::Present() { SDL_RenderPresent(renderer); }

// Starts again from zero, so each call returns what was added since the one before.
CardCounts Card::TakeCounts() { return std::exchange(counts, {}); }

}  // namespace craterwind::desktop
