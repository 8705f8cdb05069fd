// The chat's small view stands over the top left of the city, where the floating numbers of the
// fighters and towers near the left edge would rise under it, and a tower's HP bar would hang under
// it: there they stand below it instead.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/behaviour.h"

namespace craterwind::socket_modes {

// How far down, in world units, a label must go whose top middle reaches `top` and which spans
// `halfWidth` to each side, so that it stays below the chat's small view. Zero while the view is
// folded or not laid out, and for a label clear of it.
float DropClearOfChat(Runtime& runtime, Vec2 top, float halfWidth);

// The same, and while it is below the view, below the labels that hang there too that it would
// cover, as a tower's HP bar under the view: a number held on one covered it.
float DropClearOfChatAndItsLabels(Runtime& runtime, Vec2 top, float halfWidth);

// <NumbersClearOfChat halfWidth="0.9"/>, once in the scene: keeps each floating number below the
// chat's view and the labels kept below it as it rises; the numbers that rise from one spot go
// down together.
class NumbersClearOfChat final : public Behaviour {
 private:
  struct Rising {
    Ref<Object> number;
    Vec2 from;
    float drop = 0;  // how far down it stood the frame before
  };

  void Read(Attributes& xml) override;
  void OnLateFrame() override;

  float halfWidth = 0.9f;
  std::vector<Rising> rising;
};

// <KeptClearOfChat halfWidth="1.3" halfHeight="0.2"/>, on a label that hangs at a place of its
// own, centred on its object: while the chat's view would cover it, it hangs below the view.
class KeptClearOfChat final : public Behaviour {
 public:
  // Where its label hangs below the chat's view, in world units; empty while it hangs at home.
  std::optional<Rect> BelowChat() const;

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnLateFrame() override;

  float halfWidth = 1;
  float halfHeight = 0.2f;
  Vec2 home;  // its own place under its parent
  bool dropped = false;
};

}  // namespace craterwind::socket_modes
