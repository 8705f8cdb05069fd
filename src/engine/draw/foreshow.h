// What a scene will show before it shows it, so that whatever draws the window can make it ready
// while the scene loads: a battle's shots and blasts, whose pictures nothing shows until the first
// shot flies, and the numbers that a hit pops up, at the sizes at which they will be drawn.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/draw/draw_list.h"

namespace craterwind::inline engine {

class Foreshow {
 public:
  // As it will be drawn: its picture, box, transform to the window's pixels and whether it glides.
  // Its place and tint do not matter. Until something takes what is named, as in a client that a
  // test runs without a window, it is dropped.
  void Add(const draw::Image& image) {
    if (taken && image.picture != nullptr) pending.push_back(image);
  }
  // How what is named moves: by fractions of a pixel as a particle, as a Sprite of its size, or
  // upright at whole pixels as a widget.
  enum class Motion { Glides, AsSprite, Snaps };
  // A picture that will be drawn at any width from `least` to `most` pixels, as an effect that
  // swells and shrinks is: named at each of the sizes that the window keeps of it on the way.
  // `aspect` is its height over its width as it is shown, where it is stretched from the
  // picture's own, as a round glow that a sprite draws as a wide patch of fire.
  void AddWidths(const Picture& picture, float least, float most, Motion motion, float aspect = 0);
  // The characters of a count, which a line that shows one may take at any phase of its pens:
  // an angle's degrees too.
  static constexpr std::string_view countCharacters = "0123456789+-/.,:%°";
  // Type that will be drawn: the characters of `text.line` in its font, with or without an outline,
  // at rest at the font's size in pixels and, as a number pops up, at any size from `least` to
  // `most` pixels on the way. Its colours, place and transform do not matter.
  // A line that shows only as it is, as a banner's, is better kept whole than glyph by glyph: its
  // glyphs, large, would take the room of many lines whose characters change, as counts'.
  enum class Kept { Glyphs, Whole };
  struct Type {
    draw::Text text;
    float least = 0;
    float most = 0;
    Kept kept = Kept::Glyphs;
  };
  void AddType(const draw::Text& text, float least, float most, Kept kept = Kept::Glyphs) {
    if (taken && !text.line.empty()) pendingType.push_back({text, least, most, kept});
  }
  // All that was named since the last time.
  std::vector<draw::Image> Take() {
    taken = true;
    return std::exchange(pending, {});
  }
  std::vector<Type> TakeType() {
    taken = true;
    return std::exchange(pendingType, {});
  }

 private:
  std::vector<draw::Image> pending;
  std::vector<Type> pendingType;
  bool taken = false;
};

}  // namespace craterwind::inline engine
