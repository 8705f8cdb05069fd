/*
 * Puts up the button when a lock gives up over rows that are empty or all doomed, and takes it
 * down on a tap or when an answer comes.
 */
#include "session/hub/ask_again.h"

#include <algorithm>

#include "engine/ui/button.h"

namespace craterwind::session {
namespace {

// A row that goes stays among the children until the end of the frame.
bool HoldsNone(const Object& rows) { return std::ranges::all_of(rows.Children(), &Object::Doomed); }

}  // namespace

void AskAgain::OnCreate() {
  GetObject().Get<ui::Button>().clicked.Connect(this, [this] {
    // Hidden before the signal, so that a listener that offers the button again at once is not
    // undone.
    Hide();
    asked.Emit();
  });
}

void AskAgain::Follow(RequestLock& lock, std::function<const Object*()> rows) {
  lock.unanswered.Connect(this, [this, rows = std::move(rows)] {
    if (const Object* shown = rows()) Offer(*shown);
  });
}

void AskAgain::Offer(const Object& rows) {
  if (HoldsNone(rows)) Stand(&rows);
}

void AskAgain::Offer() { Stand(nullptr); }

void AskAgain::Stand(const Object* rows) {
  over = rows;
  if (emptyWord) emptyWord->Hide();
  Behaviour::Show();
}

void AskAgain::Answered(const Object& rows) {
  // With `over` empty, as after Offer() without rows, an answer for whichever rows hides the
  // button.
  if (Shown() && over && over.Get() != &rows) return;
  Hide();
}

}  // namespace craterwind::session
