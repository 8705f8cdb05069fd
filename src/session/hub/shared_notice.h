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
  // A notice that the backend marks "Unasked": news of another's doing, a timer or a battle's end,
  // or beside an answer, as "Benedict said yes!". It answers no request, so it is not told by
  // `shown`: no lock lets go at it, and no debt takes it for its refusal. A screen that follows
  // what notices tell of, as a wedding or a divorce, hears this too.
  Signal<> news;
  // Of the notice that `shown` tells of, while it does, whether it shows or is kept quiet.
  NoticeColor Color() const { return color; }
  // Whether that notice came from the backend: one that the client raises itself, as on a web
  // request's answer or a check of its own, answers no request that it lets go of.
  bool FromBackend() const { return fromBackend; }
  // Of the requests out as that notice came, held by a lock or owed an answer, the number of the
  // one asked first; 0 for none. The backend answers in order, so a refusal notice from it is that
  // one's, and none of the later ones' own.
  std::int64_t OldestOut() const { return oldestOut; }
  // Whether that notice is the refusal of the request of that number (a lock's AskedNumber as it
  // sent it), still out: it came from the backend, and nothing asked before it was out. A success,
  // one that the client raised itself, or one that came while an older request was out answers
  // another, and leaves that request owed. Each screen that keeps its own requests asks this.
  bool Refuses(std::int64_t number) const {
    return color == NoticeColor::Refusal && fromBackend && number != 0 &&
           (oldestOut == 0 || oldestOut >= number);
  }
  // Each lock, as it is made.
  void Track(RequestLock& lock);
  // Numbers each request that a lock sends, in the order sent: the backend answers in that order.
  std::int64_t NumberNextRequest() { return ++sent; }

  // A request whose refusal is such a notice, and whose lock has given up on it: should its
  // refusal come once the panel is closed, the player has gone on to something else, and it says
  // nothing, though it lets go of every lock as any notice does. A refusal is taken for a debt
  // only while its request is the oldest out, here or with SharedRefusals; a lock held anew owes
  // none, and neither does one whose request went out on a connection of the link that has
  // dropped since, which took its answer with it.
  // With `successToo`, the request's success is such a notice as well: a success that comes while
  // its debt is the oldest answers it, as a refusal would.
  void Owed(RequestLock& lock, Object& panel, bool successToo = false);
  // Its oldest answer came otherwise, as a success: no refusal is owed to that request.
  void Answered(const RequestLock& lock);
  // The panel shows something else now, as a card another character: what the lock owes is late
  // there, as it would be once the panel had closed, and is owed still while the lock waits anew.
  void GoneOn(const RequestLock& lock);

 private:
  // Lets go of the debts that no answer can come for any more.
  void Prune();
  // The number of the oldest request out, as OldestOut tells.
  std::int64_t Oldest();
  // Emits `shown`, with what was out as it came.
  void Tell(NoticeColor told, bool answer, std::int64_t oldest);
  void Show(std::string text, NoticeColor colorType, bool answer, std::int64_t oldest);
  void Flash(std::string text, NoticeColor colorType);
  // Over a window on its title, as its template tells; else where the theme puts it, unless a
  // scene whose top holds more has a widget of the id "sharedNoticePlace": then at that widget's
  // anchor and offset, so as to hide nothing there. A scene that loads while the notice shows
  // places it again.
  void Place(ui::Notice& notice) const;

  struct Debt {
    Ref<RequestLock> lock;
    Ref<Object> panel;
    std::int64_t number = 0;  // among the requests sent
    int connection = 0;       // of the link, that the request went out on
    bool successToo = false;
    bool goneOn = false;
  };
  Runtime& runtime;
  Ref<Object> screen;
  ui::Layout usual;  // of the notice, as the theme has it
  std::vector<Debt> owed;
  std::vector<Ref<RequestLock>> locks;
  NoticeColor color = NoticeColor::Refusal;
  bool fromBackend = false;
  std::int64_t oldestOut = 0;
  std::int64_t sent = 0;  // requests numbered by NumberNextRequest
};

}  // namespace craterwind::session
