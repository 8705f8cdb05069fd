// Every feature of the practice backend, in the order in which they are built.
#include "engine/core/error.h"
#include "practice/backend.h"
#include "practice/battle/battle_join.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/features/chat.h"
#include "practice/features/configuration.h"
#include "practice/features/sign_in.h"
#include "practice/features/town.h"
#include "practice/features/town_hall.h"
#include "practice/features/townsfolk.h"
#include "practice/features/tutorial.h"
#include "practice/items/bag_requests.h"
#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "practice/items/shop.h"
#include "practice/items/smithy.h"
#include "practice/items/stable.h"
#include "practice/rooms/battle_item_shop.h"
#include "practice/rooms/invitations.h"
#include "practice/rooms/level_rewards.h"
#include "practice/rooms/line_ups.h"
#include "practice/rooms/loot.h"
#include "practice/rooms/matchmaker.h"
#include "practice/rooms/rooms.h"
#include "practice/social/boards.h"
#include "practice/social/friends.h"
#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/marriage.h"
#include "practice/social/profiles.h"
#include "practice/social/rewards.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/stop_echo.h"
#include "practice/socket_modes/turn_battles.h"

namespace craterwind::practice {

// Works in a fixed order: the backend, then the features, the seeds, one save, and the townsfolk's
// own feature. A failure at any step throws, so the caller never gets a half-built backend.
Backend& Install(Runtime& runtime, BackendOptions options) {
  // The options are moved from here; read them through `backend.options` afterwards, as the
  // failure message below does.
  Backend& backend = runtime.Provide<Backend>(runtime, std::move(options));

  // A feature's constructor may use those above it.
  runtime.Provide<Configuration>(backend);
  runtime.Provide<Accounts>(backend);
  runtime.Provide<Characters>(backend);
  runtime.Provide<SignIn>(backend);
  runtime.Provide<BattleServers>(backend);
  // Has to come before Wars, whose constructor gets it to connect to `caravanDelivered`.
  runtime.Provide<Battles>(backend);
  runtime.Provide<BattleJoin>(backend);
  // Building a feature already has effects: this one also registers a tick timer and a handler for
  // unsaved "SubmitCaravan" requests.
  runtime.Provide<Wars>(backend);
  runtime.Provide<Tutorial>(backend);
  runtime.Provide<Town>(backend);
  runtime.Provide<TownHall>(backend);
  runtime.Provide<Chat>(backend);
  runtime.Provide<Items>(backend);
  runtime.Provide<LineUps>(backend);
  runtime.Provide<BagRequests>(backend);
  runtime.Provide<Smithy>(backend);
  runtime.Provide<Mail>(backend);
  runtime.Provide<Shop>(backend);
  runtime.Provide<Stable>(backend);
  runtime.Provide<PetCorner>(backend);
  runtime.Provide<Market>(backend);
  runtime.Provide<Rooms>(backend);
  runtime.Provide<Matchmaker>(backend);
  runtime.Provide<Invitations>(backend);
  runtime.Provide<BattleItemShop>(backend);
  runtime.Provide<Loot>(backend);
  runtime.Provide<LevelRewards>(backend);
  runtime.Provide<Profiles>(backend);
  runtime.Provide<Friends>(backend);
  runtime.Provide<Marriage>(backend);
  // Must be in place before the SeedOnce call below fetches it; the same goes for LandWars.
  runtime.Provide<Boards>(backend);
  runtime.Provide<Guilds>(backend);
  runtime.Provide<Rewards>(backend);
  runtime.Provide<LandWars>(backend);
  runtime.Provide<StopEcho>(backend);
  runtime.Provide<TurnBattles>(backend);
  runtime.Provide<GuildCities>(backend);

  // Last, so that every feature hears of the townsfolk.
  if (backend.world.characters.empty()) backend.Get<Characters>().SeedTownsfolk();
  // Unlike the townsfolk, these two are called on every start, also when the world already has
  // characters. They stand before Settle so that what they add goes into the same save.
  backend.Get<Boards>().SeedOnce();
  backend.Get<LandWars>().SeedOnce();
  // A seed that cannot be stored would go again with the first commit that fails, from under the
  // features that keep it, and the world would run without its townsfolk.
  if (!backend.server.Settle()) {
    // Throwing here stops the start before Townsfolk is built and before anyone can use the
    // returned backend.
    Fail("The new world cannot be saved in {}: make room on its disk and start again",
         backend.options.worldFile);
  }
  // Built apart from the list above, so that its constructor runs on a world that has been seeded
  // and saved.
  runtime.Provide<Townsfolk>(backend);
  // QuickBattle is not among the features built here. Its constructor gets Accounts and
  // Characters, so make one only after this returns.
  return backend;
}

}  // namespace craterwind::practice
