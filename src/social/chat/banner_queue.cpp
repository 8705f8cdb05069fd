#include "social/chat/banner_queue.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "session/hub/menu_hub.h"

namespace craterwind::social {
namespace {

constexpr Color trumpetColor{255, 255, 0, 125};
constexpr Color systemColor{255, 0, 0, 125};

}  // namespace

void BannerQueue::Add(ChatLine line) {
  if (waiting.size() >= mostWaiting) waiting.pop_front();
  waiting.push_back(std::move(line));
}

bool BannerQueue::UnderWelcome() const {
  const auto& menu = Service<session::MenuHub>().control;
  return menu && menu->tutorManager->WelcomeShown();
}

void BannerQueue::OnFrame() {
  if (UnderWelcome()) {
    if (banner) {
      banner->Destroy();
      banner = {};
      waiting.push_front(std::move(raised));
    }
    return;
  }
  if (banner || waiting.empty()) return;
  raised = std::move(waiting.front());
  waiting.pop_front();
  const ChatLine& line = raised;

  const bool isTrumpet = line.type == LineType::World;
  banner = GetObject().Instantiate("social/chat/banner");
  banner->Part<ui::Widget>("ColorBgx").tint = isTrumpet ? trumpetColor : systemColor;
  banner->Part<ui::Image>("bannerIcon")
      .SetPicture(isTrumpet ? "session/hub/icons/trumpet" : "session/hub/icons/bell");
  banner->Part<ui::Text>("NameTxt").SetText(line.ownerName + " : ");
  banner->Part<ui::Text>("MsgTxt").SetText(line.message);
}

}  // namespace craterwind::social
