// The one timed notice that any screen may show, over everything, in any scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/layout.h"

namespace craterwind::inline engine::ui {
class Notice;
}

namespace craterwind::session {

// The "Color" of an "ErrorData".
enum class NoticeColor { Refusal, Success };

class RequestLock;

// A service.
class SharedNotice : public Tracked {
 public:
  explicit SharedNotice(Runtime& runtime);

  void ErrorProfile(std::string text, NoticeColor colorType);
  // For a screen that is blocked until the backend answers.
  Signal<> shown;
  // Of the notice that `shown` tells of, while it does, whether it shows or is kept quiet.
  NoticeColor Color() const { return color; }
  // Of the requests that locks held as that notice came, the number of the one asked first; 0 for
  // none. The backend answers in order, so a refusal notice is none of the later ones' own.
  std::int64_t OldestHeld() const { return oldestHeld; }
  // Each lock, as it is made.
  void Track(RequestLock& lock);
  // Numbers each request that a lock sends, in the order sent: the backend answers in that order.
  std::int64_t NumberNextRequest() { return ++sent; }

  // A request whose refusal is such a notice, and whose lock has given up on it: should its
  // refusal come once the panel is closed, the player has gone on to something else, and it says
  // nothing, though it lets go of every lock as any notice does. The refusals owed are taken in
  // the order of their give-ups; a lock held anew owes none, and neither does one whose request
  // went out on a connection of the link that has dropped since, which took its answer with it.
  // With `successToo`, the request's success is such a notice as well: a success that comes while
  // its debt is the oldest answers it, as a refusal would.
  void Owed(RequestLock& lock, Object& panel, bool successToo = false);
  // Its oldest answer came otherwise, as a success: no refusal is owed to that request.
  void Answered(const RequestLock& lock);
  // The panel shows something else now, as a card another character: what the lock owes is late
  // there, as it would be once the panel had closed, and is owed still while the lock waits anew.
  void GoneOn(const RequestLock& lock);

 private:
  // Whether the refusal that has come is the late one of a closed panel.
  bool Late();
  // Lets go of the debts that no answer can come for any more.
  void Prune();
  // Emits `shown`, with what the locks held as it came.
  void Tell(NoticeColor told);
  // Where the theme puts it, unless a scene whose top holds more has a widget of the id
  // "sharedNoticePlace": then at that widget's anchor and offset, so as to hide nothing there. A
  // scene that loads while the notice shows places it again.
  void Place(ui::Notice& notice) const;

  struct Debt {
    Ref<RequestLock> lock;
    Ref<Object> panel;
    int connection = 0;  // of the link, that the request went out on
    bool successToo = false;
    bool goneOn = false;
  };
  Runtime& runtime;
  Ref<Object> screen;
  ui::Layout usual;  // of the notice, as the theme has it
  std::vector<Debt> owed;
  std::vector<Ref<RequestLock>> locks;
  NoticeColor color = NoticeColor::Refusal;
  std::int64_t oldestHeld = 0;
  std::int64_t sent = 0;  // requests numbered by NumberNextRequest
};

}  // namespace craterwind::session
