#include "practice/social/mail.h"

#include <algorithm>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "practice/items/item_payloads.h"
#include "practice/items/items.h"

namespace craterwind::practice {
namespace {

using net::Json;

constexpr std::string_view claimed = "MailDeleted";
constexpr std::string_view noRoom = "NoSLot";
constexpr std::string_view refused = "NotValid";

// A letter waits until it is claimed, so it has no date of expiry: the inbox says 0.
constexpr int neverExpires = 0;
// Every letter on the list can be claimed.
constexpr int unclaimed = 0;

std::string LetterId(const Character& owner, int number) {
  return fmt::format("{}-{}", owner.Cid(), number);
}

// Whether the id is one that this mailbox gave and no longer holds. A letter leaves only when it is
// claimed, and no id is given twice, so such a one was claimed.
bool WasClaimed(const Character& owner, const Mailbox& mailbox, std::string_view id) {
  const std::string prefix = owner.Cid() + "-";
  if (!id.starts_with(prefix)) return false;
  const std::optional<int> number = ParseInt(id.substr(prefix.size()));
  return number && *number >= 1 && *number <= mailbox.lettersSent &&
         LetterId(owner, *number) == id &&
         std::ranges::find(mailbox.letters, id, &Letter::id) == mailbox.letters.end();
}

}  // namespace

Currency WalletFieldOf(MailPrize prize) {
  switch (prize) {
    case MailPrize::Coin:
      return &Wallet::coin;
    case MailPrize::Gem:
      return &Wallet::gem;
    case MailPrize::Polygon:
      return &Wallet::Polygon;
    case MailPrize::None:
      break;
  }
  return nullptr;
}

Mail::Mail(Backend& backend) : Feature(backend) {
  On("ClaimInbox", &Mail::Claim);
  backend.RefuseUnsaved("ClaimInbox", [](net::SocketPeer& peer) { peer.Emit(refused); });
  Route("/mail/inbox", &Mail::Inbox);
}

std::string Mail::Send(Character& to, MailKind kind, Enclosure enclosure) {
  const bool hasItem = enclosure.item.Occupied();
  if (enclosure.amount < 0 || (enclosure.amount > 0 && !WalletFieldOf(enclosure.currency)) ||
      (hasItem && enclosure.item.Quantity < 1)) {
    Fail("a letter to {} encloses {} of currency {} and {} of item {}", to.name, enclosure.amount,
         static_cast<int>(enclosure.currency), enclosure.item.Quantity, enclosure.item.EquipmenId);
  }
  if (!hasItem) enclosure.item = {};
  enclosure.item.Equip = 0;

  Mailbox& mailbox = to.data.Get<Mailbox>();
  Letter& letter = mailbox.letters.emplace_back(Letter{
      .id = LetterId(to, ++mailbox.lettersSent),
      .kind = kind,
      .enclosure = std::move(enclosure),
      .sent = backend.Now().time_since_epoch().count(),
  });
  return letter.id;
}

const std::vector<Letter>& Mail::LettersOf(Character& character) const {
  return character.data.Get<Mailbox>().letters;
}

void Mail::Claim(Player& player, const Json& data) {
  const std::string id = TextIn(data, "IdList");
  const int kind = NumberIn(data, "ActionType", -1);
  Character& owner = player.character;
  Mailbox& mailbox = owner.data.Get<Mailbox>();
  std::vector<Letter>& letters = mailbox.letters;
  const auto letter = std::ranges::find(letters, id, &Letter::id);
  // Only its own mailbox is searched, so another's letter is no more found than a made-up one.
  if (id.empty() || letter == letters.end() || static_cast<int>(letter->kind) != kind) {
    // The copy of a claim paid, in this read or a later one, and after other claims, finds its
    // letter gone: it is answered again. A letter's id is never given twice, so no later claim can
    // be meant by it.
    if (claims.Copy(player, "ClaimInbox", data) || WasClaimed(owner, mailbox, id)) {
      return player.Emit(claimed);
    }
    return player.Emit(refused);
  }
  const Enclosure& enclosure = letter->enclosure;
  const Currency currency = WalletFieldOf(enclosure.currency);
  // Refused whole rather than paid in part: the letter stays until the wallet has room.
  if (enclosure.amount > 0 && !owner.CanEarn(currency, enclosure.amount)) {
    return player.Emit(refused);
  }
  // Trumpets and energy are counted in the wallet, as the shop sells them.
  const Currency counter = enclosure.item.Occupied() ? WalletCounterOf(enclosure.item) : nullptr;
  const int supplies = std::max(enclosure.item.Quantity, 1);
  if (counter != nullptr && !owner.CanEarn(counter, supplies)) return player.Emit(refused);
  if (enclosure.item.Occupied() && counter == nullptr &&
      backend.Get<Items>().BagOf(owner).Add(enclosure.item) == 0) {
    return player.Emit(noRoom);
  }
  if (counter != nullptr) owner.Earn(counter, supplies);
  const bool paid = enclosure.amount > 0 || counter != nullptr;
  if (enclosure.amount > 0) owner.Earn(currency, enclosure.amount);
  letters.erase(letter);
  claims.Done(player, "ClaimInbox", data);
  player.Emit(claimed);
  if (paid) player.SendWallet();
}

// Anyone with the shared password may ask for any character's inbox: the request names the
// character and carries nothing that proves who asks. So a row holds only what its owner sees.
Json Mail::Inbox(const net::HttpRequest& request) {
  Json rows = Json::Array();
  Character* owner = backend.world.FindCharacter(request.Field("cid"));
  if (owner == nullptr) return rows;
  const std::vector<Letter>& letters = LettersOf(*owner);
  // The newest on top, and no more than a reply can carry: the rest wait their turn, and come as
  // these are claimed.
  for (auto letter = letters.rbegin(); letter != letters.rend(); ++letter) {
    if (std::ssize(rows.Items()) == mostListed) break;
    rows.Push(Row(*owner, *letter));
  }
  return rows;
}

Json Mail::Row(const Character& owner, const Letter& letter) const {
  Json row = Json::Object({{"_id", letter.id},
                           {"Owner", owner.Cid()},
                           {"ActionType", letter.kind},
                           {"Prize", letter.enclosure.amount},
                           {"PrizeType", letter.enclosure.currency},
                           {"DateExp", neverExpires},
                           {"Status", unclaimed}});
  WriteItemTexts(row, letter.enclosure.item);
  return row;
}

}  // namespace craterwind::practice
