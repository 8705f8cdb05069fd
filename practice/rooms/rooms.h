// The arena's and the dungeons' rooms: listing, creating, joining, and all that members do inside.
// A room that has been started is the Matchmaker's to send into battle.
#pragma once

#include <list>

#include "practice/feature.h"
#include "practice/repeats.h"
#include "practice/rooms/room.h"

namespace craterwind::practice {

struct RoomEvents;

class Rooms : public Feature {
 public:
  explicit Rooms(Backend& backend);

  // Oldest first. A room goes with its last member.
  std::list<Room> all;

  // Null for none; a character is in one room at most.
  Room* RoomOf(const Character& character);
  // Whether the character meets its room again after its battle, as `Reopen` has it: a party's
  // does, a lone fighter's closes.
  bool TakesBack(const Character& character);
  // Sends its state to all its members: to `asker` as the answer to its request, and to the others
  // as news ("Unasked"), which their clients take for the answer of nothing that they asked.
  void Publish(const Room& room, const Player* asker = nullptr) const;
  // Tells all its members that their battle could not be started.
  void TellUnstarted(const Room& room) const;
  // Whether the character may come into the room by its rules, as a join checks them.
  bool Admits(const Character& character, const Room& room) const;
  // Whether the room is the training ground and its lesson is behind the character: no place in
  // it nor any level lets the character in.
  bool PastItsLesson(const Character& character, const Room& room) const;

 private:
  // A request of a member, about its own room.
  struct Request {
    Player& player;
    Room& room;
    const net::Json& data;

    bool MayArrange() const { return room.owner == &player.character && room.Waiting(); }
    // Null for none, as for a missing or garbled slot, so that the room's state still answers. A
    // slot request that names another room, stale or forged, does not act on the sender's own.
    Place* NamedPlace() const {
      const net::Json* id = data.Find("roomid");
      return id != nullptr && id->AsText() == room.id ? room.Numbered(NumberIn(data, "slotid"))
                                                      : nullptr;
    }
  };

  void Serve(const RoomEvents& events);
  void List(const RoomEvents& events, Player& player, const net::Json& data);
  void Create(const RoomEvents& events, Player& player, const net::Json& data);
  void Join(const RoomEvents& events, Player& player, const net::Json& data);
  void Close(const RoomEvents& events, Player& player, const net::Json& data);

  void SetSlotOpen(const Request& request, bool open) const;
  void Kick(const Request& request) const;
  void SetReady(const Request& request, bool ready) const;
  void Start(const Request& request) const;
  void CancelStart(const Request& request) const;

  std::vector<Player*> MatesOf(Player& player);
  bool Qualifies(const Character& character, const RoomEvents& events, int mode) const;
  bool PastItsLesson(const Character& character, const RoomEvents& events, int mode) const;
  void Enter(Player& player, Room& room, Place& place);
  void Leave(const Character& character);
  void Describe(Player& player, net::Json& spawn);
  void Reopen(const Battle& battle);
  void CallOff(Battle& battle);

  int lastId = 1000;
  Repeats created{backend, "rooms.created"};
};

}  // namespace craterwind::practice
