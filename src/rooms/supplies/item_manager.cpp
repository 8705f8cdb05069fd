/*
 * Shows the player's battle items in the arena and dungeon lobbies alike, and runs the picker that
 * buys them. A click on a slot stores its number in currentSlot and opens the picker; a click on
 * an offer closes it and sends that slot with the item. The purchase itself changes no picture:
 * slots are redrawn through ChangeSlot, from the player's own spawn data or a "BItemChange"
 * message.
 */
#include "rooms/supplies/item_manager.h"

#include "battle_protocol/vocabulary.h"
#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "rooms/lobby/room_lobby.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/synced_config.h"

namespace craterwind::rooms {
namespace {

using battle_protocol::itemSlotCount;

// The configuration prices more items, but they do nothing in a battle.
constexpr int lastItem = battle_protocol::item::siegeBomb;

}  // namespace

void ItemManager::OnCreate() {
  for (int slot = 1; slot <= itemSlotCount; ++slot) {
    for (Object* holder : Holders(slot)) {
      // The slot is captured by value, because the loop variable is gone by the time of a click.
      holder->Get<ui::Button>().clicked.Connect(this, [this, slot] { ChangeItem(slot); });
    }
  }
  for (int item = 1; item <= lastItem; ++item) {
    Object& offer = itemPanel->Part(fmt::format("offer{}", item));
    offer.Part<ui::Text>("itemPrice")
        .SetText(Grouped(At(Service<session::SyncedConfig>().ItemPrice, item)));
    offer.Get<ui::Button>().clicked.Connect(this, [this, item] { BuyItem(item); });
  }
  itemPanel->Part<ui::Button>("closeItem").clicked.Connect(this, &ItemManager::CloseItem);
  for (const Ref<Object>& lobby : {Ref<Object>(arenaLobby), Ref<Object>(dungeonLobby)}) {
    lobby->Get<RoomLobby>().roomClosed.Connect(this, &ItemManager::CloseItem);
  }

  Service<session::MenuHub>().ownSpawn.Connect(this, &ItemManager::LoadStart);
  Service<session::NetworkClient>().On("BItemChange", this, [this](const net::Json& data) {
    ChangeSlot(data.Int("Slot"), data.Int("NewItem"));
  });
}

void ItemManager::LoadStart(const net::Json& spawn) {
  for (int slot = 1; slot <= itemSlotCount; ++slot) {
    ChangeSlot(slot, spawn.Int(fmt::format("Equipment{}", slot)));
  }
}

void ItemManager::ChangeItem(int slot) {
  currentSlot = slot;
  itemPanel->Show();
}

void ItemManager::BuyItem(int type) {
  CloseItem();
  Service<session::NetworkClient>().Emit("BuyBattleItem",
                                         ItemData{.id = type, .slot = currentSlot});
}

void ItemManager::ChangeSlot(int slot, int item) {
  // The slot may come straight from a message, and a number out of range has no holder to draw on.
  if (slot < 1 || slot > itemSlotCount) return;
  // Item 0 clears the picture and shows iEmpty. An item above lastItem also clears the picture but
  // leaves iEmpty hidden, since the slot is taken.
  const bool known = item >= 1 && item <= lastItem;
  for (Object* holder : Holders(slot)) {
    holder->Part<ui::Image>("iSlot").SetPicture(known ? fmt::format("fighter/skill/item_{}", item)
                                                      : "");
    holder->Part("iEmpty").Show(item < 1);
  }
}

std::array<Object*, 2> ItemManager::Holders(int slot) const {
  const std::string id = fmt::format("battleItem{}", slot);
  return {&arenaLobby->Part(id), &dungeonLobby->Part(id)};
}

}  // namespace craterwind::rooms
