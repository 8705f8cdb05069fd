#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include <gmock/gmock.h>

#include "battle_protocol/vocabulary.h"
#include "desktop/offscreen.h"
#include "desktop/paint/bitmap.h"
#include "engine/draw/drawable.h"
#include "engine/draw/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/text.h"
#include "net/http.h"
#include "net/web_request.h"
#include "practice/battle/battle.h"
#include "practice/features/tutorial.h"
#include "practice/rooms/rooms.h"
#include "practice/social/social_world.h"
#include "rooms/lobby/room_state.h"
#include "rooms/lobby/room_view.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "tests/support/journey.h"
#include "tests/support/lobby_steps.h"
#include "tests/support/readable_names.h"

namespace craterwind::test {
namespace {

using net::Json;
using practice::Room;

Room& RoomOf(Journey& game, Client& member) {
  return *game.Backend().Get<practice::Rooms>().RoomOf(member.Character());
}

void Send(Client& client, std::string_view event, const Json& data = {}) {
  client.Service<session::NetworkClient>().Emit(event, data);
  client.Wait(0.2f);
}

// Counts what the backend hears of one event.
struct Counter : Tracked {
  Counter(Journey& game, std::string event) {
    game.Backend().On(std::move(event), this, [this](auto&, auto&) { ++count; });
  }
  int count = 0;
};

Json RoomList(int count) {
  Json list = Json::Object();
  for (int index = 0; index < count; ++index) {
    list.Set(std::to_string(index), Json::Object({{"id", 2001 + index},
                                                  {"roomname", fmt::format("Hall {}", index)},
                                                  {"slotstatus1", 2},
                                                  {"slotstatus2", 1 + index % 2},
                                                  {"slotstatus3", 0},
                                                  {"roomstatus", index == 3 ? 1 : 0},
                                                  {"hadPass", index == 2 ? 1 : 0}}));
  }
  return list.Set("pref", Json::Object({{"roomcount", count}}));
}

TEST(Lobby, TheBackendOpensAndClosesModes) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openArena");
  ada.Shot("rooms/arena_modes");
  EXPECT_FALSE(ada.Reads("Event Closed"));
  EXPECT_FALSE(ada.Reads("Land War"));

  Json modes = Json::Object();
  for (int mode = 3; mode <= 9; ++mode) modes.Set(fmt::format("ArenaMode{}", mode), mode != 5);
  ada.Player().Emit("UpdateArenaMode", modes);
  ada.WaitForText("Event Closed");
  EXPECT_FALSE(ada.CanTap("Clan Battle 2v2"));
  EXPECT_TRUE(ada.CanTap("Clan Battle 3v3"));
  EXPECT_TRUE(ada.Shows("Land War"));
}

TEST(Lobby, TheListIsPagedAndPolledWhileItIsOpen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Counter polls(game, "updateArenaList");
  OpenList(ada, "openArena", "Skirmish");
  ada.WaitForText("No rooms yet");
  EXPECT_EQ(ada.TextOf("pagesText"), "Page: 0/0");
  ada.Shot("rooms/list_empty");

  ada.Player().Emit("updateArenaList", RoomList(7));
  ada.WaitForText("Hall 5");
  ada.Shot("rooms/list");
  EXPECT_TRUE(ada.Reads("1/2"));
  EXPECT_FALSE(ada.Reads("Hall 6"));
  EXPECT_FALSE(ada.CanTap("prevBtn"));
  ada.Tap("nextBtn");
  EXPECT_TRUE(ada.Reads("Hall 6"));
  EXPECT_FALSE(ada.CanTap("nextBtn"));

  // The list shrinks under the second page.
  ada.Player().Emit("updateArenaList", RoomList(6));
  ada.Wait(0.2f);
  EXPECT_FALSE(ada.Reads("Hall"));
  ada.Tap("prevBtn");
  ada.Tap("Hall 0");
  ada.WaitForText("Room not available");
  // Emptied, it keeps no page that is gone.
  ada.Player().Emit("updateArenaList", RoomList(0));
  ada.WaitForText("No rooms yet");
  EXPECT_EQ(ada.TextOf("pagesText"), "Page: 0/0");

  // The shop opens over the list, and the list is there after it.
  ada.Tap("lobbyShopBtn");
  ada.WaitFor("closeShopBtn");
  ada.Shot("rooms/list_shop");
  ada.Tap("closeShopBtn");
  EXPECT_TRUE(ada.CanTap("createRoomBtn"));

  ada.Wait(5);
  ada.Tap("closeButtonArena");
  ada.Wait(11);
  EXPECT_EQ(polls.count, 2);
}

TEST(Lobby, ARefusalReachesTheLobbyThatAsked) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openDungeons");
  ada.Shot("rooms/dungeon_menu");
  ada.Tap("Black Fortress");
  ada.WaitFor("Create Room");
  ada.Tap("Create Room");
  ada.Tap("isPass");
  ada.Shot("rooms/create_dialog");
  ada.Tap("ConfirmRoomBtn");
  ada.WaitForText("Not Qualify For Requirements");
  CloseList(ada);

  OpenList(ada, "openArena", "Couple Arena");
  CreateRoom(ada, "Just me");
  ada.Tap("StartFight");
  ada.WaitForText("Not Enough Player");
  EXPECT_TRUE(RoomOf(game, ada).Waiting());
}

TEST(Lobby, ALostDungeonRoomClosesItsOwnView) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  OpenList(ada, "openDungeons", "Buzzing Orchard");
  CreateRoom(ada, "Bugs");
  ada.Tap("Invite");
  ada.WaitFor("closeInvite");
  game.Backend().Get<practice::Rooms>().all.clear();
  ada.WaitForText("Room Not Found");
  EXPECT_FALSE(ada.Reads("ROOM ID"));
  EXPECT_FALSE(ada.Shows("closeInvite"));
}

TEST(Lobby, ALostRoomStopsItsPollAndLeavesNothingToTheNext) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Counter polls(game, "updateRoomArena");
  ada.Tap("openArena");
  ada.Tap("Arena Duel");
  ada.WaitFor("StartFight");
  ada.Shot("rooms/room_duel");
  EXPECT_TRUE(ada.Shows("TrewardObj"));
  EXPECT_FALSE(ada.Shows("InviteItemPanel"));
  EXPECT_FALSE(ada.Shows("slot2"));

  ada.Tap("battleItem1");
  game.Backend().Get<practice::Rooms>().all.clear();
  ada.WaitForText("Room Not Found");
  EXPECT_FALSE(ada.Shows("itemPanel"));
  ada.Wait(11);
  EXPECT_EQ(polls.count, 1);

  // The next room of such a mode has its own reward tier.
  ada.Character().data.Get<practice::Streak>().wins = 2;
  ada.Tap("openArena");
  ada.Tap("Arena Duel");
  ada.WaitFor("StartFight");
  ASSERT_TRUE(ada.Shows("TrewardObj"));
  EXPECT_EQ(ada.Find<ui::Image>("TLevelBgWin").PictureName(), "items/level_shield/tier3");

  // A faulty first state draws nothing, not even the tier: the next sound one draws it.
  ada.Character().data.Get<practice::Streak>().wins = 0;
  ada.GetRuntime().ExpectFault("\"id\" is missing");
  ada.Service<session::NetworkClient>().Raise("OpenCreateRoom",
                                              Json::Object({{"arenaMode", 7}, {"ArenaWin", 4}}));
  ada.Wait(6);
  EXPECT_EQ(ada.Find<ui::Image>("TLevelBgWin").PictureName(), "items/level_shield/tier1");
  LeaveRoom(ada);
  TapWhenReady(ada, "closeButtonArenaMode");

  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Again");
  EXPECT_EQ(ada.TextOf("roomTitle"), "Skirmish");
  EXPECT_FALSE(ada.Shows("TrewardObj"));
}

TEST(Lobby, AStartCanBeCancelledAndTheRoomOutlivesItsOwner) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin", [](auto& character) { character.look.mount = 3; });
  Client& cid = game.NewPlayer("Cidney");
  OpenList(ada, "openArena", "Clan Battle 3v3");
  CreateRoom(ada, "Three");
  OpenList(bob, "openArena", "Clan Battle 3v3");
  TapWhenReady(bob, "Three");
  TapWhenReady(bob, "Ready");
  ada.Tap("slot3/closeBtn");
  ada.WaitForText("Ready!");
  ada.Wait(1);
  ada.Shot("rooms/room_party");

  OpenList(cid, "openArena", "Clan Battle 3v3");
  TapWhenReady(cid, "Three");
  cid.WaitForText("Full Room");

  ada.Tap("StartFight");
  ada.WaitUntil([&] { return ada.Shows("Timer1") && ada.TextOf("Timer1") == "3"; });
  ada.Shot("rooms/room_searching");
  EXPECT_FALSE(bob.CanTap("CloseRoomBtn"));
  EXPECT_FALSE(bob.CanTap("CancelReadyFight"));
  EXPECT_FALSE(ada.Shows("kickBtn"));
  ada.Tap("CancelStart");
  bob.WaitFor("CloseRoomBtn");
  EXPECT_FALSE(bob.Shows("TimerBox"));

  game.Quit(ada);
  bob.WaitFor("StartFight");
  LeaveRoom(bob);
  bob.WaitForText("No rooms yet");
}

// A grey Start and a lone ready mark each say what the room waits for.
TEST(Lobby, TheRoomSaysWhomItWaitsFor) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Pair");
  EXPECT_FALSE(ada.Shows("startHint"));
  OpenList(bob, "openArena", "Skirmish");
  TapWhenReady(bob, "Pair");
  bob.WaitFor("Ready");
  const auto says = [](Client& player, std::string_view text) {
    return player.Shows("startHint") && player.TextOf("startHint") == text;
  };
  ada.WaitUntil([&] { return says(ada, "Not everyone is ready yet"); });
  EXPECT_FALSE(ada.CanTap("StartFight"));
  EXPECT_FALSE(bob.Shows("startHint"));
  ada.Shot("rooms/room_not_ready");

  TapWhenReady(bob, "Ready");
  bob.WaitUntil([&] { return says(bob, "Waiting for the leader to start"); });
  ada.WaitFor("StartFight");
  EXPECT_FALSE(ada.Shows("startHint"));
  bob.Shot("rooms/room_ready_member");

  TapWhenReady(bob, "CancelReadyFight");
  ada.WaitUntil([&] { return says(ada, "Not everyone is ready yet"); });
  EXPECT_FALSE(bob.Shows("startHint"));
}

// Each Escape goes back one step, and out of a room only once the player has said so.
TEST(Lobby, EscapeGoesBackOneStepAndARoomAsksBeforeItIsLeft) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Mine");
  ada.PressKey("Escape");
  ada.Shot("rooms/leave_question");
  EXPECT_TRUE(ada.CanTap("leaveRoomBtn"));
  ada.PressKey("Escape");
  EXPECT_FALSE(ada.Shows("leaveRoomBtn"));
  ada.Wait(0.5f);
  ASSERT_NE(game.Backend().Get<practice::Rooms>().RoomOf(ada.Character()), nullptr);

  ada.PressKey("Escape");
  ada.PressKey("Return");
  ada.WaitFor("Create Room");
  EXPECT_EQ(game.Backend().Get<practice::Rooms>().RoomOf(ada.Character()), nullptr);
  ada.PressKey("Escape");
  ada.WaitFor("Arena Duel");
  ada.PressKey("Escape");
  ada.WaitFor("openArena");
  EXPECT_FALSE(ada.Shows("Arena Duel"));

  // A room without a list is left for the cards.
  ada.Tap("openArena");
  ada.Tap("Arena Duel");
  ada.WaitFor("StartFight");
  LeaveRoom(ada);
  ada.WaitFor("Skirmish");
}

// A lone room gets bots of its players' level, a newcomer's as a veteran's.
TEST(Lobby, BotsAreOfThePlayersLevel) {
  for (const int level : {2, 30}) {
    Journey game;
    Client& ada = game.NewPlayer("Adaline", [&](auto& character) { character.level = level; });
    for (const char* mode : {"Arena Duel", "Skirmish"}) {
      if (std::string_view(mode) == "Skirmish") {
        OpenList(ada, "openArena", mode);
        CreateRoom(ada, "Bots");
      } else {
        ada.Tap("openArena");
        ada.Tap(mode);
      }
      TapWhenReady(ada, "StartFight");
      ada.WaitUntil([&] { return bool(RoomOf(game, ada).battle); }, 15);
      EXPECT_EQ(RoomOf(game, ada).battle->order.bots.level, level) << mode;
      ada.WaitForScene("MapRT", 30);
      ada.Service<session::NetworkClient>().Emit("QuitGameForce");
      ada.WaitForTown(30);
    }
  }
}

// The tiles of prize, win and loss are buttons: a tap says what they bring.
TEST(Lobby, TheRewardTilesSayWhatAWinAndALossBring) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openArena");
  ada.Tap("Arena Duel");
  ada.WaitFor("StartFight");
  ada.WaitFor("TrewardObj");
  ada.Tap("rewardInfoBtn");
  EXPECT_TRUE(ada.Shows("tierInfo") && ada.Shows("prizeInfo"));
  EXPECT_EQ(ada.TextOf("prizeInfo"), "Prize: every winner finds a Queen Treasure.");
  EXPECT_FALSE(ada.Shows("plainInfo"));
  ada.Shot("rooms/reward_info");
  ada.PressKey("Escape");
  EXPECT_FALSE(ada.Shows("RewardInfo"));
  EXPECT_TRUE(ada.CanTap("StartFight"));
}

TEST(Lobby, OnlyTheOwnerArrangesTheRoom) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  MeetInDungeonRoom(ada, bob);
  bob.Shot("rooms/room_member");

  const auto slot = [](int number) { return Json::Object({{"roomid", "x"}, {"slotid", number}}); };
  Send(bob, "kickSlotDungeon", slot(1));
  Send(bob, "closeSlotDungeon", slot(3));
  Send(bob, "onStartFightDungeon");
  Send(ada, "onStartFightDungeon");  // before Bobbin is ready
  Send(ada, "kickSlotDungeon", slot(1));
  Send(ada, "kickSlotDungeon", slot(-7));

  const Room& room = RoomOf(game, ada);
  EXPECT_EQ(room.Size(), 2);
  EXPECT_TRUE(room.places[2].open);
  EXPECT_TRUE(room.Waiting());
}

// Three of `names`, all of `guild`, in one room: their plates keep apart, and whole and readable.
void ExpectPlatesOfAFullRoomApart(const std::vector<std::string>& names, const std::string& guild,
                                  std::string_view shot) {
  Journey game;
  std::vector<Client*> party;
  for (const std::string& name : names) {
    party.push_back(&game.NewPlayer(name, [&](auto& character) {
      character.level = 100;
      character.guildName = guild;
      character.guildPos = 9;  // of the longest title, "Lieutenant General"
    }));
  }
  Client& ada = *party[0];
  MeetInDungeonRoom(ada, *party[1]);
  OpenList(*party[2], "openDungeons", "Buzzing Orchard");
  TapWhenReady(*party[2], "Bugs");
  party[2]->WaitFor("Ready");
  ada.Wait(1);
  ada.ShotEverySize(shot);

  // A plate is laid out in the units of a canvas of its own, drawn at the scale of the slot's
  // stage.
  Object& room = ada.Find<rooms::RoomView>("ArenaRoom").GetObject();
  const auto slot = [&](int number) -> Object& { return room.Part(fmt::format("slot{}", number)); };
  const float pitch = slot(2).Get<ui::Widget>().Box().min.x - slot(1).Get<ui::Widget>().Box().min.x;
  for (int number = 1; number <= 3; ++number) {
    const float scale = slot(number).FindAllBelow<ui::Stage>().front()->unit /
                        slot(number).FindAllBelow<ui::Canvas>().front()->unit;
    float left = 0;
    float right = 0;
    for (const char* part :
         {"ShieldImg", "CharNameTMP", "genderImg", "GuildNameTMP", "PosNameTMP"}) {
      const Rect box = slot(number).Part<ui::Widget>(part).WindowBox();
      left = std::min(left, box.min.x);
      right = std::max(right, box.Max().x);
    }
    EXPECT_LT((right - left) * scale, pitch) << "slot " << number;
    // The room is wide enough that no name need be cut short, nor shrunk past reading.
    for (const char* part : {"CharNameTMP", "GuildNameTMP"}) {
      const auto& text = slot(number).Part<ui::Text>(part);
      EXPECT_FALSE(text.IsCut()) << "slot " << number << ": " << part;
      EXPECT_GE(text.DrawnSize(), 12) << "slot " << number << ": " << part;
    }
  }
}

// Names and guilds of the most that their rules allow, side by side: of the widest Latin letters,
// and of Cyrillic capitals, which the fallback face draws a third wider in bold.
TEST(Lobby, ThePlatesOfAFullRoomKeepApart) {
  const struct {
    std::vector<std::string> names;
    std::string guild;
    std::string_view shot;
  } rooms[] = {
      {{"WMWMWMWMWMWMWM", "MWMWMWMWMWMWMW", "WWWWWWWWWWWWWW"},
       "WWWWWWWWWWWWWWWWWWWW",
       "rooms/room_of_three"},
      {{"ЩЩЩЩЩЩЩЩЩЩЩЩЩЩ", "ШШШШШШШШШШШШШШ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
       "ШШШШШШШШШШШШШШШШШШШШ",
       "rooms/room_of_three_cyrillic"},
  };
  for (const auto& [names, guild, shot] : rooms) {
    SCOPED_TRACE(shot);
    ExpectPlatesOfAFullRoomApart(names, guild, shot);
  }
}

// The widest mount of all, in each place of a full room: no figure's paint reaches into the next
// one's, nor the next one's into the room's edge.
TEST(Lobby, MountedFiguresOfAFullRoomKeepApart) {
  Journey game;
  std::vector<Client*> party;
  for (const char* name : {"Adaline", "Bertram", "Cydonie"}) {
    party.push_back(&game.NewPlayer(
        name, [](auto& character) { character.look.mount = battle_protocol::mount::fireDragon; }));
  }
  Client& ada = *party[0];
  MeetInDungeonRoom(ada, *party[1]);
  OpenList(*party[2], "openDungeons", "Buzzing Orchard");
  TapWhenReady(*party[2], "Bugs");
  party[2]->WaitFor("Ready");
  ada.Wait(1);
  ada.Shot("rooms/room_of_three_mounted");
  Object& room = ada.Find<rooms::RoomView>("ArenaRoom").GetObject();
  const auto slot = [&](int number) -> Object& { return room.Part(fmt::format("slot{}", number)); };
  // Each figure painted alone, as the pictures' boxes hold much clear margin.
  const Vec2 window{1280, 720};
  const auto paint = [&](int shown) {
    for (int number = 1; number <= 3; ++number) slot(number).Part("Player").Show(number == shown);
    DrawList list;
    DrawFrame(ada.GetRuntime(), window, list);
    return SharedOffscreen().Paint(list, window);
  };
  const desktop::Bitmap none = paint(0);
  std::array<std::pair<int, int>, 3> columns;
  for (int at = 0; at < 3; ++at) {
    const desktop::Bitmap painted = paint(at + 1);
    int left = painted.Width();
    int right = -1;
    for (int y = 0; y < painted.Height(); ++y) {
      for (int x = 0; x < painted.Width(); ++x) {
        if (painted.Row(y)[x] == none.Row(y)[x]) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    ASSERT_LE(left, right) << "slot " << at + 1 << " paints nothing";
    columns[at] = {left, right};
  }
  for (int at = 0; at + 1 < 3; ++at) {
    EXPECT_LT(columns[at].second, columns[at + 1].first)
        << "slot " << at + 1 << " paints to " << columns[at].second << ", slot " << at + 2
        << " from " << columns[at + 1].first;
  }
}

TEST(Lobby, RightsFollowTheOwnersSlot) {
  using rooms::SlotStatus;
  rooms::RoomState room{.owner = 2,
                        .slots = {{{SlotStatus::Taken, "7", true},
                                   {SlotStatus::Taken, "8", false},
                                   {SlotStatus::Open, "0", false}}}};
  EXPECT_TRUE(RightsOf(room, "8").owner);
  EXPECT_TRUE(RightsOf(room, "8").othersReady);
  EXPECT_FALSE(RightsOf(room, "7").MayPrepare());
  EXPECT_FALSE(RightsOf(room, "9").seated);
  room.slots[2] = {SlotStatus::Taken, "9", false};
  EXPECT_FALSE(RightsOf(room, "8").othersReady);
  room.owner = 4;
  EXPECT_FALSE(RightsOf(room, "8").owner);
}

TEST(BattleItems, AreBoughtOnceAndShownInBothLobbies) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.wallet.coin = 100; });
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Shopping");
  const auto buy = [&](const char* slot, const char* item) {
    ada.Tap(slot);
    ada.Tap(item);
    ada.Wait(0.2f);
  };
  ada.Tap("battleItem2");
  ada.Shot("rooms/item_picker");
  ada.Tap("closeItem");

  buy("battleItem2", "Potion");
  buy("battleItem2", "Potion");
  EXPECT_EQ(ada.Character().wallet.coin, 20);
  buy("battleItem1", "Ice Bomb");
  EXPECT_TRUE(ada.Reads("Insufficient Coins"));
  ada.Player().Emit("BItemChange", Json::Object({{"Slot", 3}, {"NewItem", 99}}));

  LeaveRoom(ada);
  CloseList(ada);
  OpenList(ada, "openDungeons", "Buzzing Orchard");
  CreateRoom(ada, "Bugs");
  EXPECT_EQ(ada.Find<ui::Image>("battleItem2/iSlot").PictureName(), "fighter/skill/item_2");
  EXPECT_TRUE(ada.Shows("battleItem1/iEmpty"));
}

// Only the player's own friends are offered, those online first, and the partner before them.
TEST(Invitations, ThePartnerComesFirstAndReopeningDoublesNothing) {
  Journey game;
  Client& abe = game.NewPlayer("Absent Abe");
  const int abeId = abe.Character().id;
  game.Quit(abe);
  // Names may be 14 letters, of the widest, and a guild's 20.
  const std::string cidney = "CWMWMWMWMWMWMW";
  const std::string guild = "WWWWWWWWWWWWWWWWWWWW";
  Client& cid = game.NewPlayer(cidney, [&](practice::Character& character) {
    character.guildName = guild;
    character.guildPos = 9;  // of the longest title, "Lieutenant General"
  });
  const int cidneyId = cid.Character().id;
  game.NewPlayer("Stranger Stan");
  Client& bob = game.NewPlayer("Bobbin");
  Client& ada = game.NewPlayer("Adaline", [&](practice::Character& own) {
    own.partnerCid = bob.Character().Cid();
    own.data.Get<practice::FriendList>().ids = {abeId, bob.Character().id, cidneyId};
  });
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Us");
  auto& invite = ada.Find<ui::Button>("InviteItemPanel");
  invite.clicked.Emit();
  invite.clicked.Emit();
  ada.Wait(1);
  ada.ShotEverySize("rooms/invite_panel");
  // Whole on its row, not cut short (the town behind shows it whole on the plate too); the guild
  // lost its last four letters to an ellipsis.
  EXPECT_THAT(ada.DrawnLines(), testing::Not(testing::Contains(testing::AllOf(
                                    testing::StartsWith("CWMW"), testing::EndsWith("…")))));
  ExpectNamesWhole(ada, {guild}, "rooms/invite_panel");

  std::vector<std::string> names;
  for (Object* row : ada.Find("MyListPos").GetObject().Children()) {
    names.push_back(row->Part<ui::Text>("NameTxt").GetText());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Bobbin", cidney, "Absent Abe"}));
  ada.Tap("guildTab");
  ada.WaitForText("Nobody to invite");
}

// A name of fourteen Cyrillic capitals, a third wider in bold than W, on a friend's row to invite
// and on the invitation that it sends: whole, and readable.
TEST(Invitations, AWideCyrillicNameShowsWholeOnItsBadge) {
  std::string wide;
  for (int letter = 0; letter < 14; ++letter) wide += "Щ";
  Journey game;
  Client& bob = game.NewPlayer(wide);
  Client& ada = game.NewPlayer("Adaline", [&](practice::Character& own) {
    own.data.Get<practice::FriendList>().ids = {bob.Character().id};
  });
  bob.Character().data.Get<practice::FriendList>().ids = {ada.Character().id};
  OpenList(bob, "openArena", "Skirmish");
  CreateRoom(bob, "Mine");
  bob.Tap("Invite");
  bob.WaitUntil([&] { return bob.CanTap("InviteBtn"); });
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Us");
  ada.Tap("Invite");
  ada.WaitForText(wide);
  ada.ShotEverySize("rooms/invite_panel_cyrillic_name");
  ExpectNamesWhole(ada, {wide}, "the row to invite");
  ada.Tap("closeInvite");
  LeaveRoom(ada);
  bob.Tap("InviteBtn");
  ada.WaitUntil([&] { return ada.CanTap("acceptBtn"); });
  ada.Wait(0.5f);  // it pops up
  ada.ShotEverySize("rooms/invitation_cyrillic_name");
  ExpectNamesWhole(ada, {wide}, "the invitation");
}

// On a stalled backend the lists say that they wait and give up with a word; an empty one offers to
// ask again, for the tab on show.
TEST(Invitations, AListThatGetsNoAnswerOffersToAskAgain) {
  Journey game;
  const int cidneyId = game.NewPlayer("Cidney").Character().id;
  Client& ada = game.NewPlayer("Adaline", [&](practice::Character& own) {
    own.data.Get<practice::FriendList>().ids = {cidneyId};
  });
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Us");
  game.StallBackend(true);
  ada.Tap("InviteItemPanel");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_FALSE(ada.Shows("nobody")) << "nobody can say whom there is to invite";
  ada.ShotEverySize("rooms/invite_ask_again");
  game.StallBackend(false);
  ada.Tap("Ask again");
  ada.WaitForText("Cidney");
  EXPECT_FALSE(ada.Shows("Ask again"));

  game.StallBackend(true);
  ada.Tap("guildTab");
  ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  game.StallBackend(false);
  ada.Tap("Ask again");
  ada.WaitForText("Nobody to invite");
  EXPECT_TRUE(ada.Find<ui::Toggle>("guildTab").IsOn());
  EXPECT_FALSE(ada.Shows("Ask again"));
}

// The partner's row is not the friends' list: standing alone after the friends' list got no
// answer, it read as a player without friends, with no way to ask for them again.
TEST(Invitations, APartnerAloneIsNoAnswerForTheFriends) {
  Journey game;
  Client& bob = game.NewPlayer("Bobbin");
  Client& ada = game.NewPlayer(
      "Adaline", [&](practice::Character& own) { own.partnerCid = bob.Character().Cid(); });
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Us");
  // The partner is answered; the friends, asked for next, are not.
  game.network->requestTap = [](std::string_view, net::HttpRequest& request) {
    if (request.Path() == "/invite/mylist") request.target = "/invite/lost";
  };
  ada.Tap("InviteItemPanel");
  ada.WaitForText("No Answer! Try Again");
  EXPECT_TRUE(ada.CanTap("Ask again"));
  EXPECT_FALSE(ada.Shows("nobody"));
  EXPECT_TRUE(ada.Find("MyListPos").GetObject().Children().empty())
      << "the partner's row would stand for the whole list";

  game.network->requestTap = {};
  ada.Tap("Ask again");
  ada.WaitUntil([&] { return ada.Shows("partnerMark"); });
  EXPECT_FALSE(ada.Shows("Ask again"));
  EXPECT_EQ(ada.Find("MyListPos").GetObject().Children().size(), 1U);
}

// The sign-in named no partner; a wedding since then puts the new partner first at once.
TEST(Invitations, AWeddingSinceTheSignInShowsAtTheNextOpening) {
  Journey game;
  const int cidneyId = game.NewPlayer("Cidney").Character().id;
  Client& bob = game.NewPlayer("Bobbin", [](practice::Character& own) { own.wallet.gem = 5'000; });
  Client& ada = game.NewPlayer("Adaline", [&](practice::Character& own) {
    own.data.Get<practice::FriendList>().ids = {cidneyId};
  });
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Us");
  Send(bob, "SendProposal", Json::Object({{"charId", ada.Character().Cid()}}));
  Send(ada, "AcceptProposal", Json::Object({{"charId", bob.Character().Cid()}}));
  ASSERT_EQ(ada.Character().partnerCid, bob.Character().Cid());

  // Accepted by wire, the proposal's own panel still stands over the room.
  ada.Find<ui::Button>("InviteItemPanel").clicked.Emit();
  ada.Wait(1);
  std::vector<std::string> names;
  for (Object* row : ada.Find("MyListPos").GetObject().Children()) {
    names.push_back(row->Part<ui::Text>("NameTxt").GetText());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Bobbin", "Cidney"}));
  EXPECT_TRUE(ada.Shows("partnerMark"));
}

TEST(Invitations, ExpireAndHeedTheSettings) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const auto invite = [&](const char* gid) {
    ada.Player().Emit("InvitePlayer", Json(*Json::Parse(R"({"level": 500, "cid": "9",
        "charName": "Stranger", "roomId": "1", "roomType": 2, "modeType": 77, "gender": 2,
        "hadPass": 0})"))
                                          .Set("gid", gid));
    ada.Wait(0.5f);
  };
  // Which switch turned off hides an invitation from a host of which guild, for Ada in which.
  struct Heeds {
    const char* own;
    const char* off;
    const char* gid;
    bool shown;
  };
  for (const auto& [own, off, gid, shown] :
       {Heeds{"5", "InviteG", "5", false}, Heeds{"5", "InviteG", "6", true},
        Heeds{"5", "InviteNG", "6", false}, Heeds{"5", "InviteNG", "0", false},
        // No guild is no guild in common: a guildless host is one of everyone else.
        Heeds{"0", "InviteNG", "0", false}, Heeds{"0", "InviteG", "0", true}}) {
    SCOPED_TRACE(fmt::format("in guild {}, {} off, from guild {}", own, off, gid));
    ada.Service<session::UserAccountManager>().MyGuildId = own;
    for (const char* key : {"InviteG", "InviteNG"}) {
      ada.machine.settings->SetInt(key, key == std::string_view(off) ? 1 : 0);
    }
    invite(gid);
    EXPECT_EQ(ada.Reads("Stranger"), shown);
    if (ada.Reads("Stranger")) ada.Find<ui::Button>("declineAllBtn").clicked.Emit();
    ada.Wait(0.5f);
  }
  ada.Service<session::UserAccountManager>().MyGuildId = "0";
  ada.machine.settings->SetInt("InviteNG", 0);
  ada.machine.settings->SetInt("InviteG", 1);
  invite("5");
  ada.Wait(13);
  EXPECT_TRUE(ada.Reads("Stranger"));
  ada.Wait(1);
  EXPECT_FALSE(ada.Reads("Stranger"));

  for (int count = 0; count < 5; ++count) invite("5");
  ada.CheckLayout("a heap of invitations");
  ada.Find<ui::Button>("declineAllBtn").clicked.Emit();
  EXPECT_FALSE(ada.Reads("Stranger"));
}

// A newcomer reads the welcome note first: an invitation that comes meanwhile waits out of sight,
// its time with it, rather than lie over the note.
TEST(Invitations, WaitForTheWelcomeNote) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ASSERT_TRUE(ada.Shows("welcomeBtn"));
  ada.Player().Emit("InvitePlayer", *Json::Parse(R"({"level": 5, "cid": "9", "gid": "0",
      "charName": "Stranger", "roomId": "1", "roomType": 2, "modeType": 77, "gender": 2,
      "hadPass": 0})"));
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("acceptBtn"));
  ada.Wait(19);
  ada.Tap("welcomeBtn");
  ada.Step(2);
  EXPECT_TRUE(ada.CanTap("acceptBtn"));
  EXPECT_GE(std::stoi(ada.TextOf("TimerText")), 14);
  ada.Wait(0.5f);
  ada.Shot("rooms/invitation_after_welcome");
}

// Once read, the welcome note stays closed until the town is entered again: a look at the
// dungeons, or at the training room, brought it back over the town at each return.
TEST(Invitations, TheWelcomeNoteIsNotBroughtBackByAReturnFromTheDungeons) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ada.Tap("welcomeBtn");
  ada.Tap("openDungeons");
  ada.WaitFor("Training Ground");
  ada.PressKey("Escape");
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.Shows("welcomeBtn"));
  EXPECT_TRUE(ada.Shows("tutorialStage")) << "the way to the first battle is still pointed at";

  ada.Tap("openDungeons");
  ada.Tap("Training Ground");
  LeaveRoom(ada);
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("CloseRoomBtn"));
  EXPECT_FALSE(ada.Shows("welcomeBtn"));
  EXPECT_TRUE(ada.Shows("tutorialStage"));
}

TEST(Invitations, LeadFromARoomOfOneLobbyIntoTheOther) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  ada.Character().data.Get<practice::FriendList>().ids = {bob.Character().id};
  OpenList(bob, "openArena", "Skirmish");
  CreateRoom(bob, "Mine");
  OpenList(ada, "openDungeons", "Buzzing Orchard");
  CreateRoom(ada, "Bugs", "a \"quoted\" word");
  ada.Tap("Invite");
  TapWhenReady(ada, "InviteBtn");
  TapWhenReady(bob, "acceptBtn");
  bob.WaitFor("Ready");
  bob.Wait(6);
  EXPECT_EQ(bob.TextOf("roomTitle"), "Buzzing Orchard");
  EXPECT_EQ(game.Backend().Get<practice::Rooms>().all.size(), 1);
}

// A friend below the dungeon's level could only be turned away at its door: the host reads why,
// and the friend is not called.
TEST(Invitations, AFriendBelowTheDungeonsLevelIsNotCalled) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  ada.Character().data.Get<practice::FriendList>().ids = {bob.Character().id};
  ada.Character().level = 12;
  OpenList(ada, "openDungeons", "Black Fortress");
  CreateRoom(ada, "Walls");
  ada.Tap("Invite");
  TapWhenReady(ada, "InviteBtn");
  ada.WaitForText("That player's level is too low for this room");
  ada.Shot("rooms/invite_below_level");
  bob.Wait(1);
  EXPECT_FALSE(bob.Shows("acceptBtn"));
}

// The training ground takes nobody whose lesson is behind it, whatever the level: the newcomer
// who calls such a friend there reads that reason.
TEST(Invitations, AFriendPastTheTrainingGroundIsNotCalledThere) {
  Journey game;
  Client& ada = game.NewPlayer(
      "Adaline", [](practice::Character& host) { host.tutorial = practice::Tutorial::Dungeon; });
  Client& bob = game.NewPlayer("Bobbin");
  ada.Character().data.Get<practice::FriendList>().ids = {bob.Character().id};
  TapWhenReady(ada, "Let's go!");
  TapWhenReady(ada, "openDungeons");
  TapWhenReady(ada, "Training Ground");
  TapWhenReady(ada, "Invite");
  TapWhenReady(ada, "InviteBtn");
  ada.WaitForText("That player is past the training ground");
  ada.Shot("rooms/invite_past_lesson");
  bob.Wait(1);
  EXPECT_FALSE(bob.Shows("acceptBtn"));
}

// An answer lost on the way, as when the tap came while the link was down, must not cover the
// lobby for good.
TEST(Lobby, ItsBlockLetsGoWhenNoAnswerComes) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  OpenList(ada, "openArena", "Skirmish");
  ada.Tap("Create Room");
  ada.Type("troomName", "Lost");
  ada.TapUnanswered("ConfirmRoomBtn", "closeButtonArena");
  ada.WaitFor("CloseRoomBtn");
  ada.Tap("CloseRoomBtn");
  ada.TapUnanswered("leaveRoomBtn", "CloseRoomBtn");
}

// The list is polled unlocked, so that the player may create or join under it; its first answer,
// though, is waited for as every screen's is: on a slow backend the list stood blank with no word,
// and stayed so while nothing came.
TEST(Lobby, TheFirstListSaysThatItWaitsAndGivesUp) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openArena");
  game.StallBackend(true);
  ada.Tap("Skirmish");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("Create Room"));
  ada.Shot("rooms/list_waiting");
  ada.Wait(session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
  EXPECT_TRUE(ada.CanTap("Create Room"));
  // The list that the give-up leaves blank offers to ask again, and asking waits as before.
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.ShotEverySize("rooms/list_ask_again");
  ada.Tap("Ask again");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.Shows("Ask again"));
  ada.Wait(session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.CanTap("Ask again"));
  game.StallBackend(false);
  ada.WaitForText("No rooms yet");
  EXPECT_FALSE(ada.Shows("Ask again")) << "a late answer fills the list";
  ada.Tap("closeButtonArena");
  ada.Tap("Skirmish");
  ada.WaitForText("No rooms yet");
  EXPECT_FALSE(ada.Shows("Ask again")) << "a new opening starts without it";

  // A later list, or one that crosses a request, lets go of no other wait.
  game.StallBackend(true);
  ada.Tap("Create Room");
  ada.Type("troomName", "Slow");
  ada.Tap("ConfirmRoomBtn");
  ada.Player().Emit("updateArenaList", RoomList(1));
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment...")) << "the creation still waits";
  game.StallBackend(false);
  ada.WaitFor("CloseRoomBtn");
}

// The list answer names no mode: on a slow backend the answers owed to an earlier opening, of
// another mode, filled the next one's list and let go of its wait, so that the player could tap a
// room of the mode that was no longer on screen.
TEST(Lobby, AListOwedToAnEarlierOpeningIsSetAside) {
  Journey game;
  Client& bo = game.NewPlayer("Bohdana");
  OpenList(bo, "openArena", "Couple Arena");
  CreateRoom(bo, "Pairs only");
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openArena");
  game.StallBackend(true);
  ada.Tap("Couple Arena");
  ada.Wait(session::RequestLock::giveUpSeconds);
  ada.Tap("closeButtonArena");
  ada.Tap("Skirmish");

  // What each answer leaves on screen, as it comes: they all come in one breath.
  struct Seen : Tracked {
    int answers = 0;
    int rowsListed = 0;
    bool letGo = false;
  } seen;
  ada.Service<session::NetworkClient>().On("updateArenaList", &seen, [&] {
    ++seen.answers;
    const int rows = ada.Find<ui::PagedRows>("roomPager").GetPaging().count;
    seen.rowsListed = std::max(seen.rowsListed, rows);
    if (seen.answers == 1) seen.letGo = ada.CanTap("Create Room");
  });
  game.StallBackend(false);
  ada.WaitForText("No rooms yet");
  EXPECT_GT(seen.answers, 1);
  EXPECT_EQ(seen.rowsListed, 0) << "the list took the other mode's room";
  EXPECT_FALSE(seen.letGo) << "the first answer was the earlier opening's";
  EXPECT_TRUE(ada.CanTap("Create Room"));

  // The polls of the open list are taken as they come, and so is a list that nobody asked for.
  ada.Player().Emit("updateArenaList", RoomList(1));
  ada.WaitForText("Hall 0");
  ada.Wait(6);
  EXPECT_FALSE(ada.Reads("Hall 0"));
}

// A room's name as long as the backend keeps, of the widest letter, in another's list.
TEST(Lobby, TheLongestRoomNameReadsWholeInTheList) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  const std::string name(24, 'W');
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, name);
  ada.WaitFor("StartFight");
  OpenList(bob, "openArena", "Skirmish");
  bob.WaitForText(name);
  bob.ShotEverySize("rooms/list_long_name");
  ExpectNamesWhole(bob, {name}, "rooms/list_long_name");
}

// The create dialog opens to name the room: the field takes the keys at once, its offered name
// chosen whole, so that what is typed replaces it; Return creates the room.
TEST(Lobby, TheCreateDialogTakesTheNameAsItIsTyped) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  OpenList(ada, "openArena", "Skirmish");
  ada.Tap("Create Room");
  ASSERT_TRUE(ada.Find<ui::InputField>("troomName").Focused());
  ada.PressKey("Backspace");
  EXPECT_EQ(ada.Find<ui::InputField>("troomName").GetText(), "") << "the whole name goes at once";
  ada.Type("troomName", "Ours alone");
  ada.PressKey("Return");
  ada.WaitFor("StartFight");
}

// A join given up on is answered late, once the player has gone on to found a room: its answer,
// a locked room's question for the password or a refusal, let go of the founding's wait, and
// opened the other room's password over the list or said why that room was not joined.
TEST(Lobby, ALateAnswerToAJoinLeavesTheRoomAskedSinceItsWait) {
  for (const auto& [answer, says] : {std::pair{"onPassword", ""},
                                     {"FullRoom", "Full Room"},
                                     {"RoomNotAvailable", "Room not available"},
                                     {"WrongPassword", "Invalid Password"}}) {
    SCOPED_TRACE(answer);
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    Client& bob = game.NewPlayer("Bobbin");
    OpenList(ada, "openArena", "Skirmish");
    CreateRoom(ada, "Ours alone", "sesame");
    OpenList(bob, "openArena", "Skirmish");
    bob.WaitFor("Ours alone");
    game.StallBackend(true);
    bob.Tap("Ours alone");
    bob.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    bob.Wait(session::RequestLock::gaveUpSeconds);
    bob.Tap("Create Room");
    bob.Type("troomName", "Bobs den");
    bob.Tap("ConfirmRoomBtn");
    // What the stalled backend sends first: the answer to the join given up on.
    bob.Service<session::NetworkClient>().Raise(answer, Json::Object({{"roomid", "1"}}));
    bob.Wait(1);
    EXPECT_FALSE(bob.Shows("okPass"));
    if (*says != '\0') {
      EXPECT_FALSE(bob.Reads(says));
    }
    EXPECT_TRUE(bob.Reads("One moment...")) << "the founding is waited for";
    EXPECT_FALSE(bob.CanTap("Create Room"));
    game.StallBackend(false);
    bob.WaitFor("StartFight");
    EXPECT_FALSE(bob.Shows("okPass"));
  }
}

// The password's OK and the room's own buttons ask through the lobby's lock as every other of its
// requests: a double tap, whose second comes before the answer, lands on the lock, and the
// request goes out once.
TEST(Lobby, ARequestTappedTwiceBeforeItsAnswerGoesOutOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Ours alone", "sesame");
  OpenList(bob, "openArena", "Skirmish");
  TapWhenReady(bob, "Ours alone");
  bob.WaitFor("okPass");
  bob.Type("roomPassword", "sesame");

  // The backend stands still between the taps, as a slow one would.
  const auto twice = [&](std::string_view target, std::string event) {
    Counter sent(game, std::move(event));
    game.StallBackend(true);
    bob.Tap(target);
    bob.Step();
    if (bob.CanTap(target)) bob.Tap(target);
    bob.Step();
    game.StallBackend(false);
    bob.Wait(1);
    EXPECT_EQ(sent.count, 1) << target;
  };
  twice("okPass", "joinRoom");
  bob.WaitFor("Ready");
  twice("Ready", "onReadyFight");
}

// A state of the room that comes while a request of the room is out answers something else:
// another member's doing, which the backend tells the whole room as news, or a poll that went out
// before the tap. The lock holds on through it, and a tap again sends the request no second time.
TEST(Lobby, AStateThatAnswersAnotherRequestLetsGoOfNoTap) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin");
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Ours");
  OpenList(bob, "openArena", "Skirmish");
  TapWhenReady(bob, "Ours");

  for (const bool polled : {false, true}) {
    SCOPED_TRACE(polled ? "a poll's answer" : "news");
    bob.WaitFor("Ready");
    Counter readies(game, "onReadyFight");
    game.StallBackend(true);
    // A poll goes out every 5 s: one is out when Ready is tapped.
    if (polled) bob.Wait(5.1f);
    bob.Tap("Ready");
    bob.Step();
    // What the stalled backend sends first: the room as it stood before the tap.
    Json state = practice::RoomState(RoomOf(game, bob));
    if (!polled) state.Set("Unasked", 1);
    bob.Service<session::NetworkClient>().Raise("UpdateRoomIn", state);
    bob.Step();
    EXPECT_TRUE(bob.Shows("Ready"));
    if (bob.CanTap("Ready")) bob.Tap("Ready");
    bob.Step();
    game.StallBackend(false);
    bob.WaitFor("CancelReadyFight");
    bob.Wait(1);
    EXPECT_EQ(readies.count, 1);
    TapWhenReady(bob, "CancelReadyFight");
  }
}

// A poll that goes out as the player leaves a room is answered once the room is left: the room is
// not found, which the list under it says nothing of, and whose wait it leaves alone.
TEST(Lobby, APollAnsweredOnceTheRoomIsLeftSaysNothing) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  OpenList(ada, "openArena", "Skirmish");
  CreateRoom(ada, "Mine");
  game.StallBackend(true);
  LeaveRoom(ada);
  // A poll goes out every 5 s: one is out behind the leave.
  ada.Wait(5.1f);
  game.StallBackend(false);
  ada.WaitFor("Create Room");
  for (int frame = 0; frame < 60; ++frame) {
    ada.Step();
    ASSERT_FALSE(ada.Reads("Room Not Found"));
  }
}

}  // namespace
}  // namespace craterwind::test
