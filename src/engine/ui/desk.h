// The service that holds a runtime's screens: it lays them out, draws them and routes input.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace craterwind::inline engine::ui {

class Button;
class InputField;
class Scroll;

class Desk : public Tracked {
 public:
  // The least that a screen shows at any shape of the window.
  static constexpr Vec2 referenceSize{1280, 720};

  explicit Desk(Runtime& runtime);

  // Until a program sets real ones, widths are estimated.
  void SetMetrics(std::shared_ptr<TextMetrics> newMetrics) { metrics = std::move(newMetrics); }
  TextMetrics& Metrics() const { return *metrics; }

  // The shown screens, bottom first.
  std::vector<Screen*> Screens() const;
  // Lays every screen out for the window's present size, unless nothing that could move a widget
  // has changed since the last time: the window, the screens shown, or any shown widget's layout,
  // shown children or SizeInputs.
  void Arrange();
  // How many times the screens were laid out: a widget's look may have changed since it last did.
  std::uint64_t Arrangements() const { return arrangements; }
  // Lays them out all the same where nothing changed, and fails if a widget moves: for tests, to
  // find a change that the desk cannot see.
  bool checkSettled = false;
  void Draw(DrawList& list);
  // The widget that a pointer at this window pixel would reach.
  Widget* Pick(Vec2 pixel) const;
  // Whether a pointer at its centre would reach it.
  bool Reachable(const Widget& widget) const;

  // Maps screen units to window pixels.
  Affine ToWindow() const;

  Widget* Hovered() const { return hovered.Get(); }
  // The field that takes the keyboard, or null.
  InputField* Focus() const;
  void SetFocus(InputField* field);

 private:
  friend class Screen;

  struct Touch {
    Ref<Widget> target;
    Ref<Scroll> scroll;  // takes over once the pointer has moved far enough
    Vec2 start;
    Vec2 last;
    bool scrolling = false;
  };

  // A shown widget as the last layout left it, in the order of a walk of the screens, parents
  // first. With the counts of their shown children the order gives the trees' shapes.
  struct Laid {
    Ref<Widget> widget;
    Layout layout;
    SizeInputs sizing;
    Rect box;
  };

  bool Settled(const std::vector<Screen*>& shown) const;
  void Remember(const std::vector<Screen*>& shown);
  void CheckSettled() const;

  bool Handle(const PointerEvent& event);
  bool Handle(const WheelEvent& event);
  bool Handle(const KeyEvent& event);
  bool Handle(const TextEvent& event);
  bool Handle(const FocusLostEvent& event);
  bool BeginTouch(const PointerEvent& event);
  bool StraysFromDoubleClick(const PointerEvent& event, Widget* target);
  void NoteClick(const Touch& touch, const PointerEvent& event);
  void Drag(Touch& touch, Vec2 pixel);
  bool PressKey(const std::string& key);
  void FocusNext(bool backward);
  InputField* TypedInto();
  void LetGoOfUnusable();
  void RefreshHover();
  static void Send(const Ref<Widget>& widget, PointerEvent::Kind kind, Vec2 pixel);

  Runtime& runtime;
  Input& input;
  std::shared_ptr<TextMetrics> metrics;
  std::vector<Ref<Screen>> screens;
  std::map<int, Touch> touches;
  std::map<std::string, Ref<Button>> heldKeys;
  std::optional<Vec2> mouse;
  // The mouse's last click: the second press of a double click is meant for the same widget.
  struct Click {
    Ref<Widget> target;
    bool made = false;  // its target may have gone since
    Vec2 at;
    double time = 0;
  } lastClick;
  Ref<Widget> hovered;
  Ref<InputField> focus;
  // What the last layout was made from.
  std::vector<Laid> laid;
  // Of each shown widget, its shown children, in the order in which the walk leaves them.
  std::vector<std::size_t> laidChildren;
  std::vector<Screen*> laidScreens;
  Vec2 laidWindow;
  const TextMetrics* laidMetrics = nullptr;
  std::uint64_t arrangements = 0;
};

}  // namespace craterwind::inline engine::ui
