#include "social/module.h"

#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "social/chat/chat_manager.h"
#include "social/mail/mail_manager.h"
#include "social/market/auction_sell.h"
#include "social/shared/war_log_row.h"

namespace craterwind::social {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<BannerQueue, ChatManager, DestroyTrumphet, LogList>();
  world.Define<AuctionListManager, AuctionManager, AuctionSell>();
  world.Define<IconTreasure, MailListManager, MailManager>();
  auto& hub = runtime.Service<session::MenuHub>();
  hub.AddScreen("social/market/screen");
  hub.AddScreen("social/mail/screen");
}

}  // namespace craterwind::social
