#include "practice/rooms/invitations.h"

#include <algorithm>

#include "practice/battle/battles.h"
#include "practice/rooms/rooms.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_guilds.h"
#include "practice/socket_modes/turn_battles.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {

using net::Json;

Invitations::Invitations(Backend& backend) : Feature(backend) {
  On("InvitePlayer", &Invitations::Invite);
  Route("/invite/mylist", &Invitations::Friends);
  Route("/invite/clan", &Invitations::GuildMates);
}

void Invitations::Invite(Player& player, const Json& data) {
  const Character& host = player.character;
  Room* room = backend.Get<Rooms>().RoomOf(host);
  if (room == nullptr) return player.Emit("NoRoom");
  const Character* guest = backend.world.FindCharacter(TextIn(data, "charId"));
  Player* invited = guest != nullptr ? backend.FindPlayer(*guest) : nullptr;
  if (invited == nullptr) {
    // The townsfolk are about, but nobody plays them in a battle.
    const bool about = guest != nullptr && IsOnline(backend, *guest);
    return player.Refuse(about ? "That player cannot join rooms" : "That player is offline");
  }
  if (room->PlaceOf(*guest)) return player.Refuse("That player is already here");
  // Rooms refuse whoever is fighting elsewhere, so the invitation could only be turned down.
  if (backend.Get<Battles>().Find(*guest) || backend.Get<TurnBattles>().Seated(*guest)) {
    return player.Refuse("That player is in a battle");
  }
  if (backend.Get<GuildCities>().InCity(*guest)) {
    return player.Refuse("That player is in a guild city");
  }
  // So too would a room whose battle is on its way, which screens offer no invitations from, the
  // training ground of a lesson that the guest has learnt, which no open place would change, a
  // room without an open place, or a dungeon above the guest's level.
  if (!room->Waiting()) return player.Refuse("The room's battle is under way");
  if (backend.Get<Rooms>().PastItsLesson(*guest, *room)) {
    return player.Refuse("That player is past the training ground");
  }
  if (room->FreePlace() == nullptr) return player.Refuse("The room is full");
  if (!backend.Get<Rooms>().Admits(*guest, *room)) {
    return player.Refuse("That player's level is too low for this room");
  }
  // The owner may call back whom it has kicked; the other members may not, and their invitation
  // could only be turned away at the door.
  if (std::ranges::find(room->kicked, guest->id) != room->kicked.end()) {
    if (room->owner != &host) {
      return player.Refuse("The leader has put that player out of this room");
    }
    std::erase(room->kicked, guest->id);
  }

  invited->Emit("InvitePlayer", Json::Object({{"gid", host.guildId},
                                              {"level", host.level},
                                              {"cid", host.Cid()},
                                              {"charName", host.name},
                                              {"roomId", room->id},
                                              {"roomType", room->kind},
                                              {"modeType", room->mode},
                                              {"gender", host.look.gender},
                                              {"hadPass", room->password.empty() ? 0 : 1},
                                              {"password", room->password}}));
}

// The friends tab offers the character's own friends, as "/player/mylist" lists them.
Json Invitations::Friends(const net::HttpRequest& request) {
  Json rows = Json::Array();
  for (const Character* other : FriendsOf(backend, request.Field("cid"))) {
    rows.Push(PlayerRow(backend, *other));
  }
  return rows;
}

Json Invitations::GuildMates(const net::HttpRequest& request) {
  std::vector<const Character*> mates = MembersOf(backend, request.Field("gid"));
  std::ranges::stable_partition(mates,
                                [&](const Character* other) { return IsOnline(backend, *other); });
  Json rows = Json::Array();
  for (const Character* other : mates) rows.Push(PlayerRow(backend, *other));
  return rows;
}

}  // namespace craterwind::practice
