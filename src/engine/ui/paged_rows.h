// A list that the client pages itself: six rows a page, "Page: 2/5", and the two buttons.
//
//   <Include template="ui/paged_rows" id="pager"/>  <!-- "pageRows", the buttons, the text -->
//
//   Bound<ui::PagedRows> pager{this, "pager"};
//   pager->drawRow = [this](ui::Widget& rows, int index) { AddRow(rows, At(rooms, index)); };
//   pager->SetCount(static_cast<int>(rooms.size()));  // on each new list
//
// The page stays where it was when a new list comes, unless the screen calls FirstPage: a page
// left beyond the end of a shrunken list shows no rows, and the previous button leads back.
#pragma once

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace craterwind::inline engine::ui {

// The paging of such a list as a plain rule.
struct Paging {
  static constexpr int rowsPerPage = 6;

  int count = 0;
  int page = 1;  // from 1

  int Pages() const { return (count + rowsPerPage - 1) / rowsPerPage; }
  // The rows of the page are [First, End), never beyond the list.
  int First() const { return rowsPerPage * (page - 1); }
  int End() const;
  bool HasNext() const { return page < Pages(); }
  bool HasPrevious() const { return page > 1; }
  void Next();
  void Previous();
};

// A behaviour whose pages the wheel turns, over any widget below its object, as a list scrolls: a
// notch towards the player is the next page. A wheel that sends parts of notches turns a page once
// they add up to one.
class WheelPages : public Behaviour {
 public:
  void Turn(float notches);

 protected:
  // Towards the end when `pages` is above 0, by that many pages.
  virtual void TurnBy(int pages) = 0;

 private:
  float turned = 0;  // notches not yet spent on a page
};

class PagedRows : public WheelPages {
 public:
  // Adds the row of that index of the list to the container.
  std::function<void(Widget& rows, int index)> drawRow;

  // Whether an empty list says so as "Page: 0/0". Otherwise, with none, the page text keeps
  // what it said.
  bool sayEmpty = false;

  // Draws the page anew for a list of that many rows. With none, both buttons are off.
  void SetCount(int count);
  void FirstPage() { paging.page = 1; }
  // No rows, no page text, and the first page next.
  void Reset();
  const Paging& GetPaging() const { return paging; }

 private:
  void OnCreate() override;
  void TurnBy(int pages) override;
  void Draw();

  Bound<Widget> pageRows{this, "pageRows"};
  Bound<Button> prevBtn{this, "prevBtn"};
  Bound<Button> nextBtn{this, "nextBtn"};
  Bound<Text> pagesText{this, "pagesText"};
  Paging paging;
};

}  // namespace craterwind::inline engine::ui
