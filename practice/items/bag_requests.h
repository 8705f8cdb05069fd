// The answers to the inventory screen. Every request gets one, because the screen waits for it.
#pragma once

#include "practice/items/items.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class BagRequests : public Feature {
 public:
  explicit BagRequests(Backend& backend);

  void SendInventory(Player& player, int view = 0);

 private:
  void Equip(Player& player, const net::Json& data);
  void UnEquip(Player& player, const net::Json& data);
  void Delete(Player& player, const net::Json& data);
  void OpenChest(Player& player, const net::Json& data);
  void HatchEgg(Player& player, const net::Json& data);
  void ChangeColor(Player& player, const net::Json& data);
  // A piece of the look that is shown or hidden, and the events that tell of it.
  struct Toggled {
    std::string_view event;
    int Look::* flag;
    std::string_view reply, key, fellows, fellowKey;
  };
  void Toggle(Player& player, const Toggled& toggled);
  void UpgradeBag(Player& player);

  // Whether a piece is cut for one figure, and not for the one of that gender.
  bool MadeForOtherFigure(const items::Item& piece, int gender) const;
  // False when nothing has come in.
  bool TakeInWaiting(Player& player);
  items::Item RollChest(int chestId);
  // To everyone who sees the character's avatar.
  void TellFellows(const Character& character, std::string_view event, net::Json data);

  Items& stock;
  // What a double tap or a client that sends again asks twice at once is done once.
  Repeats done{backend, "bag_requests.done"};
};

}  // namespace craterwind::practice
