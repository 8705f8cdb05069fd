// How widgets are sized and placed. Screen units, y down.
#pragma once

#include <optional>
#include <span>

#include "engine/core/geometry.h"

namespace craterwind::inline engine {
class Attributes;
}

namespace craterwind::inline engine::ui {

class Widget;

// More room than any screen has.
inline constexpr float unbounded = 1e6f;

enum class Flow { Column, Row, Stack, Grid };
enum class Align { Start, Centre, End, Stretch, Between };

struct Length {
  enum class Kind { Content, Units, Share };
  Kind kind = Kind::Content;
  float value = 0;  // a share is a fraction of the parent's inside
  bool operator==(const Length&) const = default;
};

struct Insets {
  float top = 0, right = 0, bottom = 0, left = 0;
  Vec2 Sum() const { return {left + right, top + bottom}; }
  bool operator==(const Insets&) const = default;
};

// How a widget is sized and placed, and how it places its children.
struct Layout {
  Length width, height;
  Vec2 minSize;
  float maxWidth = unbounded;
  float grow = 0;
  // Takes it out of its parent's flow: (0, 0) is the top left corner and (1, 1) the bottom right.
  std::optional<Vec2> anchor;
  Vec2 offset;
  Flow flow = Flow::Column;
  Insets padding;
  float gap = 0;
  int columns = 0;  // of a grid; 0 for as many as fit
  Align align = Align::Stretch;
  Align justify = Align::Start;

  void Read(Attributes& xml);
  bool operator==(const Layout&) const = default;
};

bool ReadAlign(Attributes& xml, const char* attribute, Align& align);
// How far in a thing starts when `free` room is left beside it.
float Lead(Align align, float free);

// The room that the children of a widget with that layout want, and their places in it.
Vec2 MeasureChildren(const Layout& layout, std::span<Widget* const> children, Vec2 room);
void ArrangeChildren(const Layout& layout, std::span<Widget* const> children, Rect inside);
// Gives a widget its own size at that anchor of `area`.
void ArrangeAnchored(Widget& widget, Vec2 anchor, Rect area);

}  // namespace craterwind::inline engine::ui
