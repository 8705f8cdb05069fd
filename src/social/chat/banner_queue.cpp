/*
 * Raises one waiting line at a time. While a line waits or shows, each frame tests whether
 * something holds the banners. A hold takes down the banner that shows and puts its line back at
 * the front; the end of the hold charges its time to the waiting lines, drops the stale ones and
 * lets the next one rise in that same frame.
 */
#include "social/chat/banner_queue.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::social {
namespace {

constexpr Color trumpetColor{255, 255, 0, 125};
constexpr Color systemColor{255, 0, 0, 125};

}  // namespace

void BannerQueue::Add(ChatLine line) {
  if (waiting.size() >= mostWaiting) waiting.pop_front();
  waiting.push_back({std::move(line), GetRuntime().Now()});
}

// A walk of the shown objects, and only while a banner waits or shows. One that has faded out and
// waits to be dropped, as a battle's "Fight!" does, holds nothing.
bool BannerQueue::Held() const {
  return !!GetRuntime().GetWorld().FindIf(
      [](const Object& object) { return object.tag == holdsBanners && object.alpha > 0; });
}

void BannerQueue::OnFrame() {
  if (!banner && waiting.empty()) return;
  const double now = GetRuntime().Now();
  if (Held()) {
    if (heldFrom < 0) heldFrom = now;
    if (banner) {
      banner->Destroy();
      banner = {};
      // Goes back with its own `came` and `held`, so repeated holds add up.
      waiting.push_front(std::move(raised));
    }
    return;
  }
  EndHold(now);
  if (banner || waiting.empty()) return;
  raised = std::move(waiting.front());
  waiting.pop_front();
  const ChatLine& line = raised.line;

  const bool isTrumpet = line.type == LineType::World;
  banner = GetObject().Instantiate("social/chat/banner");
  banner->Part<ui::Widget>("ColorBgx").tint = isTrumpet ? trumpetColor : systemColor;
  banner->Part<ui::Image>("bannerIcon")
      .SetPicture(isTrumpet ? "session/hub/icons/trumpet" : "session/hub/icons/bell");
  banner->Part<ui::Text>("NameTxt").SetText(line.ownerName + " : ");
  banner->Part<ui::Text>("MsgTxt").SetText(line.message);
}

void BannerQueue::EndHold(double now) {
  if (heldFrom < 0) return;
  // A line that came during the hold counts only from its coming: with a hold from 100 to 120 and
  // a line at 110, 10 s are added.
  for (Waiting& line : waiting) line.held += now - std::max(heldFrom, line.came);
  heldFrom = -1;
  std::erase_if(waiting, [](const Waiting& line) { return line.held > staleSeconds; });
}

}  // namespace craterwind::social
