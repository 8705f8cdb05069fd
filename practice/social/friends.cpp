#include "practice/social/friends.h"

#include <algorithm>

#include "engine/core/text.h"
#include "practice/social/social_world.h"

namespace craterwind::practice {
namespace {

using net::Json;

Json Rows(const Backend& backend, const std::vector<const Character*>& characters) {
  Json rows = Json::Array();
  for (const Character* character : characters) rows.Push(PlayerRow(backend, *character));
  return rows;
}

}  // namespace

Friends::Friends(Backend& backend) : Feature(backend) {
  On("AddFriend", &Friends::Add);
  backend.On("DellFriend", this,
             [this](Player& player, const Json& data) { Remove(player, data, "SuccessDell"); });
  backend.On("DellFriendList", this,
             [this](Player& player, const Json& data) { Remove(player, data, "SuccessDellR"); });
  Route("/player/mylist", &Friends::MyList);
  Route("/player/partner", &Friends::Partner);
  Route("/player/clan", &Friends::Clan);
  Route("/player/search", &Friends::Search);
}

void Friends::Add(Player& player, const Json& data) {
  Character& self = player.character;
  const Character* other = backend.world.FindCharacter(CharIdOf(data));
  if (other == nullptr) return player.Refuse("There is no such player");
  if (other == &self) return player.Refuse("You cannot befriend yourself");
  FriendList& list = self.data.Get<FriendList>();
  if (list.Has(*other)) {
    // The copy of the friendship just made, in this read or a later one, is answered again.
    if (repeated.Copy(player, "AddFriend", data)) return player.Emit("SuccessAdd");
    return player.Refuse("Already your friend");
  }
  if (static_cast<int>(list.ids.size()) >= FriendList::most) {
    return player.Refuse("Your friend list is full");
  }
  list.ids.push_back(other->id);
  std::erase(list.removed, other->id);
  repeated.Done(player, "AddFriend", data);
  player.Emit("SuccessAdd");
}

void Friends::Remove(Player& player, const Json& data, std::string_view success) {
  FriendList& list = player.character.data.Get<FriendList>();
  const Character* other = backend.world.FindCharacter(CharIdOf(data));
  const auto found = other != nullptr ? std::ranges::find(list.ids, other->id) : list.ids.end();
  if (found == list.ids.end()) {
    // The copy of the removal just done, in this read or a later one, is answered again, and so is
    // one of a removal before it, tapped again once another friend was removed.
    if (repeated.Copy(player, success, data) ||
        (other != nullptr && std::ranges::find(list.removed, other->id) != list.removed.end())) {
      return player.Emit(success);
    }
    return player.Refuse("That player is not your friend");
  }
  list.ids.erase(found);
  std::erase(list.removed, other->id);
  list.removed.push_back(other->id);
  if (std::ssize(list.removed) > FriendList::most) list.removed.erase(list.removed.begin());
  repeated.Done(player, success, data);
  player.Emit(success);
}

// Lists, like profiles, are anyone's to read: the requests carry only the shared password.
Json Friends::MyList(const net::HttpRequest& request) {
  return Rows(backend, FriendsOf(backend, request.Field("cid")));
}

// The field is called "pid", yet it carries a character's id. Without a partner the answer is
// an empty record.
Json Friends::Partner(const net::HttpRequest& request) {
  const Character* asker = backend.world.LookAtCharacter(request.Field("pid"));
  const Character* partner = asker ? backend.world.LookAtCharacter(asker->partnerCid) : nullptr;
  return partner != nullptr ? PlayerRow(backend, *partner) : Json::Object();
}

Json Friends::Clan(const net::HttpRequest& request) {
  return Rows(backend, MembersOf(backend, request.Field("gid")));
}

Json Friends::Search(const net::HttpRequest& request) {
  return Rows(backend,
              backend.world.FindCharactersNaming(Trim(request.Field("rSearch")), mostFound));
}

}  // namespace craterwind::practice
