// The block panel of a screen that has asked the backend and waits for its answer.
//
//   <Panel id="BlockPanel" style="block" hidden="true"><RequestLock/></Panel>
//
//   Bound<session::RequestLock> BlockPanel{this, "BlockPanel"};
//   void AddFriend() { BlockPanel->Ask("AddFriend", ProposalData{cid}); }
//   void SuccessAdd() { BlockPanel->Release(); ... }
//
// The lock lets go on the screen's own answer, on any shared notice (as most refusals are) unless
// it waits for a web answer, and at the latest after giveUpSeconds, so that no lost or unexpected
// answer leaves a screen blocked. A wait that outlasts quietSeconds says so on the panel, and a
// give-up says that no answer came, as the title's screens do: a block is unseen, and a screen that
// froze and came back without a word left the player to guess whether the tap had been heard.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"
#include "net/json.h"

namespace craterwind::session {

class RequestLock : public Behaviour {
 public:
  static constexpr float giveUpSeconds = 10;
  // An answer that comes sooner shows no word, so that a quick request does not flicker.
  static constexpr float quietSeconds = 0.5f;
  // How long the word of a give-up stays, over a screen that takes taps again.
  static constexpr float gaveUpSeconds = 2;

  // Shows the panel, and starts the time-out again.
  void Hold();
  // Holds, and sends the request whose answer it waits for. Of the events in `once`, a tap again
  // of a request asked, to the letter, while it is still out though the lock no longer waits for
  // it (given up on, or let go of by a notice that was not its answer), sends nothing and waits
  // for that one's answer anew, however many were asked since. Whether it sent; a screen that keeps
  // its own requests out keeps none for a wait that sent nothing.
  bool Ask(std::string_view event, const net::Json& data = {});
  // As Hold, without a word: for a wait that a cover over it already tells of, as the town's
  // "Arriving...".
  void HoldQuietly();
  // As Hold, for a web request: its answer comes by the web, never as a notice, so no notice lets
  // go of it (another screen's refusal would leave the list blank and unheld until its answer).
  // It lets go at its answer, gives up at once when the request fails (GiveUpNow), or at its
  // time-out.
  void HoldForWeb();
  void Release();
  // Lets go at an answer to `event` only if the last request asked was one: the backend answers in
  // the order asked, so one that comes once the screen has asked something else is late, and the
  // lock waits for that other's answer by now.
  void ReleaseFor(std::string_view event) {
    if (asked == event) Release();
  }
  // For a screen whose requests may be asked again, of one event or another, before a reply given
  // up on comes: a reply to one of `events` answers the oldest such request out (the backend
  // answers in order, so whatever was asked before that one has had its answer), and the lock lets
  // go only once nothing that it asked is out. Whether the reply was the last request's, or one
  // that no request out awaits: one that comes before the last is late, and shows nothing over
  // what the player has asked for since. A refusal notice of the oldest request out answers that
  // one too.
  bool Answered(std::initializer_list<std::string_view> events);
  // The number (as AskedNumber) of the oldest request of `events` that Answered would take a reply
  // for, 0 for none: of two locks that hear the same reply, it is the one that asked first's.
  std::int64_t OldestOut(std::initializer_list<std::string_view> events) const;
  // The answer is known not to come, as for a web request that failed at once: the lock gives up
  // now, with the word of a give-up, rather than at its time-out. Nothing unless it is held.
  void GiveUpNow();
  bool Held() const { return Shown() && GetObject().Get<ui::Widget>().blocks; }
  // Whether the last wait ended in a give-up, until the next Hold: an answer that comes now is
  // late, and finds the player gone on to something else, so it should open nothing.
  bool GaveUp() const { return gaveUp; }
  // Whether an answer that comes now may open what it opens: the lock has not given up on it, or
  // the panel is shown still, so that the player is there to see it. A late one keeps what it
  // tells, but opens nothing over what the player has gone on to.
  bool Awaits(const Object& panel) const { return panel.Shown() || !gaveUp; }
  // The connection of the backend link that the last wait began on: the answer comes on that one
  // or not at all, since a link that drops loses what it carried either way.
  int AskedOn() const { return askedOn; }
  // The event of the last request that it sent, until the next Hold; empty for a wait without one.
  const std::string& Asked() const { return asked; }
  // Where that request stands among all that the locks have sent: the backend answers in that
  // order.
  std::int64_t AskedNumber() const { return askedNumber; }
  // The events whose refusal notice the backend follows with a reply, as a purchase with the panel
  // as it stands: that reply answers them for Answered, not the notice.
  std::vector<std::string> replied;
  // The events that the backend would do twice if sent twice, as a purchase: nothing on the wire
  // tells it a copy from a second one that the player meant, and the player who taps again after
  // a give-up has not seen the first's answer. A screen that names one lets go of the lock
  // (Release, ReleaseFor or Answered) at every answer to it, late ones too, or tells it of an
  // answer to one asked before what it waits for (Settled), so that the lock knows it is out no
  // longer.
  std::vector<std::string> once;
  // The answer to the request of that number (as AskedNumber) has come, and with it, the backend
  // answering in order, those of every one asked before: a tap again of them is a request anew.
  void Settled(std::int64_t number);
  // At a give-up: a screen that showed its request as made before the answer takes that back.
  Signal<> unanswered;
  // A tap again of a request in `once` that is still out waits for it anew: its answer, late as it
  // is, is now the one that the lock waits for. `Asked` and `AskedNumber` are that request's.
  Signal<> waitsAnew;
  // The lock lets go of a request that may still be out, with no give-up: a notice came (true),
  // which may be another's, or it asks anew (false). `Asked` is that request's still.
  Signal<bool> letGo;

 private:
  void OnCreate() override;
  void Begin(bool says, bool web = false);
  void GiveUp();
  void LetGo(bool byNotice);
  // Lets go without an answer: the screen's own answers go through Release.
  void Unblock();
  // The last request asked, of `once`, is out still though the lock stops waiting for it.
  void KeepUnsettled();

  Ref<ui::Text> word;
  RoutineHandle speak;
  RoutineHandle timeOut;
  bool gaveUp = false;
  bool byWeb = false;  // the wait is for a web answer, which no notice gives
  int askedOn = 0;
  std::string asked;
  std::string askedData;  // the payload of `asked`, as sent
  std::int64_t askedNumber = 0;
  // The requests that are out still, oldest first, though the lock has stopped waiting for them,
  // in a lock that names any in `once`: the screen's answer to each, or its refusal, ends that.
  // Those not of `once` keep the order in which the answers come.
  struct Unsettled {
    std::string event;
    std::string payload;  // as sent
    std::int64_t number = 0;
    int connection = 0;  // of the link, that it went out on
  };
  std::deque<Unsettled> unsettled;
  bool joined = false;  // this wait is one anew for a request still out
  // The requests that Answered may still hear of, oldest first, and the link's connection that
  // they went out on: one that dropped lost what it carried.
  struct Out {
    std::string event;
    std::int64_t number = 0;
  };
  std::deque<Out> out;
  int outOn = 0;
  std::deque<Out>::const_iterator OldestOf(std::initializer_list<std::string_view> events) const;
};

}  // namespace craterwind::session
