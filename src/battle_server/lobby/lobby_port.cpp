/*
 * Converts lobby data between the form that the program works with and the form that travels.
 * Members become network objects and back, rooms are written to and read from a stream, and a
 * request to create a room is turned into a room or made from one. The two field lists are each
 * walked in both directions. A written room does not carry its password, just the flag that it has
 * one.
 */
#include "battle_server/lobby/lobby_port.h"

#include <tuple>
#include <utility>

#include "battle_server/client_instance.h"
#include "net/multiplayer/wire.h"

namespace craterwind::battle_server {
namespace {

// One list serves both directions, so that they cannot disagree.
template <class Room, class Visit>
void WithPlainFields(Room& r, Visit visit) {
  // This order is the layout of a room on the wire, since Write and Read hand the whole pack on as
  // it stands. A field added, removed or moved here changes the layout for server and client
  // alike, so both need the same list.
  visit(r.LandName, r.OwnerName, r.EnemyName, r.OwnerLevel, r.EnemyLevel, r.OwnerELevel,
        r.EnemyELevel, r.BotId1, r.BotId2, r.Bot, r.BotLevel, r.BotNumber, r.ScenId, r.DataId,
        r.Name, r.MaxRound, r.FightType, r.FightMode, r.ArenaId, r.ServerNum, r.MaxPlayers,
        r.IsStarted, r.IsPassworded, r.LockOnStart);
}

// The settings that a request to create a room carries, each with the room's field that holds it.
// One list serves both directions, as above.
constexpr std::tuple createSettings{
    std::pair{&CmdCreateRoom::roomName, &RoomDetails::Name},
    std::pair{&CmdCreateRoom::lockOnStart, &RoomDetails::LockOnStart},
    std::pair{&CmdCreateRoom::playerCount, &RoomDetails::MaxPlayers},
    std::pair{&CmdCreateRoom::maxRound, &RoomDetails::MaxRound},
    std::pair{&CmdCreateRoom::fightType, &RoomDetails::FightType},
    std::pair{&CmdCreateRoom::fightMode, &RoomDetails::FightMode},
    std::pair{&CmdCreateRoom::dataId, &RoomDetails::DataId},
    std::pair{&CmdCreateRoom::arenaId, &RoomDetails::ArenaId},
    std::pair{&CmdCreateRoom::sceneId, &RoomDetails::ScenId},
    std::pair{&CmdCreateRoom::serverNum, &RoomDetails::ServerNum},
    std::pair{&CmdCreateRoom::bot, &RoomDetails::Bot},
    std::pair{&CmdCreateRoom::botLevel, &RoomDetails::BotLevel},
    std::pair{&CmdCreateRoom::botNumber, &RoomDetails::BotNumber},
    std::pair{&CmdCreateRoom::botId1, &RoomDetails::BotId1},
    std::pair{&CmdCreateRoom::botId2, &RoomDetails::BotId2},
};

// Calls `copy` once for each pair, from first to last. The pairs differ in type, so `copy` has to
// be generic.
template <class Copy>
void ForEachCreateSetting(Copy copy) {
  std::apply([&](const auto&... setting) { (copy(setting.first, setting.second), ...); },
             createSettings);
}

}  // namespace

WireMember ToWire(const Member& member) { return member ? &member->GetNetworkObject() : nullptr; }

Member FromWire(const WireMember& object) {
  return object ? object->GetObject().Find<ClientInstance>() : nullptr;
}

// An empty member keeps its place as an empty object: of three members with the second gone, three
// entries are sent.
std::vector<WireMember> ToWire(const std::vector<Member>& members) {
  std::vector<WireMember> objects;
  for (const Member& member : members) objects.push_back(ToWire(member));
  return objects;
}

// Keeps empty entries too, so the result can hold empty members and is as long as the list
// received.
std::vector<Member> FromWire(const std::vector<WireMember>& objects) {
  std::vector<Member> members;
  for (const WireMember& object : objects) members.push_back(FromWire(object));
  return members;
}

void RoomDetails::Write(net::Writer& out) const {
  WithPlainFields(*this, [&](const auto&... fields) { out.Put(fields...); });
  out.Put(ToWire(MemberIds), ToWire(StartedMembers));
}

// Must take the parts in the order in which Write puts them. Fields that do not travel, such as
// the password, keep the value they had before.
void RoomDetails::Read(net::Reader& in) {
  WithPlainFields(*this, [&](auto&... fields) { in.Get(fields...); });
  MemberIds = FromWire(in.Next<std::vector<WireMember>>());
  StartedMembers = FromWire(in.Next<std::vector<WireMember>>());
}

CmdCreateRoom RequestFor(const RoomDetails& room) {
  CmdCreateRoom request{.password = room.Password};
  ForEachCreateSetting([&](auto wire, auto own) { request.*wire = room.*own; });
  return request;
}

RoomDetails RoomFor(const CmdCreateRoom& request) {
  // The request carries none of these three names, so they get a placeholder. Other fields outside
  // the list keep their defaults.
  RoomDetails room{.LandName = "None", .OwnerName = "None", .EnemyName = "None"};
  ForEachCreateSetting([&](auto wire, auto own) { room.*own = request.*wire; });
  // Goes through the setter, not the list of settings, which copies values plainly.
  room.SetPassword(request.password);
  return room;
}

}  // namespace craterwind::battle_server
