// The rooms as the backend keeps them: who may come in, and what a member or an outsider may do.
#include "practice/rooms/rooms.h"

#include <functional>

#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "practice/battle/battles.h"
#include "practice/battle/hosting.h"
#include "practice/features/tutorial.h"
#include "practice/items/items.h"
#include "practice/rooms/battle_item_shop.h"
#include "practice/rooms/loot.h"
#include "tests/practice/server_link.h"
#include "tests/practice/stand_in_hosting.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

constexpr int duel = 1;       // two seats
constexpr int threesome = 6;  // three seats

constexpr const char* roomEvents[] = {
    "OpenCreateRoom", "UpdateRoomIn",    "CloseRoomX",
    "KickRoom",       "FullRoom",        "RoomNotAvailable",
    "WrongPassword",  "onPassword",      "NoRoom",
    "NotQualify",     "NotEnoughPlayer", "updateArenaList",
    "BItemChange",    "InvitePlayer",    "RoomNotAvailableDungeon",
    "loadGame",       "OpenLevelUp",     "DisplayRewardArena",
    "CloseDungeonX"};

// Runs battle servers, or fails to, as a missing or broken server program would. Real ones run
// only over real sockets: on the in-memory network none could reach the backend.
class FaultyHosting final : public Hosting {
 public:
  enum class Fault { None, Refused, DiesAtOnce };
  Fault fault = Fault::None;

  explicit FaultyHosting(net::Transport transport)
      : real(transport == net::Transport::Tcp ? MakeProcessHosting()
                                              : std::make_shared<StandInHosting>()) {}

  std::unique_ptr<HostedServer> Start(const Launch& launch) override {
    struct Dead final : HostedServer {
      bool Running() override { return false; }
    };
    if (fault == Fault::Refused) Fail("no server can be started");
    if (fault == Fault::DiesAtOnce) return std::make_unique<Dead>();
    return real->Start(launch);
  }

 private:
  std::shared_ptr<Hosting> real;
};

class RoomsTest : public testing::TestWithParam<net::Transport> {
 protected:
  RoomsTest() {
    for (WirePlayer* player : {&ada, &bo, &cy}) {
      for (const char* event : roomEvents) player->Listen(event);
    }
  }

  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data = {}) {
    player.Heard();
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }
  // The room that the player has made, by its id.
  std::string Create(WirePlayer& owner, int mode, std::string_view password = "") {
    Ask(owner, "createRoomArena",
        Json::Object({{"roomname", "Ours"},
                      {"roompass", password},
                      {"hadpass", password.empty() ? 0 : 1},
                      {"arenaModez", mode}}));
    return owner.Last("OpenCreateRoom").Text("id");
  }
  static Json Joining(const std::string& id, std::string_view password = "") {
    return Json::Object(
        {{"roomid", id}, {"password", password}, {"passwordIn", password.empty() ? "0" : "1"}});
  }
  static Json Slot(const std::string& id, int slot) {
    return Json::Object({{"roomid", id}, {"slotid", slot}});
  }
  Room& RoomOf(const WirePlayer& player) {
    Room* room = rig.backend->Get<Rooms>().RoomOf(player.character);
    if (room == nullptr) throw std::runtime_error(player.character.name + " is in no room");
    return *room;
  }

  std::shared_ptr<FaultyHosting> hosting = std::make_shared<FaultyHosting>(GetParam());
  WireRig rig{{.auditWorld = true, .hosting = hosting}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
};

OVER_BOTH_TRANSPORTS(RoomsTest);

TEST_P(RoomsTest, APasswordIsCheckedHereAndShownToNoneButInvitedGuests) {
  const std::string secret = R"(o"pen se)same)";
  const std::string id = Create(ada, threesome, secret);

  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id)), ElementsAre("onPassword"));
  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id, "O\"pen se)same")), ElementsAre("WrongPassword"));
  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id, secret)), Contains("OpenCreateRoom"));
  Ask(cy, "updateArenaList", Json::Object({{"arenaModID", threesome}}));
  for (const auto& [event, data] : cy.transcript) {
    EXPECT_THAT(data.Dump(), Not(HasSubstr("pen se"))) << event;
  }
  for (const auto& [event, data] : bo.transcript) {
    EXPECT_THAT(data.Dump(), Not(HasSubstr("pen se"))) << event;
  }

  // The owner's invitation carries it, so that the guest need not type it.
  Ask(ada, "InvitePlayer", Json::Object({{"charId", cy.character.Cid()}}));
  EXPECT_EQ(cy.Last("InvitePlayer").At("password").Verbatim(), secret);
}

// A guesser's tries run out for a minute, its right one among them; nobody else's do. Once they
// have, the player is told to wait: "Invalid Password" over the right one sent the player to ask
// for the password again, which would have been refused as well.
TEST_P(RoomsTest, APasswordCannotBeGuessedAtTheSpeedOfTheWire) {
  const std::string secret = "open sesame";
  const std::string id = Create(ada, threesome, secret);
  for (const std::string_view guess : {"open", "sesame", "Open sesame", "open sesame ", ""}) {
    EXPECT_THAT(Ask(bo, "joinRoom",
                    Json::Object({{"roomid", id}, {"password", guess}, {"passwordIn", "1"}})),
                ElementsAre("WrongPassword"))
        << guess;
  }
  for (const std::string& held : {secret, std::string("open")}) {
    EXPECT_THAT(Ask(bo, "joinRoom", Joining(id, held)), ElementsAre("ErrorData")) << held;
    EXPECT_EQ(bo.Last("ErrorData").Text("Error"),
              "Too many wrong passwords: try again in a minute");
  }
  EXPECT_EQ(RoomOf(ada).Size(), 1);

  EXPECT_THAT(Ask(cy, "joinRoom", Joining(id, secret)), Contains("OpenCreateRoom"));
  rig.Run(61);
  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id, secret)), Contains("OpenCreateRoom"));
  EXPECT_EQ(RoomOf(ada).Size(), 3);
}

TEST_P(RoomsTest, AKickedPlayerStaysOutUntilTheOwnerCallsItBack) {
  const std::string id = Create(ada, threesome);
  Ask(bo, "joinRoom", Joining(id));
  EXPECT_THAT(Ask(ada, "kickSlot", Slot(id, 2)), Contains("UpdateRoomIn"));
  EXPECT_THAT(bo.Heard(), Contains("KickRoom"));

  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id)), ElementsAre("RoomNotAvailable"));
  // Another member's invitation does not lift the kick, and is not sent: it could only be refused
  // at the door.
  Ask(cy, "joinRoom", Joining(id));
  bo.Heard();
  EXPECT_THAT(Ask(cy, "InvitePlayer", Json::Object({{"charId", bo.character.Cid()}})),
              ElementsAre("ErrorData"));
  EXPECT_EQ(cy.Last("ErrorData").Text("Error"), "The leader has put that player out of this room");
  EXPECT_THAT(bo.Heard(), Not(Contains("InvitePlayer")));
  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id)), ElementsAre("RoomNotAvailable"));
  EXPECT_EQ(RoomOf(ada).Size(), 2);

  Ask(ada, "InvitePlayer", Json::Object({{"charId", bo.character.Cid()}}));
  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id)), Contains("OpenCreateRoom"));
  EXPECT_EQ(RoomOf(ada).Size(), 3);
}

TEST_P(RoomsTest, TheLastSeatGoesToOneAndAStartedRoomTakesNobody) {
  const std::string id = Create(ada, duel);
  bo.Emit("joinRoom", Joining(id));
  cy.Emit("joinRoom", Joining(id));
  rig.Run();
  std::vector<std::string> answers;
  for (WirePlayer* player : {&bo, &cy}) {
    for (const std::string& heard : player->Heard()) {
      if (heard != "UpdateRoomIn") answers.push_back(heard);
    }
  }
  EXPECT_THAT(answers, UnorderedElementsAre("OpenCreateRoom", "FullRoom"));
  EXPECT_EQ(RoomOf(ada).Size(), 2);

  Ask(ada, "closeRoom");
  const std::string started = Create(ada, threesome);
  Ask(ada, "onStartFight");
  ASSERT_EQ(RoomOf(ada).status, Room::Status::Starting);
  EXPECT_THAT(Ask(cy, "joinRoom", Joining(started)), ElementsAre("RoomNotAvailable"));
  EXPECT_EQ(RoomOf(ada).Size(), 1);
}

// Whether its server is refused at once or dies before it comes up, every member hears why, and
// the party has its room again.
TEST_P(RoomsTest, ABattleThatCannotStartIsExplainedToEveryMember) {
  for (const auto fault : {FaultyHosting::Fault::Refused, FaultyHosting::Fault::DiesAtOnce}) {
    SCOPED_TRACE(static_cast<int>(fault));
    hosting->fault = fault;
    const std::string id = Create(ada, duel);
    Ask(bo, "joinRoom", Joining(id));
    Ask(bo, "onReadyFight");
    const auto told = [](const WirePlayer& member, std::size_t from) {
      return std::ranges::count_if(member.transcript.begin() + static_cast<std::ptrdiff_t>(from),
                                   member.transcript.end(), [](const auto& heard) {
                                     return heard.first == "ErrorData" &&
                                            heard.second.Text("Error") ==
                                                "The battle could not be started";
                                   });
    };
    const std::size_t adaFrom = ada.transcript.size();
    const std::size_t boFrom = bo.transcript.size();
    Ask(ada, "onStartFight");
    EXPECT_TRUE(rig.RunUntil([&] { return told(ada, adaFrom) > 0 && told(bo, boFrom) > 0; }, 30));
    EXPECT_EQ(RoomOf(ada).status, Room::Status::Waiting);
    EXPECT_EQ(RoomOf(bo).id, id);
    Ask(ada, "closeRoom");
    Ask(bo, "closeRoom");
  }
}

// A double tap, or a client that asks again, is paid once; yet each copy has its answer.
TEST_P(RoomsTest, ALevelUpClaimSentTwiceAtOnceIsPaidOnceAndAnsweredTwice) {
  ada.character.level = 3;
  const int coins = ada.character.wallet.coin;
  ada.Heard();
  ada.Emit("LevelUpReward");
  ada.Emit("LevelUpReward");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("UpdateInfo", "OpenLevelUp", "UpdateInfo"));
  EXPECT_EQ(ada.Last("OpenLevelUp").Int("LevelReward"), 3);
  EXPECT_EQ(ada.character.wallet.coin, coins + 200 * (2 + 3));
  EXPECT_EQ(ada.Last("UpdateInfo").Int("coin"), ada.character.wallet.coin);
}

// What the wallet cannot take stays owed, coins or polygons, rather than being shown as given and
// lost past the wallet's top.
TEST_P(RoomsTest, ALevelUpClaimThatTheWalletCannotTakeWaitsForRoom) {
  for (const auto& [player, full] : {std::pair{&ada, &Wallet::coin}, {&bo, &Wallet::Polygon}}) {
    WirePlayer& claimer = *player;
    claimer.character.level = 3;
    claimer.character.wallet.*full = mostInWallet - 1;
    const Wallet before = claimer.character.wallet;
    EXPECT_THAT(Ask(claimer, "LevelUpReward"), ElementsAre("ErrorData"));
    EXPECT_EQ(claimer.Last("ErrorData").Text("Error"), "Your wallet is full");
    EXPECT_EQ(claimer.character.wallet.coin, before.coin);
    EXPECT_EQ(claimer.character.wallet.Polygon, before.Polygon);

    claimer.character.wallet.*full = 0;
    EXPECT_THAT(Ask(claimer, "LevelUpReward"), ElementsAre("UpdateInfo", "OpenLevelUp"));
    EXPECT_EQ(claimer.Last("OpenLevelUp").Int("LevelReward"), 3);
    EXPECT_GT(claimer.character.wallet.*full, 0);
  }
}

// The loot screen asks once for what it shows; a copy of that request sent at once sees the same
// and does not send the player off to the town, which only leaving the screen does.
TEST_P(RoomsTest, ALootScreenAskedTwiceShowsTheSameUntilItIsLeft) {
  rig.backend->Get<Loot>().Award(ada.character, duel, Loot::Outcome::Victory);
  rig.Run();
  const int coins = ada.character.wallet.coin;
  ada.Heard();
  ada.Emit("GetArenaReward");
  ada.Emit("GetArenaReward");
  rig.Run();
  EXPECT_THAT(ada.Heard(),
              ElementsAre("UpdateInfo", "DisplayRewardArena", "UpdateInfo", "DisplayRewardArena"));
  EXPECT_EQ(ada.Last("DisplayRewardArena").Int("VictoryClaim"), 1);
  EXPECT_EQ(ada.character.wallet.coin, coins);

  EXPECT_THAT(Ask(ada, "ExitLobby"), ElementsAre("loadCountry"));
  EXPECT_THAT(Ask(ada, "GetArenaReward"), ElementsAre("loadCountry"));
}

// The loot that a full bag could not take waits for room, and the loot screen's result says so
// after it: news beside the answer, which a client must not take for the refusal of a request that
// it has out since.
TEST_P(RoomsTest, TheWordOfLootKeptFromAFullBagIsNoAnswer) {
  const auto& items = rig.backend->Get<Items>();
  for (items::Item& slot : items.BagOf(ada.character).slots) {
    if (slot.TypeClass == items::Kind::None) slot = items.Make(items::Kind::Weapon, 3);
  }
  constexpr int chestMode = 3;
  rig.backend->Get<Loot>().Award(ada.character, chestMode, Loot::Outcome::Victory);
  rig.Run();
  EXPECT_THAT(Ask(ada, "GetArenaReward"),
              ElementsAre("UpdateInfo", "DisplayRewardArena", "ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"),
            "Your bag is full: loot is kept until there is room");
  ASSERT_TRUE(ada.Last("ErrorData").Has("Unasked"));
  EXPECT_EQ(ada.Last("ErrorData").Int("Unasked"), 1);
}

// An award cannot be refused, but past the wallet's top, or at the last level, the loot screen
// shows what the character was given rather than what the battle was worth.
TEST_P(RoomsTest, TheLootScreenShowsWhatAFullWalletOrTheLastLevelTook) {
  ada.character.wallet.coin = mostInWallet - 7;
  bo.character.wallet.coin = mostInWallet;
  bo.character.level = 100;
  bo.character.experience = LevelMaxExp(100);
  cy.character.wallet.coin = 0;
  for (WirePlayer* player : {&ada, &bo, &cy}) {
    rig.backend->Get<Loot>().Award(player->character, duel, Loot::Outcome::Victory);
  }
  rig.Run();
  for (WirePlayer* player : {&ada, &bo, &cy}) Ask(*player, "GetArenaReward");
  const Json& whole = cy.Last("DisplayRewardArena");
  ASSERT_GT(whole.Int("MyGoldGain"), 7);
  ASSERT_GT(whole.Int("MyExpGain"), 0);
  EXPECT_EQ(cy.character.wallet.coin, whole.Int("MyGoldGain"));

  EXPECT_EQ(ada.character.wallet.coin, mostInWallet);
  EXPECT_EQ(ada.Last("DisplayRewardArena").Int("MyGoldGain"), 7);
  EXPECT_EQ(ada.Last("DisplayRewardArena").Int("MyExpGain"), whole.Int("MyExpGain"));
  EXPECT_EQ(bo.Last("DisplayRewardArena").Int("MyGoldGain"), 0);
  EXPECT_EQ(bo.Last("DisplayRewardArena").Int("MyExpGain"), 0);
  EXPECT_EQ(bo.character.experience, LevelMaxExp(100));
}

// A hosted battle's outcome is a victory on the winning side's loot screen only.
TEST_P(RoomsTest, TheLootScreenShowsVictoryToTheWinnersOnly) {
  Battle fought;
  fought.order.mode = battle_protocol::GameMode::Arena;
  fought.order.battleType = duel;
  fought.seats.push_back({.character = ada.character, .team = 1, .tag = 1});
  fought.seats.push_back({.character = bo.character, .team = 2, .tag = 4});
  fought.whowin = 2;
  rig.backend->Get<Battles>().finished.Emit(fought);
  rig.Run();
  Ask(ada, "GetArenaReward");
  Ask(bo, "GetArenaReward");
  EXPECT_EQ(ada.Last("DisplayRewardArena").Int("VictoryClaim"),
            static_cast<int>(Loot::Outcome::Defeat));
  EXPECT_EQ(bo.Last("DisplayRewardArena").Int("VictoryClaim"),
            static_cast<int>(Loot::Outcome::Victory));
}

// A name is a row of everyone's list; what would break it out of its row is a space there.
TEST_P(RoomsTest, ARoomIsNamedOnOneLine) {
  const struct {
    std::string_view sent, kept;
  } cases[] = {
      {"Line one\nLine two", "Line one Line two"},
      {"Tab\tand\x7f"
       "bell\a",
       "Tab and bell"},
      {"\r\n\n", "Adaline"},
      {"\u3000\u200b \"\"", "Adaline"},    // blank to the eye, and quotes that clients drop
      {"\u0301\u0308 \u0303", "Adaline"},  // accents with no letter under them, a speck
      {"Cafe\u0301", "Cafe\u0301"},
  };
  for (const auto& [sent, kept] : cases) {
    Ask(ada, "createRoomArena",
        Json::Object({{"roomname", sent}, {"roompass", ""}, {"hadpass", 0}, {"arenaModez", duel}}));
    EXPECT_EQ(RoomOf(ada).name, kept);
    Ask(cy, "updateArenaList", Json::Object({{"arenaModID", duel}}));
    EXPECT_EQ(cy.Last("updateArenaList").At(RoomOf(ada).id).Text("roomname"), kept);
  }
}

// A creation sent twice (a double tap, a client that sends again) makes one room, however late the
// copy: the owner stays in the room that a guest may have joined meanwhile, and both answers name
// it. Created again once left, the same room is a new one.
TEST_P(RoomsTest, ACreationSentTwiceMakesOneRoom) {
  const Json data =
      Json::Object({{"roomname", "Ours"}, {"roompass", ""}, {"hadpass", 0}, {"arenaModez", duel}});
  std::string last;
  for (const float pause : {0.0f, 1.0f / 30, 0.5f}) {
    SCOPED_TRACE(fmt::format("{} s apart", pause));
    const std::size_t earlier = ada.transcript.size();
    ada.Emit("createRoomArena", data);
    if (pause > 0) {
      rig.Run(pause);
      Ask(bo, "joinRoom", Joining(RoomOf(ada).id));
    }
    ada.Emit("createRoomArena", data);
    rig.Run();
    std::vector<std::string> answered;
    for (std::size_t i = earlier; i < ada.transcript.size(); ++i) {
      if (ada.transcript[i].first == "OpenCreateRoom") {
        answered.push_back(ada.transcript[i].second.Text("id"));
      }
    }
    const Room& room = RoomOf(ada);
    EXPECT_THAT(answered, ElementsAre(room.id, room.id));
    EXPECT_NE(room.id, last);
    EXPECT_EQ(room.owner, &ada.character);
    if (pause > 0) {
      EXPECT_EQ(rig.backend->Get<Rooms>().RoomOf(bo.character), &room);
    }
    Ask(cy, "updateArenaList", Json::Object({{"arenaModID", duel}}));
    EXPECT_EQ(cy.Last("updateArenaList").At("pref").Int("roomcount"), 1);
    last = room.id;
    Ask(bo, "closeRoom");
    Ask(ada, "closeRoom");
  }
}

// The create dialog's fields hold 24 characters; a peer's longer name or password was kept whole.
TEST_P(RoomsTest, ARoomsNameAndPasswordAreNoLongerThanTheirFields) {
  std::string longest;
  for (int each = 0; each < 24; ++each) longest += "é";
  const std::string id = Create(ada, duel, longest + std::string(4000, 'x'));
  EXPECT_EQ(RoomOf(ada).password, longest);
  Ask(bo, "joinRoom", Joining(id, longest));
  EXPECT_EQ(&RoomOf(bo), &RoomOf(ada)) << "the password kept lets in one who types it";

  Ask(cy, "createRoomArena",
      Json::Object({{"roomname", longest + "and more"},
                    {"roompass", ""},
                    {"hadpass", 0},
                    {"arenaModez", duel}}));
  EXPECT_EQ(RoomOf(cy).name, longest);
}

// Each is answered, and leaves the room as it was.
TEST_P(RoomsTest, OutsidersAndMembersCannotArrangeTheRoom) {
  const std::string id = Create(ada, threesome);
  Ask(bo, "joinRoom", Joining(id));
  const std::string before = RoomState(RoomOf(ada)).Dump();
  const int cysCoins = cy.character.wallet.coin;

  struct Case {
    WirePlayer* player;
    std::string_view event;
    Json data;
    std::vector<std::string> answers;
  };
  const std::vector<std::string> state = {"UpdateRoomIn"};
  const Case cases[] = {
      {&cy, "kickSlot", Slot(id, 1), {"NoRoom"}},
      {&cy, "closeSlot", Slot(id, 3), {"NoRoom"}},
      {&cy, "onStartFight", {}, {"NoRoom"}},
      {&cy, "updateRoomArena", {}, {"NoRoom"}},
      {&cy, "InvitePlayer", Json::Object({{"charId", bo.character.Cid()}}), {"NoRoom"}},
      {&ada, "InvitePlayer", Json::Object({{"charId", bo.character.Cid()}}), {"ErrorData"}},
      {&bo, "kickSlot", Slot(id, 1), state},
      {&bo, "kickSlot", Slot(id, 2), state},
      {&bo, "closeSlot", Slot(id, 3), state},
      {&bo, "onStartFight", {}, state},
      {&bo, "onReadyFightDungeon", {}, {"NoRoom"}},
      {&ada, "kickSlot", Slot(id, 1), state},
      {&ada, "openSlot", Slot(id, 4), state},
      {&ada, "closeSlot", Slot(id, 0), state},
      {&ada, "closeSlot", Slot(id, 2), state},
      {&ada, "kickSlot", Slot("9999", 2), state},
      {&ada, "closeSlot", Slot("9999", 3), state},
      {&ada, "kickSlot", Json::Object({{"slotid", 2}}), state},
      {&ada, "closeSlot", Json::Object({{"roomid", id}}), state},
      {&ada, "kickSlot", Json::Object({{"roomid", id}, {"slotid", "two"}}), state},
      {&ada, "joinDungeon", Joining(id), {"RoomNotAvailableDungeon"}},
      // A dungeon room's way out, from an arena room: the owner's would hand the room on.
      {&bo, "closeDungeon", {}, {"CloseDungeonX"}},
      {&ada, "closeDungeon", {}, {"CloseDungeonX"}},
      {&cy, "joinRoom", Joining("9999"), {"RoomNotAvailable"}},
      // A dungeon above the player's level, and modes that are none.
      {&cy, "createRoomDungeons", Json::Object({{"arenaModez", 3}}), {"NotQualify"}},
      {&cy, "createRoomArena", Json::Object({{"arenaModez", 99}}), {"NotQualify"}},
      {&cy, "createRoomArena", Json::Object({{"arenaModez", -1}}), {"NotQualify"}},
      {&cy, "createRoomArena", Json::Object({{"arenaModez", "duel"}}), {"NotQualify"}},
      {&cy, "createRoomArena", Json::Object({{"arenaModez", 1.5}}), {"NotQualify"}},
  };
  for (const Case& hostile : cases) {
    EXPECT_EQ(Ask(*hostile.player, hostile.event, hostile.data), hostile.answers)
        << hostile.event << " " << hostile.data.Dump();
    EXPECT_EQ(RoomState(RoomOf(ada)).Dump(), before) << hostile.event << " " << hostile.data.Dump();
  }
  EXPECT_EQ(cy.character.wallet.coin, cysCoins);

  // A member who is ready still cannot start the battle.
  EXPECT_EQ(Ask(bo, "onReadyFight", {}), state);
  const std::string ready = RoomState(RoomOf(ada)).Dump();
  EXPECT_EQ(Ask(bo, "onStartFight", {}), state);
  EXPECT_EQ(RoomState(RoomOf(ada)).Dump(), ready);
}

// A request of a member is answered with the room's state, which the others hear too: for them it
// is news ("Unasked"), which a client takes for the answer of nothing that it asked, as is the
// state that follows a join, answered with the room entered.
TEST_P(RoomsTest, ARoomsStateIsNewsToAllButTheOneWhoAsked) {
  const auto news = [](const WirePlayer& player) {
    const Json* unasked = player.Last("UpdateRoomIn").Find("Unasked");
    return unasked != nullptr && unasked->AsInt() == 1;
  };
  const std::string id = Create(ada, threesome);
  EXPECT_THAT(Ask(bo, "joinRoom", Joining(id)), ElementsAre("OpenCreateRoom", "UpdateRoomIn"));
  EXPECT_TRUE(news(bo));
  EXPECT_TRUE(news(ada));
  for (const char* event : {"onReadyFight", "updateRoomArena"}) {
    EXPECT_THAT(Ask(bo, event), ElementsAre("UpdateRoomIn")) << event;
    EXPECT_FALSE(news(bo)) << event;
    EXPECT_TRUE(news(ada)) << event;
  }
  EXPECT_THAT(Ask(ada, "onStartFight"), ElementsAre("UpdateRoomIn"));
  EXPECT_FALSE(news(ada));
  EXPECT_TRUE(news(bo));
}

// Once the start is counting down, only the owner changes it: a member neither takes back its
// ready nor calls the start off.
TEST_P(RoomsTest, OnlyTheOwnerChangesAStartUnderWay) {
  const std::string id = Create(ada, threesome);
  Ask(bo, "joinRoom", Joining(id));
  Ask(bo, "onReadyFight");
  Ask(ada, "onStartFight");
  ASSERT_EQ(RoomOf(ada).status, Room::Status::Starting);
  for (const char* event : {"onCancelFight", "onCancelStartFight"}) {
    EXPECT_THAT(Ask(bo, event), ElementsAre("UpdateRoomIn")) << event;
    EXPECT_EQ(RoomOf(ada).status, Room::Status::Starting) << event;
    EXPECT_TRUE(RoomOf(ada).PlaceOf(bo.character)->ready) << event;
  }
  Ask(ada, "onCancelStartFight");
  EXPECT_EQ(RoomOf(ada).status, Room::Status::Waiting);
}

// An arena of two a side does not start with one.
TEST_P(RoomsTest, AnArenaStartsOnlyWithTheFightersThatItNeeds) {
  constexpr int pairs = 4;  // two seats, and two at the least
  Create(ada, pairs);
  const std::string alone = RoomState(RoomOf(ada)).Dump();
  EXPECT_THAT(Ask(ada, "onStartFight", {}), testing::Contains("NotEnoughPlayer"));
  EXPECT_EQ(RoomState(RoomOf(ada)).Dump(), alone);
}

// The first dungeon is the newcomer's lesson, with dummies that never shoot back: once it is
// learnt, no client opens it again, nor may a client that asks for it by hand.
TEST_P(RoomsTest, TheTrainingGroundIsOnlyForItsLesson) {
  for (WirePlayer* player : {&ada, &bo}) player->Listen("OpenCreateDungeon");
  const Json trainingGround = Json::Object({{"arenaModez", 0}});
  bo.character.tutorial = Tutorial::Shop;
  EXPECT_THAT(Ask(bo, "createRoomDungeons", trainingGround), ElementsAre("NotQualify"));
  EXPECT_EQ(rig.backend->Get<Rooms>().RoomOf(bo.character), nullptr);

  ada.character.tutorial = Tutorial::Dungeon;
  EXPECT_THAT(Ask(ada, "createRoomDungeons", trainingGround), ElementsAre("OpenCreateDungeon"));

  // Nor is one who has learnt it invited there: the host hears that reason, which no open place
  // would change, where one still on its lesson only finds the room full.
  for (WirePlayer* player : {&bo, &cy}) player->Listen("InvitePlayer");
  cy.character.tutorial = Tutorial::Dungeon;
  const auto refusal = [&](WirePlayer& guest) {
    Ask(ada, "InvitePlayer", Json::Object({{"charId", guest.character.Cid()}}));
    return ada.Last("ErrorData").Text("Error");
  };
  EXPECT_EQ(refusal(bo), "That player is past the training ground");
  EXPECT_EQ(refusal(cy), "The room is full");
  EXPECT_THAT(bo.Heard(), Not(Contains("InvitePlayer")));
  EXPECT_THAT(cy.Heard(), Not(Contains("InvitePlayer")));
}

// One who is fighting, at a room's battle or a turn table, or who stands in a guild city, is not
// called away to a room: rooms refuse such a player, so the host hears why at once.
TEST_P(RoomsTest, NobodyElsewhereIsInvited) {
  WirePlayer dee{rig, "Dee"};
  dee.Listen("InvitePlayer");
  struct Case {
    WirePlayer& guest;
    std::function<void()> go;
    const char* refusal;
  };
  const Case cases[] = {
      {bo,
       [&] {
         Create(bo, duel);
         Ask(bo, "onStartFight");
         ASSERT_TRUE(
             rig.RunUntil([&] { return rig.backend->Get<Battles>().Find(bo.character); }, 30));
       },
       "That player is in a battle"},
      {cy, [&] { Ask(cy, std::string(battle_protocol::turn_event::join)); },
       "That player is in a battle"},
      {dee,
       [&] {
         dee.character.guildId = "1";
         Ask(dee, "JoinCityWhere");
         Ask(dee, "joinMainCity");
       },
       "That player is in a guild city"},
  };
  Create(ada, duel);
  for (const Case& elsewhere : cases) {
    elsewhere.go();
    elsewhere.guest.Heard();
    EXPECT_THAT(
        Ask(ada, "InvitePlayer", Json::Object({{"charId", elsewhere.guest.character.Cid()}})),
        ElementsAre("ErrorData"))
        << elsewhere.guest.character.name;
    EXPECT_EQ(ada.Last("ErrorData").Text("Error"), elsewhere.refusal)
        << elsewhere.guest.character.name;
    EXPECT_THAT(elsewhere.guest.Heard(), Not(Contains("InvitePlayer")))
        << elsewhere.guest.character.name;
  }
}

// A guest whom the room would turn away at the door, for want of a place or of the dungeon's
// level, gets no invitation that can only fail: the host hears why instead.
TEST_P(RoomsTest, NobodyWhomTheRoomWouldTurnAwayIsInvited) {
  constexpr int bearWoods = 2;  // three seats, from level 2
  for (WirePlayer* player : {&ada, &bo, &cy}) player->Listen("OpenCreateDungeon");
  ada.character.level = 30;
  bo.character.level = 1;
  cy.character.level = 2;
  Ask(ada, "createRoomDungeons", Json::Object({{"roomname", "Ours"}, {"arenaModez", bearWoods}}));
  const auto invite = [&](WirePlayer& guest) {
    return Ask(ada, "InvitePlayer", Json::Object({{"charId", guest.character.Cid()}}));
  };

  EXPECT_THAT(invite(bo), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "That player's level is too low for this room");
  EXPECT_THAT(bo.Heard(), Not(Contains("InvitePlayer")));
  EXPECT_THAT(invite(cy), Not(Contains("ErrorData")));
  EXPECT_THAT(cy.Heard(), Contains("InvitePlayer"));

  // The last open place closed, the room has none for anybody.
  const std::string id = RoomOf(ada).id;
  Ask(ada, "closeSlotDungeon", Slot(id, 2));
  Ask(ada, "closeSlotDungeon", Slot(id, 3));
  EXPECT_THAT(invite(cy), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "The room is full");
  EXPECT_THAT(cy.Heard(), Not(Contains("InvitePlayer")));

  // Nor from a room whose battle is on its way, where the screen offers no invitations.
  Create(ada, threesome);
  Ask(ada, "onStartFight");
  ASSERT_EQ(RoomOf(ada).status, Room::Status::Starting);
  EXPECT_THAT(invite(cy), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "The room's battle is under way");
  EXPECT_THAT(cy.Heard(), Not(Contains("InvitePlayer")));
}

// An outcome that could not be saved paid nothing, and no loot screen may show it as paid.
TEST(Loot, AnOutcomeThatCouldNotBeSavedShowsNoSpoils) {
  const test::TempFolder folder;
  test::FullDisk disk;
  const auto hosting = std::make_shared<StandInHosting>();
  WireRig rig({.worldFile = folder.Path("world.db"), .hosting = hosting});
  WirePlayer ada(rig, "Adaline");
  for (const char* event : roomEvents) ada.Listen(event);
  ada.Emit("createRoomArena", Json::Object({{"roomname", "Ours"}, {"arenaModez", duel}}));
  rig.Run();
  ada.Emit("onStartFight");
  auto& battles = rig.backend->Get<Battles>();
  ASSERT_TRUE(rig.RunUntil([&] { return battles.Find(ada.character); }, 30));
  const Ref<Battle> battle = *battles.Find(ada.character);

  // Its battle server registers, and she fights.
  ASSERT_FALSE(hosting->launches.empty());
  const Launch& launch = hosting->launches.back();
  net::SocketClient server(rig.runtime);
  std::string outcomePassword;
  server.On("GetDataServer", &rig,
            [&](const Json& data) { outcomePassword = data.Text("ServerPassword"); });
  server.Connect(launch.backend + "/socket.io/?EIO=4");
  rig.Run(0.2f);
  server.Emit("GetDataServer", Json::Object({{"pid", launch.processId},
                                             {"keycode", launch.registrationPassword},
                                             {"insidePass", 2345678}}));
  rig.Run(0.2f);
  ASSERT_FALSE(outcomePassword.empty());
  battle->FindSeat(ada.character.Cid())->state = Seat::State::Fighting;
  const int coins = ada.character.wallet.coin;
  // She asks for her loot before the outcome comes, so that it answers her.
  ada.Emit("LootGame");
  rig.Run();
  ada.Heard();

  disk.Fill();
  server.Emit("GameOutcome", Json::Object({{"keycode", outcomePassword},
                                           {"whowin", battle_protocol::redTeam},
                                           {"whowinPlayer", 0}}));
  rig.Run();
  disk.Empty();
  ASSERT_TRUE(battle && battle->Over());
  EXPECT_EQ(ada.character.wallet.coin, coins);
  // Not from the spoils that were put back, and not left waiting.
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", "loadCountry"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "The outcome of the battle could not be saved");
  ada.Emit("GetArenaReward");
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("loadCountry"));
}

// Adaline on the red side against Bo, both on the field, and a battle server that reports what
// the test says. The client asks for its loot a few seconds after the end shows on its screen,
// and the outcome may reach the backend only after that.
class LateOutcome {
 public:
  explicit LateOutcome(net::Transport transport, std::string worldFile = {})
      : rig{{.worldFile = std::move(worldFile), .auditWorld = true, .hosting = hosting},
            transport} {
    for (WirePlayer* player : {&ada, &bo, &cy}) player->Listen("DisplayRewardArena");
  }

  Battle& Fight(GameMode mode = GameMode::Arena, int warPlaces = 40) {
    BattleOrder order{.mode = mode, .battleType = duel};
    order.teams = {{{&ada.character}, {&bo.character}}};
    order.warPlaces = warPlaces;
    Battle& battle = battles.Order(std::move(order));
    rig.Run();
    server = std::make_unique<ServerLink>(rig, hosting->launches.back());
    server->Report("RoomCreatedFight");
    for (Seat& seat : battle.seats) seat.state = Seat::State::Fighting;
    if (!battle.IsWar()) server->Report("GameReport");
    for (WirePlayer* player : {&ada, &bo, &cy}) player->Heard();
    return battle;
  }
  std::vector<std::string> Ask(WirePlayer& player, std::string_view event) {
    player.Heard();
    player.Emit(event);
    rig.Run();
    return player.Heard();
  }
  static long Count(const std::vector<std::string>& heard, std::string_view event) {
    return std::ranges::count(heard, event);
  }

  std::shared_ptr<StandInHosting> hosting = std::make_shared<StandInHosting>();
  WireRig rig;
  Battles& battles = rig.backend->Get<Battles>();
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
  std::unique_ptr<ServerLink> server;
};

class LateOutcomeTest : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(LateOutcomeTest);

// Asked before the outcome, twice, the loot waits for it: the winner stays in the battle, and is
// paid and answered once when the outcome comes.
TEST_P(LateOutcomeTest, AWinnerWhoAskedBeforeTheOutcomeIsPaidWhenItComes) {
  LateOutcome world(GetParam());
  Battle& battle = world.Fight();
  const int coins = world.ada.character.wallet.coin;
  world.ada.Emit("LootGame");
  world.ada.Emit("LootGame");
  world.rig.Run(3);
  const std::vector<std::string> waiting = world.ada.Heard();
  EXPECT_EQ(LateOutcome::Count(waiting, "LootCorner"), 0);
  EXPECT_EQ(LateOutcome::Count(waiting, "loadCountry"), 0);
  EXPECT_EQ(world.battles.Find(world.ada.character), &battle);

  world.server->Outcome(battle_protocol::redTeam);
  world.rig.Run(1);
  EXPECT_EQ(LateOutcome::Count(world.ada.Heard(), "LootCorner"), 1);
  EXPECT_GT(world.ada.character.wallet.coin, coins);
  world.Ask(world.ada, "GetArenaReward");
  EXPECT_EQ(world.ada.Last("DisplayRewardArena").Int("VictoryClaim"),
            static_cast<int>(Loot::Outcome::Victory));
  // The loser, who asks in time, sees its defeat.
  EXPECT_EQ(LateOutcome::Count(world.Ask(world.bo, "LootGame"), "LootCorner"), 1);
  world.Ask(world.bo, "GetArenaReward");
  EXPECT_EQ(world.bo.Last("DisplayRewardArena").Int("VictoryClaim"),
            static_cast<int>(Loot::Outcome::Defeat));
}

// An outcome that cannot be saved still ends its battle, so one who had not reached the field by
// then is sent home all the same, and may join another battle; the fighter's loot screen, asked
// for later, sends it home too.
TEST_P(LateOutcomeTest, AnOutcomeThatCouldNotBeSavedStillSendsHomeThoseNotOnTheField) {
  const test::TempFolder folder;
  test::FullDisk disk;
  LateOutcome world(GetParam(), folder.Path("world.db"));
  Battle& battle = world.Fight();
  battle.FindSeat(world.bo.character.Cid())->state = Seat::State::Verified;
  world.bo.Heard();
  disk.Fill();
  world.server->Outcome(battle_protocol::redTeam);
  disk.Empty();
  world.rig.Run(1);
  EXPECT_TRUE(battle.Over());
  EXPECT_EQ(LateOutcome::Count(world.bo.Heard(), "loadCountry"), 1);
  EXPECT_EQ(world.battles.Find(world.bo.character), nullptr);
  EXPECT_EQ(LateOutcome::Count(world.Ask(world.ada, "LootGame"), "loadCountry"), 1);
}

// A hand-made "LootGame" sent mid-fight is no way out: the fighter keeps its place while it
// stays, and one that then deserts gives the place up and is paid nothing when its side wins.
TEST_P(LateOutcomeTest, OneWhoAsksMidFightAndThenDesertsIsPaidNothing) {
  for (const auto& [mode, desertion] : {std::pair{GameMode::Arena, "QuitGameForce"},
                                        {GameMode::LandWar, "LeavingWar"},
                                        {GameMode::LandCaravan, "SafeLeavingWar"}}) {
    SCOPED_TRACE(desertion);
    LateOutcome world(GetParam());
    constexpr int places = 2;
    Battle& battle = world.Fight(mode, places);
    const int coins = world.ada.character.wallet.coin;
    EXPECT_EQ(LateOutcome::Count(world.Ask(world.ada, "LootGame"), "loadCountry"), 0);
    EXPECT_EQ(world.battles.Find(world.ada.character), &battle);
    if (battle.IsWar()) {
      EXPECT_ANY_THROW(world.battles.JoinWar(battle, world.cy.character, battle_protocol::redTeam));
    }

    world.Ask(world.ada, desertion);
    EXPECT_EQ(world.battles.Find(world.ada.character), nullptr);
    if (battle.IsWar()) {
      world.battles.JoinWar(battle, world.cy.character, battle_protocol::redTeam);
      battle.FindSeat(world.cy.character.Cid())->state = Seat::State::Fighting;
    }
    world.server->Outcome(battle_protocol::redTeam);
    world.rig.Run(1);
    EXPECT_EQ(LateOutcome::Count(world.ada.Heard(), "LootCorner"), 0);
    EXPECT_EQ(world.ada.character.wallet.coin, coins);
    EXPECT_THAT(world.Ask(world.ada, "LootGame"), ElementsAre("loadCountry"));
    if (battle.IsWar()) {
      EXPECT_EQ(LateOutcome::Count(world.Ask(world.cy, "LootGame"), "LootCorner"), 1);
      world.Ask(world.cy, "GetArenaReward");
      EXPECT_EQ(world.cy.Last("DisplayRewardArena").Int("VictoryClaim"),
                static_cast<int>(Loot::Outcome::Victory));
    }
  }
}

// A battle's way out is asked again when the backend stalls: the two come together, and the
// second, from one no longer in the battle, sends the player where the first did. A war's portal
// leads to a camp, and the town in its place would take the player there from the camp.
TEST_P(LateOutcomeTest, AWayOutAskedTwiceLeadsWhereTheFirstDid) {
  for (const auto& [mode, exit, way] :
       {std::tuple{GameMode::LandCaravan, "SafeLeavingWar", "TransferToGuildCity"},
        {GameMode::LandWar, "LeavingWar", "loadCountry"},
        {GameMode::Arena, "QuitGameForce", "loadCountry"}}) {
    SCOPED_TRACE(exit);
    LateOutcome world(GetParam());
    world.ada.Listen("TransferToGuildCity");
    world.Fight(mode);
    world.ada.Emit(exit);
    world.ada.Emit(exit);
    world.rig.Run();
    const std::vector<std::string> heard = world.ada.Heard();
    EXPECT_EQ(LateOutcome::Count(heard, way), 2);
    EXPECT_EQ(
        LateOutcome::Count(heard, "loadCountry") + LateOutcome::Count(heard, "TransferToGuildCity"),
        2);
    std::set<int> camps;
    for (const auto& [event, data] : world.ada.transcript) {
      if (event == "TransferToGuildCity") camps.insert(data.Int("map"));
    }
    EXPECT_LE(camps.size(), 1U) << "both lead to one camp";
  }
}

// The camp that a war's portal led to is where a way out asked again leads, whatever its payload,
// and only until the player's next battle: from there, and after it, the town. A link that breaks
// as it goes through leaves no seat held, and its player signs in again to the town.
TEST_P(LateOutcomeTest, APortalsCampIsRememberedOnlyUntilTheNextBattle) {
  LateOutcome world(GetParam());
  world.ada.Listen("TransferToGuildCity");
  const auto camps = [&] {
    std::vector<int> maps;
    for (const auto& [event, data] : world.ada.transcript) {
      if (event == "TransferToGuildCity") maps.push_back(data.Int("map"));
    }
    world.ada.transcript.clear();
    return maps;
  };
  Battle& war = world.Fight(GameMode::LandCaravan);
  war.order.map = 3;
  const int camp = Battles::PortalCamp(war);
  // A camp named in the request is no camp to go to.
  world.ada.Emit("SafeLeavingWar", Json::Object({{"map", 6}}));
  world.ada.Emit("SafeLeavingWar", Json::Object({{"map", std::string(20'000, 'z')}}));
  for (const char* exit : {"LeavingWar", "QuitGameForce", "SafeLeavingWar"}) {
    world.ada.Emit(exit, Json::Object({{"map", -1}}));
  }
  world.rig.Run();
  EXPECT_EQ(LateOutcome::Count(world.ada.Heard(), "loadCountry"), 0);
  EXPECT_EQ(camps(), std::vector<int>(5, camp));

  world.Ask(world.bo, "LeavingWar");
  world.Fight(GameMode::Arena);
  EXPECT_THAT(world.Ask(world.ada, "SafeLeavingWar"), ElementsAre("loadCountry"))
      << "an arena's way out is the town";
  EXPECT_THAT(world.Ask(world.ada, "SafeLeavingWar"), ElementsAre("loadCountry"));
  EXPECT_THAT(camps(), testing::IsEmpty());

  world.Ask(world.bo, "QuitGameForce");
  Battle& next = world.Fight(GameMode::LandWar);
  next.order.map = 4;
  Character& ada = world.ada.character;
  world.ada.Emit("SafeLeavingWar");
  world.ada.Hang();
  world.rig.Run(1);
  EXPECT_EQ(world.battles.Find(ada), nullptr);
  EXPECT_EQ(world.rig.backend->FindPlayer(ada), nullptr);
  WirePlayer back(world.rig, ada);
  EXPECT_EQ(world.battles.Find(ada), nullptr);
  EXPECT_NE(world.rig.backend->FindPlayer(ada), nullptr);
}

// A newer server names those still in the battle at its end. A fighter gone from it, its
// connection to the battle dropped while its link to the backend stands, is paid nothing for the
// side's win and is sent home, as one who quit; a list that is no list, as one that is missing
// from an older server, keeps everyone.
TEST_P(LateOutcomeTest, AFighterGoneFromTheBattleByItsEndIsPaidNothing) {
  struct Case {
    std::string_view what;
    bool isList = true;
    bool namesAda = false;
    bool namesBo = false;
    bool adaStays = false;
  };
  for (const Case& test :
       {Case{"both", true, true, true, true}, Case{"the loser", true, false, true}, Case{"nobody"},
        Case{"no list", false, true, true, true}}) {
    SCOPED_TRACE(test.what);
    LateOutcome world(GetParam());
    Battle& battle = world.Fight();
    const int coins = world.ada.character.wallet.coin;
    std::vector<std::string> present;
    if (test.namesAda) present.push_back(world.ada.character.Cid());
    if (test.namesBo) present.push_back(world.bo.character.Cid());
    world.server->Outcome(battle_protocol::redTeam,
                          test.isList ? Json(present) : Json(world.ada.character.Cid()));
    world.rig.Run(1);
    ASSERT_TRUE(battle.Over());
    EXPECT_EQ(battle.FindSeat(world.ada.character.Cid())->Present(), test.adaStays);
    EXPECT_EQ(LateOutcome::Count(world.ada.Heard(), "loadCountry"), test.adaStays ? 0 : 1);
    EXPECT_EQ(world.ada.character.wallet.coin > coins, test.adaStays);
    EXPECT_THAT(world.Ask(world.ada, "LootGame"),
                ElementsAre(test.adaStays ? "LootCorner" : "loadCountry"));
  }
}

// Arena wins in a row raise the pay, and a loss ends the run. One who leaves the field before the
// outcome has not won either, however it goes: by the way out, by closing the game, or by its
// connection to the battle dropping. Else a fighter on a run would quit a battle going badly and
// keep the run for the next. One who never reached the field deserted nothing.
TEST_P(LateOutcomeTest, AnArenaRunOfWinsEndsWithTheFieldLeft) {
  enum class Way { Quit, Hang, Dropped, NeverArrived };
  for (const auto& [way, what] : {std::pair{Way::Quit, "the way out"},
                                  {Way::Hang, "a closed game"},
                                  {Way::Dropped, "a dropped connection"},
                                  {Way::NeverArrived, "never on the field"}}) {
    SCOPED_TRACE(what);
    const test::TempFolder folder;
    LateOutcome world(GetParam(), folder.Path("world.db"));
    Character& ada = world.ada.character;
    ada.data.Get<Streak>().wins = 3;
    world.rig.Run();
    Battle& battle = world.Fight();
    if (way == Way::Quit) world.Ask(world.ada, "QuitGameForce");
    if (way == Way::Hang) world.ada.Hang();
    if (way == Way::NeverArrived) battle.FindSeat(ada.Cid())->state = Seat::State::Addressed;
    world.rig.Run(1);
    const Json present = way == Way::Dropped
                             ? Json(std::vector{world.bo.character.Cid()})
                             : Json(std::vector{ada.Cid(), world.bo.character.Cid()});
    world.server->Outcome(battle_protocol::blueTeam, present);
    world.rig.Run(1);
    ASSERT_TRUE(battle.Over());
    EXPECT_EQ(ada.data.Get<Streak>().wins, way == Way::NeverArrived ? 3 : 0);
  }
}

// What the battle server reports, sent empty or garbled key by key while the others are
// plausible, fails no handler. A report that ends the battle ends it for those after it, so they
// come last, and the keys whose garbling refuses an outcome come first.
TEST(GarbledReports, FailNoHandler) {
  const std::string_view reports[] = {"RoomCreatedFight", "GetDataNetWork", "GameReport",
                                      "DiedRecords",      "RegisterItem",   "SubmitCaravan",
                                      "GameOutcome",      "CloseLobby"};
  const std::string_view keys[] = {"keycode", "whowin", "whowinPlayer", "cid",     "killed",
                                   "killer",  "slot",   "hits",         "present", "lobbyId"};
  const Json garbage[] = {Json::Object({{"x", 1}}), Json::Array({Json::Object()}), Json("text"),
                          Json(1e300), Json()};
  LateOutcome world(net::Transport::Memory);
  const Battle& battle = world.Fight();
  const Json plausible = Json::Object({{"keycode", world.server->outcomePassword},
                                       {"whowin", battle_protocol::redTeam},
                                       {"whowinPlayer", 0},
                                       {"hits", Json::Array()},
                                       {"present", Json::Array({world.ada.character.Cid()})},
                                       {"cid", world.ada.character.Cid()},
                                       {"killed", world.bo.character.Cid()},
                                       {"killer", world.ada.character.Cid()},
                                       {"slot", 0}});
  for (const std::string_view report : reports) {
    SCOPED_TRACE(report);
    world.server->Send(report, Json::Object());
    for (const std::string_view key : keys) {
      for (const Json& value : garbage) {
        Json data = plausible;
        data.Set(key, value);
        world.server->Send(report, data);
      }
      if (report == "GameOutcome" && key == "whowinPlayer") {
        world.rig.Run();
        EXPECT_FALSE(battle.Over()) << "by an outcome naming no winner";
      }
    }
    world.rig.Run();
  }
  EXPECT_TRUE(battle.Over());
}

// A battle that ends without an outcome, its server lost, or one whose outcome never comes, sends
// the one who waits home with a word, and pays it nothing later.
TEST_P(LateOutcomeTest, AHeldRequestIsAnsweredWhenNoOutcomeComes) {
  for (const bool serverLost : {true, false}) {
    SCOPED_TRACE(serverLost ? "its server is lost" : "its outcome never comes");
    LateOutcome world(GetParam());
    world.Fight();
    const int coins = world.ada.character.wallet.coin;
    world.ada.Emit("LootGame");
    world.rig.Run(1);
    if (serverLost) {
      world.server->Hang();
    } else {
      world.rig.Run(90);
    }
    const std::vector<std::string> heard = world.ada.Heard();
    EXPECT_EQ(LateOutcome::Count(heard, "loadCountry"), 1);
    EXPECT_EQ(LateOutcome::Count(heard, "LootCorner"), 0);
    EXPECT_EQ(world.battles.Find(world.ada.character), nullptr);
    if (serverLost) {
      EXPECT_EQ(world.ada.Last("ErrorData").Text("Error"), "The battle ended without an outcome");
      continue;
    }
    world.server->Outcome(battle_protocol::redTeam);
    world.rig.Run(1);
    EXPECT_EQ(world.ada.character.wallet.coin, coins);
    EXPECT_EQ(LateOutcome::Count(world.ada.Heard(), "LootCorner"), 0);
  }
}

// What a battle was given at its start is what it uses up; a slot bought into meanwhile would be
// emptied by that use.
TEST_P(RoomsTest, BattleItemsAreNotBoughtDuringABattle) {
  Create(ada, duel);
  Ask(ada, "BuyBattleItem", Json::Object({{"id", 2}, {"slot", 1}}));
  Ask(ada, "onStartFight");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.backend->Get<Battles>().Find(ada.character); }, 30));
  const int coins = ada.character.wallet.coin;
  EXPECT_THAT(Ask(ada, "BuyBattleItem", Json::Object({{"id", 3}, {"slot", 1}})),
              Contains("ErrorData"));
  EXPECT_THAT(ada.Last("ErrorData").Text("Error"), HasSubstr("before the battle"));
  EXPECT_EQ(ada.character.wallet.coin, coins);
}

// Only what the shop sells, into a slot of the belt, and for its price.
TEST_P(RoomsTest, ABattleItemIsSoldOnlyForItsPrice) {
  const std::vector<int> belt = BattleItemShop::SlotsOf(ada.character);
  for (const Json& request :
       {Json::Object({{"id", 0}, {"slot", 1}}), Json::Object({{"id", 99}, {"slot", 1}}),
        Json::Object({{"id", 2}, {"slot", 0}})}) {
    EXPECT_THAT(Ask(ada, "BuyBattleItem", request), ElementsAre("ErrorData")) << request.Dump();
  }
  const int price = rig.backend->Table("economy").Int("ItemPrice", 2);
  ASSERT_GT(price, 0);
  ada.character.wallet.coin = price - 1;
  EXPECT_THAT(Ask(ada, "BuyBattleItem", Json::Object({{"id", 2}, {"slot", 1}})),
              ElementsAre("ErrorData"));
  EXPECT_EQ(BattleItemShop::SlotsOf(ada.character), belt);
  EXPECT_EQ(ada.character.wallet.coin, price - 1);
}

// One bought into a slot that holds another, unused, gives that one back for its price: choosing
// again costs the difference, either way, and a wallet at its top takes no refund that passes it.
TEST_P(RoomsTest, ABattleItemBoughtInPlaceOfAnotherGivesThatOneBack) {
  const auto price = [&](int id) { return rig.backend->Table("economy").Int("ItemPrice", id); };
  ASSERT_LT(price(1), price(5));
  ada.character.wallet.coin = 1'000;
  Ask(ada, "BuyBattleItem", Json::Object({{"id", 1}, {"slot", 2}}));
  EXPECT_THAT(Ask(ada, "BuyBattleItem", Json::Object({{"id", 5}, {"slot", 2}})),
              Contains("BItemChange"));
  EXPECT_EQ(ada.character.wallet.coin, 1'000 - price(5));
  Ask(ada, "BuyBattleItem", Json::Object({{"id", 1}, {"slot", 2}}));
  EXPECT_EQ(ada.character.wallet.coin, 1'000 - price(1));
  EXPECT_EQ(BattleItemShop::SlotsOf(ada.character).at(1), 1);

  Ask(ada, "BuyBattleItem", Json::Object({{"id", 5}, {"slot", 2}}));
  ada.character.wallet.coin = mostInWallet;
  EXPECT_THAT(Ask(ada, "BuyBattleItem", Json::Object({{"id", 1}, {"slot", 2}})),
              ElementsAre("ErrorData"));
  EXPECT_EQ(ada.character.wallet.coin, mostInWallet);
  EXPECT_EQ(BattleItemShop::SlotsOf(ada.character).at(1), 5);
}

// A battle item goes into one battle and is used up there: were a player seated at a turn table
// and in a room's battle at once, both would be given the belt, and each would use it. So one at
// a time, and nothing is bought into a belt that a table holds.
TEST_P(RoomsTest, APlayerIsInOneBattleAtATime) {
  const std::string join(battle_protocol::turn_event::join);
  const std::string seated(battle_protocol::turn_event::order);
  for (WirePlayer* player : {&ada, &bo, &cy}) player->Listen(seated);

  Ask(bo, join);
  EXPECT_EQ(bo.Last(seated).Text("Tag"), "P1");
  const std::vector<int> belt = BattleItemShop::SlotsOf(bo.character);
  const int coins = bo.character.wallet.coin;
  EXPECT_THAT(
      Ask(bo, "createRoomArena", Json::Object({{"roomname", "Ours"}, {"arenaModez", duel}})),
      ElementsAre("NotQualify"));
  EXPECT_EQ(rig.backend->Get<Rooms>().RoomOf(bo.character), nullptr);
  EXPECT_THAT(Ask(bo, "BuyBattleItem", Json::Object({{"id", 3}, {"slot", 1}})),
              ElementsAre("ErrorData"));
  EXPECT_EQ(BattleItemShop::SlotsOf(bo.character), belt);
  EXPECT_EQ(bo.character.wallet.coin, coins);

  // Neither a member of a room nor a fighter of a battle sits down at a table.
  Create(cy, duel);
  EXPECT_THAT(Ask(cy, join), ElementsAre("ErrorData"));
  Create(ada, duel);
  Ask(ada, "onStartFight");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.backend->Get<Battles>().Find(ada.character); }, 30));
  EXPECT_THAT(Ask(ada, join), Not(Contains(seated)));
  EXPECT_THAT(ada.Last("ErrorData").Text("Error"), HasSubstr("battle"));
}

}  // namespace
}  // namespace craterwind::practice
