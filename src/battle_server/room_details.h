// One battle room. The battle server owns the real one; a client holds the copy last sent to it.
#pragma once

#include <string>
#include <vector>

#include "battle_protocol/vocabulary.h"
#include "engine/core/ref.h"

namespace craterwind::inline engine {
class Scene;
}

namespace craterwind::net {
class Reader;
class Writer;
}  // namespace craterwind::net

namespace craterwind::battle_server {

class ClientInstance;

// On a client it is empty for a player who has gone since.
using Member = Ref<ClientInstance>;

struct RoomDetails {
  // A war: the land, the guild that holds it and the one that attacks, their levels, and the
  // levels of their buildings.
  std::string LandName = "none";
  std::string OwnerName = "none";
  std::string EnemyName = "none";
  int OwnerLevel = 0;
  int EnemyLevel = 0;
  int OwnerELevel = 0;
  int EnemyELevel = 0;

  int BotId1 = 0;
  int BotId2 = 0;
  bool Bot = false;
  int BotLevel = 0;
  int BotNumber = 0;

  int ScenId = 0;
  std::string DataId;
  std::string Name;  // the backend's lobby id
  int MaxRound = 0;  // unused: the referee takes the limit from ServerData
  int FightType = 0;
  battle_protocol::GameMode FightMode{};
  int ArenaId = 0;  // the map
  int ServerNum = 0;
  int MaxPlayers = 0;
  bool IsStarted = false;
  bool IsPassworded = false;
  bool LockOnStart = false;

  std::vector<Member> MemberIds;       // in order of arrival; the first is the host
  std::vector<Member> StartedMembers;  // those who have loaded the game scene

  // These stay on the battle server.
  bool ordered = false;  // by the backend, not by a client
  std::string Password;
  Ref<Scene> scene;
  std::vector<Member> KickedIds;
  std::vector<Member> departed;  // left after the start
  std::vector<Member> ready;

  void SetPassword(std::string password);

  // A member is in a list at most once.
  void AddMember(const Member& member);
  void AddStartedMember(const Member& member);
  void AddKicked(const Member& member);
  // False for a stranger. It stays kicked, if it was.
  bool RemoveMember(const Member& member);
  void ClearMembers() { MemberIds.clear(); }

  bool IsKickedMember(const Member& member) const;
  bool IsRoomHost(const Member& member) const;
  int MemberCount() const { return static_cast<int>(MemberIds.size()); }
  bool IsFull() const { return MemberCount() >= MaxPlayers; }
  bool IsLocked() const { return IsStarted && LockOnStart; }

  // The fields down to `StartedMembers`, in their order above.
  void Write(net::Writer& out) const;
  void Read(net::Reader& in);
};

bool Contains(const std::vector<Member>& members, const Member& member);
// Puts the member into the list, or takes it out.
void SetListed(std::vector<Member>& members, const Member& member, bool listed);

}  // namespace craterwind::battle_server
