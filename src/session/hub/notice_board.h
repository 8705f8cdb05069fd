// The hub's notice window: the backend's announcements and the calendar of events.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"

namespace craterwind::session {

class NoticeBoard : public Behaviour {
 private:
  void OnCreate() override;
  void OnStart() override;
  void OpenNotice() { OpenNoticepages(0); }
  void OpenNoticepages(int current);
  void CloseNotice() { NoticeObj->Hide(); }
  void FillCalendar();
  void AskForNews();
  Routine GetLogList();

  Bound<Object> NoticeObj{this, "NoticeObj"};
  Bound<ui::Widget> AnnouncePos{this, "AnnouncePos"};
  Bound<ui::Widget> calendar{this, "calendar"};
  // Until the backend's announcements come, and when none do, the page says so.
  Bound<ui::Widget> noNews{this, "noNews"};
  Bound<ui::Widget> noEvents{this, "noEvents"};
  // Where the news would stand when none came: it is not that there is none.
  Bound<AskAgain> newsAgain{this, "newsAgain"};
  Bound<RequestLock> BlockPanel{this, "NoticeBlock"};
};

}  // namespace craterwind::session
