/*
 * Turns pointer presses into clicks and draws buttons and toggles in their states. OnPointer hands
 * each finger to Press and Release, which count all that hold the button and call OnClick when the
 * last lets go inside; a Toggle answers by changing its state. DrawSelf and DrawChildren share the
 * transform from Reacting, so background and content move as one. A paint that foresees leads on
 * to Rehearse, which draws the button at rest and held into a spare list and passes the images and
 * type to Foreshow.
 */
#include "engine/ui/button.h"

#include "engine/device/audio.h"
#include "engine/device/device.h"
#include "engine/draw/foreshow.h"
#include "engine/scene/element.h"
#include "engine/ui/desk.h"

namespace craterwind::inline engine::ui {
namespace {

constexpr Color disabledTint = Color::Rgb(0xA8A0B0);
constexpr Color pressedTint = Color::Rgb(0xDDD5DD);
constexpr float hoverGrowth = 3;  // units on each side
// How far a press shrinks the button or, where it has a picture for that, moves the content down.
constexpr float pressDepth = 3;

std::string KeyLegend(const std::string& key) {
  constexpr std::pair<std::string_view, std::string_view> legends[] = {
      {"Left", "←"}, {"Right", "→"}, {"Up", "↑"}, {"Down", "↓"}, {"Escape", "Esc"}};
  for (const auto& [name, legend] : legends) {
    if (name == key) return std::string(legend);
  }
  return key;
}

}  // namespace

void Control::SetInteractable(bool allow) { interactable = allow; }

void Control::ReadLook(Attributes& xml) {
  Widget::ReadLook(xml);
  // Turned round twice, so that without the attribute the present state stays.
  interactable = !xml.Get("disabled", !interactable);
}

bool Control::Hovered() const { return interactable && GetDesk().Hovered() == this; }

void Button::Read(Attributes& xml) {
  // ReadLook writes to both children, so they must exist before any look is read.
  icon = GetObject().AddChild("(icon)").Add<Image>();
  icon->Hide();
  label = GetObject().AddChild("(label)").Add<Text>();
  label->overflow = Overflow::Shrink;
  label->textAlign = Align::Centre;
  Control::Read(xml);
  SetLabel(xml.Text());
  xml.Read("key", keys);
}

void Button::ReadLook(Attributes& xml) {
  Control::ReadLook(xml);
  // The looks of another background would not match the new one.
  if (xml.Source().Find("background") != nullptr) {
    hoverBackground = pressedBackground = disabledBackground = nullptr;
  }
  ReadPicture(xml, "hoverBackground", hoverBackground);
  ReadPicture(xml, "pressedBackground", pressedBackground);
  ReadPicture(xml, "disabledBackground", disabledBackground);
  label->lettering.Read(xml);
  if (std::string picture; xml.Read("icon", picture)) SetIcon(picture);
  xml.Read("iconSize", iconSize);
  icon->layout.width = icon->layout.height = {Length::Kind::Units, iconSize};
  xml.Read("sound", sound);
  xml.Read("showKey", showKey);
}

void Button::SetLabel(std::string text) {
  label->Show(!text.empty());
  label->SetText(std::move(text));
}

std::string Button::Label() const { return label->GetText(); }

void Button::SetIcon(std::string_view picture) {
  icon->SetPicture(picture);
  icon->Show(!picture.empty());
}

// Any end of a touch but an Up inside the box lets go without a click, as does an Up at x 210 on a
// box 200 wide. `fingers` leaves out the end of a touch that began while the button was disabled,
// but one that began before still lets go.
void Button::OnPointer(PointerEvent::Kind kind, Vec2 at) {
  if (kind == PointerEvent::Kind::Down && Interactable()) {
    ++fingers;
    Press();
  } else if (kind != PointerEvent::Kind::Down && kind != PointerEvent::Kind::Move && fingers > 0) {
    --fingers;
    Release(kind == PointerEvent::Kind::Up && Rect{{}, Box().size}.Contains(at));
  }
}

void Button::Press() {
  if (++holders == 1) pressed.Emit();
}

void Button::Release(bool click) {
  // Only the last to let go can click: with two holding, the first release takes `holders` from 2
  // to 1 and ends here.
  if (--holders > 0) return;
  released.Emit();
  // Asked after `released`, whose listeners may have disabled the button or put it to sleep.
  if (!click || !Interactable() || !Awake()) return;
  Service<Audio>().Play(sound);
  OnClick();
}

// A state without its own picture falls through to the next, down to the plain background.
const Picture* Button::Look() const {
  if (!Interactable() && disabledBackground != nullptr) return disabledBackground;
  if (const Picture* chosen = ChosenLook()) return chosen;
  if (Held() && pressedBackground != nullptr) return pressedBackground;
  return Hovered() && hoverBackground != nullptr ? hoverBackground : background;
}

// A button without pictures for its states swells under the mouse and shrinks under a press.
Paint Button::Reacting(const Paint& paint) const {
  float growth = Hovered() && hoverBackground == nullptr ? hoverGrowth : 0;
  if (Held()) growth = pressedBackground == nullptr ? -pressDepth : 0;
  const Vec2 centre = Box().size / 2;
  // The longer side gets the full growth: 200 by 60 under the mouse scales by 1 + 3 / 100, to 206
  // by 61.8. The 1 at the end keeps an empty box from dividing by zero.
  const float scale = 1 + growth / std::max({centre.x, centre.y, 1.0f});
  return {paint.list,
          paint.toWindow * Affine::Place(centre, 0, {scale, scale}) * Affine::Place(-centre),
          paint.alpha, paint.foresees, paint.rehearses};
}

void Button::NameLooksAhead(const Paint& paint) {
  // One that pops or slides in is named where it comes to rest, not at each place on the way; and
  // again once the screens were laid out anew, as when its icon was set.
  const Rect place = paint.toWindow.Bounds({{}, Box().size});
  const std::uint64_t arrangement = GetDesk().Arrangements();
  // Naming waits for a second draw in a row at the same place: of draws at A, B, B and B, the
  // third names B and the fourth finds it done.
  if (std::exchange(lastPlace, place) != place ||
      (place == namedPlace && arrangement == namedArrangement)) {
    return;
  }
  namedPlace = place;
  namedArrangement = arrangement;
  Rehearse(paint.toWindow);
}

void Button::Rehearse(const Affine& toWindow) {
  auto* foreshow = GetRuntime().FindService<Foreshow>();
  if (foreshow == nullptr) return;
  DrawList looks;
  // `holders` is set directly, not through Press and Release, so that no signal, sound or click
  // comes of it, and gets its count back afterwards.
  const int held = std::exchange(holders, 0);
  for (const int state : {0, 1}) {
    holders = state;
    // This paint does not foresee, or DrawSelf would lead back here.
    const Paint rehearsal{looks, toWindow, 1, false, true};
    DrawSelf(rehearsal);
    DrawChildren(rehearsal);
  }
  holders = held;
  for (const draw::Command& command : looks) {
    if (const auto* image = std::get_if<draw::Image>(&command)) foreshow->Add(*image);
    const auto* text = std::get_if<draw::Text>(&command);
    if (text == nullptr) continue;
    // Type is named in the window's pixels. For a few frames after a press or a release a line is
    // drawn at its size's step, which naming it from its size to its size takes in.
    draw::Text type = *text;
    // Size 20 under a scale of 1.5 is named as 30.
    type.font.size *= text->transform.yAxis.Length();
    foreshow->AddType(type, type.font.size, type.font.size);
  }
}

void Button::DrawSelf(const Paint& paint) {
  if (paint.foresees) NameLooksAhead(paint);
  Color shade = tint;
  if (!Interactable() && disabledBackground == nullptr) shade = shade * disabledTint;
  if (Held() && pressedBackground == nullptr) shade = shade * pressedTint;
  DrawPicture(Reacting(paint), Look(), {{}, Box().size}, shade);
}

void Button::DrawChildren(const Paint& paint) {
  Paint content = Reacting(paint);
  if (!Interactable()) content.alpha *= disabledAlpha;
  if (Held() && pressedBackground != nullptr) {
    content.toWindow = content.toWindow * Affine::Place({0, pressDepth});
  }
  Control::DrawChildren(content);
  // The cap takes the paint as it came, so it neither swells, sinks nor fades with the content.
  if (showKey && !keys.empty() && Service<Device>().HasKeyboard()) DrawKeyCap(paint);
}

void Button::DrawKeyCap(const Paint& paint) const {
  constexpr float capHeight = 22;
  const Lettering type{.font = {.size = 13}, .color = palette::ink};
  const std::string legend = KeyLegend(keys.front());
  const float width = GetDesk().Metrics().Width(legend, type.font);
  // A legend 8 wide comes to 20 and is raised to 22, a square cap; one 30 wide gets 42.
  const Vec2 size{std::max(width + 12, capHeight), capHeight};
  // Of the cap's height, 15.4 units lie within the box and 6.6 hang out below it.
  const Rect cap{{(Box().size.x - size.x) / 2, Box().size.y - capHeight * 0.7f}, size};
  DrawPicture(paint, PictureNamed("ui/key_cap"), cap);
  type.Draw(paint, legend, {cap.Centre().x - width / 2, cap.min.y + 1.5f});
}

void Toggle::Read(Attributes& xml) {
  Button::Read(xml);
  SetSilently(xml.Get("on", false));
}

void Toggle::ReadLook(Attributes& xml) {
  Button::ReadLook(xml);
  xml.Read("radio", radio);
  xml.Read("onIcon", onIcon);
  xml.Read("offIcon", offIcon);
  ReadPicture(xml, "onBackground", onBackground);
}

void Toggle::SetSilently(bool turnOn) {
  on = turnOn;
  // With just one of the two icons given, the other state shows none.
  if (!onIcon.empty() || !offIcon.empty()) SetIcon(on ? onIcon : offIcon);
}

void Toggle::Set(bool turnOn) {
  if (turnOn == on) return;
  SetSilently(turnOn);
  changed.Emit(on);
}

void Toggle::OnClick() {
  // A click turns a radio toggle on but never off; when it is on already, `clicked` comes without
  // `changed`.
  Set(radio || !on);
  clicked.Emit();
}

}  // namespace craterwind::inline engine::ui
