// Plays a runtime like a person would: by what is on the screen, with pointer and keys.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/runtime.h"
#include "engine/ui/widget.h"

namespace craterwind::desktop {
class Bitmap;
class Offscreen;
}  // namespace craterwind::desktop

namespace craterwind::test {

// One for the process: opening SDL's renderer takes a while.
desktop::Offscreen& SharedOffscreen();

// Fails the test where the two frames differ visibly, and then returns false. A whole screen's
// text may `shiftEdges`: the card lays each glyph at the nearest quarter pixel of its pen, so an
// edge of text may stand a fraction of a pixel from the painter's, and a pixel that the card has
// within a pixel of it is then not counted.
bool ExpectAlike(const desktop::Bitmap& painted, const desktop::Bitmap& drawn,
                 std::string_view name, bool shiftEdges = false);

// A `target` is a widget's id or the text on it, or a path of those: "bagPanel/closeBtn". Among
// several, the one that a pointer can reach counts. What a person could not do (it is hidden,
// disabled, covered or off screen) throws, with what the screen shows instead.
class Driver {
 public:
  // `step` moves everything on by one of this runtime's frames; by default only the runtime.
  explicit Driver(Runtime& runtime, std::function<void()> step = {});

  void Step(int frames = 1);
  void Wait(float seconds);
  // Throws when it has not come true within that much game time.
  void WaitUntil(const std::function<bool()>& condition, float seconds = 30);
  // Until a text that contains `text` can be read.
  void WaitForText(std::string_view text, float seconds = 30);
  // Until the target can be tapped.
  void WaitFor(std::string_view target, float seconds = 30);

  // Scrolls to the target if need be.
  void Tap(std::string_view target);
  void Tap(ui::Widget& widget);
  void TapAt(Vec2 pixel);
  // A finger that stays down, beside any others, until Release.
  void Hold(std::string_view target, int finger = 1);
  void Release(int finger = 1);
  // Replaces the text of a field.
  void Type(std::string_view target, std::string_view text);
  // Into the field that has the keys, as they are typed: over what is chosen there, if anything.
  void TypeHere(std::string_view text);
  void KeyDown(std::string key);
  void KeyUp(std::string key);
  void PressKey(const std::string& key);
  // The wheel turned over the middle of the target: less than 0 towards the player.
  void Wheel(std::string_view target, float notches);

  bool CanTap(std::string_view target);
  // Whether such a widget is shown, reachable or not.
  bool Shows(std::string_view target);
  std::vector<std::string> Texts();
  // The lines of text that a frame draws now, as they show: cut, folded or whole.
  std::vector<std::string> DrawnLines();
  bool Reads(std::string_view text);
  // The shown widget, as a T.
  template <class T = ui::Widget>
  T& Find(std::string_view target) {
    return Shown(target).GetObject().Get<T>();
  }
  std::string TextOf(std::string_view target);

  // Fails the test on clipped or off-screen text at 1280x720, 1024x768 or 2400x1080, on a button
  // that can be pressed but is under 48 units a side, on a paged list's row that leaves its well,
  // on a row that leaves its parent's padding or whose parts leave it, on a list a sliver longer
  // than its view or whose thumb lies over its rows, and on a request lock's word that shows over
  // a window but not above its bottom rail, inside the frame and clear of its contents; and where
  // two messages shown at once (banners, notices, a battle's notices, banners and clock) lie on one
  // another.
  void CheckLayout(std::string_view what);
  // CheckLayout, and with CRATERWIND_SHOTS set, a picture <name>.png in that folder, from the way
  // that a window here draws. Then it also checks that SDL's renderer draws the screen as our
  // painter paints it, and where the two differ, writes <name>.painter.png and <name>.card.png.
  void Shot(std::string_view name);
  // The same at 1280x720 under `name`, and at 1024x768 and 2400x1080 with the size after it.
  void ShotEverySize(std::string_view name);

 private:
  std::vector<ui::Widget*> Matches(std::string_view target);
  ui::Widget& Shown(std::string_view target);
  ui::Widget* Tappable(std::string_view target);
  ui::Widget& RequireTappable(std::string_view target);
  bool BringInReach(ui::Widget& widget);
  void Post(InputEvent event);
  [[noreturn]] void GiveUp(std::string_view problem);

  Runtime& runtime;
  std::function<void()> step;
  std::map<int, Vec2> fingers;
};

}  // namespace craterwind::test
