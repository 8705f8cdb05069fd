// The item shop: its pages of goods, and purchases that are paid and delivered once.
#pragma once

#include <map>
#include <optional>

#include "practice/items/items.h"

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

  // A request identical to the last one paid for, in the same frame, is the same purchase sent
  // twice: it is answered again, but neither paid nor delivered.
  bool Repeated(Player& player, std::string_view event, const net::Json& data);
  void Paid(Player& player, std::string_view event, const net::Json& data);

  struct LastPurchase {
    std::int64_t frame = -1;
    std::string request;
  };
  std::map<int, LastPurchase> lastPurchase;  // by character id
  Items& stock;
};

}  // namespace craterwind::practice
