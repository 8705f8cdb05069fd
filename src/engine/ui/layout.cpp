/*
 * Sizes and places a widget's children in two passes: MeasureChildren tells how much room they
 * want, and ArrangeChildren gives them their rectangles. Rows and columns go through Run, grids
 * through Cells, and stacks are handled in place. Each pass builds its Run or Cells anew and
 * measures the children again, so no sizes are handed from one to the other here. Anchored
 * children stay out of the flow and are placed on their own against the same inside. Layout::Read
 * fills in the settings that steer this.
 */
#include "engine/ui/layout.h"

#include <vector>

#include "engine/core/text.h"
#include "engine/scene/element.h"
#include "engine/ui/widget.h"

namespace craterwind::inline engine::ui {
namespace {

using Children = std::span<Widget* const>;
using Kind = Length::Kind;

// Takes "auto", "fill", a percentage or plain units: "50%" becomes a share of 0.5 and "120"
// becomes 120 units. Without the attribute, `length` keeps its value.
void ReadLength(Attributes& xml, const char* attribute, Length& length) {
  std::string text;
  if (!xml.Read(attribute, text)) return;
  if (text == "auto" || text == "fill") {
    length = {text == "fill" ? Kind::Share : Kind::Content, 1};
    return;
  }
  const bool isShare = text.ends_with('%');
  const std::optional<float> number = ParseFloat(isShare ? text.substr(0, text.size() - 1) : text);
  if (!number) xml.RejectValue(attribute);
  length = isShare ? Length{Kind::Share, *number / 100} : Length{Kind::Units, *number};
}

void ReadPadding(Attributes& xml, Insets& padding) {
  std::vector<float> n;
  if (!xml.Read("padding", n)) return;
  if (n.size() != 1 && n.size() != 2 && n.size() != 4) xml.RejectValue("padding");
  // In the order top, right, bottom, left. The remainders repeat a short list: one value serves
  // the four sides, and of two the first is top and bottom, the second right and left. Three are
  // refused above, as the left side would take the top's value.
  padding = {n[0], n[1 % n.size()], n[2 % n.size()], n[3 % n.size()]};
}

// Lets one piece of code lay out both rows and columns.
struct Axis {
  // Pointers to members, so that `size.*axis.of` reads or writes x or y of whichever Vec2 it is
  // used on.
  float Vec2::* of;
  Length Layout::* length;
};
constexpr Axis horizontal{&Vec2::x, &Layout::width};
constexpr Axis vertical{&Vec2::y, &Layout::height};

// The minimum is applied last and so wins: with a maxWidth of 100 and a minimum of 120 the result
// is 120. Only widths have a maximum.
float Bounded(const Layout& layout, Axis axis, float size) {
  return std::max(axis.of == &Vec2::x ? std::min(size, layout.maxWidth) : size,
                  layout.minSize.*axis.of);
}

// A child's size in one direction, when `room` is all its own.
float Resolve(const Layout& layout, Axis axis, float wanted, float room, bool stretch) {
  // A share is taken of `room`, and content fills it only when stretched. Otherwise `wanted` comes
  // back as it is: neither the value of a length in units nor the bounds are applied here.
  const Length length = layout.*axis.length;
  if (length.kind == Kind::Share) return Bounded(layout, axis, room * length.value);
  return length.kind == Kind::Content && stretch ? Bounded(layout, axis, room) : wanted;
}

Vec2 Resolve(Widget& widget, Vec2 room, bool stretch) {
  const Vec2 wanted = widget.Measure(room);
  return {Resolve(widget.layout, horizontal, wanted.x, room.x, stretch),
          Resolve(widget.layout, vertical, wanted.y, room.y, stretch)};
}

std::vector<Widget*> InFlow(Children children) {
  std::vector<Widget*> flowing;
  for (Widget* child : children) {
    if (!child->layout.anchor) flowing.push_back(child);
  }
  return flowing;
}

Vec2 Largest(Children children, Vec2 room) {
  Vec2 largest;
  for (Widget* child : children) {
    const Vec2 wanted = child->Measure(room);
    // The width and the height may come from different children: 40 by 10 and 20 by 30 give 40 by
    // 30.
    largest = {std::max(largest.x, wanted.x), std::max(largest.y, wanted.y)};
  }
  return largest;
}

// The children of a row or a column.
class Run {
 public:
  Run(const Layout& layout, Children children, Vec2 room)
      : layout(layout),
        along(layout.flow == Flow::Row ? horizontal : vertical),
        across(layout.flow == Flow::Row ? vertical : horizontal) {
    for (Widget* child : InFlow(children)) {
      const Length length = child->layout.*along.length;
      // A length of exactly 100% counts as growing, so it takes what its neighbours leave: beside
      // an icon 30 wide in a room of 100 it gets 70, not 100. A `grow` set by hand takes
      // precedence.
      const bool fills = length.kind == Kind::Share && length.value == 1;
      const float grow = child->layout.grow > 0 || !fills ? child->layout.grow : 1;
      items.push_back({child, child->Measure(room), grow});
      totalGrow += grow;
    }
  }

  Vec2 Measure(Vec2 room) {
    float fixed = Gaps();
    float perShare = 0;  // enough for the neediest of those that grow
    for (const Item& item : items) {
      if (item.grow > 0) {
        perShare = std::max(perShare, item.size.*along.of / item.grow);
      } else {
        fixed += item.size.*along.of;
      }
    }
    Vec2 wanted;
    // Those that grow are sized by one common share. If one with grow 1 wants 30 and one with grow
    // 2 wants 80, the share is 40 and they take 120 together, which gives both enough.
    wanted.*along.of = fixed + perShare * totalGrow;
    if (layout.flow == Flow::Row && wanted.x > room.x) {
      // Squeezed texts wrap, which makes the row taller.
      Distribute(room);
      // Growing children take up whatever is left, so a row with them wants the whole room; one
      // without wants only what it uses once squeezed.
      wanted.x = totalGrow > 0 ? std::max(room.x, Used()) : Used();
    }
    // Must follow Distribute, which may have made the items taller.
    for (const Item& item : items) {
      wanted.*across.of = std::max(wanted.*across.of, item.size.*across.of);
    }
    return wanted;
  }

  void Arrange(Rect inside) {
    Distribute(inside.size);
    const float free = inside.size.*along.of - Used();
    // Needs two items at least, as the step divides by one less than their number. When nothing is
    // free they just follow each other by the gap.
    const bool spread = layout.justify == Align::Between && items.size() > 1 && free > 0;
    // Three items with 60 free and a gap of 10 stand 40 apart.
    const float step = layout.gap + (spread ? free / static_cast<float>(items.size() - 1) : 0);
    float at = Lead(layout.justify, free);
    for (Item& item : items) {
      const float room = inside.size.*across.of;
      float& breadth = item.size.*across.of;
      breadth = Resolve(item.widget->layout, across, breadth, room, layout.align == Align::Stretch);
      // The offset shifts this child alone: `at` does not include it, so those after it stay put.
      Vec2 corner = inside.min + item.widget->layout.offset;
      corner.*along.of += at;
      corner.*across.of += Lead(layout.align, room - breadth);
      item.widget->Arrange({corner, item.size});
      at += item.size.*along.of + step;
    }
  }

 private:
  // `size` starts as what the widget wants and is overwritten with what it gets.
  struct Item {
    Widget* widget = nullptr;
    Vec2 size;
    float grow = 0;
  };

  float Gaps() const {
    return items.empty() ? 0 : layout.gap * static_cast<float>(items.size() - 1);
  }

  float Used() const {
    float used = Gaps();
    for (const Item& item : items) used += item.size.*along.of;
    return used;
  }

  void Distribute(Vec2 room) {
    const float length = room.*along.of;
    std::vector<float> wanted;
    for (Item& item : items) {
      float& size = item.size.*along.of;
      wanted.push_back(size);
      // Those that grow count as nothing for now, so that Used gives the length taken by the
      // others and the gaps.
      size = item.grow > 0 ? 0 : Resolve(item.widget->layout, along, size, length, false);
    }
    const float free = length - Used();
    if (free < 0) Squeeze(-free);
    for (std::size_t i = 0; i < items.size(); ++i) {
      Item& item = items[i];
      float& size = item.size.*along.of;
      if (item.grow > 0) {
        // With 90 free, grows of 1 and 2 get 30 and 60. When nothing is free they fall to their
        // minimum. What a maxWidth turns down is not passed on to the others.
        size = Bounded(item.widget->layout, along, std::max(free, 0.0f) * item.grow / totalGrow);
      }
      // Only in a row does the length decide how a text wraps, so a child made narrower than it
      // wished is asked again for its height.
      if (layout.flow == Flow::Row && size < wanted[i]) {
        item.size.y = item.widget->Measure({size, room.y}).y;
      }
    }
  }

  // The largest gives way first: that is the long text or list, and not the icon beside it.
  void Squeeze(float excess) {
    std::vector<Item*> soft;
    for (Item& item : items) {
      // Lengths in units, shares and growing children do not give way here.
      if (item.grow == 0 && (item.widget->layout.*along.length).kind == Kind::Content) {
        soft.push_back(&item);
      }
    }
    std::ranges::sort(soft, std::greater{}, [this](Item* item) { return item->size.*along.of; });
    float level = 0;
    float total = -excess;
    // Looks for the one size to which the largest are cut. Sizes of 100, 60 and 20 with an excess
    // of 50: cutting the first alone gives 50, which is below 60, so the second joins and the
    // level is 55. That is above 20, so the last keeps its size.
    for (std::size_t count = 1; count <= soft.size(); ++count) {
      total += soft[count - 1]->size.*along.of;
      level = total / static_cast<float>(count);
      if (count < soft.size() && level >= soft[count]->size.*along.of) break;
    }
    for (Item* item : soft) {
      float& size = item->size.*along.of;
      // An excess larger than the soft items together makes the level negative; Bounded then lifts
      // each to its minimum, and the run may still be longer than its room.
      size = Bounded(item->widget->layout, along, std::min(size, level));
    }
  }

  const Layout& layout;
  Axis along;
  Axis across;
  std::vector<Item> items;
  float totalGrow = 0;
};

// The children of a grid, in cells of one size.
class Cells {
 public:
  Cells(const Layout& layout, Children children, Vec2 room)
      : layout(layout), widgets(InFlow(children)), columns(layout.columns) {
    // With the number of columns set, children are measured in the width of one column, so that
    // texts wrap to it.
    if (columns > 0) room.x = FairWidth(room.x);
    cell = Largest(widgets, room);
    // The slack keeps rounding from costing a column when the grid gets just what it asked for.
    if (columns <= 0)
      columns = TruncateToInt((room.x + layout.gap + 0.01f) / (cell.x + layout.gap));
    // A cell wider than the room would give no column, and `columns` is divided by later. The gap
    // added to the room above stands for the one the last column lacks: 320 with cells of 100 and
    // gaps of 10 is 330 / 110, so 3.
    columns = std::max(columns, 1);
  }

  Vec2 Measure() const {
    const int count = static_cast<int>(widgets.size());
    // Rounds up: 7 widgets in 3 columns take 3 rows. A set number of columns claims its full width
    // below even with fewer widgets.
    const int rows = count > 0 ? (count - 1) / columns + 1 : 0;
    return {Span(cell.x, layout.columns > 0 ? columns : std::min(columns, count)),
            Span(cell.y, rows)};
  }

  void Arrange(Rect inside) {
    const bool stretch = layout.align == Align::Stretch;
    // Has to come before Measure is used on the next line, which reads the cell's width.
    if (stretch && layout.columns > 0) cell.x = FairWidth(inside.size.x);
    const Vec2 first = inside.min + Vec2{Lead(layout.justify, inside.size.x - Measure().x), 0};
    for (int i = 0; Widget * widget : widgets) {
      // Read before `i` moves on in the next line.
      const int row = i / columns;
      const Vec2 index{static_cast<float>(i++ % columns), static_cast<float>(row)};
      const Vec2 corner = first + index * (cell + Vec2{layout.gap, layout.gap});
      const Vec2 size = Resolve(*widget, cell, stretch);
      // A widget smaller than its cell stands in the middle of it.
      widget->Arrange({corner + (cell - size) / 2 + widget->layout.offset, size});
    }
  }

 private:
  float Span(float size, int count) const {
    return count > 0 ? (size + layout.gap) * static_cast<float>(count) - layout.gap : 0;
  }
  // Undoes Span: 320 in 3 columns with gaps of 10 gives 100. Needs `columns` above 0.
  float FairWidth(float width) const {
    return (width + layout.gap) / static_cast<float>(columns) - layout.gap;
  }

  const Layout& layout;
  std::vector<Widget*> widgets;
  int columns;
  Vec2 cell;
};

}  // namespace

bool ReadAlign(Attributes& xml, const char* attribute, Align& align) {
  return xml.ReadChoice(attribute, align,
                        {{"start", Align::Start},
                         {"center", Align::Centre},
                         {"end", Align::End},
                         {"stretch", Align::Stretch},
                         {"between", Align::Between}});
}

float Lead(Align align, float free) {
  if (align == Align::Centre) return free / 2;
  // Stretch and Between start at 0, like Start. With `free` below 0, Centre lets a thing stick out
  // equally on both sides.
  return align == Align::End ? free : 0;
}

void Layout::Read(Attributes& xml) {
  // Read first, so that a width or height given beside it wins.
  if (Vec2 size; xml.Read("size", size)) {
    width = {Kind::Units, size.x};
    height = {Kind::Units, size.y};
  }
  ReadLength(xml, "width", width);
  ReadLength(xml, "height", height);
  xml.Read("minWidth", minSize.x);
  xml.Read("minHeight", minSize.y);
  xml.Read("maxWidth", maxWidth);
  xml.Read("grow", grow);
  xml.ReadChoice<std::optional<Vec2>>("anchor", anchor,
                                      {{"none", std::nullopt},
                                       {"top-left", Vec2{0, 0}},
                                       {"top", Vec2{0.5f, 0}},
                                       {"top-right", Vec2{1, 0}},
                                       {"left", Vec2{0, 0.5f}},
                                       {"center", Vec2{0.5f, 0.5f}},
                                       {"right", Vec2{1, 0.5f}},
                                       {"bottom-left", Vec2{0, 1}},
                                       {"bottom", Vec2{0.5f, 1}},
                                       {"bottom-right", Vec2{1, 1}}});
  xml.Read("offset", offset);
  xml.ReadChoice(
      "layout", flow,
      {{"column", Flow::Column}, {"row", Flow::Row}, {"stack", Flow::Stack}, {"grid", Flow::Grid}});
  ReadPadding(xml, padding);
  xml.Read("gap", gap);
  xml.Read("columns", columns);
  ReadAlign(xml, "align", align);
  ReadAlign(xml, "justify", justify);
}

Vec2 MeasureChildren(const Layout& layout, Children children, Vec2 room) {
  if (layout.flow == Flow::Stack) {
    const std::vector<Widget*> flowing = InFlow(children);
    // Anchored children count only when a stack has no others; it then wants room for the largest
    // of them.
    return Largest(flowing.empty() ? children : flowing, room);
  }
  if (layout.flow == Flow::Grid) return Cells(layout, children, room).Measure();
  return Run(layout, children, room).Measure(room);
}

void ArrangeAnchored(Widget& widget, Vec2 anchor, Rect area) {
  // Not stretched: content keeps the size it wants, while a share is still taken of the area.
  const Vec2 size = Resolve(widget, area.size, false);
  // The same fraction applies to the area and the widget: 40 wide in 100, an anchor of 1 puts its
  // left edge at 60 and so its right edge on the area's.
  widget.Arrange({area.min + (area.size - size) * anchor + widget.layout.offset, size});
}

void ArrangeChildren(const Layout& layout, Children children, Rect inside) {
  if (children.empty()) return;
  if (layout.flow == Flow::Grid) {
    Cells(layout, children, inside.size).Arrange(inside);
  } else if (layout.flow != Flow::Stack) {
    Run(layout, children, inside.size).Arrange(inside);
  }
  // For rows, columns and grids only the anchored are left to place here. A stack's others lie
  // centred over one another, and their content is stretched whatever `align` says.
  for (Widget* child : children) {
    if (child->layout.anchor) {
      ArrangeAnchored(*child, *child->layout.anchor, inside);
    } else if (layout.flow == Flow::Stack) {
      const Vec2 size = Resolve(*child, inside.size, true);
      child->Arrange({inside.Centre() - size / 2 + child->layout.offset, size});
    }
  }
}

}  // namespace craterwind::inline engine::ui
