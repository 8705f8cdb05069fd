// The refusals that several screens hear, as "NoBagSlot" for the bag and the smithy alike: none of
// them names the request that it answers, so this one account hands each to the screen that asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace craterwind::session {

class RequestLock;

// A service. The backend answers in the order it was asked, and answers every request. While a
// request that its lock gave up on is still out, the next of these refusals is the oldest such
// request's, whichever screen asked it: every request still held was asked after it, since each
// lock gives up after the same time. With none out, it is for the screen that waits for it, and
// the others hear it as late. A request given up on may be refused by a shared notice instead, as
// when a rebate would overfill the wallet or nothing can be saved: that notice answers the oldest
// request out, owed here or not. One that a notice let go of while it was held is out still, and
// owed as one given up on, unless that notice came from the backend while it was the oldest
// request out, and so was its own refusal. One that its lock waits for anew, tapped again, is
// owed still, but its answer is heard as the lock's own.
class SharedRefusals : public Tracked {
 public:
  // `late` tells that the request was given up on: the lock may wait for another by now, and the
  // player may have gone on to something else.
  using Heard = std::function<void(std::string_view refusal, bool late)>;
  struct Hearing {
    // Those of the lock's requests that these refusals may answer.
    std::vector<std::string> requests;
    // Its other requests, that only a success answers: a give-up on one is kept as well, so that
    // its late success is known as late, and no refusal is taken for it.
    std::vector<std::string> successes;
    // Of these, those whose refusal notice is followed by a reply, as the state that the screen
    // shows: that reply, and not the notice, settles the request given up on, so that it is not
    // taken for another's.
    std::vector<std::string> replied;
    std::vector<std::string> refusals;
    Heard heard;
  };

  explicit SharedRefusals(Runtime& runtime);

  // Once a lock, as its screen is made.
  void Hear(RequestLock& lock, Hearing hearing);
  // The oldest of `requests` that the lock gave up on was answered otherwise, as a success. True
  // when there was one that the lock does not wait for anew: the success is late, and the lock may
  // wait for what was asked since.
  bool Answered(const RequestLock& lock, const std::vector<std::string>& requests);
  // The number among the requests sent of the oldest one owed here; 0 for none.
  std::int64_t OldestOwed();

 private:
  struct Hearer {
    Ref<RequestLock> lock;
    Hearing hearing;
    bool Hears(std::string_view refusal) const;
    bool Kept(std::string_view request) const;
  };
  struct Debt {
    Ref<RequestLock> lock;
    std::string request;
    std::int64_t number = 0;  // among the requests sent
    int connection = 0;       // of the link, that the request went out on
    bool noticed = false;     // refused by a notice, and its reply still to come
    // Tapped again, its lock waits for it anew: still owed here, so that what was asked before
    // and after keeps its order, but its answer is no late one.
    bool waited = false;
  };
  void Listen(const std::string& refusal);
  void Refused(std::string_view refusal);
  // Another answer has come: a reply that a refusal notice promised would have come before it.
  void Settle() {
    std::erase_if(owed, [](const Debt& debt) { return debt.noticed; });
  }
  void SettleHeld(const Debt& debt);
  // Lets go of the debts whose request was on a link that has dropped since, or whose lock is gone.
  void Prune();
  void GaveUp(RequestLock& lock);
  void WaitsAnew(const RequestLock& lock);
  void LetGo(RequestLock& lock, bool byNotice);
  Hearer* Of(const RequestLock& lock);

  Runtime& runtime;
  std::vector<Hearer> hearers;
  std::vector<std::string> listened;
  std::vector<Debt> owed;  // oldest first, in the order asked
};

}  // namespace craterwind::session
