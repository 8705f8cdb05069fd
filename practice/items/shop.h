// The item shop: its pages of goods, and purchases that are paid and delivered once.
#pragma once

#include <optional>

#include "practice/items/items.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class Shop : public Feature {
 public:
  explicit Shop(Backend& backend);

  // The values of "Error" in "ShopError", as the client's texts number them.
  enum Refusal { Unknown, Funds, Gender, Data };

  struct Article {
    int gender = 3;  // 1, 2, or 3 for both
    items::Item item;
    int price = 0;
    Currency currency = &Wallet::coin;
    int priceType = 0;  // the number of the currency on the wire
  };
  // The page's rows, counted from 1 on the wire; nothing for a page that is not sold.
  std::vector<Article> Page(int dataType) const;

 private:
  void GetMyData(Player& player);
  void LoadShop(Player& player, const net::Json& data);
  void BuyEquipment(Player& player, const net::Json& data);
  void BuyCoin(Player& player, const net::Json& data);
  // Answers a purchase that has been paid and delivered.
  void Sold(Player& player, const net::Json& data);

  // A purchase sent twice at once is answered again, but neither paid nor delivered.
  Repeats paid{backend, "shop.paid"};
  Items& stock;
};

}  // namespace craterwind::practice
