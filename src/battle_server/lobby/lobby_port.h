// Every message between the lobby and its clients. A message's id is its position in its port.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle_server/room_details.h"
#include "net/multiplayer/port.h"

namespace craterwind::battle_server {

// A member travels as its network object. What is no member, or is gone, reads as empty.
using WireMember = Ref<net::NetworkObject>;
// An empty member gives an empty object, which is still sent.
WireMember ToWire(const Member& member);
std::vector<WireMember> ToWire(const std::vector<Member>& members);
// Looks for the ClientInstance on the received object. A client may name any object in a request,
// so the result has to be tested.
Member FromWire(const WireMember& object);
std::vector<Member> FromWire(const std::vector<WireMember>& objects);

using WireRoom = std::optional<RoomDetails>;

// clang-format off
struct CmdSignIn { std::string username, myBid; };
// The name as the server has stored it, which may differ from the one that was asked for.
struct TargetSignInSuccess { std::string username; };
struct TargetSignInFailed { std::string failedReason; };
struct InvalidPlayer {};

// Apart from the password, a setting added here also needs its pair in createSettings. Without one
// it would travel but never reach the room.
struct CmdCreateRoom {
  std::string roomName, password;
  bool lockOnStart = false;
  int playerCount = 0, maxRound = 0, fightType = 0;
  battle_protocol::GameMode fightMode{};
  std::string dataId;
  int arenaId = 0, sceneId = 0, serverNum = 0;
  bool bot = false;
  int botLevel = 0, botNumber = 0, botId1 = 0, botId2 = 0;
};
// The client ignores this reply if the room in it is empty.
struct TargetCreateRoomSuccess { WireRoom roomDetails; };
struct TargetCreateRoomFailed { std::string failedReason; };
// Follows TargetCreateRoomSuccess and the public news of the room. The client passes it on only
// while it is in a game.
struct RoomCreatedSuccess {};

struct CmdJoinRoom { std::string roomName, password; };
struct TargetJoinRoomSuccess { WireRoom roomDetails; };
struct TargetJoinRoomFailed { std::string failedReason; };
struct TargetMemberJoined { WireMember member; };

struct CmdLeaveRoom {};
struct TargetLeaveRoomSuccess {};
// The answer to a member who was in no room.
struct TargetLeaveRoomFailed {};
// Goes to the leaver as well, ahead of its TargetLeaveRoomSuccess.
struct TargetMemberLeft { WireMember member; };

struct CmdKickMember { WireMember target; };
// For the kicker. A refused kick gets no answer.
struct TargetKickMemberSuccess {};

struct CmdStartGame {};
struct TargetMemberStarted { WireMember member; };
// Fills in the started members in one go; the client raises no OnMemberStarted for them.
struct TargetMembersStarted { std::vector<WireMember> members; };
struct TargetStartGameFailed { WireRoom roomDetails; std::string failedReason; };
struct TargetLeaveLobby { WireRoom roomDetails; };

struct RpcUpdateRooms { std::vector<WireRoom> roomDetails; };
// The same content as RpcUpdateRooms, but for one newly arrived connection and with all the rooms
// there are.
struct TargetInitialRooms { std::vector<WireRoom> roomDetails; };

struct CmdSetReady { bool ready = false; };
struct TargetSetReady { WireMember identity; bool ready = false; };

// Never sent; they keep their ids.
struct Ijoined {};
struct RoomJoinedSuccess {};
struct JoinAgain {};
struct RunJoinAgain {};

// Removing or inserting an entry renumbers all that follow: without Ijoined, InvalidPlayer would
// move from 2 to 1. New messages therefore belong at the end.
struct LobbyPort : net::Port<
    net::OpenRequest<CmdSignIn>,           // 0
    net::Observers<Ijoined>,
    net::Target<InvalidPlayer>,
    net::Target<RoomJoinedSuccess>,
    net::Target<RoomCreatedSuccess>,
    net::Target<TargetSignInSuccess>,      // 5
    net::Target<TargetSignInFailed>,
    net::OpenRequest<CmdCreateRoom>,
    net::Target<TargetCreateRoomSuccess>,
    net::Target<TargetCreateRoomFailed>,
    net::OpenRequest<CmdJoinRoom>,         // 10
    net::Target<TargetMemberJoined>,
    net::Target<TargetJoinRoomSuccess>,
    net::Target<TargetJoinRoomFailed>,
    net::OpenRequest<CmdLeaveRoom>,
    net::Target<TargetLeaveRoomSuccess>,   // 15
    net::Target<TargetLeaveRoomFailed>,
    net::Target<TargetMemberLeft>,
    net::OpenRequest<CmdKickMember>,
    net::Target<TargetKickMemberSuccess>,
    net::OpenRequest<CmdStartGame>,        // 20
    net::Target<JoinAgain>,
    net::Target<RunJoinAgain>,
    net::Target<TargetMemberStarted>,
    net::Target<TargetMembersStarted>,
    net::Target<TargetStartGameFailed>,    // 25
    net::Target<TargetLeaveLobby>,
    net::Observers<RpcUpdateRooms>,
    net::Target<TargetInitialRooms>,
    net::OpenRequest<CmdSetReady>,
    net::Target<TargetSetReady>> {};       // 30
// clang-format on

CmdCreateRoom RequestFor(const RoomDetails& room);
// The values are taken over unchecked. The server puts the result through OnCreateRoom before it
// adds the room.
RoomDetails RoomFor(const CmdCreateRoom& request);

}  // namespace craterwind::battle_server
