#include "practice/backend.h"
#include "practice/battle/battle_join.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"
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
#include "practice/rooms/line_ups.h"

namespace craterwind::practice {

Backend& Install(Runtime& runtime, BackendOptions options) {
  Backend& backend = runtime.Provide<Backend>(runtime, std::move(options));

  // A feature's constructor may use those above it.
  runtime.Provide<Configuration>(backend);
  runtime.Provide<Accounts>(backend);
  runtime.Provide<Characters>(backend);
  runtime.Provide<SignIn>(backend);
  runtime.Provide<BattleServers>(backend);
  runtime.Provide<Battles>(backend);
  runtime.Provide<BattleJoin>(backend);
  runtime.Provide<Tutorial>(backend);
  runtime.Provide<Town>(backend);
  runtime.Provide<TownHall>(backend);
  runtime.Provide<Chat>(backend);
  runtime.Provide<Items>(backend);
  runtime.Provide<LineUps>(backend);
  runtime.Provide<BagRequests>(backend);

  // Last, so that every feature hears of the townsfolk.
  if (backend.world.characters.empty()) backend.Get<Characters>().SeedTownsfolk();
  runtime.Provide<Townsfolk>(backend);
  return backend;
}

}  // namespace craterwind::practice
