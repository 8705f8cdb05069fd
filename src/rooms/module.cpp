#include "rooms/module.h"

#include "engine/scene/world.h"
#include "rooms/lobby/dungeons.h"
#include "rooms/lobby/game_menu.h"
#include "rooms/loot/level_up_manager.h"
#include "rooms/loot/loot_manager.h"
#include "rooms/pre_battle/preloaders.h"
#include "rooms/supplies/invitation.h"
#include "rooms/supplies/invite_panel.h"
#include "rooms/supplies/item_manager.h"
#include "session/hub/menu_hub.h"

namespace craterwind::rooms {

void Install(Runtime& runtime) {
  runtime.Provide<LobbyTurns>();
  auto& hub = runtime.Service<session::MenuHub>();
  hub.AddScreen("rooms/lobbies");
  hub.AddScreen("rooms/level_up");

  World& world = runtime.GetWorld();
  world.Define<GameMenu>("GameMenu");
  world.Define<ArenaManager>("ArenaManager");
  world.Define<Dungeons>("Dungeons");
  world.Define<RoomList>("RoomList");
  world.Define<CreateRoomDialog>("CreateRoomDialog");
  world.Define<PasswordDialog>("PasswordDialog");
  world.Define<RoomView>("RoomView");
  world.Define<SlotView>("SlotView");

  world.Define<ItemManager>("ItemManager");
  world.Define<InvitePanel>("InvitePanel");
  world.Define<InviteList>("InviteList");
  world.Define<Invitations>("Invitations");
  world.Define<Invitation>("Invitation");

  world.Define<PreloaderArena>("PreloaderArena");
  world.Define<PreloaderAdventure>("PreloaderAdventure");
  world.Define<PreloaderWar>("PreloaderWar");

  world.Define<LootManager>("LootManager");
  world.Define<RewardList>("RewardList");
  world.Define<LevelUpManager>("LevelUpManager");
}

}  // namespace craterwind::rooms
