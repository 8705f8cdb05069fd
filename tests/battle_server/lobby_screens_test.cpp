/*
 * Drives the lobby's screens as a player would, by typing, tapping and reading text, against a
 * server in the same rig. Visitor ties one client to its screens and hands the driver a step that
 * advances the whole rig, so that waiting for a text also lets the server answer. The tests follow
 * an automatic join, a room made and joined by hand, a flood of listed rooms, and a kick.
 */
#include <gmock/gmock.h>

#include "battle_server/screens/join_room_menu.h"
#include "battle_server/screens/sign_in_menu.h"
#include "net/multiplayer/client_manager.h"
#include "tests/battle_server/lobby_rig.h"
#include "tests/support/driver.h"

namespace craterwind::battle_server {
namespace {

using ::testing::ElementsAre;

// A client that shows the lobby's screens.
struct Visitor : test::Driver {
  // Delegates so that the driver, the client reference and the screens all get the one new client.
  Visitor(LobbyRig& rig, const Parameters& parameters)
      : Visitor(rig, rig.NewClient(), parameters) {}
  Visitor(LobbyRig& rig, TestRuntime& client, const Parameters& parameters)
      : Driver(client, [&rig] { rig.Step(); }),
        client(client),
        screens(client.GetWorld().Instantiate("battle_server/lobby_canvases", {}, parameters)) {}

  // The tag doubles as the character id, and the backend's data must carry the id that was typed.
  // Two visitors in one rig therefore need different tags: 1 and 4 give the ids "1" and "4".
  void SignIn(LobbyRig& rig, const std::string& name, int team, int tag) {
    rig.Connect(client);
    Type("usernameText", name);
    Type("characterIdText", std::to_string(tag));
    Tap("signInButton");
    WaitForText("Signed in as " + name);
    rig.Send("ServerPlayerData", rig.Payload(std::to_string(tag), StarterLoadout(team, tag)));
  }

  TestRuntime& client;
  Object& screens;
};

const Parameters withReadyMarks{{"memberEntry", "battle_server/ready_member_entry"}};

TEST(LobbyScreens, TheAutomaticPathShowsNothingButItsMessages) {
  LobbyRig rig;
  rig.Order({.players = 1});
  Visitor ada(rig, {{"hideForms", "true"}});
  LobbyClient& lobby = LobbyOf(ada.client);
  auto& signInMenu = ada.screens.Part<SignInMenu>("signInMenu");
  // Connected before any sign-in, so that the join follows by itself. The order is for one player,
  // so this one join is enough to start the room.
  lobby.verified.Connect(&rig, [&] {
    ada.screens.Part<JoinRoomMenu>("joinRoomMenu").Auto_JoinPassword(rig.lobbyId, rig.roomPassword);
  });
  EXPECT_THAT(ada.Texts(), ElementsAre("Waiting for connection to server."));

  rig.Connect(ada.client);
  signInMenu.AutoSignIn("x", "1001");
  ada.WaitForText("Username must be at least 3 letters long.");
  signInMenu.AutoSignIn("fid-of-ada", "1001");
  rig.Run(3.1f);
  rig.Send("ServerPlayerData", rig.Payload("1001", StarterLoadout(1, 1)));
  rig.Run(0.5f);
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("room room1", "started 1001"));
  // Once the game has started, no message may be left on the screen.
  EXPECT_THAT(ada.Texts(), ElementsAre());

  // The verdict comes first and the connection is lost after it. The version message must outlast
  // that loss and not give way to the one about waiting.
  lobby.versionChecked.Emit(false);
  ada.client.Service<net::ClientManager>().Disconnect();
  rig.Run(0.2f);
  EXPECT_THAT(ada.Texts(), ElementsAre("Your executable is out of date. Please update."));
}

TEST(LobbyScreens, TwoPlayersMeetByHandAndStart) {
  LobbyRig rig;
  Visitor ada(rig, withReadyMarks);
  // Tapped before the client connects and with no name typed, so the screen must give this reason
  // without the server.
  ada.Tap("signInButton");
  ada.WaitForText("Username must be at least 3 letters long.");
  ada.Shot("battle_server/sign_in");
  ada.SignIn(rig, "Adaline", 1, 1);
  ada.Type("nameText", "Windy Hollow");
  ada.Type("passwordText", "gust");
  ada.Tap("playerCount");
  ada.Tap("4");
  ada.Tap("createRoomButton");
  ada.WaitForText("Currently in Windy Hollow");

  Visitor bob(rig, withReadyMarks);
  bob.SignIn(rig, "Bobbin", 2, 4);
  // One member, Adaline, out of the four places that she picked.
  EXPECT_TRUE(bob.Reads("1 / 4"));
  bob.Shot("battle_server/rooms");
  bob.Tap("Windy Hollow");
  // Three tries in turn: no password, a wrong one and the right one. The first two must leave
  // Bobbin free to try again.
  bob.Tap("joinPasswordButton");
  bob.WaitForText("A password is required to join this room.");
  bob.Type("joinPasswordText", "breeze");
  bob.Tap("joinPasswordButton");
  bob.WaitForText("Incorrect room password.");
  bob.Shot("battle_server/password");
  bob.Type("joinPasswordText", "gust");
  bob.Tap("joinPasswordButton");
  bob.WaitFor("readyButton");
  // Bobbin joined second and is no host, so he can neither start the room nor kick.
  EXPECT_FALSE(bob.CanTap("startButton"));
  EXPECT_FALSE(bob.Shows("kickButton"));

  ada.Tap("startButton");
  ada.WaitForText("Not all players are ready.");
  bob.Tap("readyButton");
  rig.Run(3.2f);
  ada.Shot("battle_server/current_room");
  bob.Shot("battle_server/current_room_guest");
  ada.Tap("startButton");
  rig.Run(0.5f);
  // The ids are the tags from SignIn, and both players start although only two of the four places
  // are taken.
  EXPECT_THAT(rig.TakeNotes(), ElementsAre("room Windy Hollow", "started 1", "started 4"));
  EXPECT_FALSE(bob.Shows("currentRoomMenu") || bob.Shows("lobbyCamera"));

  // Adaline is still in the room, yet Bobbin's list is empty: the started room is not offered
  // there.
  bob.Tap("leaveRoomButton");
  bob.WaitForText("No room is open yet.");
}

TEST(LobbyScreens, TheListKeepsToTheRoomsThatAServerMayHold) {
  LobbyRig rig;
  Visitor ada(rig, {});
  ada.SignIn(rig, "Adaline", 1, 1);
  Visitor bob(rig, {});
  bob.SignIn(rig, "Bobbin", 2, 4);
  LobbyOf(ada.client)
      .CreateRoom({.Name = "Open",
                   .FightMode = battle_protocol::GameMode::Arena,
                   .ArenaId = 1,
                   .MaxPlayers = 3});
  bob.WaitFor("Open");
  // As a server that lists room after room would.
  RoomDetails listed = rig.Room();
  // With the real room, the client hears of 2 * mostRooms + 1 names and must keep only mostRooms
  // entries.
  for (std::size_t i = 0; i < 2 * mostRooms; ++i) {
    listed.Name = fmt::format("Listed{}", i);
    rig.Lobby().Publish(listed);
  }
  rig.Run(1);
  EXPECT_EQ(bob.screens.FindAllBelow<RoomEntry>().size(), mostRooms);
  // The rooms that came first are still there, and still joined with a tap.
  bob.Tap("Open");
  // Adaline sees this button once Bobbin is in her room, which proves that his tap reached the
  // server.
  ada.WaitFor("kickButton");
}

TEST(LobbyScreens, AKickedPlayerIsBackAtTheListAndAnEmptyRoomLeavesIt) {
  LobbyRig rig;
  Visitor ada(rig, {});
  ada.SignIn(rig, "Adaline", 1, 1);
  Visitor bob(rig, {});
  bob.SignIn(rig, "Bobbin", 2, 4);
  LobbyOf(ada.client)
      .CreateRoom({.Name = "Open",
                   .FightMode = battle_protocol::GameMode::Arena,
                   .ArenaId = 1,
                   .MaxPlayers = 3});
  bob.WaitFor("Open");
  bob.Tap("Open");
  ada.WaitFor("kickButton");
  ada.Tap("kickButton");
  bob.WaitFor("createRoomButton");
  // The room is still listed for the kicked player, but joining it again is refused.
  bob.Tap("Open");
  bob.WaitForText("You are kicked from that room.");
  EXPECT_FALSE(ada.Reads("Bobbin"));

  // The last member leaves, and the emptied room must vanish from Bobbin's list.
  ada.Tap("leaveRoomButton");
  bob.WaitForText("No room is open yet.");
}

}  // namespace
}  // namespace craterwind::battle_server
