// The three battle items that the player takes into the next battle, and the picker that sells
// them.
#pragma once

#include "engine/ui/widget.h"
#include "net/record.h"

namespace craterwind::rooms {

struct ItemData {
  int id = 0;
  int slot = 0;  // from 1
  CRATERWIND_KEYS(id, slot);
};

class ItemManager : public Behaviour {
 private:
  void OnCreate() override;
  void LoadStart(const net::Json& spawn);
  void ChangeItem(int slot);
  void CloseItem() { itemPanel->Hide(); }
  void BuyItem(int type);
  void ChangeSlot(int slot, int item);
  // Both rooms show the same slots.
  std::array<Object*, 2> Holders(int slot) const;

  Bound<Object> arenaLobby{this, "arenaLobby"};
  Bound<Object> dungeonLobby{this, "dungeonLobby"};
  Bound<Object> itemPanel{this, "itemPanel"};
  int currentSlot = 1;
};

}  // namespace craterwind::rooms
