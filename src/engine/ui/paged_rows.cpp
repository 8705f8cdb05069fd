/*
 * Pages a list of which only the length is kept here; the rows come from drawRow. Buttons and
 * wheel both move the page and then call Draw, which rebuilds the container. Set drawRow before a
 * count above 0, as calling an empty std::function throws.
 */
#include "engine/ui/paged_rows.h"

#include <algorithm>

namespace craterwind::inline engine::ui {

// With 8 rows, page 2 ends at 8, not 12. On page 3 End is below First, so Draw's loop adds
// nothing.
int Paging::End() const { return std::clamp(First() + rowsPerPage, 0, count); }

// The outer max keeps page 1 when Pages() is 0.
void Paging::Next() { page = std::max(1, std::min(Pages(), page + 1)); }

void Paging::Previous() { page = std::max(1, page - 1); }

void PagedRows::OnCreate() {
  prevBtn->clicked.Connect(this, [this] {
    paging.Previous();
    Draw();
  });
  nextBtn->clicked.Connect(this, [this] {
    paging.Next();
    Draw();
  });
  prevBtn->SetInteractable(false);
  nextBtn->SetInteractable(false);
}

void PagedRows::SetCount(int count) {
  paging.count = std::max(0, count);
  Draw();
}

void WheelPages::Turn(float notches) {
  turned += notches;
  int pages = 0;
  // A turn of -1.8 after a leftover -0.4 gives two pages and leaves -0.2.
  for (; turned <= -1; ++turned) ++pages;
  for (; turned >= 1; --turned) --pages;
  if (pages != 0) TurnBy(pages);
}

void PagedRows::TurnBy(int pages) {
  const Paging before = paging;
  for (; pages > 0; --pages) paging.Next();
  for (; pages < 0; ++pages) paging.Previous();
  if (paging.page != before.page) Draw();
}

void PagedRows::Reset() {
  paging = {};
  pagesText->SetText("");
  Draw();
}

void PagedRows::Draw() {
  pageRows->Clear();
  prevBtn->SetInteractable(paging.count > 0 && paging.HasPrevious());
  nextBtn->SetInteractable(paging.HasNext());
  if (paging.count == 0) {
    if (sayEmpty) pagesText->SetText("Page: 0/0");
    return;
  }
  pagesText->SetText(fmt::format("Page: {}/{}", paging.page, paging.Pages()));
  for (int index = paging.First(); index < paging.End(); ++index) drawRow(*pageRows, index);
}

}  // namespace craterwind::inline engine::ui
