#include "tests/support/driver.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "desktop/offscreen.h"
#include "engine/core/error.h"
#include "engine/draw/drawable.h"
#include "engine/ui/button.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/notice.h"
#include "engine/ui/scroll.h"

namespace craterwind::test {
namespace {

using Widgets = std::vector<ui::Widget*>;
using Kind = PointerEvent::Kind;

constexpr float minTouch = 48;  // units a side of a button
constexpr float layoutSlack = 0.5f;
// A list that is longer than its view by less than this would have fitted whole with a little
// less room between its rows, where now its last row shows cut and its thumb hardly moves.
constexpr float sliver = 16;

void AddShown(ui::Widget& widget, Widgets& widgets) {
  if (widget.GetObject().alpha <= 0) return;
  widgets.push_back(&widget);
  for (ui::Widget* child : widget.ShownChildren()) AddShown(*child, widgets);
}

Widgets AllShown(Runtime& runtime) {
  Widgets widgets;
  for (ui::Screen* screen : runtime.Service<ui::Desk>().Screens()) AddShown(*screen, widgets);
  return widgets;
}

std::string TextOn(const ui::Widget& widget) {
  if (const auto* text = dynamic_cast<const ui::Text*>(&widget)) return text->GetText();
  const auto* field = dynamic_cast<const ui::InputField*>(&widget);
  return field != nullptr ? field->ShownText() : "";
}

void Match(const Widgets& scope, std::string_view target, Widgets& found) {
  for (ui::Widget* widget : scope) {
    const std::string& id = widget->GetObject().Id();
    if (id == target || TextOn(*widget) == target) {
      found.push_back(widget);
    } else if (!id.empty() && target.starts_with(id + "/")) {
      Widgets below;
      AddShown(*widget, below);
      Match(below, target.substr(id.size() + 1), found);
    }
  }
}

ui::Scroll* ScrollAround(const ui::Widget& widget) {
  const ui::Widget* parent = widget.ParentWidget();
  return parent != nullptr ? parent->GetObject().FindAbove<ui::Scroll>() : nullptr;
}

// What a scroll's thumb lies over, of what its rows draw where they are not scrolled away: the
// thumb is drawn over them, so that a row there loses its corner or its last letters.
std::vector<const ui::Widget*> UnderThumb(const ui::Scroll& scroll) {
  std::vector<const ui::Widget*> covered;
  const Rect thumb = scroll.ToWindow().Bounds(scroll.Thumb());
  if (thumb.Empty()) return covered;
  Widgets below;
  for (ui::Widget* child : scroll.ShownChildren()) AddShown(*child, below);
  for (const ui::Widget* widget : below) {
    const auto* text = dynamic_cast<const ui::Text*>(widget);
    const bool draws = widget->HasBackground() ||
                       dynamic_cast<const ui::Image*>(widget) != nullptr ||
                       (text != nullptr && !text->GetText().empty());
    const Rect seen = widget->WindowBox().Intersection(scroll.WindowBox());
    if (draws && !seen.Intersection(thumb).Empty()) covered.push_back(widget);
  }
  return covered;
}

bool OffScreen(const ui::Widget& widget, Vec2 window) {
  const Rect box = widget.WindowBox();
  const Rect screen = Rect{{}, window}.Grown(2);
  return ScrollAround(widget) == nullptr &&
         !(screen.Contains(box.min) && screen.Contains(box.Max()));
}

// A paged list draws a page of rows into the well of its template, within the rows' padding: a
// page that the well cannot hold lays its last rows over the well's rim and the page buttons
// below it.
void CheckPagedRows(std::string_view what, Vec2 size, const Widgets& shown) {
  for (const ui::Widget* rows : shown) {
    const ui::Widget* well = rows->ParentWidget();
    if (rows->GetObject().Id() != "pageRows" || well == nullptr) continue;
    const Rect outer = well->WindowBox();
    const float scale = outer.size.y / well->Box().size.y;
    const ui::Insets& padding = rows->layout.padding;
    const Vec2 min = outer.min + Vec2{padding.left, padding.top} * scale;
    const Vec2 max = outer.Max() - Vec2{padding.right, padding.bottom} * scale;
    const Rect inside = Rect{min, max - min}.Grown(layoutSlack);
    for (const ui::Widget* row : rows->ShownChildren()) {
      const Rect box = row->WindowBox();
      if (inside.Contains(box.min) && inside.Contains(box.Max())) continue;
      ADD_FAILURE() << fmt::format(
          "{} at {}x{}: the row {} spans {},{} to {},{}, out of its well's {},{} to {},{}", what,
          size.x, size.y, row->GetObject().Path(), box.min.x, box.min.y, box.Max().x, box.Max().y,
          inside.min.x, inside.min.y, inside.Max().x, inside.Max().y);
    }
  }
}

// A request lock's word that shows over a window sits on the bottom rail of the frontmost frame
// drawn under it, whole inside the frame and over nothing that the window holds: across the
// bottom edge it stood half outside the window. With no window under it, it covers no button,
// text or field, nor a picture lower than a quarter of the screen (a bar, an icon: not the
// scenery), and stands across the rim of no panel, drawn before it: at the foot of the town it sat
// over the hub and the chat, and at the foot of a battle over its power bar.
void CheckLockWords(std::string_view what, Vec2 size, const Widgets& shown) {
  ui::Widget* frame = nullptr;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const ui::Widget& widget = *shown[at];
    if (widget.GetObject().name == "window") frame = shown[at];
    const auto* word = dynamic_cast<const ui::Text*>(&widget);
    if (word == nullptr ||
        (word->GetText() != "One moment..." && word->GetText() != "No Answer! Try Again")) {
      continue;
    }
    const Rect box = word->WindowBox();
    const auto where = [&](const ui::Widget& other) {
      return fmt::format(
          "{} at {}x{}: the lock's word \"{}\" spans {},{} to {},{}, and {} {},{} to {},{}", what,
          size.x, size.y, word->GetText(), box.min.x, box.min.y, box.Max().x, box.Max().y,
          other.GetObject().Path(), other.WindowBox().min.x, other.WindowBox().min.y,
          other.WindowBox().Max().x, other.WindowBox().Max().y);
    };
    if (frame == nullptr) {
      for (std::size_t under = 0; under < at; ++under) {
        const ui::Widget& part = *shown[under];
        // Half on a panel and half off, it stood across the panel's rim.
        const Rect face = part.WindowBox().Grown(-layoutSlack);
        if (part.HasBackground() && !box.Intersection(face).Empty() &&
            !(face.Contains(box.min) && face.Contains(box.Max()))) {
          ADD_FAILURE() << where(part) << ": it stands across that one's rim";
        }
        if (dynamic_cast<const ui::Button*>(&part) == nullptr &&
            dynamic_cast<const ui::InputField*>(&part) == nullptr &&
            (dynamic_cast<const ui::Image*>(&part) == nullptr ||
             part.WindowBox().size.y >= size.y / 4) &&
            (dynamic_cast<const ui::Text*>(&part) == nullptr ||
             dynamic_cast<const ui::Text&>(part).GetText().empty())) {
          continue;
        }
        const Rect overlap = box.Intersection(part.WindowBox().Grown(-layoutSlack));
        if (!overlap.Empty()) ADD_FAILURE() << where(part) << ": it covers that";
      }
      continue;
    }
    const Rect window = frame->WindowBox().Grown(layoutSlack);
    if (!window.Contains(box.min) || !window.Contains(box.Max())) {
      ADD_FAILURE() << where(*frame) << ": it is not inside the window";
    }
    Widgets inside;
    AddShown(*frame, inside);
    for (const ui::Widget* part : inside) {
      // A lock over a part of the window, as a tab's well, lies inside the frame with its word.
      if (part == frame || part == word || ScrollAround(*part) != nullptr) continue;
      const Rect overlap = box.Intersection(part->WindowBox().Grown(-layoutSlack));
      if (!overlap.Empty()) ADD_FAILURE() << where(*part) << ": it covers that";
    }
  }
}

// What says something to the player for a moment, over the world and the screens: the chat's
// banners, a screen's timed notices and the shared one, a battle's floating notices, its round
// banners, countdown clock, waiting bar and fall, and what holds the banners. Where two of them
// lie on one another, one hides the words of the other.
bool SaysSomething(const ui::Widget& widget) {
  static const std::set<std::string, std::less<>> places{"SystemTrumpetPosition",
                                                         "ChatTrumpetPosition",
                                                         "unEnergyPos",
                                                         "urTurnPos",
                                                         "TimerObj",
                                                         "WarWaits",
                                                         "WarOver",
                                                         "DeadPanel"};
  const Object& object = widget.GetObject();
  return dynamic_cast<const ui::Notice*>(&widget) != nullptr || places.contains(object.Id()) ||
         object.tag == "HoldsBanners";
}

// Of a text that says something, the one that says it, and the plate that it is written on.
struct Message {
  const ui::Widget* says = nullptr;
  Rect face;
};

std::optional<Message> MessageOf(const ui::Text& text) {
  std::optional<Rect> face;
  for (const ui::Widget* above = &text; above != nullptr; above = above->ParentWidget()) {
    if (!face && above->HasBackground()) face = above->WindowBox();
    if (SaysSomething(*above)) return Message{above, face.value_or(text.WindowBox())};
  }
  return std::nullopt;
}

// Two messages shown at once stand apart, each with its plate whole.
void CheckMessages(std::string_view what, Vec2 size, const Widgets& shown) {
  std::vector<std::pair<const ui::Text*, Message>> messages;
  for (const ui::Widget* widget : shown) {
    const auto* text = dynamic_cast<const ui::Text*>(widget);
    if (text == nullptr || text->GetText().empty()) continue;
    if (std::optional<Message> message = MessageOf(*text)) messages.emplace_back(text, *message);
  }
  for (std::size_t one = 0; one < messages.size(); ++one) {
    for (std::size_t other = one + 1; other < messages.size(); ++other) {
      const auto& [first, firstSays] = messages[one];
      const auto& [second, secondSays] = messages[other];
      if (firstSays.says == secondSays.says) continue;
      const Rect a = firstSays.face;
      const Rect b = secondSays.face;
      if (a.Intersection(b.Grown(-layoutSlack)).Empty()) continue;
      ADD_FAILURE() << fmt::format(
          "{} at {}x{}: \"{}\" ({}) at {},{} to {},{} lies on \"{}\" ({}) at {},{} to {},{}", what,
          size.x, size.y, first->GetText(), firstSays.says->GetObject().Path(), a.min.x, a.min.y,
          a.Max().x, a.Max().y, second->GetText(), secondSays.says->GetObject().Path(), b.min.x,
          b.min.y, b.Max().x, b.Max().y);
    }
  }
}

// Whether a widget lies in a list that scrolls sideways, whose rows lie past its view by design.
bool AcrossAScroll(const ui::Widget& widget) {
  for (const ui::Widget* above = widget.ParentWidget(); above != nullptr;
       above = above->ParentWidget()) {
    const auto* scroll = dynamic_cast<const ui::Scroll*>(above);
    if (scroll != nullptr && scroll->Horizontal()) return true;
  }
  return false;
}

// A row lays its children side by side from its left edge on; what they need past its room runs
// over its right edge, and a row that wants more than its parent holds sticks out of the padding
// on both sides once centred, onto the frame or out of the dialog, where no text check sees it.
// A row of a fixed height holds its children within its padding too: a text squeezed into a
// second line stood on the card's bottom rim, whole and unclipped.
// In a list that scrolls up and down a row is held to its width all the same: what lies past it
// is cut at the list's edge, unseen by the text checks, which pass over what a list holds.
void CheckRows(std::string_view what, Vec2 size, const Widgets& shown) {
  const auto past = [&](const ui::Widget& part, float left, float right, const ui::Widget& room) {
    ADD_FAILURE() << fmt::format("{} at {}x{}: {} spans {} to {}, past the room of {}, {} to {}",
                                 what, size.x, size.y, part.GetObject().Path(),
                                 part.WindowBox().min.x, part.WindowBox().Max().x,
                                 room.GetObject().Path(), left, right);
  };
  for (const ui::Widget* row : shown) {
    if (row->layout.flow != ui::Flow::Row) continue;
    const ui::Widget* parent = row->ParentWidget();
    if (parent != nullptr && !row->layout.anchor && !AcrossAScroll(*row) &&
        parent->Box().size.x > 0) {
      const Rect outer = parent->WindowBox();
      const float scale = outer.size.x / parent->Box().size.x;
      const float left = outer.min.x + parent->layout.padding.left * scale - layoutSlack;
      const float right = outer.Max().x - parent->layout.padding.right * scale + layoutSlack;
      const Rect box = row->WindowBox();
      if (box.min.x < left || box.Max().x > right) past(*row, left, right, *parent);
    }
    // A scroll's rows lie past it by design.
    if (dynamic_cast<const ui::Scroll*>(row) != nullptr || row->Box().size.x <= 0) continue;
    const Rect room = row->WindowBox().Grown(layoutSlack);
    const float scale = row->WindowBox().size.x / row->Box().size.x;
    for (const ui::Widget* child : row->ShownChildren()) {
      if (child->layout.anchor) continue;
      // Its laid-out width about its centre: a spinning icon's corners sweep past its box.
      const Rect box = child->WindowBox();
      const float half = child->Box().size.x * scale / 2;
      const float centre = box.min.x + box.size.x / 2;
      if (centre - half < room.min.x || centre + half > room.Max().x) {
        past(*child, room.min.x, room.Max().x, *row);
      }
      if (row->layout.height.kind != ui::Length::Kind::Units) continue;
      const float top = row->WindowBox().min.y + row->layout.padding.top * scale - layoutSlack;
      const float bottom =
          row->WindowBox().Max().y - row->layout.padding.bottom * scale + layoutSlack;
      if (box.min.y >= top && box.Max().y <= bottom) continue;
      ADD_FAILURE() << fmt::format(
          "{} at {}x{}: {} spans {} to {} down, past the padding of the row {}, {} to {}", what,
          size.x, size.y, child->GetObject().Path(), box.min.y, box.Max().y,
          row->GetObject().Path(), top, bottom);
    }
  }
}

}  // namespace

// It is never closed, as closing unloads Mesa's driver, whose memory the leak checker would then
// take for lost.
desktop::Offscreen& SharedOffscreen() {
  static auto* offscreen = new desktop::Offscreen;
  return *offscreen;
}

bool ExpectAlike(const desktop::Bitmap& painted, const desktop::Bitmap& drawn,
                 std::string_view name, bool shiftEdges) {
  EXPECT_EQ(painted.Size(), drawn.Size()) << name;
  if (painted.Size() != drawn.Size()) return false;
  // A channel this far apart is seen, and edges that the two draw each their own way may be, here
  // and there.
  constexpr int tolerance = 24;
  constexpr double mostSeen = 0.002;
  const auto apart = [](desktop::Pixel one, desktop::Pixel other) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      most = std::max(most, std::abs(static_cast<int>((one >> shift) & 0xFF) -
                                     static_cast<int>((other >> shift) & 0xFF)));
    }
    return most;
  };
  // What is missing, added, moved by more than a pixel or of another colour has no such neighbour
  // in the other frame.
  const auto nearby = [&](const desktop::Bitmap& in, int x, int y, desktop::Pixel one) {
    if (!shiftEdges) return false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= in.Width() || ny >= in.Height()) continue;
        if (apart(one, in.Row(ny)[nx]) <= tolerance) return true;
      }
    }
    return false;
  };
  int seen = 0;
  int worst = 0;
  for (int y = 0; y < painted.Height(); ++y) {
    for (int x = 0; x < painted.Width(); ++x) {
      const desktop::Pixel one = painted.Row(y)[x];
      const desktop::Pixel other = drawn.Row(y)[x];
      const int most = apart(one, other);
      if (most <= tolerance || (nearby(drawn, x, y, one) && nearby(painted, x, y, other))) {
        continue;
      }
      worst = std::max(worst, most);
      ++seen;
    }
  }
  EXPECT_LE(seen, mostSeen * painted.Width() * painted.Height())
      << name << ": " << seen << " pixels differ between the painter and the card, by up to "
      << worst;
  return seen <= mostSeen * painted.Width() * painted.Height();
}

Driver::Driver(Runtime& runtime, std::function<void()> step)
    : runtime(runtime), step(step ? std::move(step) : [&runtime] { runtime.Step(); }) {}

void Driver::Step(int frames) {
  for (; frames > 0; --frames) step();
}

void Driver::Wait(float seconds) { Step(RoundToInt(seconds / runtime.FrameSeconds())); }

void Driver::WaitUntil(const std::function<bool()>& condition, float seconds) {
  for (const double end = runtime.Now() + seconds; !condition(); Step()) {
    if (runtime.Now() > end) GiveUp(fmt::format("waited {} s in vain", seconds));
  }
}

void Driver::WaitForText(std::string_view text, float seconds) {
  for (const double end = runtime.Now() + seconds; !Reads(text); Step()) {
    if (runtime.Now() > end) GiveUp(fmt::format("\"{}\" never showed", text));
  }
}

void Driver::WaitFor(std::string_view target, float seconds) {
  for (const double end = runtime.Now() + seconds; !CanTap(target); Step()) {
    if (runtime.Now() > end) RequireTappable(target);
  }
}

Widgets Driver::Matches(std::string_view target) {
  Widgets found;
  Match(AllShown(runtime), target, found);
  return found;
}

bool Driver::BringInReach(ui::Widget& widget) {
  auto& desk = runtime.Service<ui::Desk>();
  desk.Arrange();
  if (ui::Scroll* scroll = ScrollAround(widget); scroll != nullptr && !desk.Reachable(widget)) {
    scroll->Reveal(widget);
    desk.Arrange();
  }
  const auto* control = dynamic_cast<ui::Control*>(desk.Pick(widget.WindowBox().Centre()));
  return widget.Awake() && desk.Reachable(widget) &&
         (control == nullptr || control->Interactable());
}

ui::Widget* Driver::Tappable(std::string_view target) {
  for (ui::Widget* widget : Matches(target)) {
    if (BringInReach(*widget)) return widget;
  }
  return nullptr;
}

ui::Widget& Driver::RequireTappable(std::string_view target) {
  if (ui::Widget* widget = Tappable(target)) return *widget;
  const ui::Widget* hit = runtime.Service<ui::Desk>().Pick(Shown(target).WindowBox().Centre());
  GiveUp(fmt::format("\"{}\" is disabled, covered or off screen; a tap there reaches {}", target,
                     hit != nullptr ? hit->GetObject().Path() : "no control"));
}

ui::Widget& Driver::Shown(std::string_view target) {
  const Widgets found = Matches(target);
  if (found.empty()) GiveUp(fmt::format("\"{}\" is not shown", target));
  ui::Widget* reachable = found.size() > 1 ? Tappable(target) : nullptr;
  return reachable != nullptr ? *reachable : *found.front();
}

void Driver::Post(InputEvent event) {
  runtime.Service<Input>().Post(std::move(event));
  Step();
}

void Driver::Tap(std::string_view target) { Tap(RequireTappable(target)); }

void Driver::Tap(ui::Widget& widget) {
  if (!BringInReach(widget)) GiveUp(widget.GetObject().Path() + " cannot be tapped");
  TapAt(widget.WindowBox().Centre());
}

void Driver::Wheel(std::string_view target, float notches) {
  Post(WheelEvent{Shown(target).WindowBox().Centre(), notches});
}

void Driver::TapAt(Vec2 pixel) {
  constexpr int spareFinger = 99;
  Post(PointerEvent{Kind::Down, spareFinger, pixel});
  Post(PointerEvent{Kind::Up, spareFinger, pixel});
}

void Driver::Hold(std::string_view target, int finger) {
  fingers[finger] = RequireTappable(target).WindowBox().Centre();
  Post(PointerEvent{Kind::Down, finger, fingers[finger]});
}

void Driver::Release(int finger) { Post(PointerEvent{Kind::Up, finger, fingers[finger]}); }

void Driver::Type(std::string_view target, std::string_view text) {
  Tap(target);
  if (runtime.Service<ui::Desk>().Focus() == nullptr)
    GiveUp(fmt::format("{} takes no text", target));
  Post(KeyEvent{.key = "A", .control = true});
  Post(KeyEvent{.key = "A", .down = false});
  PressKey("Backspace");
  Post(TextEvent{std::string(text)});
}

void Driver::TypeHere(std::string_view text) { Post(TextEvent{std::string(text)}); }

void Driver::KeyDown(std::string key) { Post(KeyEvent{.key = std::move(key)}); }
void Driver::KeyUp(std::string key) { Post(KeyEvent{.key = std::move(key), .down = false}); }

void Driver::PressKey(const std::string& key) {
  KeyDown(key);
  KeyUp(key);
}

bool Driver::CanTap(std::string_view target) { return Tappable(target) != nullptr; }
bool Driver::Shows(std::string_view target) { return !Matches(target).empty(); }

std::vector<std::string> Driver::Texts() {
  std::vector<std::string> texts;
  for (const ui::Widget* widget : AllShown(runtime)) {
    if (std::string text = TextOn(*widget); !text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

bool Driver::Reads(std::string_view text) {
  return std::ranges::any_of(
      Texts(), [text](const std::string& one) { return one.find(text) != std::string::npos; });
}

std::string Driver::TextOf(std::string_view target) {
  Widgets parts;
  AddShown(Shown(target), parts);
  for (const ui::Widget* part : parts) {
    if (std::string text = TextOn(*part); !text.empty()) return text;
  }
  return {};
}

std::vector<std::string> Driver::DrawnLines() {
  DrawList list;
  DrawFrame(runtime, runtime.Service<Input>().window, list);
  std::vector<std::string> lines;
  for (const draw::Command& command : list) {
    if (const auto* line = std::get_if<draw::Text>(&command)) lines.push_back(line->line);
  }
  return lines;
}

void Driver::CheckLayout(std::string_view what) {
  Vec2& window = runtime.Service<Input>().window;
  for (const Vec2 size : {Vec2{1024, 768}, Vec2{2400, 1080}, Vec2{1280, 720}, window}) {
    window = size;
    runtime.Service<ui::Desk>().Arrange();
    for (const ui::Widget* widget : AllShown(runtime)) {
      // A finger needs room; at 1280x720 a unit is a pixel.
      const auto* button = dynamic_cast<const ui::Button*>(widget);
      if (button != nullptr && button->Interactable() && size == Vec2{1280, 720}) {
        const Vec2 box = button->WindowBox().size;
        // One that holds nothing shown takes no room, and no finger finds it.
        const bool empty = box.x <= 0 || box.y <= 0;
        if (!empty && (box.x + layoutSlack < minTouch || box.y + layoutSlack < minTouch)) {
          ADD_FAILURE() << fmt::format("{}: the button {} is {}x{}, under {} a side", what,
                                       button->GetObject().Path(), box.x, box.y, minTouch);
        }
      }
      if (const auto* scroll = dynamic_cast<const ui::Scroll*>(widget)) {
        if (scroll->CanScroll() && scroll->Range() < sliver) {
          ADD_FAILURE() << fmt::format(
              "{} at {}x{}: {} reaches only {} units past its view, so its last row shows cut "
              "where it would fit whole",
              what, size.x, size.y, scroll->GetObject().Path(), scroll->Range());
        }
        const std::vector<const ui::Widget*> covered = UnderThumb(*scroll);
        if (!covered.empty()) {
          ADD_FAILURE() << fmt::format(
              "{} at {}x{}: the thumb of {} lies over {} of its rows' parts, "
              "the first {}",
              what, size.x, size.y, scroll->GetObject().Path(), covered.size(),
              covered.front()->GetObject().Path());
        }
      }
      const auto* text = dynamic_cast<const ui::Text*>(widget);
      if (text == nullptr || text->GetText().empty()) continue;
      if (!text->Overflows() && !OffScreen(*text, window)) continue;
      ADD_FAILURE() << fmt::format("{} at {}x{}: \"{}\" ({}) is {}", what, size.x, size.y,
                                   text->GetText(), text->GetObject().Path(),
                                   text->Overflows() ? "clipped" : "off screen");
    }
    CheckLockWords(what, size, AllShown(runtime));
    CheckPagedRows(what, size, AllShown(runtime));
    CheckRows(what, size, AllShown(runtime));
    CheckMessages(what, size, AllShown(runtime));
  }
}

void Driver::Shot(std::string_view name) {
  CheckLayout(name);
  const Vec2 window = runtime.Service<Input>().window;
  DrawList list;
  DrawFrame(runtime, window, list);
  const char* folder = std::getenv("CRATERWIND_SHOTS");
  // Drawing every screen twice would double the suite's time under the sanitizers; ./run shots
  // does.
  if (folder == nullptr) return;
  desktop::Offscreen& offscreen = SharedOffscreen();
  const desktop::Bitmap painted = offscreen.Paint(list, window);
  const std::optional<desktop::Bitmap> drawn = offscreen.DrawOnCard(list, window);
  const bool alike = !drawn || ExpectAlike(painted, *drawn, name, true);
  const std::filesystem::path file = fmt::format("{}/{}.png", folder, name);
  desktop::SavePng(drawn && offscreen.ThroughCard() ? *drawn : painted, file);
  if (alike) return;
  desktop::SavePng(painted, fmt::format("{}/{}.painter.png", folder, name));
  desktop::SavePng(*drawn, fmt::format("{}/{}.card.png", folder, name));
}

void Driver::ShotEverySize(std::string_view name) {
  Vec2& window = runtime.Service<Input>().window;
  const Vec2 before = window;
  for (const Vec2 size : {Vec2{1024, 768}, Vec2{2400, 1080}, Vec2{1280, 720}}) {
    window = size;
    runtime.Service<ui::Desk>().Arrange();
    Shot(size == Vec2{1280, 720} ? std::string(name)
                                 : fmt::format("{}_{}x{}", name, size.x, size.y));
  }
  window = before;
  runtime.Service<ui::Desk>().Arrange();
}

void Driver::GiveUp(std::string_view problem) {
  Fail("{}. The screen reads: {}", problem, fmt::join(Texts(), " | "));
}

}  // namespace craterwind::test
