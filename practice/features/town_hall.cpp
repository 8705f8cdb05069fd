/*
 * Answers requests for the time of day, a new name and the list of announcements. The constructor
 * ties each request to its handler. A rename goes through checks first, then changes the
 * character, is noted in the record of repeats, is answered, and is last shown to the others
 * through Town.
 */
#include "practice/features/town_hall.h"

#include "engine/core/text.h"
#include "practice/features/characters.h"
#include "practice/features/town.h"

namespace craterwind::practice {
namespace {

struct Announcements {
  explicit Announcements(const Element& root) {
    for (const Element& entry : root.children) {
      Attributes xml(entry);
      // Ids follow the order of the entries from 1: the first finds the list empty and gets "1".
      list.Push(net::Json::Object({{"id", std::to_string(list.Items().size() + 1)},
                                   {"Title", xml.Get("title")},
                                   {"DateText", xml.Get("date")},
                                   {"BodyText", Trim(xml.Text())}}));
      xml.RejectUnread();
    }
  }

  net::Json list = net::Json::Array();
};

}  // namespace

TownHall::TownHall(Backend& backend) : Feature(backend) {
  On("GetTime", &TownHall::TellTime);
  On("ChangeName", &TownHall::ChangeName);
  backend.RefuseUnsaved("ChangeName", [](net::SocketPeer& peer) {
    peer.Emit("ErrorName", net::Json::Object({{"Error", "The name could not be saved."}}));
  });
  Route("/announcement/log", &TownHall::ListAnnouncements);
}

void TownHall::TellTime(Player& player) {
  // 13:05:59 goes out as hours 13 and minutes 5, as plain numbers without padding.
  const auto time = TimeOfDay(backend.Now());
  player.Emit("GetTime", net::Json::Object({{"hours", time.hours().count()},
                                            {"minutes", time.minutes().count()}}));
}

void TownHall::ChangeName(Player& player, const net::Json& data) {
  const std::string name = VerbatimIn(data, "cname");
  // The same rename sent twice, in one read or a later one, finds the name taken by itself: it is
  // answered again.
  if (player.character.name == name && renamed.Copy(player, "ChangeName", data)) {
    return player.Emit("SuccessName", net::Json::Object({{"NewName", player.character.name}}));
  }
  // A player's present name is refused like a taken one, unless the check above knew the request
  // as a copy.
  if (name == player.character.name ||
      !backend.Get<Characters>().IsNameFree(name, &player.character)) {
    return player.Emit("ErrorName", net::Json::Object({{"Error", "That name is not available."}}));
  }
  player.character.name = name;
  renamed.Done(player, "ChangeName", data);
  player.Emit("SuccessName", net::Json::Object({{"NewName", name}}));
  // Comes after the new name is set, since the avatar is drawn anew with it.
  backend.Get<Town>().Reintroduce(player.character);
}

net::Json TownHall::ListAnnouncements(const net::HttpRequest&) {
  return backend.Table<Announcements>("announcements").list;
}

}  // namespace craterwind::practice
