#include "engine/ui/paged_rows.h"

#include <algorithm>

namespace craterwind::inline engine::ui {

int Paging::End() const { return std::clamp(First() + rowsPerPage, 0, count); }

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

void PagedRows::Turn(float notches) {
  turned += notches;
  const Paging before = paging;
  for (; turned <= -1; ++turned) paging.Next();
  for (; turned >= 1; --turned) paging.Previous();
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
  if (paging.count == 0) return;
  pagesText->SetText(fmt::format("Page: {}/{}", paging.page, paging.Pages()));
  for (int index = paging.First(); index < paging.End(); ++index) drawRow(*pageRows, index);
}

}  // namespace craterwind::inline engine::ui
