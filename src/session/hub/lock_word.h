// Where the word of a request lock stands. In the window that the lock holds it sits just above the
// frame's bottom rail, within the band of the window's bottom padding: whole on the frame's
// parchment, and over none of the window's contents nor its wooden border. With no window shown
// under the lock, on a screen that opens windows (the town, whose features wait for their first
// answer before they show one), it stands in the middle of the screen, where that window opens: at
// the foot it sat over the town's hub and chat. On a screen that has no windows, as the title's, it
// stands at the foot, where its own anchor puts it, clear of the dialogs in the middle, and above
// what the screens below draw there, as a battle's power bar. A screen whose foot is taken, as the
// loot screen's by its gains and countdown, names the place of the word with a widget of the id
// "lockWordPlace": the word stands in its middle.
//
//   <LockWord width="fill" height="fill"><Text id="word">One moment...</Text></LockWord>
//
// The window is the frontmost shown frame (the panel that the template ui/window names "window")
// drawn before the lock, on its screen or one below: the one that the player looks at while the
// lock waits.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/widget.h"

namespace craterwind::session {

class LockWord : public ui::Widget {
 public:
  // The object name of a window's frame.
  static constexpr std::string_view frameName = "window";
  // The object name of the place that a screen without windows gives the word.
  static constexpr std::string_view placeName = "lockWordPlace";
  // How high the wooden rail at the foot of a window's frame is drawn, its ink line included: the
  // word stands on the parchment above it, in the rest of the frame's bottom padding.
  static constexpr float railHeight = 18;

  // The frame that the word stood in at the last layout; null where no window was shown.
  const ui::Widget* Frame() const { return frame.Get(); }
  // At the foot, where the word would stand clear of what it stood clear of: one that turns or
  // moves under the word, as the aim's arrow, changes no layout of its own, and the word stayed
  // over it.
  ui::SizeInputs Sizing() const override;

 private:
  void ArrangeInside(Rect inside) override;
  void StandClear(Rect inside);
  // Where a word laid out at `word` stands clear of what it stood clear of at the last layout.
  Rect Lifted(Rect word) const;

  Ref<ui::Widget> frame;
  // At the foot: what the words stand clear of, where each was laid out before it was lifted, and
  // the room that they were laid out in.
  std::vector<Ref<const ui::Widget>> cleared;
  std::vector<Rect> feet;
  Rect lane;
};

}  // namespace craterwind::session
