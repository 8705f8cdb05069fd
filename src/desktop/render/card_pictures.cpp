// How the card draws pictures: upright at their size or its step, gliding and turned from a bitmap
// a little finer, sliced from their tile in nine parts, and those named ahead made and uploaded
// before they show.
#include <cmath>
#include <limits>

#include "desktop/render/card_painter.h"
#include "desktop/render/card_shapes.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

constexpr int longestTile = 1024;  // pixels
// A gliding or turned picture shown this many pixels long or less is drawn from any larger size
// of it that the card holds.
constexpr int tinyLoose = 32;
// The step in which the window keeps a gliding picture's sizes, half an octave: one that the card
// lacks is drawn from a size made ahead up to this much finer.
constexpr float aGlidingStep = 1.4143f;
// What is made ahead counts as used for this long, a minute at 60 frames a second: a battle's first
// turns may go by before a player's own power bar fills or a rare blast flies, and the sizes that
// its opening zoom passed, drawn once, give way before it.
constexpr std::int64_t framesOfForesight = 3600;
// A quarter octave: what rests this much smaller than a size made ahead is drawn from that, as the
// card draws a size's step, by a sixth less at most.
constexpr float aStep = 1.1892f;
// How much more one side of it may be scaled than the other (a pixel in 50): each is rounded to
// whole pixels.
constexpr float stretchSlack = 0.02f;
// What is foreseen is made on threads of its own, beside the picture worker's of a painter that
// may share the processor.
constexpr int foreseeingThreads = 2;

}  // namespace

using card_shapes::BorderOf;
using card_shapes::ShownSize;
using card_shapes::TileOf;

PictureSize CardPainter::RestingSize(const draw::Image& image) const {
  if (image.glides || !Upright(image.transform)) {
    const auto [width, height] = PictureStore::LooseSizeOnCard(image);
    return {image.picture, width, height};
  }
  const Area area = Snap(image.transform.Bounds(image.box));
  return {image.picture, area.Width(), area.Height()};
}

void CardPainter::Foresee(const draw::Image& image) {
  if (image.picture == nullptr) return;
  if (image.picture->slice > 0) return ForeseeTile(image);
  const PictureSize size = RestingSize(image);
  // One that a frame has already drawn is made ahead all the same: a refusal may pop in before
  // the countdown names its notice, and the sizes on the way look for what was made ahead.
  if (pictureTextures.Find(size) != nullptr) {
    pictureTextures.KeepFor(size, framesOfForesight);
    return;
  }
  const bool loose = image.glides || !Upright(image.transform);
  // An upright one is drawn from a size made ahead up to a step finer, as a button pressed a few
  // pixels smaller than its rest, which is then kept as long as this one would be.
  if (PictureSize finer = size; !loose && HeldWithinStep(finer) != nullptr) {
    pictureTextures.KeepFor(finer, framesOfForesight);
    return;
  }
  // A loose one is drawn from a larger size that the card holds, as DrawLoose does. One that has
  // none, as a mouth that a face shows small, is drawn at its own size, which is made now.
  if (PictureSize larger = size; loose && HeldLarger(larger, image) != nullptr) {
    pictureTextures.KeepFor(larger, framesOfForesight);
    return;
  }
  pictures.MakeInBackground(foreseeingThreads);
  if (const Bitmap* bitmap = pictures.Foresee(image)) {
    Foreseen(*image.picture, *bitmap);
  } else {
    foreseen.push_back(image);
  }
}

void CardPainter::ForeseeTile(const draw::Image& image) {
  // Its tile depends on its border where it shows. A tile is as small as a border is, and is made
  // now; a turned or gliding one is drawn from a bitmap of its own.
  if (image.glides || !Upright(image.transform)) return;
  const Picture& picture = *image.picture;
  const PictureSize tile =
      TileOf(picture, BorderOf(image, Snap(image.transform.Bounds(image.box))));
  if (std::max(tile.width, tile.height) > longestTile) return;
  if (pictureTextures.Find(tile) == nullptr) {
    pictureTextures.Of(card, tile, pictures.Whole(picture, tile.width, tile.height));
  }
  pictureTextures.KeepFor(tile, framesOfForesight);
}

void CardPainter::UploadForeseen() {
  std::erase_if(foreseen, [this](const draw::Image& image) {
    // A frame that showed it since drew it from a bitmap of its own.
    if (const PictureSize size = RestingSize(image); pictureTextures.Find(size) != nullptr) {
      pictureTextures.KeepFor(size, framesOfForesight);
      return true;
    }
    const Bitmap* bitmap = pictures.Foresee(image);
    if (bitmap != nullptr) Foreseen(*image.picture, *bitmap);
    return bitmap != nullptr;
  });
}

void CardPainter::Foreseen(const Picture& picture, const Bitmap& bitmap) {
  TextureOf(picture, bitmap);
  pictureTextures.KeepFor(PictureSize{&picture, bitmap.Width(), bitmap.Height()},
                          framesOfForesight);
}

void CardPainter::DrawImage(const draw::Image& image) {
  if (image.picture == nullptr || image.tint.a == 0 || clip.Empty()) return;
  const Rect bounds = image.transform.Bounds(image.box);
  if (bounds.Empty() || Area::Around(bounds).Within(clip).Empty()) return;
  const Picture& picture = *image.picture;
  if (image.glides || !Upright(image.transform)) {
    DrawLoose(image);
    return;
  }
  const Area area = Snap(bounds);
  if (area.Empty()) return;
  if (picture.slice > 0) {
    DrawSliced(image, area);
    return;
  }
  const PictureSize exact{&picture, area.Width(), area.Height()};
  SDL_Texture* texture = pictureTextures.Find(exact);
  PictureSize size = steps.For(exact, texture != nullptr);
  // A frame that meets it between pixels may cover one more than the size named.
  const std::pair covered{exact.width - 1, exact.height - 1};
  if (size != exact || !steps.Rested()) {
    texture = pictureTextures.Find(size);
    if (texture == nullptr) texture = HeldFinerThan(exact, size);
    if (texture == nullptr) texture = HeldAlongOneSide(size, covered, false);
  } else if (texture == nullptr && (texture = HeldWithinStep(size)) != nullptr) {
    // At rest at a size that the card lacks, a step from one made ahead: the card scales that by a
    // sixth at most, as it does a step, where making this one would upload it.
  } else if (texture == nullptr && steps.CameIntoView(exact) &&
             ((texture = HeldFinerThan(exact, size, true)) != nullptr ||
              (texture = HeldAlongOneSide(size, covered, true)) != nullptr)) {
    // What comes into view at a size that the card lacks, near one made ahead for it or a pixel
    // past one (a frame that meets it between pixels covers one more), is likely to pop in, as a
    // notice from its first frame: it is drawn from there until it rests.
    steps.Defer(exact);
  } else if (texture == nullptr && image.passing) {
    // What passes, as a blast's flash, changes size from its first frame: the step of its size,
    // which was made ahead with the others that it passes through, serves that frame too.
    if (SDL_Texture* step = pictureTextures.Find(StepOf(exact))) {
      size = StepOf(exact);
      texture = step;
    }
  }
  if (texture != nullptr) {
    card.Copy(texture, {1, 1, size.width + 1, size.height + 1}, area, image.tint,
              FlipOf(image.transform));
    return;
  }
  // The picture store may give a stand-in of another size until it has this one.
  const Bitmap& bitmap = pictures.Snapped(image, size.width, size.height);
  card.Copy(TextureOf(picture, bitmap), Inside(bitmap), area, image.tint, FlipOf(image.transform));
}

void CardPainter::DrawLoose(const draw::Image& image) {
  const Picture& picture = *image.picture;
  if (picture.slice > 0) {
    const Bitmap& bitmap = pictures.Loose(image);
    Lay(TextureOf(picture, bitmap), bitmap.Size(), image.transform * Over(bitmap, image.box),
        image.tint);
    return;
  }
  const auto [width, height] = PictureStore::LooseSizeOnCard(image);
  PictureSize size{&picture, width, height};
  SDL_Texture* texture = pictureTextures.Find(size);
  // One that shrinks, as a puff of smoke, is drawn from a finer size of it that the card holds,
  // up to an octave finer, until it rests.
  if (!looseRests.Exact(&picture, ShownSize(image), texture != nullptr)) {
    const auto [finer, held] = pictureTextures.FindBetween(
        size, PictureSize{&picture, 2 * width + 1, 0}, [&](const PictureTexture& key) {
          const auto* other = std::get_if<PictureSize>(&key);
          return other != nullptr && other->height >= height && other->height <= 2 * height;
        });
    if (held != nullptr) {
      size = std::get<PictureSize>(*finer);
      texture = held;
    } else if (image.passing && (texture = HeldFiner(size, true)) != nullptr) {
      // What passes, as a shot's glow, may change size below all that was made ahead for it:
      // drawn from one of those at any finer size, it is gone before the card's sampling shows.
    } else {
      texture = HeldAlongOneSide(size, ShownSize(image), false);
    }
  } else if (texture == nullptr && looseRests.CameIntoView(&picture) &&
             ((texture = HeldAlongOneSide(size, ShownSize(image), true)) != nullptr ||
              (image.passing && (texture = HeldFiner(size, true)) != nullptr))) {
    // As it comes into view squashed, as the ice of a freeze on its first frame, or smaller than
    // what passes was made, it is likely to change size: it is drawn so until it rests.
    looseRests.Defer(&picture, ShownSize(image));
  }
  if (texture == nullptr) texture = HeldLarger(size, image);
  if (texture == nullptr) texture = TextureOf(picture, pictures.Loose(image));
  const Vec2 shown{static_cast<float>(size.width), static_cast<float>(size.height)};
  const Affine over{
      {image.box.size.x / shown.x, 0}, {0, image.box.size.y / shown.y}, image.box.min};
  Lay(texture, shown, image.transform * over, image.tint);
}

void CardPainter::DrawSliced(const draw::Image& image, Area area) {
  // Its border keeps its size: the tile's corners go over as they are, its edges and middle are
  // stretched, as StretchSliced does on the processor. A panel that swells is the same tile
  // stretched further, and one whose border changes with its scale takes a few tiles, finer than
  // it is shown.
  const Picture& picture = *image.picture;
  const int border = BorderOf(image, area);
  const PictureSize exact = TileOf(picture, border);
  SDL_Texture* texture = pictureTextures.Find(exact);
  PictureSize tile = steps.For(exact, texture != nullptr);
  if (const int longer = std::max(tile.width, tile.height); longer > longestTile) {
    // A border absurdly large for its picture is stretched from a tile of a sensible size.
    const auto fitted = [&](int length) {
      return std::max(static_cast<int>(std::int64_t{length} * longestTile / longer), 1);
    };
    tile = {&picture, fitted(tile.width), fitted(tile.height)};
  }
  const bool changing = tile != exact || !steps.Rested();
  if (changing) texture = pictureTextures.Find(tile);
  if (changing && texture == nullptr) texture = HeldFinerThan(exact, tile);
  if (tile == exact && texture == nullptr && steps.CameIntoView(exact) &&
      (texture = HeldFiner(tile, true)) != nullptr) {
    steps.Defer(exact);
  }
  if (texture == nullptr) {
    texture = pictureTextures.Of(card, tile, pictures.Whole(picture, tile.width, tile.height));
  }
  // Where the parts are cut, in the exact tile's pixels; in the texture past its clear margin.
  const auto cuts = [border](int exactLength, int tileLength, int length, int at) {
    const int kept = std::min({border, (exactLength - 1) / 2, length / 2});
    const float scale = static_cast<float>(tileLength) / static_cast<float>(exactLength);
    const auto inTexture = [&](int pixel) { return static_cast<float>(pixel) * scale + 1; };
    return std::pair{std::array{inTexture(0), inTexture(kept), inTexture(exactLength - kept),
                                inTexture(exactLength)},
                     std::array{at, at + kept, at + length - kept, at + length}};
  };
  const auto [fromX, toX] = cuts(exact.width, tile.width, area.Width(), area.left);
  const auto [fromY, toY] = cuts(exact.height, tile.height, area.Height(), area.top);
  // Mirrored about the area's middle.
  const Vec2 flip = FlipOf(image.transform);
  const auto onto = [&](int x, int y) {
    return Vec2{static_cast<float>(flip.x < 0 ? area.left + area.right - x : x),
                static_cast<float>(flip.y < 0 ? area.top + area.bottom - y : y)};
  };
  const Vec2 side{static_cast<float>(tile.width + 2), static_cast<float>(tile.height + 2)};
  std::array<TexturedQuad, 9> parts;
  for (std::size_t y = 0; y < 3; ++y) {
    for (std::size_t x = 0; x < 3; ++x) {
      const Vec2 from{fromX[x] / side.x, fromY[y] / side.y};
      const Vec2 to{fromX[x + 1] / side.x, fromY[y + 1] / side.y};
      parts[3 * y + x] = {{onto(toX[x], toY[y]), onto(toX[x + 1], toY[y]),
                           onto(toX[x + 1], toY[y + 1]), onto(toX[x], toY[y + 1])},
                          {from, to - from},
                          image.tint};
    }
  }
  card.Quads(texture, parts);
}

SDL_Texture* CardPainter::HeldFiner(PictureSize& size, bool madeAhead) {
  // Up to an octave finer, as the card scales type down; what is this small, or what was made
  // ahead for a pop, at any finer size: the first frames of a pop from a fifth of its size pass
  // too soon for the card's sampling to show.
  const bool tiny = std::max(size.width, size.height) <= tinyLoose;
  const auto [finer, held] = pictureTextures.FindBetween(
      size, PictureSize{size.picture, std::numeric_limits<int>::max(), 0},
      [&](const PictureTexture& key) {
        const auto* other = std::get_if<PictureSize>(&key);
        if (other == nullptr || other->height < size.height) return false;
        const bool ahead = pictureTextures.MadeAhead(key);
        const bool near = other->width <= 2 * size.width + 1 && other->height <= 2 * size.height;
        return (!madeAhead || ahead) && (tiny || ahead || near);
      });
  if (held != nullptr) size = std::get<PictureSize>(*finer);
  return held;
}

SDL_Texture* CardPainter::HeldLarger(PictureSize& size, const draw::Image& image) {
  // Its own bitmap is larger than it is shown by the picture store's steps and the fineness of
  // gliding: shown tiny, as the minimap's copy of a blast or of a flame, it is drawn from any size
  // that the card holds if it passes, and from any made ahead if it stands.
  const auto [shownWidth, shownHeight] = ShownSize(image);
  const bool shownTiny = std::max(shownWidth, shownHeight) <= tinyLoose;
  const bool anyLarger =
      std::max(size.width, size.height) <= tinyLoose || (image.passing && shownTiny);
  const auto within = [](int length) {
    return static_cast<int>(static_cast<float>(length) * aGlidingStep) + 1;
  };
  const int widest =
      anyLarger || shownTiny ? std::numeric_limits<int>::max() - 1 : within(size.width);
  const auto [larger, held] = pictureTextures.FindBetween(
      size, PictureSize{size.picture, widest + 1, 0}, [&](const PictureTexture& key) {
        const auto* other = std::get_if<PictureSize>(&key);
        if (other == nullptr || other->height < size.height) return false;
        return anyLarger || (pictureTextures.MadeAhead(key) &&
                             (shownTiny || other->height <= within(size.height)));
      });
  if (held != nullptr) size = std::get<PictureSize>(*larger);
  return held;
}

SDL_Texture* CardPainter::HeldWithinStep(PictureSize& size) {
  // By the same scale both ways, as a picture stretched by a sprite is named: its step of each
  // side alone would not meet the sizes that it was named at.
  const auto within = [](int length, int other) {
    return other >= length && static_cast<float>(other) <= static_cast<float>(length) * aStep + 1;
  };
  const auto scale = [](int length, int other) {
    return static_cast<float>(other) / static_cast<float>(length);
  };
  const auto [finer, held] = pictureTextures.FindBetween(
      size,
      PictureSize{size.picture, static_cast<int>(static_cast<float>(size.width) * aStep) + 2, 0},
      [&](const PictureTexture& key) {
        const auto* other = std::get_if<PictureSize>(&key);
        return other != nullptr && within(size.width, other->width) &&
               within(size.height, other->height) &&
               std::abs(scale(size.width, other->width) - scale(size.height, other->height)) <=
                   stretchSlack &&
               pictureTextures.MadeAhead(key);
      });
  if (held != nullptr) size = std::get<PictureSize>(*finer);
  return held;
}

SDL_Texture* CardPainter::HeldAlongOneSide(PictureSize& size, std::pair<int, int> shown,
                                           bool madeAhead) {
  // Stretched by a side alone, a bitmap still covers every pixel that it is shown over, and so
  // looks as a bitmap made at that shape would, but softer or more aliased by as much as it was
  // stretched: while it changes size, for a few frames, that does not show.
  const auto about = [](int held, int fewest, int wanted) {
    return held >= fewest && held <= 2 * wanted + 1;
  };
  const auto [stretched, held] = pictureTextures.FindBetween(
      PictureSize{size.picture, shown.first, 0},
      PictureSize{size.picture, std::numeric_limits<int>::max(), 0},
      [&](const PictureTexture& key) {
        const auto* other = std::get_if<PictureSize>(&key);
        return other != nullptr && (!madeAhead || pictureTextures.MadeAhead(key)) &&
               ((about(other->width, shown.first, size.width) && other->height >= size.height) ||
                (about(other->height, shown.second, size.height) && other->width >= size.width));
      });
  if (held != nullptr) size = std::get<PictureSize>(*stretched);
  return held;
}

SDL_Texture* CardPainter::HeldFinerThan(const PictureSize& exact, PictureSize& step,
                                        bool madeAhead) {
  // A tile fitted below its exact size looks for one near the fitted size. One a pixel smaller
  // serves too: the largest size of a pop is named where it was laid out, and a frame that meets
  // it between pixels may cover one more.
  PictureSize finer = step.width < exact.width ? step : exact;
  finer.width = std::max(finer.width - 1, 1);
  finer.height = std::max(finer.height - 1, 1);
  SDL_Texture* held = HeldFiner(finer, madeAhead);
  if (held != nullptr) step = finer;
  return held;
}

SDL_Texture* CardPainter::TextureOf(const Picture& picture, const Bitmap& bitmap) {
  // A sliced picture's bitmap depends on its border too.
  if (picture.slice > 0) return pictureTextures.Of(card, bitmap.stamp, bitmap);
  return pictureTextures.Of(card, PictureSize{&picture, bitmap.Width(), bitmap.Height()}, bitmap);
}

}  // namespace craterwind::desktop
