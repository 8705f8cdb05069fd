// Every event and every page of the backend, sent empty, of the wrong shape and with garbled
// values: none may fail in its handler; and every event naming what is another player's, which none
// may reach. Registered handlers are read from the server, so that a new one is swept too.
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

// The keys that the handlers read, each of which is garbled in turn.
constexpr std::string_view keys[] = {
    "ActionType",
    "BgId",
    "CharID",
    "CharId",
    "DataType",
    "DataUps",
    "EColorId",
    "ETypeClass",
    "Elevel",
    "FID",
    "FQty",
    "FSlot",
    "FTypeClass",
    "GuildId",
    "IconId",
    "IdList",
    "IdSmithy",
    "InventoryId",
    "InventoryType",
    "Loaded",
    "MountId",
    "NameGuild",
    "NotificationMsg",
    "Password",
    "PetID",
    "PetId",
    "PetSlotID",
    "Price",
    "Qty",
    "QuantityItem",
    "SelectedId",
    "SkillId",
    "SlotId",
    "Stay",
    "UpgradeId",
    "angleRotation",
    "arenaModID",
    "arenaModez",
    "barrelRotation",
    "bombs",
    "category",
    "cgender",
    "charId",
    "cid",
    "cidg",
    "cname",
    "data",
    "dataVersion",
    "dtype",
    "email",
    "fEmail",
    "facingRight",
    "fid",
    "gems",
    "gid",
    "hadpass",
    "hits",
    "id",
    "idChar",
    "insidePass",
    "keycode",
    "killed",
    "killer",
    "landId",
    "lid",
    "listId",
    "lobbyId",
    "magicWord",
    "message",
    "messageId",
    "messageType",
    "myCid",
    "numbshot",
    "password",
    "passwordIn",
    "pid",
    "placeidx",
    "position",
    "productId",
    "rCode",
    "rConfirmPassword",
    "rEmail",
    "rGid",
    "rId",
    "rNewPassword",
    "rPage",
    "rSearch",
    "rTempId",
    "rToken",
    "rUsername",
    "roomid",
    "roomname",
    "roompass",
    "slot",
    "slotid",
    "spower",
    "tag",
    "tankRotation",
    "taskType",
    "tempIdentity",
    "triden",
    "whowin",
    "whowinPlayer",
    "x",
    "y",
};

// Values of the wrong type or beyond every range.
std::vector<net::Json> Garbage() {
  return {net::Json("garbled\"text"),
          net::Json::Object({{"x", 1}}),
          net::Json::Array({1, 2}),
          net::Json(1e300),
          net::Json(-99999999999.0),
          net::Json(),
          net::Json("")};
}

// Whole payloads: empty, every key garbled at once, and one key garbled while the others are
// plausible. Each that reaches a handler costs a save of the world, so key by key garbles with an
// object only, which is of the wrong type for a number and a text alike.
std::vector<net::Json> Payloads(bool keyByKey) {
  std::vector<net::Json> payloads{net::Json::Object(), net::Json()};
  for (const net::Json& garbage : Garbage()) {
    net::Json all = net::Json::Object();
    for (std::string_view key : keys) all.Set(key, garbage);
    payloads.push_back(std::move(all));
  }
  for (std::string_view garbled :
       keyByKey ? std::span(keys) : std::span<const std::string_view>()) {
    net::Json one = net::Json::Object();
    for (std::string_view key : keys) {
      one.Set(key, key == garbled ? net::Json::Object({{"x", 1}}) : net::Json(1));
    }
    payloads.push_back(std::move(one));
  }
  return payloads;
}

class GarbledRequests : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(GarbledRequests);

TEST_P(GarbledRequests, NoHandlerFails) {
  WireRig rig({}, GetParam());
  // Key by key only in memory and in the town: the handlers are the same over sockets and in a
  // room, and each row costs a trip.
  const std::vector<net::Json> keyByKey = Payloads(GetParam() == net::Transport::Memory);
  const std::vector<net::Json> whole = Payloads(false);
  const std::vector<std::string> events = rig.backend->server.Events();
  ASSERT_GT(events.size(), 50u);
  int count = 0;
  for (const std::string& event : events) {
    SCOPED_TRACE(event);
    // One of its own, so that an event that ends a session leaves the others theirs, and what one
    // event heaps on a character weighs on no other's.
    WirePlayer player(rig, "sweeper" + std::to_string(++count));
    // In the town, and then in a room of its own, so that what only a member may ask is read.
    for (const bool inRoom : {false, true}) {
      if (inRoom) player.Emit("createRoomArena", net::Json::Object({{"arenaModez", 1}}));
      const std::vector<net::Json>& payloads = inRoom ? whole : keyByKey;
      for (std::size_t sent = 0; sent < payloads.size(); ++sent) {
        player.Emit(event, payloads[sent]);
        if (sent % 64 == 63) rig.Run(0.02f);
      }
      rig.Run();
    }
  }
  // A payload that is not an object reaches no handler: the link drops its sender, which is why
  // the sweep above sends none.
  for (const net::Json& shapeless :
       {net::Json("text"), net::Json(7), net::Json::Array({net::Json::Object()})}) {
    SCOPED_TRACE(shapeless.Dump());
    WirePlayer player(rig, "sweeper" + std::to_string(++count));
    player.Emit(events.front(), shapeless);
    rig.Run();
    EXPECT_EQ(rig.backend->FindPlayer(player.character), nullptr);
  }
}

// At a running turn table and in a guild city, where handlers read what they hold of the player.
// A request that takes the player out, as leaving does, gets a new one placed. In memory only: the
// handlers are the same over sockets, and each placing costs a table's gathering.
TEST(GarbledRequestsInPlace, NoHandlerFailsAtATurnTableOrInACity) {
  WireRig rig;
  const std::vector<net::Json> payloads = Payloads(false);
  int count = 0;
  const auto place = [&](bool inCity) {
    auto player = std::make_unique<WirePlayer>(rig, "placed" + std::to_string(++count));
    if (inCity) {
      player->character.guildId = "1";
      player->Emit("JoinCityWhere");
      rig.Run();
      player->Emit("joinMainCity");
      rig.Run();
    } else {
      player->Emit(std::string(battle_protocol::turn_event::join));
      rig.Run(10);  // the table gathers and starts
    }
    return player;
  };
  const auto placed = [&](const WirePlayer& player, bool inCity) {
    const Character& character = player.character;
    return !(inCity ? rig.backend->Get<GuildCities>().MatesOf(character, false)
                    : rig.backend->Get<TurnBattles>().MatesOf(character, false))
                .empty();
  };
  for (const bool inCity : {false, true}) {
    SCOPED_TRACE(inCity ? "in a city" : "at a turn table");
    std::unique_ptr<WirePlayer> player = place(inCity);
    ASSERT_TRUE(placed(*player, inCity));
    for (const std::string& event : rig.backend->server.Events()) {
      SCOPED_TRACE(event);
      for (const net::Json& payload : payloads) player->Emit(event, payload);
      rig.Run();
      if (!placed(*player, inCity)) player = place(inCity);
    }
  }
}

TEST_P(GarbledRequests, NoPageFails) {
  WireRig rig({}, GetParam());
  const std::vector<std::string> paths = rig.backend->server.Paths();
  ASSERT_GT(paths.size(), 5u);
  std::vector<net::Form> forms{{}};
  for (std::string_view garbage : {"garbled\"text", "{}", "[1]", "1e400", "-99999999999", ""}) {
    net::Form form;
    for (std::string_view key : keys) form.emplace_back(key, garbage);
    forms.push_back(std::move(form));
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    for (net::Form form : forms) {
      form.insert(form.begin(), {"rPassword", rig.backend->options.secrets.webPassword});
      const auto transfer = rig.web->Post(
          fmt::format("http://127.0.0.1:{}{}", rig.backend->server.Port(), path), form);
      ASSERT_TRUE(rig.RunUntil([&] { return transfer->Response() != nullptr; })) << "unanswered";
      EXPECT_NE(transfer->Response()->status, 500);
    }
  }
}

// Every event from a player of rank in a guild of its own, with each key naming what belongs to
// another: his character, his guild or its recruit, his listing, letter or the slots of his bag.
// Each request is the sender's own, so nothing of the other's changes. In memory only: the handlers
// are the same over sockets.
TEST(RequestsNamingAnothersThings, ReachNothingOfHis) {
  WireRig rig;
  WirePlayer bo(rig, "Bo");
  WirePlayer cy(rig, "Cyrus");
  Character& owner = bo.character;
  owner.wallet = {.gem = 5'000, .coin = 50'000, .Polygon = 100, .Trumphet = 5};
  bo.Emit("CreateClan", net::Json::Object({{"NameGuild", "Comet Owls"}}));
  rig.Run();
  cy.Emit("ApplyGuild", net::Json::Object({{"GuildId", owner.guildId}}));
  rig.Run();
  // A recruit of his guild, whom the sender's rank would let it kick or promote in a guild of its
  // own: only the test of whose guild the named member is in keeps him.
  bo.Emit("ApplyAccept", net::Json::Object({{"cidg", cy.character.Cid()}}));
  rig.Run();
  ASSERT_EQ(cy.character.guildId, owner.guildId);
  Guild& guild = *rig.backend->world.data.Get<GuildBook>().Find(owner.guildId);
  guild.wealthpoints = 100'000;
  Items& stock = rig.backend->Get<Items>();
  Bag& bag = stock.BagOf(owner);
  items::Item sword = stock.Make(items::Kind::Weapon, 3);
  sword.Bound = items::tradable;
  const int swordSlot = bag.Add(sword);
  for (const auto& [kind, id, quantity] : {std::tuple{items::Kind::Material, 1, 10},
                                           {items::Kind::Chest, 1, 2},
                                           {items::Kind::Egg, 1, 1}}) {
    ASSERT_GT(bag.Add(stock.Make(kind, id, quantity)), 0);
  }
  bag.mounts = {1};
  rig.backend->Get<PetCorner>().Adopt(owner, 2);
  owner.data.Get<FriendList>().ids = {cy.character.id};
  const std::string letter = rig.backend->Get<Mail>().Send(
      owner, MailKind::SystemGift, {.currency = MailPrize::Coin, .amount = 500});
  items::Item axe = stock.Make(items::Kind::Weapon, 11);
  axe.Bound = items::tradable;
  bo.Emit("PostAsset", net::Json::Object({{"SlotId", bag.Add(axe)}, {"Qty", 1}, {"Price", 100}}));
  rig.Run(1.1f);
  const std::string listing = rig.backend->Get<Market>().Listings().at(0).id;

  const auto owned = [&] {
    net::Json listings = net::Json::Array();
    for (const Listing& posted : rig.backend->Get<Market>().Listings()) {
      if (posted.owner == owner.id) listings.Push(net::Json(posted));
    }
    return net::Json::Object({{"character", net::Json(owner).Set("data", owner.data.ToJson())},
                              {"member", net::Json(cy.character)},
                              {"guild", net::Json(guild)},
                              {"listings", listings}});
  };
  const std::string before = owned().Dump();
  std::vector<net::Json> payloads;
  for (const net::Json& value :
       {net::Json(owner.Cid()), net::Json(cy.character.Cid()), net::Json(owner.guildId),
        net::Json(listing), net::Json(letter), net::Json(swordSlot), net::Json(1)}) {
    net::Json payload = net::Json::Object();
    for (std::string_view key : keys) payload.Set(key, value);
    payloads.push_back(std::move(payload));
  }
  int count = 0;
  std::unique_ptr<WirePlayer> sweeper;
  for (const std::string& event : rig.backend->server.Events()) {
    // Buying another's listing is what the market is for; its own table covers it.
    if (event == "BuyAuction") continue;
    SCOPED_TRACE(event);
    // A new one once an event has ended the last one's session.
    if (!sweeper || rig.backend->FindPlayer(sweeper->character) == nullptr) {
      sweeper = std::make_unique<WirePlayer>(rig, "sweeper" + std::to_string(++count));
      sweeper->character.wallet = owner.wallet;
      sweeper->character.guildId = "1";
      sweeper->character.guildPos = 9;
    }
    for (const net::Json& payload : payloads) sweeper->Emit(event, payload);
    rig.Run(0.02f);
    // What one event changed would show again after every other.
    ASSERT_EQ(owned().Dump(), before);
  }
}

// A screen that waits for the answer to these stays blocked without one.
TEST_P(GarbledRequests, ARequestWhoseScreenWaitsIsAnsweredWhateverItCarries) {
  WireRig rig({.auditWorld = true}, GetParam());
  WirePlayer player(rig, "Garbler");
  const net::Json garbled = net::Json::Object({{"x", 1}});
  const struct {
    std::string_view event;
    net::Json data;
    std::string_view answer;
  } rows[] = {
      {"updateArenaList", {}, "updateArenaList"},
      {"updateDungeonsList", net::Json::Object({{"arenaModID", garbled}}), "updateDungeonsList"},
      {"joinRoom", {}, "RoomNotAvailable"},
      {"joinDungeon", net::Json::Object({{"roomid", garbled}}), "RoomNotAvailableDungeon"},
      // Without a name or a password the room is the player's own and open.
      {"createRoomArena", net::Json::Object({{"arenaModez", 1}, {"hadpass", 1}}), "OpenCreateRoom"},
      {"closeRoom", {}, "CloseRoomX"},
      {"BuyBattleItem", net::Json::Object({{"id", "ice"}, {"slot", 1}}), "ErrorData"},
      {"BuyBattleItem", {}, "ErrorData"},
  };
  for (const auto& row : rows) player.Listen(std::string(row.answer));
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.event << " " << row.data.Dump());
    player.Heard();
    player.Emit(row.event, row.data);
    rig.Run();
    EXPECT_THAT(player.Heard(), testing::Contains(std::string(row.answer)));
  }
}

}  // namespace
}  // namespace craterwind::practice
