/*
 * Registers the rooms with the runtime: the lobby turns as a service, two screens with the menu
 * hub, and the behaviours with the world.
 */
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
  // Fetched, not provided here, so the hub has to exist by now.
  auto& hub = runtime.Service<session::MenuHub>();
  hub.AddScreen("rooms/lobbies");
  hub.AddScreen("rooms/level_up");

  World& world = runtime.GetWorld();
  world.Define<GameMenu, ArenaManager, Dungeons, RoomList, CreateRoomDialog, PasswordDialog,
               RoomView, SlotView>();

  world.Define<ItemManager, InvitePanel, InviteList, Invitations, Invitation>();

  world.Define<PreloaderArena, PreloaderAdventure, PreloaderWar>();

  // LootManager appends one RewardList for each reward, so that type is defined beside it.
  world.Define<LootManager, RewardList, LevelUpManager>();
}

}  // namespace craterwind::rooms
