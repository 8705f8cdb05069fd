#include "battle_server/lobby/lobby_port.h"

#include "battle_server/client_instance.h"
#include "net/multiplayer/wire.h"

namespace craterwind::battle_server {
namespace {

// One list serves both directions, so that they cannot disagree.
template <class Room, class Visit>
void WithPlainFields(Room& r, Visit visit) {
  visit(r.LandName, r.OwnerName, r.EnemyName, r.OwnerLevel, r.EnemyLevel, r.OwnerELevel,
        r.EnemyELevel, r.BotId1, r.BotId2, r.Bot, r.BotLevel, r.BotNumber, r.ScenId, r.DataId,
        r.Name, r.MaxRound, r.FightType, r.FightMode, r.ArenaId, r.ServerNum, r.MaxPlayers,
        r.IsStarted, r.IsPassworded, r.LockOnStart);
}

}  // namespace

WireMember ToWire(const Member& member) { return member ? &member->GetNetworkObject() : nullptr; }

Member FromWire(const WireMember& object) {
  return object ? object->GetObject().Find<ClientInstance>() : nullptr;
}

std::vector<WireMember> ToWire(const std::vector<Member>& members) {
  std::vector<WireMember> objects;
  for (const Member& member : members) objects.push_back(ToWire(member));
  return objects;
}

std::vector<Member> FromWire(const std::vector<WireMember>& objects) {
  std::vector<Member> members;
  for (const WireMember& object : objects) members.push_back(FromWire(object));
  return members;
}

void RoomDetails::Write(net::Writer& out) const {
  WithPlainFields(*this, [&](const auto&... fields) { out.Put(fields...); });
  out.Put(ToWire(MemberIds), ToWire(StartedMembers));
}

void RoomDetails::Read(net::Reader& in) {
  WithPlainFields(*this, [&](auto&... fields) { in.Get(fields...); });
  MemberIds = FromWire(in.Next<std::vector<WireMember>>());
  StartedMembers = FromWire(in.Next<std::vector<WireMember>>());
}

CmdCreateRoom RequestFor(const RoomDetails& room) {
  return {.roomName = room.Name,
          .password = room.Password,
          .lockOnStart = room.LockOnStart,
          .playerCount = room.MaxPlayers,
          .maxRound = room.MaxRound,
          .fightType = room.FightType,
          .fightMode = room.FightMode,
          .dataId = room.DataId,
          .arenaId = room.ArenaId,
          .sceneId = room.ScenId,
          .serverNum = room.ServerNum,
          .bot = room.Bot,
          .botLevel = room.BotLevel,
          .botNumber = room.BotNumber,
          .botId1 = room.BotId1,
          .botId2 = room.BotId2};
}

RoomDetails RoomFor(const CmdCreateRoom& request) {
  RoomDetails room{.LandName = "None",
                   .OwnerName = "None",
                   .EnemyName = "None",
                   .BotId1 = request.botId1,
                   .BotId2 = request.botId2,
                   .Bot = request.bot,
                   .BotLevel = request.botLevel,
                   .BotNumber = request.botNumber,
                   .ScenId = request.sceneId,
                   .DataId = request.dataId,
                   .Name = request.roomName,
                   .MaxRound = request.maxRound,
                   .FightType = request.fightType,
                   .FightMode = request.fightMode,
                   .ArenaId = request.arenaId,
                   .ServerNum = request.serverNum,
                   .MaxPlayers = request.playerCount,
                   .LockOnStart = request.lockOnStart};
  room.SetPassword(request.password);
  return room;
}

}  // namespace craterwind::battle_server
