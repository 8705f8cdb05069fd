#include "practice/social/social_world.h"

#include <algorithm>

namespace craterwind::practice {

bool FriendList::Has(const Character& other) const {
  return std::ranges::find(ids, other.id) != ids.end();
}

Guild* GuildBook::Find(std::string_view gid) {
  const auto found = std::ranges::find(guilds, gid, &Guild::gid);
  return found == guilds.end() ? nullptr : &*found;
}

std::string CharIdOf(const net::Json& data) {
  const net::Json* id = data.Find("charId");
  return id != nullptr ? id->AsText() : "";
}

bool IsOnline(const Backend& backend, const Character& character) {
  return backend.FindPlayer(character) != nullptr;
}

net::Json PlayerRow(const Backend& backend, const Character& character) {
  return net::Json::Object({{"_id", character.Cid()},
                            {"charName", character.name},
                            {"gender", character.look.gender},
                            {"level", character.level},
                            {"Online", IsOnline(backend, character) ? 1 : 0},
                            {"guildName", character.guildName},
                            {"guildId", character.guildId},
                            {"guildPosition", character.guildPos}});
}

std::vector<const Character*> MembersOf(const Backend& backend, std::string_view gid) {
  std::vector<const Character*> members;
  if (gid.empty() || gid == "0") return members;
  for (const Character& character : backend.world.characters) {
    if (character.guildId == gid) members.push_back(&character);
  }
  return members;
}

}  // namespace craterwind::practice
