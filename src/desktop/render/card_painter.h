// Draws draw lists through SDL's 2D renderer: the pictures that the picture store makes and the
// lines of text become textures once, and the card turns, tints, mirrors and fades them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "desktop/paint/fonts.h"
#include "desktop/paint/picture_store.h"
#include "desktop/paint/placement.h"
#include "desktop/render/card.h"
#include "desktop/render/glyph_atlas.h"
#include "desktop/render/size_steps.h"
#include "desktop/render/texture_cache.h"
#include "engine/draw/foreshow.h"

namespace craterwind::desktop {

// It draws into a texture of the window's size that it keeps, so that a frame in which a few things
// moved draws only the areas that they cover, as the Painter does. It keeps textures by the address
// of their picture, so the assets must outlive it.
class CardPainter {
 public:
  CardPainter(Card& card, std::shared_ptr<Fonts> fonts) : card(card), fonts(std::move(fonts)) {}
  CardPainter(const CardPainter&) = delete;
  CardPainter& operator=(const CardPainter&) = delete;

  // Returns whether the frame changed; the same list as last time is not drawn again.
  bool Paint(const DrawList& list, Vec2 window);
  // Puts on the card the texture that an image named ahead will be drawn from (Foreshow), once its
  // bitmap, made on threads of the picture store's, has arrived: a later Paint does that.
  void Foresee(const draw::Image& image);
  // Whether some of what was named ahead is still being made, and so not yet on the card.
  bool Foreseeing() const { return !foreseen.empty(); }
  // Puts the glyphs of type named ahead on the glyph pages, at its resting size with its pens at
  // every phase and at each size step between its least and most, in one upload for each page.
  // A line kept whole goes to the card as it will be drawn, at rest and at the most of its pop,
  // apart from the pages and from the budget of the lines that show.
  void ForeseeType(const Foreshow::Type& type);
  // Puts the frame on the card's window.
  void Show();
  // The frame as the window shows it, read back from the card where the last Paint changed it.
  const Bitmap& ReadChanges();
  // All of the frame, read back.
  const Bitmap& Read();
  // What the last of those read.
  const Bitmap& Shown() const { return shown; }
  bool Provisional() const { return pictures.Provisional(); }
  const std::vector<Area>& Repainted() const { return repainted; }
  std::size_t CachedBytes() const {
    // A line kept whole is in memory and on the card.
    return pictures.Bytes() + lines.Bytes() + pictureTextures.Bytes() + lineTextures.Bytes() +
           glyphs.Bytes() + 2 * wholeBytes;
  }

 private:
  struct Held {
    std::weak_ptr<const PixelBuffer> buffer;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    Texture texture;
  };
  // A clip or a mask that has begun. What a mask covers is drawn on a layer of its own, which at
  // its end is thinned by the mask's shape and laid on what was below.
  struct Scope {
    Area outerClip;
    Area masked;
    Area layered;  // the part of the layer drawn on
    bool inside = true;
    int layer = -1;
  };

  bool Rewritten(const draw::Command& command) const;
  void DrawWithin(const DrawList& list, Area area);
  void SetClip(Area area);
  SDL_Texture* TargetNow();
  SDL_Texture* Layer(std::vector<Texture>& layers, int depth);
  void DrawImage(const draw::Image& image);
  void DrawLoose(const draw::Image& image);
  void DrawSliced(const draw::Image& image, Area area);
  SDL_Texture* TextureOf(const Picture& picture, const Bitmap& bitmap);
  // A picture that changes size, drawn at `size`'s step, is drawn from a finer size of it that the
  // card holds, if any, rather than make and upload the step: a widget that pops in, whose resting
  // size was made ahead, uploads nothing as it swells. That size goes to `size`. Only what was
  // `madeAhead` (Foresee), for one that has just come into view.
  SDL_Texture* HeldFiner(PictureSize& size, bool madeAhead = false);
  // The same for one shown at `exact` and drawn at its `step`, from about `exact` up: what swells
  // past its resting size, as a notice that pops, is drawn from its largest size named ahead rather
  // than from each step on the way. That size goes to `step`. Only what was `madeAhead`, for one
  // that has just come into view, as a notice whose first frame falls in the middle of its pop.
  SDL_Texture* HeldFinerThan(const PictureSize& exact, PictureSize& step, bool madeAhead = false);
  // A gliding or turned picture that the card lacks at `size` is drawn from the smallest larger
  // size of it that the card holds: any, where that size is a few pixels large (at so few the
  // card's sampling loses little, and each tiny size would be an upload of its own) or the image
  // passes shown so; one made ahead (Foresee), where it stands shown so, or up to a step of its
  // sizes finer, as the minimap's glow of a blaze, which the card scales down by a third more at
  // most. That size goes to `size`.
  SDL_Texture* HeldLarger(PictureSize& size, const draw::Image& image);
  // A size made ahead (Foresee) from `size` up to a quarter octave finer, which the card scales
  // by a sixth at most: drawn from at rest, it looks as `size` would. That size goes to `size`.
  SDL_Texture* HeldWithinStep(PictureSize& size);
  // What changes size along one side alone, as a block of ice that grows up from the ground or
  // melts down to it, is drawn from a size of it that the card holds finer along that side by any
  // amount, and along the other from the `shown` pixels up to an octave past `size`, which is
  // stretched there: each of its heights would otherwise be an upload of its own. Only what was
  // `madeAhead`, for one that has just come into view. That size goes to `size`.
  SDL_Texture* HeldAlongOneSide(PictureSize& size, std::pair<int, int> shown, bool madeAhead);
  // The texture that the image is drawn from at rest, whose bitmap the picture store makes.
  PictureSize RestingSize(const draw::Image& image) const;
  // Puts on the card the tile that a sliced picture named ahead is stretched from.
  void ForeseeTile(const draw::Image& image);
  // Uploads what was foreseen and has been made since the last frame.
  void UploadForeseen();
  // Puts a picture made ahead on the card and keeps it there a while, though nothing shows it yet.
  void Foreseen(const Picture& picture, const Bitmap& bitmap);
  SDL_Texture* Uploaded(const std::shared_ptr<const PixelBuffer>& buffer);
  // The plan of a line drawn within that area this frame: at its size, `exact`, or `stepped`, at
  // its size's step. False for one that shows nothing there.
  bool PlanText(const draw::Text& text, Area within, LinePlan& plan, bool& stepped, float& exact);
  // Whether the glyph pages hold all of `line` at that size, as a line of `plan` would take them.
  bool Holds(std::string_view line, const LinePlan& plan, float size, bool scaled);
  // Gives the glyph pages all that the frame's lines lack, in one upload for each page.
  void PrepareGlyphs(const DrawList& list);
  // Returns false for a line that its glyphs cannot draw as its bitmap would. A line that is
  // `scaled`, drawn at a size step, has its glyphs' pens at whole pixels.
  bool DrawGlyphs(const draw::Text& text, const LinePlan& plan, bool scaled);
  // Draws a line that changes size, shown at `exact` and planned at its step, from a size of it
  // that the card holds, up to an octave finer, as a line that pops up shrinks from its first size
  // to its resting one. False when the card holds none.
  bool DrawFromFiner(const draw::Text& text, const LinePlan& plan, float exact);
  // Draws a line planned a little past the largest type on the glyph pages from the glyphs of the
  // largest step on them, which the card scales up: one that changes size, as a number that pops
  // up in a large window passes there for a few frames, or a number named ahead that rests there,
  // as a hit's where the camera has come closer. Each of those sizes would be a line of its own, a
  // number's every value an upload. False past half an octave above them, which would look softer
  // than the step.
  bool DrawFromPages(const draw::Text& text, const LinePlan& plan);
  // A line named ahead to be kept whole (Foreshow::Kept::Whole): its bitmap and texture.
  struct WholeLine {
    Bitmap bitmap;
    Texture texture;
  };
  // Puts `text` on the card whole at `size`.
  void ForeseeWhole(draw::Text text, float size);
  // The line kept whole that a line planned at its size `exact` is drawn from: that size at
  // rest, or while it changes size the least finer one, as a banner that pops in from a fifth of
  // its size. Null for one that was not named so.
  const std::pair<const LineKey, WholeLine>* WholeFor(const LinePlan& plan, float exact,
                                                      bool stepped) const;
  // Draws a line from the one kept whole that WholeFor gives. False where there is none.
  bool DrawWhole(const draw::Text& text, const LinePlan& plan, float exact, bool stepped);
  // A texture of that many pixels, and its clear margin, through `transform`. The texture may be
  // larger, of `textureSize`, with those pixels in its top left corner.
  void Lay(SDL_Texture* texture, Vec2 shown, const Affine& transform, Color tint,
           std::optional<Vec2> textureSize = std::nullopt);
  // A target that holds `area`, on which a line that fades is drawn before it is laid.
  SDL_Texture* LineTarget(Area area);
  void EndScope();

  void Run(const draw::Image& image) { DrawImage(image); }
  void Run(const draw::Pixels& pixels);
  void Run(const draw::Fill& fill);
  void Run(const draw::Text& text);
  void Run(const draw::BeginClip& clip);
  void Run(const draw::BeginMask& mask);
  void Run(const draw::EndClip&) { EndScope(); }
  void Run(const draw::EndMask&) { EndScope(); }

  Card& card;
  std::shared_ptr<Fonts> fonts;
  Texture frame;
  Area whole;
  Bitmap shown;  // read back
  bool readAll = true;
  Area clip;
  DrawList painted;
  std::vector<Scope> scopes;
  std::vector<Area> repainted;
  std::vector<Texture> layers;
  std::vector<Texture> stencils;
  PictureStore pictures;
  BitmapCache<LineKey> lines;
  TextureCache<PictureTexture> pictureTextures{Upload::Picture};
  SizeSteps steps;
  TypeSteps typeSteps;
  Rests<const Picture*, std::pair<int, int>> looseRests;
  TextureCache<Bitmap::Stamp> lineTextures{Upload::Line};
  std::set<LineKey> lineSizes;  // of the lines that went to the card whole
  std::map<LineKey, WholeLine> wholeLines;
  std::size_t wholeBytes = 0;
  GlyphAtlas glyphs;
  std::vector<LaidGlyph> laid;                                 // of the line being drawn
  std::vector<LaidGlyph> held;                                 // of a line asked about
  std::vector<std::pair<SDL_Texture*, TexturedQuad>> onPages;  // of the line being drawn
  std::vector<TexturedQuad> quads;                             // of one draw
  Texture lineTarget;
  Vec2 lineTargetSize;
  std::map<const PixelBuffer*, Held> uploads;
  std::vector<draw::Image> foreseen;  // whose bitmaps are being made
  std::vector<Pixel> staging;
};

}  // namespace craterwind::desktop
