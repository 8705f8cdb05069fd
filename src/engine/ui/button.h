// Buttons and toggles.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::inline engine::ui {

// A widget that the player operates. Hidden and disabled are separate states.
class Control : public Widget {
 public:
  // A disabled control is greyed and ignores the player, but still covers what lies under it.
  void SetInteractable(bool allow);
  bool Interactable() const { return interactable; }

 protected:
  // How much of its opacity a disabled control keeps.
  static constexpr float disabledAlpha = 0.55f;

  void ReadLook(Attributes& xml) override;
  bool TakesPointer() const override { return true; }
  bool Hovered() const;

 private:
  bool interactable = true;
};

// Holds an icon, a label and any other widgets, in a row.
class Button : public Control {
 public:
  // Let go over the button.
  Signal<> clicked;
  // Each press is followed by one release: also off the button, or when it is hidden or disabled.
  Signal<> pressed;
  Signal<> released;

  void SetLabel(std::string text);
  std::string Label() const;
  void SetIcon(std::string_view picture);
  // Names ahead (Foreshow) its looks pressed and let go where the last layout put it, with what
  // it holds now: for one hidden, or showing other words, until a moment of the fight, which a
  // screen that foresees would name only once that shows.
  void RehearseLooks() { Rehearse(ToWindow()); }
  bool Held() const { return holders > 0; }
  const std::vector<std::string>& Keys() const { return keys; }
  // For a screen whose modes give one button other keys; the first is the one shown.
  void SetKeys(std::vector<std::string> given) { keys = std::move(given); }
  // Whether a keyboard's player sees those keys on it.
  bool ShowsKeys() const { return showKey && !keys.empty(); }

 protected:
  void Read(Attributes& xml) override;
  void ReadLook(Attributes& xml) override;
  void DrawSelf(const Paint& paint) override;
  void DrawChildren(const Paint& paint) override;
  void OnPointer(PointerEvent::Kind kind, Vec2 at) override;
  virtual void OnClick() { clicked.Emit(); }
  // A look that overrides all but the disabled one.
  virtual const Picture* ChosenLook() const { return nullptr; }

 private:
  friend class Desk;
  void Press();
  void Release(bool click);
  void DrawKeyCap(const Paint& paint) const;
  const Picture* Look() const;
  Paint Reacting(const Paint& paint) const;
  // On a screen that foresees, names ahead its looks pressed and let go where it stands in the
  // window, once it has stood there for a frame: a press shrinks it at once, and its pictures and
  // type at that size would be made and uploaded as the first press shows them.
  void NameLooksAhead(const Paint& paint);
  void Rehearse(const Affine& toWindow);

  Ref<Text> label;
  Ref<Image> icon;
  float iconSize = 32;
  const Picture* hoverBackground = nullptr;
  const Picture* pressedBackground = nullptr;
  const Picture* disabledBackground = nullptr;
  std::string sound;
  std::vector<std::string> keys;
  bool showKey = false;
  int holders = 0;  // fingers and keys
  int fingers = 0;
  Rect lastPlace;                      // in the window's pixels, in the frame before
  Rect namedPlace;                     // where its looks were last named
  std::uint64_t namedArrangement = 0;  // and after which of the desk's layouts
};

// A check box, or with another style a tab or a switch.
class Toggle : public Button {
 public:
  Signal<bool> changed;

  bool IsOn() const { return on; }
  // Notifies, on a change.
  void Set(bool turnOn);
  void SetSilently(bool turnOn);

 private:
  void Read(Attributes& xml) override;
  void ReadLook(Attributes& xml) override;
  void OnClick() override;
  const Picture* ChosenLook() const override { return on ? onBackground : nullptr; }

  bool on = false;
  bool radio = false;
  std::string onIcon, offIcon;
  const Picture* onBackground = nullptr;
};

// Connects buttons below a behaviour's object, each found by its id, to methods of the behaviour:
// a screen's table of the buttons that each do one thing.
//
//   ConnectClicks(*this, {{"closeCardBtn", &ItemsDetailManager::CloseEquipDetail}, ...});
template <class Owner>
void ConnectClicks(
    Owner& owner,
    std::initializer_list<std::pair<std::string_view, void (std::type_identity_t<Owner>::*)()>>
        buttons) {
  for (const auto& [id, action] : buttons) {
    owner.GetObject().template Part<Button>(id).clicked.Connect(&owner, action);
  }
}

}  // namespace craterwind::inline engine::ui
