/*
 * Shows the chosen text as a button's label and, on a click, builds a list of toggles to choose
 * another from. Picking a row closes the list and goes through Set, which relabels the button and
 * notifies. The list exists only while open, so the reference to it doubles as the open state.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/scene/assets.h"
#include "engine/ui/desk.h"
#include "engine/ui/scroll.h"

namespace craterwind::inline engine::ui {

void Dropdown::Read(Attributes& xml) {
  Button::Read(xml);
  arrow = PictureNamed("ui/dropdown_arrow");
  const std::string listed = xml.Get<std::string>("options", {});
  const std::vector<std::string_view> texts = Split(listed, "|");
  SetOptions({texts.begin(), texts.end()});
}

void Dropdown::SetOptions(std::vector<std::string> newOptions) {
  // The rows of an open list hold indices into the old options, so it goes first.
  Close();
  options = std::move(newOptions);
  if (!InRange(options, value)) value = 0;
  SetLabel(AtOr(options, value));
}

void Dropdown::Set(int index) {
  // With no options the upper bound is -1 and the outer max lifts it to 0, so the value never
  // turns negative; with 3 options, 7 becomes 2.
  index = std::max(0, std::min(index, static_cast<int>(options.size()) - 1));
  if (std::exchange(value, index) == index) return;
  SetLabel(AtOr(options, value));
  changed.Emit(value);
}

void Dropdown::DrawSelf(const Paint& paint) {
  Button::DrawSelf(paint);
  const Vec2 centre{Box().size.x - layout.padding.right / 2, Box().size.y / 2};
  DrawPicture(paint, arrow, {centre - arrow->size / 2, arrow->size});
}

void Dropdown::OnClick() {
  if (options.empty() || list) return;
  list = GetObject().Instantiate("ui/dropdown_list");
  list->Part<Button>("dismissBtn").clicked.Connect(this, &Dropdown::Close);
  auto& rows = list->Part<Scroll>("options");
  for (int index = 0; const std::string& option : options) {
    auto& row = rows.Append<Toggle>("ui/dropdown_option");
    row.SetLabel(option);
    row.SetSilently(index == value);
    row.clicked.Connect(this, [this, index] {
      // Closed first, so that listeners to the change find no list open.
      Close();
      Set(index);
    });
    ++index;
  }
  PlaceList();
}

void Dropdown::ArrangeInside(Rect inside) {
  Button::ArrangeInside(inside);
  if (list) PlaceList();
}

void Dropdown::PlaceList() {
  auto& rows = list->Part<Scroll>("options");
  // Where the layout put the button, in the screen's units: a button that pops or shakes moves
  // no list, so each layout of the same screens places the list alike.
  Rect button = Box();
  for (const Widget* parent = ParentWidget(); parent != nullptr; parent = parent->ParentWidget()) {
    button.min += parent->Box().min;
  }
  // Below the button, or above it when the screen has more room there.
  const float below = (GetDesk().ToWindow().Inverse() * Service<Input>().window).y - button.Max().y;
  // Set before measuring, so that the height wanted is the one at the button's width.
  rows.layout.width = {Length::Kind::Units, button.size.x};
  const float wanted = rows.Measure({unbounded, unbounded}).y;
  // On a screen 720 units high, a button from 500 to 540 leaves 180 below: a list wanting 300
  // opens upward and starts at 200, one wanting 150 starts at 540.
  const bool upward = wanted > below && button.min.y > below;
  const float height = std::min(wanted, upward ? button.min.y : below);
  rows.layout.height = {Length::Kind::Units, height};
  rows.layout.offset = {button.min.x, upward ? button.min.y - height : button.Max().y};
}

void Dropdown::Close() {
  if (list) std::exchange(list, nullptr)->Destroy();
}

}  // namespace craterwind::inline engine::ui
