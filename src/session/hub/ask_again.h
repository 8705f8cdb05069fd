// The "Ask again" button of a list or a card that a give-up left empty. It stands where the rows
// would: a blank well read as a list with nothing in it, and left nothing to tap.
//
//   <Include template="session/hub/ask_again" id="mailAgain" anchor="center"/>
//
//   Bound<session::AskAgain> mailAgain{this, "mailAgain"};
//   mailAgain->emptyWord = noMail;
//   mailAgain->Follow(*Blockpanel, [this] { return &MailPos->GetObject(); });
//   mailAgain->asked.Connect(this, [this] { AskForMail(); });
//   void MailCame() { mailAgain->Answered(MailPos->GetObject()); ... }
#pragma once

#include <functional>

#include "engine/core/signal.h"
#include "engine/scene/behaviour.h"
#include "session/hub/request_lock.h"

namespace craterwind::session {

class AskAgain : public Behaviour {
 public:
  // A tap, after which the button has gone: the screen asks for its rows again.
  Signal<> asked;
  // What says that the rows hold none, as "Your mailbox is empty": after a give-up nothing has
  // said so, and an offer hides it.
  Ref<Object> emptyWord;

  // At each give-up of the lock, offers the button over the rows that `rows` names then; none
  // (nullptr) where the give-up left no list of the screen's to stand in for, as one for a claim.
  void Follow(RequestLock& lock, std::function<const Object*()> rows);
  // Over rows that an earlier answer left, the button would hide what it asks for: it shows only
  // where they hold none.
  void Offer(const Object& rows);
  // Over what tells nothing whatever it holds, as a card of nobody or the empty sockets of a bag
  // that never came.
  void Offer();
  // The answer for `rows` came. The button goes, unless it stands over other rows, as those of
  // the tab on show when the answer is for another.
  void Answered(const Object& rows);

 private:
  void OnCreate() override;
  void Stand(const Object* rows);

  Ref<const Object> over;  // the rows that it stands in for while it shows
};

}  // namespace craterwind::session
