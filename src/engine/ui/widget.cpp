/*
 * Reads the looks of widgets, lays them out, draws them and finds the one under a point. A look is
 * layered from theme styles and then the element's own attributes. Measure reports a wanted size
 * and Arrange stores the box that was granted; drawing, picking and the window transforms read
 * that box, so layout has to come before them. Draw hands transform and alpha down the tree and
 * appends to one list, while Pick walks the same children backwards, so that what was painted last
 * is hit first. NameAhead runs Draw into lists of its own to learn which pictures and type to
 * announce.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <typeinfo>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/draw/foreshow.h"
#include "engine/scene/assets.h"
#include "engine/ui/desk.h"

namespace craterwind::inline engine::ui {
namespace {

// Points into the elements of the file instead of copying them, so the file has to outlive it. Two
// styles of one name are rejected at the second.
struct Theme {
  explicit Theme(const Element& file) {
    for (const Element& style : file.children) {
      if (!styles.emplace(Attributes(style).Get("name"), &style).second) {
        style.Reject("this name is taken");
      }
    }
  }

  std::map<std::string, const Element*, std::less<>> styles;
};

// Every attribute through which a widget names a picture (ReadPicture's callers).
constexpr std::array pictureAttributes{
    "background",        "bar",  "disabledBackground", "focusBackground",
    "hoverBackground",   "knob", "onBackground",       "picture",
    "pressedBackground", "thumb"};

void ReadPicturesOf(Assets& assets, const Element& element) {
  for (const auto& [attribute, value] : element.attributes) {
    if (value.empty() ||
        std::ranges::find(pictureAttributes, attribute) == pictureAttributes.end()) {
      continue;
    }
    try {
      assets.GetPicture(value);
    } catch (const std::exception&) {
      // Reported by the build, with the element's file and line.
    }
  }
}

// Content is offered all the room and a fixed length its own value; otherwise the value is a
// share, so 0.5 of a room of 400 gives 200.
float RoomFor(Length length, float room) {
  if (length.kind == Length::Kind::Content) return room;
  return length.kind == Length::Kind::Units ? length.value : room * length.value;
}

}  // namespace

void Widget::Read(Attributes& xml) {
  // A theme need not have a style named after the element, so its lack is no error here; a style
  // asked for by name has to exist.
  ApplyStyle(xml.Source().name, false);
  SetStyle(xml.Get<std::string>("style", {}));
  ReadLook(xml);
}

void Widget::SetStyle(std::string_view styles) {
  for (const std::string_view style : Split(styles)) ApplyStyle(style, true);
}

void Widget::ApplyStyle(std::string_view style, bool required) {
  const auto& styles = GetRuntime().GetAssets().Table<Theme>("theme").styles;
  if (const auto found = styles.find(style); found != styles.end()) {
    Attributes xml(*found->second);
    // ReadLook is virtual, so a style can also set what a derived widget reads there, as a text's
    // ReadLook.
    ReadLook(xml);
  } else if (required) {
    Fail("the theme has no style \"{}\"", style);
  }
}

void Widget::ReadLook(Attributes& xml) {
  layout.Read(xml);
  ReadPicture(xml, "background", background);
  xml.Read("fill", fill);
  xml.Read("tint", tint);
  xml.Read("blocks", blocks);
}

void Widget::ReadPicturesAhead(Runtime& runtime, const Element& tree) {
  if (runtime.IsServer()) return;
  Assets& assets = runtime.GetAssets();
  const auto& styles = assets.Table<Theme>("theme").styles;
  const auto withStyle = [&](std::string_view style) {
    if (const auto found = styles.find(style); found != styles.end()) {
      ReadPicturesOf(assets, *found->second);
    }
  };
  // Looks up the same styles as Read does: the element's name first, then those in its style
  // attribute.
  withStyle(tree.name);
  if (const std::string* named = tree.Find("style")) {
    for (const std::string_view style : Split(*named)) withStyle(style);
  }
  ReadPicturesOf(assets, tree);
  for (const Element& child : tree.children) ReadPicturesAhead(runtime, child);
}

void Widget::SetBackground(std::string_view picture) { background = PictureNamed(picture); }

const Picture* Widget::PictureNamed(std::string_view name) const {
  // A server loads no pictures, so there a widget's picture stays null, just as for an empty name.
  if (name.empty() || GetRuntime().IsServer()) return nullptr;
  return &GetRuntime().GetAssets().GetPicture(name);
}

bool Widget::ReadPicture(Attributes& xml, std::string_view attribute,
                         const Picture*& picture) const {
  std::string name;
  // Without the attribute the picture stays as an earlier style left it; an empty value sets it to
  // null and so removes that style's picture.
  if (!xml.Read(attribute, name)) return false;
  picture = PictureNamed(name);
  return true;
}

Desk& Widget::GetDesk() const { return Service<Desk>(); }

namespace {

// The widget of an object. Screens are laid out, drawn and picked every frame, and a failing
// dynamic_cast is slow, so whether a type is a widget is asked once.
Widget* WidgetOf(const Object& object) {
  // One list per thread, so it needs no lock.
  thread_local std::vector<std::pair<const std::type_info*, bool>> widgetTypes;
  for (const auto& owned : object.Behaviours()) {
    Behaviour& behaviour = *owned;
    const std::type_info* type = &typeid(behaviour);
    auto known =
        std::ranges::find(widgetTypes, type, &std::pair<const std::type_info*, bool>::first);
    if (known == widgetTypes.end()) {
      widgetTypes.emplace_back(type, dynamic_cast<Widget*>(&behaviour) != nullptr);
      // Adding may move the vector's storage, so the iterator is taken anew.
      known = widgetTypes.end() - 1;
    }
    if (known->second) return static_cast<Widget*>(&behaviour);
  }
  return nullptr;
}

}  // namespace

std::vector<Widget*> Widget::ShownChildren() const {
  std::vector<Widget*> widgets;
  widgets.reserve(GetObject().Children().size());
  for (const Object* child : GetObject().Children()) {
    if (Widget* widget = ShownWidgetOf(*child)) widgets.push_back(widget);
  }
  return widgets;
}

Widget* Widget::ShownWidgetOf(const Object& object) {
  Widget* widget = object.Shown() ? WidgetOf(object) : nullptr;
  return widget != nullptr && !widget->IsScreen() ? widget : nullptr;
}

Widget* Widget::ParentWidget() const {
  const Object* parent = GetObject().Parent();
  return parent != nullptr && !IsScreen() ? WidgetOf(*parent) : nullptr;
}

// A length in units is taken as it is; the others come from the content plus padding. With a room
// of 300, a share of 0.5, a maxWidth of 120 and 10 of padding on each side, the content is offered
// 100; if it needs 70, the width is 90. The minimum size is applied last and so wins over
// maxWidth. With both lengths in units MeasureInside is not called, so ArrangeInside can't count
// on it having run.
Vec2 Widget::Measure(Vec2 room) {
  const bool fixedWidth = layout.width.kind == Length::Kind::Units;
  const bool fixedHeight = layout.height.kind == Length::Kind::Units;
  Vec2 size{layout.width.value, layout.height.value};
  if (!fixedWidth || !fixedHeight) {
    const Vec2 own{std::min(RoomFor(layout.width, room.x), layout.maxWidth),
                   RoomFor(layout.height, room.y)};
    const Vec2 content = MeasureInside(own - layout.padding.Sum()) + layout.padding.Sum();
    if (!fixedWidth) size.x = std::min(content.x, layout.maxWidth);
    if (!fixedHeight) size.y = content.y;
  }
  return {std::max(size.x, layout.minSize.x), std::max(size.y, layout.minSize.y)};
}

Vec2 Widget::MeasureInside(Vec2 room) { return MeasureChildren(layout, ShownChildren(), room); }

void Widget::Arrange(Rect newBox) {
  // Stored first, because Inside takes its size from it.
  box = newBox;
  ArrangeInside(Inside());
}

void Widget::ArrangeInside(Rect inside) { ArrangeChildren(layout, ShownChildren(), inside); }

Rect Widget::Inside() const {
  return {{layout.padding.left, layout.padding.top}, box.size - layout.padding.Sum()};
}

Affine Widget::ToParent() const {
  const Object& self = GetObject();
  // The object's y points up and the box's down, hence the minus here and on the angle. The
  // rightmost transform applies first: it puts the box's middle at the origin, so that scale and
  // angle act about the centre. An unturned, unscaled 100 by 40 box at (10, 10) with its object at
  // (0, 5) is centred at (60, 25), its corner at (10, 5).
  const Vec2 centre = box.Centre() + Vec2{self.position.x, -self.position.y};
  return Affine::Place(centre, -self.angle, self.scale) * Affine::Place(box.size / -2);
}

Affine Widget::ToWindow() const {
  const Widget* parent = ParentWidget();
  return (parent != nullptr ? parent->ToWindow() : GetDesk().ToWindow()) * ToParent();
}

Affine Widget::AtRest() const {
  const Vec2 scale = GetObject().scale;
  // Only the signs are kept: a scale of 0.3 counts as 1 and one of -2 as -1.
  return Affine::Place(box.Centre(), 0,
                       {std::copysign(1.0f, scale.x), std::copysign(1.0f, scale.y)}) *
         Affine::Place(box.size / -2);
}

void Widget::Draw(const Paint& parent) {
  // A rehearsal names looks where they rest: a cross that pops in on a face or a glow that throbs
  // in a button passes through its sizes, and each caught on the way would be made for nothing.
  const Affine toParent = parent.rehearses ? AtRest() : ToParent();
  const Paint paint{parent.list, parent.toWindow * toParent, parent.alpha * GetObject().alpha,
                    parent.foresees, parent.rehearses};
  // Alpha multiplies down the tree, so nothing below could show either.
  if (paint.alpha <= 0) return;
  DrawSelf(paint);
  DrawChildren(paint);
}

void Widget::DrawSelf(const Paint& paint) {
  const Rect all{{}, box.size};
  if (fill.a > 0) {
    paint.list.emplace_back(draw::Fill{all, paint.toWindow, (fill * tint).Faded(paint.alpha)});
  }
  DrawPicture(paint, background, all, tint);
}

// Drawn every frame, so without a list of its own: drawing changes no tree.
void Widget::DrawChildren(const Paint& paint) {
  for (const Object* object : GetObject().Children()) {
    Widget* child = ShownWidgetOf(*object);
    if (child == nullptr) continue;
    // Both boxes are in this widget's space. The child's is the one from its layout, without its
    // object's offset, angle or scale.
    const bool scrolledOut = Clips() && child->box.Intersection({{}, box.size}).Empty();
    if (!scrolledOut) child->Draw(paint);
  }
}

void Widget::DrawPicture(const Paint& paint, const Picture* picture, Rect where,
                         Color color) const {
  if (picture == nullptr || where.Empty()) return;
  paint.list.emplace_back(draw::Image{picture, where, paint.toWindow, color.Faded(paint.alpha)});
}

void Widget::NameAhead(float least, float most, Foreshow::Kept kept) {
  auto* foreshow = GetRuntime().FindService<Foreshow>();
  if (foreshow == nullptr) return;
  const Widget* parent = ParentWidget();
  // A hidden widget's box is laid out anew whenever it shows.
  if (!GetObject().Shown()) {
    const Vec2 room = parent != nullptr ? parent->Box().size : Vec2{unbounded, unbounded};
    Arrange({box.min, Measure(room)});
  }
  DrawList drawn;
  const Affine toWindow = parent != nullptr ? parent->ToWindow() : GetDesk().ToWindow();
  // Draw doesn't ask whether this widget itself is shown, only its children, so a hidden one is
  // drawn here too.
  Draw({drawn, toWindow});
  // A sliced picture's border swells with it, and with it the tile that it is stretched from: the
  // largest is named too, which the frames before it rests are drawn from.
  if (most > 1) {
    DrawList swollen;
    Draw({swollen, toWindow * Affine{{most, 0}, {0, most}, {}}});
    for (const draw::Command& command : swollen) {
      const auto* image = std::get_if<draw::Image>(&command);
      if (image != nullptr && image->picture != nullptr && image->picture->slice > 0) {
        foreshow->Add(*image);
      }
    }
  }
  for (const draw::Command& command : drawn) {
    if (const auto* image = std::get_if<draw::Image>(&command)) {
      foreshow->Add(*image);
      // As it swells past its size, at the size's step; below it the card draws it from there.
      const float wide = image->transform.Bounds(image->box).size.x;
      if (most > 1 && image->picture != nullptr && image->picture->slice == 0) {
        foreshow->AddWidths(*image->picture, wide * most, wide * most, Foreshow::Motion::Snaps);
      }
    } else if (const auto* text = std::get_if<draw::Text>(&command)) {
      draw::Text type = *text;
      // From units to window pixels: size 20 under a scale of 1.5 is 30, which `least` 0.5 and
      // `most` 1.2 spread from 15 to 36.
      type.font.size *= text->transform.yAxis.Length();
      foreshow->AddType(type, type.font.size * least, type.font.size * most, kept);
    }
  }
}

Widget* Widget::Pick(Vec2 point) {
  const Vec2 own = ToParent().Inverse() * point;
  const bool inside = Rect{{}, box.size}.Contains(own);
  // Without clipping, a child may reach outside this box and still be hit, so the search goes on.
  if (!inside && Clips()) return nullptr;
  const std::vector<Widget*> children = ShownChildren();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (Widget* picked = (*child)->Pick(own)) return picked;
  }
  return inside && TakesPointer() ? this : nullptr;
}

void Screen::Read(Attributes& xml) {
  Widget::Read(xml);
  xml.Read("order", order);
  xml.Read("foresee", foresees);
}

void Screen::OnCreate() {
  // Drops the entries whose screen is gone before adding this one, so the list doesn't grow with
  // each screen opened.
  std::erase_if(GetDesk().screens, [](const Ref<Screen>& screen) { return !screen; });
  GetDesk().screens.emplace_back(this);
}

}  // namespace craterwind::inline engine::ui
