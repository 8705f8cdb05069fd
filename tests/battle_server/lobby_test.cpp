/*
 * Checks the lobby's rules with a real server and clients in one rig, where the test itself plays
 * the backend by sending its messages. Requests mostly go through Ask, whose empty string means
 * that no refusal was heard. What the server did is then read from its rooms, from the referee's
 * notes and from the reports meant for the backend. Connect gives a bare connection, Verify a
 * player with fighter data, and Join one who is also seated in the ordered room.
 */
#include <tuple>

#include <gmock/gmock.h>

#include "battle_server/client_instance.h"
#include "battle_server/lobby/lobby_network.h"
#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/server_manager.h"
#include "tests/battle_server/lobby_rig.h"

namespace craterwind::battle_server {
namespace {

using battle_protocol::GameMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

const CmdJoinRoom joinOrdered{LobbyRig::lobbyId, LobbyRig::roomPassword};

// Sets no password, so whatever password a joiner sends is ignored. The count of places is passed
// on unchecked, which lets a test ask for 0 or 9 and be refused.
CmdCreateRoom OwnRoom(std::string name, int places = 2) {
  return {.roomName = std::move(name),
          .lockOnStart = true,
          .playerCount = places,
          .fightMode = GameMode::Arena,
          .arenaId = 1};
}

// The member with that character id, as that client sees it.
WireMember Seen(TestRuntime& client, std::string_view cid) {
  // Searches the client's own world, so the member must already have been spawned there: the
  // result is dereferenced without a check for no match.
  const Ref<Object> object = client.GetWorld().FindIf([&](Object& candidate) {
    const auto* settings = candidate.Find<PlayerSettings>();
    return settings != nullptr && settings->GetBid() == cid;
  });
  return object->Get<net::NetworkObject>();
}

// Comparing these strings compares all that the wire carries of a room at once. The password is
// not part of that: a client's copy with an empty one encodes the same as the server's room.
std::string Encoded(const RoomDetails& room) {
  net::Writer out;
  out.Put(room);
  return out.Take();
}

// Each setting lands in its own field: every one has a value that no other has.
TEST(Lobby, ARoomRequestCarriesEverySettingToItsOwnField) {
  const CmdCreateRoom request{.roomName = "r",
                              .password = "p",
                              .lockOnStart = true,
                              .playerCount = 2,
                              .maxRound = 3,
                              .fightType = 4,
                              .fightMode = GameMode::LandWar,
                              .dataId = "d",
                              .arenaId = 5,
                              .sceneId = 6,
                              .serverNum = 7,
                              .bot = true,
                              .botLevel = 8,
                              .botNumber = 9,
                              .botId1 = 10,
                              .botId2 = 11};
  const RoomDetails room = RoomFor(request);
  EXPECT_EQ(std::tuple(room.Name, room.LockOnStart, room.MaxPlayers, room.MaxRound, room.FightType,
                       room.FightMode, room.DataId, room.ArenaId, room.ScenId, room.ServerNum,
                       room.Bot, room.BotLevel, room.BotNumber, room.BotId1, room.BotId2),
            std::tuple("r", true, 2, 3, 4, GameMode::LandWar, "d", 5, 6, 7, true, 8, 9, 10, 11));
  EXPECT_TRUE(room.IsPassworded);
  // No player has made this room yet, so the owner's name is a placeholder.
  EXPECT_EQ(room.OwnerName, "None");

  // The way back must keep the password itself and not just the flag that there is one.
  const CmdCreateRoom again = RequestFor(room);
  EXPECT_EQ(std::tuple(again.roomName, again.password, again.lockOnStart, again.playerCount,
                       again.fightMode, again.sceneId, again.botId1, again.botId2),
            std::tuple("r", "p", true, 2, GameMode::LandWar, 6, 10, 11));
}

// The order is for two players, so the first join leaves the room waiting and the second one
// starts it for both.
TEST(Lobby, TheJoinThatFillsTheRoomStartsIt) {
  LobbyRig rig;
  rig.Order({.map = 5});
  TestRuntime& red = rig.Join("a", StarterLoadout(1, 1));
  EXPECT_FALSE(rig.Room().IsStarted);
  TestRuntime& blue = rig.Join("b", StarterLoadout(2, 4));

  EXPECT_EQ(rig.Reported("GameReport").at(0).Int("numbPlayer"), 2);
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("room room1", "started a", "started b"));
  EXPECT_TRUE(red.GetWorld().FindScene("Game") && blue.GetWorld().FindScene("Game"));
  EXPECT_THAT(LobbyOf(red).CurrentRoom()->StartedMembers, ElementsAre(FromWire(Seen(red, "b"))));
  // Blue came last and must still hold the same room as the server, but with the password left
  // blank, as the next check shows.
  EXPECT_EQ(Encoded(*LobbyOf(blue).CurrentRoom()), Encoded(rig.Room()));
  EXPECT_EQ(LobbyOf(blue).CurrentRoom()->Password, "");

  // Losing the connection counts as leaving: the referee hears of it, red's member count falls to
  // 1, and blue's game scene is unloaded.
  blue.Service<net::ClientManager>().Disconnect();
  rig.Run(0.5f);
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("left b"));
  EXPECT_EQ(LobbyOf(red).CurrentRoom()->MemberCount(), 1);
  EXPECT_FALSE(blue.GetWorld().FindScene("Game"));
  // The password passed through the order and both joins, and may not show up in the server's log.
  EXPECT_EQ(rig.server.Logged(LobbyRig::roomPassword), 0);
}

TEST(Lobby, RefusesSignInsWithTheirReasons) {
  LobbyRig rig;
  TestRuntime& first = rig.Connect();
  TestRuntime& second = rig.Connect();
  // The spaces around the name are dropped and the accented letter is allowed.
  EXPECT_EQ(rig.Ask(first, CmdSignIn{" Éloise ", "1001"}), "");

  // " ab " is two letters once trimmed, and "abĀ" is still too short because its last letter does
  // not count. The long name has 16 characters, one over the limit. "éLOISE" clashes with
  // "Éloise", so case is ignored for accented letters too. A character id may not be empty, hold a
  // slash or run to 65 characters.
  const std::vector<std::pair<CmdSignIn, std::string>> cases{
      {{" ab ", "2"}, "Username must be at least 3 letters long."},
      {{"abĀ", "2"}, "Username must be at least 3 letters long."},
      {{"sixteen-letters!", "2"}, "Username must be at most 15 letters long."},
      {{"éLOISE", "2"}, "Username is already taken."},
      {{"mallory", ""}, "Invalid character id."},
      {{"mallory", "1001/child"}, "Invalid character id."},
      {{"mallory", std::string(65, '1')}, "Invalid character id."},
  };
  for (const auto& [request, refusal] : cases) EXPECT_EQ(rig.Ask(second, request), refusal);
  // Until the backend has vouched, which may come late or never, the client may try again.
  EXPECT_EQ(rig.Ask(first, CmdSignIn{"Éloise", "1001"}), "");
  // Two sign-ins were accepted, both from the first client. The seven refused ones must not have
  // reached the backend.
  EXPECT_THAT(rig.Reported("GetDataNetWork"), SizeIs(2));
  // Setting the stat on the server's object does what the backend's answer would. From here on the
  // sign-in is settled, so the same client cannot repeat it and others cannot claim its character.
  rig.server.GetWorld().FindByType<LobbyNetwork>()->FindPlayer("1001")->Settings().SetStat({});
  EXPECT_EQ(rig.Ask(first, CmdSignIn{"another", "1002"}), "You are already signed in.");
  EXPECT_EQ(rig.Ask(second, CmdSignIn{"mallory", "1001"}), "That character is already signed in.");
  EXPECT_THAT(rig.Reported("GetDataNetWork"), SizeIs(2));

  // A lost connection must free both the username and the character id, so the second client can
  // now take the pair.
  first.Service<net::ClientManager>().Disconnect();
  rig.Run(0.2f);
  EXPECT_EQ(rig.Ask(second, CmdSignIn{"Éloise", "1001"}), "");
}

// Gives a client's player object a second way to the version port, so that a test can send a
// version number of its own choice.
class OldClient : public net::NetworkBehaviour {
 public:
  net::Endpoint<ClientInstancePort> port{this};
};

TEST(Lobby, NobodySignsInWithoutTheRightVersion) {
  LobbyRig rig;
  // The lobby arrives before the client's own object, which is what sends the version.
  TestRuntime& hasty = rig.NewClient();
  // Signs in the moment the lobby appears, which is before the version has been sent and thus
  // before the server can have checked it.
  LobbyOf(hasty).arrived.Connect(&rig, [&] { LobbyOf(hasty).SignIn("hasty", "1"); });
  EXPECT_EQ(rig.Answer(hasty, [&] { rig.Connect(hasty); }),
            "Your executable is out of date. Please update.");
  EXPECT_THAT(rig.Reported("GetDataNetWork"), IsEmpty());

  std::vector<bool> verdicts;
  // Connected only now, so it hears just the verdict on the message below. The early sign-in was
  // refused without closing the connection, which is why the player object is still there to send
  // from.
  LobbyOf(hasty).versionChecked.Connect(&rig, [&](bool pass) { verdicts.push_back(pass); });
  LobbyOf(hasty).LocalPlayer()->GetObject().Add<OldClient>().port.Send(CmdVerifyVersion{1});
  rig.Run(0.3f);
  EXPECT_THAT(verdicts, ElementsAre(false));
  EXPECT_FALSE(IsConnected(hasty));
}

// The version code is no secret: a seat is kept only for a player whom the backend has vouched for.
TEST(Lobby, OnlyAVouchedPlayerKeepsItsSeat) {
  LobbyRig rig;
  TestRuntime& stranger = rig.Connect();
  TestRuntime& unvouched = rig.Connect();
  rig.Ask(unvouched, CmdSignIn{"unvouched", "d"});
  TestRuntime& player = rig.Verify("a", StarterLoadout(1, 1));
  // Runs one second past the default time limit. The stranger never signed in and the unvouched
  // client got no answer from the backend, so both must be gone, while the player with fighter
  // data stays.
  rig.Run(net::ServerOptions{}.verifySeconds + 1);
  EXPECT_FALSE(IsConnected(stranger));
  EXPECT_FALSE(IsConnected(unvouched));
  EXPECT_TRUE(IsConnected(player));
}

// Character ids are no secret: a claim that the backend has yet to answer keeps the character's
// own player out no more than a claim that it has refused. The backend answers each claim in turn,
// and fighter data go to the claimant that signed in with the fighter id that they carry.
TEST(Lobby, AClaimOnAnotherCharacterKeepsItsPlayerOutNoLonger) {
  // Covers four cases: either claimant may come first, and the refusal may or may not say which
  // fighter id it is about.
  for (const bool guessFirst : {true, false}) {
    for (const bool refusalNamesTheGuess : {true, false}) {
      SCOPED_TRACE(
          fmt::format("guess first: {}, refusal names it: {}", guessFirst, refusalNamesTheGuess));
      LobbyRig rig;
      TestRuntime& mallory = rig.Connect();
      TestRuntime& owner = rig.Connect();
      // The username is what tells the two claims on 1001 apart: it is matched with the "fid" in
      // the fighter data, so the owner signs in as "fid-1001".
      const auto claim = [&](TestRuntime& client) {
        return &client == &mallory ? rig.Ask(mallory, CmdSignIn{"guessed", "1001"})
                                   : rig.Ask(owner, CmdSignIn{"fid-1001", "1001"});
      };
      EXPECT_EQ(claim(guessFirst ? mallory : owner), "");
      EXPECT_EQ(claim(guessFirst ? owner : mallory), "");

      Json refusal = Json::Object({{"cid", "1001"}});
      if (refusalNamesTheGuess) refusal.Set("fid", "guessed");
      Json vouched = LobbyRig::Payload("1001", StarterLoadout(1, 1));
      vouched.Set("fid", "fid-1001");
      // Answers go out in the order of the claims. With guessFirst true the refusal is sent first
      // and the data second. This order matters when the refusal holds only the character id, for
      // then nothing else says which claim it answers.
      for (const bool guess : {guessFirst, !guessFirst}) {
        guess ? rig.Send("InvalidPlayer", refusal) : rig.Send("ServerPlayerData", vouched);
      }
      rig.Run(0.3f);
      EXPECT_FALSE(IsConnected(mallory));
      EXPECT_TRUE(IsConnected(owner));
      const Member player = rig.Lobby().FindPlayer("1001");
      ASSERT_TRUE(player);
      EXPECT_EQ(player->Settings().GetUsername(), "fid-1001");
      EXPECT_TRUE(player->Settings().IsSignIn());
      // Now that the backend has vouched for the owner, a further claim is turned away at once and
      // does not wait for an answer.
      EXPECT_EQ(rig.Ask(rig.Connect(), CmdSignIn{"late", "1001"}),
                "That character is already signed in.");
    }
  }
}

// What a client gets wrong is logged once a connection, however often it tries.
TEST(Lobby, AnOffenderFillsNoLog) {
  LobbyRig rig;
  rig.Order({});
  // Adds up three kinds of complaint, so a limit kept for each kind on its own would show up as
  // more than one line.
  const auto lines = [&] {
    int count = 0;
    for (const char* line : {"Cannot ready client", "Kicker or target", "Join of room"}) {
      count += rig.server.Logged(line);
    }
    return count;
  };
  TestRuntime& offender = rig.Verify("a", StarterLoadout(1, 1));
  // Twenty rounds of three bad requests make 60 offences, which may leave one line. The refusal
  // must still reach the client each time, as only the log is held back.
  for (int i = 0; i < 20; ++i) {
    rig.Ask(offender, CmdSetReady{true});
    rig.Ask(offender, CmdKickMember{});
    EXPECT_EQ(rig.Ask(offender, CmdJoinRoom{"nowhere", ""}), "Room does not exist.");
  }
  EXPECT_EQ(lines(), 1);
  // A second connection gets a line of its own: the limit is per connection and not for the whole
  // server.
  rig.Ask(rig.Verify("b", StarterLoadout(2, 4)), CmdSetReady{true});
  EXPECT_EQ(lines(), 2);
}

TEST(Lobby, RefusesJoinsWithTheirReasons) {
  LobbyRig rig;
  rig.Order({});
  TestRuntime& first = rig.Verify("a", StarterLoadout(1, 1));
  TestRuntime& late = rig.Verify("c", StarterLoadout(2, 5));
  EXPECT_EQ(rig.Ask(rig.Connect(), joinOrdered), "You are not signed in.");
  EXPECT_EQ(rig.Ask(rig.Verify("d", StarterLoadout(1, 0)), joinOrdered), "Invalid tag 0.");
  // The password is compared with its case, as "Open-Sesame" fails, while the room's name is not,
  // as "ROOM1" is let in.
  EXPECT_EQ(rig.Ask(first, CmdJoinRoom{"room2", "open-sesame"}), "Room does not exist.");
  EXPECT_EQ(rig.Ask(first, CmdJoinRoom{"room1", "Open-Sesame"}), "Incorrect room password.");
  EXPECT_EQ(rig.Ask(first, CmdJoinRoom{"ROOM1", "open-sesame"}), "");
  EXPECT_EQ(rig.Ask(first, joinOrdered), "You are already in a room.");

  // This join takes the second and last place, which starts the room. So the late player first
  // hears that it is full. Once a place is free again, the reason becomes that the room has
  // started.
  TestRuntime& second = rig.Join("b", StarterLoadout(2, 4));
  EXPECT_EQ(rig.Ask(late, joinOrdered), "Room is full.");
  rig.Ask(second, CmdLeaveRoom{});
  EXPECT_EQ(rig.Ask(late, joinOrdered), "Room has already started.");
}

TEST(Lobby, HostileRequestsLeaveTheBackendsRoomUnchanged) {
  LobbyRig rig;
  rig.Order({.players = 3});
  TestRuntime& host = rig.Join("a", StarterLoadout(1, 1));
  TestRuntime& victim = rig.Join("b", StarterLoadout(2, 4));
  TestRuntime& outsider = rig.Verify("c", StarterLoadout(2, 5));

  // Each run takes a fresh picture of the room, sends the bad requests from all five roles and
  // expects the same picture after them. It runs once before the start and once after it.
  const auto attack = [&] {
    const std::string before = Encoded(rig.Room());
    const auto tryAll = [&](TestRuntime& client) {
      // The backend's room obeys nobody here, not even the player who came first: a start or a
      // kick from "a" must fail as well.
      rig.Ask(client, CmdStartGame{});
      rig.Ask(client, CmdKickMember{Seen(client, "a")});
      rig.Ask(client, CmdKickMember{Seen(client, "b")});
      rig.Ask(client, CmdKickMember{});
      // Names an object that exists on the network but is no member, where the request before it
      // names none.
      rig.Ask(client,
              CmdKickMember{client.GetWorld().FindByType<LobbyReplies>()->GetNetworkObject()});
      rig.Ask(client, CmdSetReady{true});
      // Checks only that there is a refusal, since the reason depends on which role is asking.
      EXPECT_NE(rig.Ask(client, OwnRoom("mine", 1)), "");
      EXPECT_NE(rig.Ask(client, CmdSignIn{"imposter", "b"}), "");
      EXPECT_NE(rig.Ask(client, CmdJoinRoom{LobbyRig::lobbyId, ""}), "");
    };
    for (TestRuntime* client : {&host, &victim, &outsider}) tryAll(*client);
    // New each time: whoever the backend has not vouched for keeps no seat for long.
    TestRuntime& stranger = rig.Connect();
    TestRuntime& unvouched = rig.Connect();
    rig.Ask(unvouched, CmdSignIn{"unvouched", "d"});
    for (TestRuntime* client : {&stranger, &unvouched}) {
      tryAll(*client);
      EXPECT_NE(rig.Ask(*client, joinOrdered), "");
      rig.Ask(*client, CmdLeaveRoom{});
    }
    EXPECT_EQ(Encoded(rig.Room()), before);
    EXPECT_THAT(rig.Lobby().rooms.CreatedRooms(), SizeIs(1));
    EXPECT_THAT(rig.TakeNotes(), IsEmpty());
  };
  attack();
  EXPECT_THAT(rig.Reported("GameReport"), IsEmpty());

  rig.Send("ForceStartInTime", Json::Object({{"lobbyId", "room1"}, {"lobbyBroken", 0}}));
  rig.Run(0.5f);
  // One note for the room and one for each of the two players in it, although the order was for
  // three. Taking them here also empties the list, which the second attack needs for its own
  // check.
  EXPECT_THAT(rig.TakeNotes(), SizeIs(3));
  attack();
}

// The order has 40 places, yet the first joiner starts at once, without waiting for the rest.
TEST(Lobby, AWarTakesJoinersAtOnceButNoConnectionTwice) {
  LobbyRig rig;
  rig.Order({.mode = GameMode::LandCaravan, .players = 40});
  EXPECT_EQ(rig.Ask(rig.Verify("c", StarterLoadout(3, 1)), joinOrdered), "Invalid team 3.");
  TestRuntime& raider = rig.Join("a", StarterLoadout(1, 1));
  rig.Ask(raider, CmdLeaveRoom{});
  EXPECT_FALSE(raider.GetWorld().FindScene("Game"));
  // Leaving bars this connection from the room, but the same character may come back over a new
  // connection, as the second "started a" shows.
  EXPECT_EQ(rig.Ask(raider, joinOrdered), "Room has already started.");

  raider.Service<net::ClientManager>().Disconnect();
  rig.Join("a", StarterLoadout(1, 1));
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("room room1", "started a", "left a", "started a"));
  EXPECT_THAT(rig.Reported("GameReport"), IsEmpty());
}

TEST(Lobby, AClientsOwnRoomIsVettedAndNeverReported) {
  LobbyRig rig;
  TestRuntime& host = rig.Verify("a", StarterLoadout(1, 1));
  TestRuntime& guest = rig.Verify("b", StarterLoadout(2, 4));
  CmdCreateRoom offTheMap = OwnRoom("far away");
  offTheMap.arenaId = 99;
  // Runs in order on one host, and the order matters: " Café 2 " is accepted and seats the host,
  // which is the reason why "second" is refused after it. Three spaces are trimmed to nothing, and
  // 26 letters are one too many.
  const std::vector<std::pair<CmdCreateRoom, std::string>> cases{
      {OwnRoom("   "), "Room name must be at least 3 characters long."},
      {OwnRoom(std::string(26, 'x')), "Room name must be at most 25 characters long."},
      {OwnRoom("no, sir"), "Room name may only contain letters and numbers."},
      {OwnRoom("fine", 0), "Invalid player count."},
      {OwnRoom("fine", 9), "Invalid player count."},
      {offTheMap, "Game mode 1 has no map 99."},
      {OwnRoom(" Café 2 ", 3), ""},
      {OwnRoom("second"), "You are already in a room."},
  };
  for (const auto& [request, refusal] : cases) EXPECT_EQ(rig.Ask(host, request), refusal);
  // The name was stored trimmed and is compared without regard to case, so this is the same name
  // as "Café 2".
  EXPECT_EQ(rig.Ask(guest, OwnRoom("CAFÉ 2")), "Room name already exist.");
  EXPECT_EQ(rig.Ask(rig.Verify("e", StarterLoadout(1, 0)), OwnRoom("no seat")), "Invalid tag 0.");

  const CmdJoinRoom join{"Café 2", "ignored without a password"};
  EXPECT_EQ(rig.Ask(guest, join), "");
  // A guest's kick does nothing and the count stays at 2. The host's kick below works and also
  // bars the guest from joining again.
  rig.Ask(guest, CmdKickMember{Seen(guest, "a")});
  EXPECT_EQ(rig.Room().MemberCount(), 2);
  rig.Ask(host, CmdKickMember{Seen(host, "b")});
  EXPECT_EQ(rig.Ask(guest, join), "You are kicked from that room.");

  TestRuntime& neighbour = rig.Verify("f", StarterLoadout(1, 2));
  EXPECT_EQ(rig.Ask(neighbour, OwnRoom("next door")), "");
  rig.Ask(neighbour, CmdKickMember{Seen(neighbour, "a")});
  EXPECT_EQ(rig.Room().MemberCount(), 1) << "a host kicks only from its own room";

  // With the host these two fill the three places, so the room starts. The kick that follows comes
  // too late, and all three stay among the started members.
  rig.Ask(rig.Verify("c", StarterLoadout(2, 5)), join);
  rig.Ask(rig.Verify("d", StarterLoadout(2, 6)), join);
  rig.Ask(host, CmdKickMember{Seen(host, "c")});
  EXPECT_THAT(rig.Room().StartedMembers, SizeIs(3));
  EXPECT_THAT(rig.Reported("GameReport"), IsEmpty());
}

// An emptied room stays, so one player could otherwise make rooms without end. At the server's
// rooms, a new one takes the place of the oldest that nobody is in and that never started.
TEST(Lobby, APlayerWhoMakesRoomAfterRoomIsHeldToTheServersRooms) {
  LobbyRig rig;
  TestRuntime& maker = rig.Verify("a", StarterLoadout(1, 1));
  TestRuntime& guest = rig.Verify("b", StarterLoadout(2, 4));
  LobbyReplies& replies = *maker.GetWorld().FindByType<LobbyReplies>();
  // Sends without waiting for replies, since Ask would run the rig for half a second each time.
  // Each room is left before the next is made, because a player in a room may not create another.
  for (std::size_t i = 0; i < mostRooms; ++i) {
    replies.port.Send(OwnRoom(fmt::format("room{}", i)));
    replies.port.Send(CmdLeaveRoom{});
  }
  rig.Run(1);
  ASSERT_THAT(rig.Lobby().rooms.CreatedRooms(), SizeIs(mostRooms));
  // room0 is held by a guest, so room1 is the oldest that may go.
  EXPECT_EQ(rig.Ask(guest, CmdJoinRoom{"room0", ""}), "");
  EXPECT_EQ(rig.Ask(maker, OwnRoom("beyond")), "");
  EXPECT_THAT(rig.Lobby().rooms.CreatedRooms(), SizeIs(mostRooms));
  EXPECT_NE(rig.Lobby().rooms.ReturnRoomDetails("room0"), nullptr);
  EXPECT_EQ(rig.Lobby().rooms.ReturnRoomDetails("room1"), nullptr);
  EXPECT_NE(rig.Lobby().rooms.ReturnRoomDetails("room2"), nullptr);
  // The name of the room that went is free again, and the rooms that stay still seat players.
  rig.Ask(maker, CmdLeaveRoom{});
  EXPECT_EQ(rig.Ask(maker, CmdJoinRoom{"room2", ""}), "");
  rig.Ask(maker, CmdLeaveRoom{});
  // The server is at its limit again, so this room also needs the place of an empty one that never
  // started.
  EXPECT_EQ(rig.Ask(maker, OwnRoom("room1")), "");
  rig.Ask(maker, CmdLeaveRoom{});
  // With every room held or started, none may go, and a new one is refused.
  for (const RoomHandle& room : rig.Lobby().rooms.CreatedRooms()) room->IsStarted = true;
  EXPECT_EQ(rig.Ask(maker, OwnRoom("refused")), "This server has no space for another room.");
  EXPECT_THAT(rig.Lobby().rooms.CreatedRooms(), SizeIs(mostRooms));
}

TEST(Lobby, ANewcomerLearnsTheReadyMarksAndALeaverLosesIts) {
  LobbyRig rig;
  rig.Order({.players = 4});
  TestRuntime& host = rig.Join("a", StarterLoadout(1, 1));
  TestRuntime& keen = rig.Join("b", StarterLoadout(1, 2));
  // Marked before the newcomer joins, so the newcomer can know of it only from what it is told on
  // joining.
  rig.Ask(keen, CmdSetReady{true});
  TestRuntime& newcomer = rig.Join("c", StarterLoadout(2, 4));
  EXPECT_TRUE(LobbyOf(newcomer).IsReady(FromWire(Seen(newcomer, "b"))));
  EXPECT_EQ(LobbyOf(keen).CanStartRoom(), "You are not the host of your current room.");
  EXPECT_EQ(LobbyOf(host).CanStartRoom(), "Not all players are ready.");

  rig.Ask(newcomer, CmdSetReady{true});
  // Empty means that the host may start. Three of the four places are taken, and the host needs no
  // ready mark of its own.
  EXPECT_EQ(LobbyOf(host).CanStartRoom(), std::nullopt);
  // Leaving must drop the mark on both sides: after the return, the host is blocked again and the
  // player does not see itself as ready.
  rig.Ask(keen, CmdLeaveRoom{});
  rig.Ask(keen, joinOrdered);
  EXPECT_EQ(LobbyOf(host).CanStartRoom(), "Not all players are ready.");
  EXPECT_FALSE(LobbyOf(keen).IsReady(LobbyOf(keen).LocalPlayer()));
}

// The order is for one player, so the join itself loads the broken scene and its sender gets the
// reason. The room still counts as started afterwards, though the client has no game scene.
TEST(Lobby, TheHostHearsOfAGameSceneThatCannotBeLoaded) {
  LobbyRig rig({}, "<Scene><Object><NoSuchElement/></Object></Scene>");
  rig.Order({.players = 1});
  TestRuntime& host = rig.Verify("a", StarterLoadout(1, 1));
  rig.server.ExpectFault("NoSuchElement");
  EXPECT_EQ(rig.Ask(host, joinOrdered), "Server failed to load game scene.");
  EXPECT_TRUE(rig.Room().IsStarted);
  EXPECT_FALSE(host.GetWorld().FindScene("Game"));
}

TEST(Lobby, TheGatesOnStartsKicksAndOwnRoomsGiveTheirReasons) {
  LobbyRig rig;
  rig.Order({.players = 3});
  rig.Join("a", StarterLoadout(1, 1));
  TestRuntime& second = rig.Join("b", StarterLoadout(2, 4));
  // This answer comes straight from the client's own check, unlike those from Ask, which come back
  // from the server.
  EXPECT_EQ(LobbyOf(second).KickMember(FromWire(Seen(second, "a"))), "Only host may kick.");
  TestRuntime& outsider = rig.Verify("c", StarterLoadout(2, 5));
  EXPECT_EQ(rig.Ask(outsider, OwnRoom("mine")), "This server is reserved for another battle.");
  EXPECT_EQ(LobbyOf(outsider).CanStartRoom(), "Room information is missing.");

  // Members are listed in the order in which they joined, so "a" is first and counts as the host.
  const Member host = rig.Room().MemberIds[0];
  const Member guest = rig.Room().MemberIds[1];
  // Rooms made by hand, each asked about on behalf of the host. A started room is refused only in
  // the locked case and in the one without members. The fifth passes although the guest is listed
  // first, while the same list in a room that has not started is refused.
  const std::vector<std::pair<RoomDetails, Refusal>> cases{
      {{.IsStarted = true, .LockOnStart = true, .MemberIds = {host}},
       "Room has already started. Try another room."},
      {{.MemberIds = {guest, host}}, "You are not the host of your current room."},
      {{.IsStarted = true}, "There must be at least two players to start a game."},
      {{.ScenId = 1, .MemberIds = {host}}, "No scenes are specified as the game scene."},
      {{.IsStarted = true, .MemberIds = {guest, host}}, std::nullopt},
      {{.MemberIds = {host}}, std::nullopt},
  };
  for (const auto& [room, refusal] : cases) EXPECT_EQ(OnCanStartRoom(&room, host), refusal);
}

// Pins two message ids, so a change to the port that moves either of them fails the build instead
// of making client and server read each other's messages wrongly.
static_assert(LobbyPort::IdOf<CmdJoinRoom>() == 10 && LobbyPort::IdOf<TargetSetReady>() == 30);

}  // namespace
}  // namespace craterwind::battle_server
