// The base of everything on a screen: a box with a look, laid out among its siblings.
// docs/assets.md lists the elements and their attributes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/input.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/foreshow.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/layout.h"

namespace craterwind::inline engine::ui {

class Desk;

// What a widget's own measure depends on besides its layout and its children, as numbers that
// change whenever it does: a text's words and font, a picture, a scroll's place.
using SizeInputs = std::array<std::uint64_t, 2>;

// Where and how strongly a widget is painted; its own space has (0, 0) at its top left.
struct Paint {
  DrawList& list;
  Affine toWindow;
  float alpha = 1;
  // On a screen that foresees, a widget names ahead (Foreshow) the looks that it may take at once,
  // as a button's pressed one, so that they are made before they show.
  bool foresees = false;
  // Drawn only to be named ahead, as a button's pressed looks: a text draws beside its own the
  // characters that it may show next, as a count's, and a widget where its layout put it.
  bool rehearses = false;
};

// The position (y up), angle and scale of its object move it about its centre after layout, so
// routines and animators can shake, slide and pop it.
class Widget : public Behaviour {
 public:
  Layout layout;
  Color tint;
  // Keeps pointers from all that lies under it, and keys from the buttons that it covers.
  bool blocks = false;

  void SetBackground(std::string_view picture);
  bool HasBackground() const { return background != nullptr; }
  // Reads ahead the pictures that the widgets of that tree name, in their own attributes or in
  // their styles, so that building it later finds them in the assets. Names that do not resolve
  // are skipped: the build reports them.
  static void ReadPicturesAhead(Runtime& runtime, const Element& tree);
  // Applies styles of the theme over its present look.
  void SetStyle(std::string_view styles);

  // Builds a template as its last child and returns the T on the template's root: a list's row.
  template <class T>
  T& Append(std::string_view templateName, const Parameters& parameters = {}) {
    return GetObject().Instantiate(templateName, parameters).Get<T>();
  }
  Object& Append(std::string_view templateName, const Parameters& parameters = {}) {
    return GetObject().Instantiate(templateName, parameters);
  }
  void Clear() { GetObject().DestroyChildren(); }

  // As of the last layout: its box in its parent's space, and in window pixels.
  Rect Box() const { return box; }
  Rect WindowBox() const { return ToWindow().Bounds({{}, box.size}); }
  Affine ToWindow() const;

  // The size that it wants when no more than `room` is on offer.
  Vec2 Measure(Vec2 room);
  void Arrange(Rect newBox);
  void Draw(const Paint& parent);
  // The topmost widget at a point of the parent's space that takes pointers, or null.
  Widget* Pick(Vec2 point);
  // The shown widgets directly below it.
  std::vector<Widget*> ShownChildren() const;
  // The widget of that object if it is shown and is not a screen's root, else null.
  static Widget* ShownWidgetOf(const Object& object);
  // Besides its layout and shown children; see SizeInputs.
  virtual SizeInputs Sizing() const { return {}; }
  // Null for a screen, and for a widget directly on a canvas.
  Widget* ParentWidget() const;
  // Whether what lies outside its box is cut off.
  virtual bool Clips() const { return false; }
  // Names ahead (Foreshow) all that it draws, as it rests where the last layout put it, and as it
  // pops in from `least` to `most` times its size: for what a moment of a battle shows, as a
  // notice made once ahead or a panel hidden until then. Hidden, it is laid out for this at the
  // size that it asks for within its parent. Its lines are kept as `kept` tells.
  void NameAhead(float least = 1, float most = 1, Foreshow::Kept kept = Foreshow::Kept::Glyphs);

 protected:
  friend class Desk;

  // Reads from each of its styles in turn, and last from its own element.
  virtual void ReadLook(Attributes& xml);
  void Read(Attributes& xml) override;
  virtual Vec2 MeasureInside(Vec2 room);
  virtual void ArrangeInside(Rect inside);
  virtual void DrawSelf(const Paint& paint);
  virtual void DrawChildren(const Paint& paint);
  virtual bool TakesPointer() const { return blocks; }
  virtual bool IsScreen() const { return false; }
  // Points are in its own space. All events of a pointer go to the widget that it went down on.
  virtual void OnPointer(PointerEvent::Kind /*kind*/, Vec2 /*at*/) {}

  Desk& GetDesk() const;
  Rect Inside() const;
  const Picture* PictureNamed(std::string_view name) const;
  bool ReadPicture(Attributes& xml, std::string_view attribute, const Picture*& picture) const;
  void DrawPicture(const Paint& paint, const Picture* picture, Rect where, Color color = {}) const;

  const Picture* background = nullptr;
  Color fill = palette::clear;

 private:
  Affine ToParent() const;
  // Where its layout put it, unmoved by its object but mirrored as it is.
  Affine AtRest() const;
  void ApplyStyle(std::string_view style, bool required);

  Rect box;
};

// The root of a tree of widgets. It covers the window, at least 1280x720 units of it; higher
// orders lie over lower ones. <Screen order="0">
class Screen : public Widget {
 public:
  int order = 0;
  // Whether its widgets name ahead the looks that they may take (Paint::foresees), as a battle's
  // controls, whose every press shows a look that nothing drew before. <Screen foresee="true">
  bool foresees = false;

 private:
  friend class Desk;
  void Read(Attributes& xml) override;
  void OnCreate() override;
  bool IsScreen() const override { return true; }
};

}  // namespace craterwind::inline engine::ui
