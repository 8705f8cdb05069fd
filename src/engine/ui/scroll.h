// A clipped list or grid that the wheel and a drag scroll.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/ui/widget.h"

namespace craterwind::inline engine::ui {

// Lays its children out like any panel, with all the room that they want along its axis.
class Scroll : public Widget {
 public:
  void ScrollBy(float units);
  void ScrollToStart();
  // Stays at the end as rows are added, until the player scrolls away.
  void ScrollToEnd();
  // Scrolls as little as it takes to show a widget below it.
  void Reveal(const Widget& widget);
  bool Horizontal() const { return horizontal; }
  bool CanScroll() const { return range > 0; }
  // How far its children reach past its view, in units.
  float Range() const { return range; }
  // Where its thumb is drawn, in its own units; empty when there is nothing to scroll.
  Rect Thumb() const;
  // Where it is scrolled to, and whether it keeps to the end: its layout reads both.
  SizeInputs Sizing() const override {
    return {std::bit_cast<std::uint32_t>(scrolled), std::uint64_t{atEnd}};
  }

 private:
  void ReadLook(Attributes& xml) override;
  Vec2 MeasureInside(Vec2 room) override;
  void ArrangeInside(Rect inside) override;
  void DrawChildren(const Paint& paint) override;
  bool TakesPointer() const override { return true; }
  bool Clips() const override { return true; }
  Rect View() const;

  bool horizontal = false;
  bool atEnd = false;
  float scrolled = 0;
  float range = 0;
  const Picture* thumb = nullptr;
};

}  // namespace craterwind::inline engine::ui
