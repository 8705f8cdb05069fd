// Chat lines that are raised as banners, one at a time, in the order in which they came.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "social/chat/chat_line.h"

namespace craterwind::social {

// Ends the banner that it is on when the banner's animation says so.
class DestroyTrumphet : public Behaviour {
 public:
  void DestroyTrump() const { GetObject().Destroy(); }

 private:
  void OnAnimationEvent(std::string_view event) override {
    if (event == "DestroyTrump") DestroyTrump();
  }
};

// The banners appear below its object. It moves on whenever the banner is gone, however it went.
// What stands where the banners stand and is to be read first is tagged `holdsBanners`, as a
// newcomer's welcome note, which opens as the crier greets them, a scene's loader, a battle's
// line-up, the cover of a battle's join and end, its countdown clock and its "Fight!" and "Cease
// fire!", a battle's outcome, which the loot screen shows over the banners too, and a feature
// screen's notice, which may outlive its window by a moment: while one is shown a banner waits, and
// one that it came over is raised again, whole, after it.
class BannerQueue : public Behaviour {
 public:
  static constexpr std::string_view holdsBanners = "HoldsBanners";
  // Each banner shows for 5 s, and lines can come faster than that from a crowd: beyond these the
  // oldest waiting go unshown, as their rows in the chat still have them.
  static constexpr std::size_t mostWaiting = 8;
  // What holds the banners is read for a moment, but the welcome note may stand for minutes: a line
  // that it has held longer than this is old news and goes unshown, as its row in the chat still
  // has it. A loader, a battle's join or its countdown holds them for seconds. The time a line
  // waits its turn behind other banners is no hold: that line is shown, however long the queue.
  static constexpr double staleSeconds = 30;

  void Add(ChatLine line);

 private:
  void OnFrame() override;
  bool Held() const;

  struct Waiting {
    ChatLine line;
    double came = 0;  // runtime seconds
    double held = 0;  // seconds held by what holds the banners, before the current hold
  };
  // Adds the current hold to each waiting line's, and drops those held too long.
  void EndHold(double now);

  std::deque<Waiting> waiting;
  Ref<Object> banner;
  Waiting raised;        // the line of `banner`
  double heldFrom = -1;  // runtime seconds, while something holds the banners
};

}  // namespace craterwind::social
