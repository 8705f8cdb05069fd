/*
 * Makes the social part of the game available to a runtime: it defines the component classes in
 * the world, provides the Profiles service and adds the screens to the menu hub. Install does this
 * in one pass and keeps no state of its own.
 */
#include "social/module.h"

#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "social/boards/rank_manager.h"
#include "social/chat/chat_manager.h"
#include "social/friends/list_manager_data.h"
#include "social/guild/clan_manager.h"
#include "social/guild/guild_data.h"
#include "social/mail/mail_manager.h"
#include "social/market/auction_sell.h"
#include "social/profile/profiles.h"
#include "social/rewards/daily_calendar.h"
#include "social/rewards/task_board.h"
#include "social/rewards/tier_rewards.h"
#include "social/shared/war_log_row.h"
#include "social/war/border_manager.h"
#include "social/war/conquest_manager.h"

namespace craterwind::social {

void Install(Runtime& runtime) {
  World& world = runtime.GetWorld();
  world.Define<BannerQueue, ChatManager, DestroyTrumphet, LogList>();
  // AuctionSell reaches AuctionManager through its own object, so the two belong together here.
  world.Define<AuctionListManager, AuctionManager, AuctionSell>();
  world.Define<IconTreasure, MailListManager, MailManager>();
  world.Define<ProfileManager, Proposals, RankMark, RankManager, RankListManager, CRankListManager,
               ListManager, ListManagerData>();
  world.Define<ClanManager, GdEntryMan, GuildData, ListMember, AppList>();
  world.Define<TierRewardManager, ListReward, MRewardManager, ListTask, TaskManager>();
  world.Define<ConquestManager, PinManager, WarSupplies>();
  world.Define<BorderManager, BorderLandMenu>();
  runtime.Provide<Profiles>(runtime);
  // The hub is fetched here, not provided, so it has to be in place before Install runs.
  auto& hub = runtime.Service<session::MenuHub>();
  hub.AddScreen("social/market/screen");
  // The mailbox has its own screen, although its rows are read by the same rules as the market's.
  hub.AddScreen("social/mail/screen");
  hub.AddScreen("social/boards/screen");
  hub.AddScreen("social/friends/screen");
  hub.AddScreen("social/guild/screen");
  hub.AddScreen("social/rewards/screen");
  hub.AddScreen("social/war/screen");
}

}  // namespace craterwind::social
