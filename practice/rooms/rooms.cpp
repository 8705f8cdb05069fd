#include "practice/rooms/rooms.h"

#include <algorithm>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/features/characters.h"
#include "practice/features/chat.h"
#include "practice/features/town.h"
#include "practice/features/tutorial.h"
#include "practice/features/whereabouts.h"

namespace craterwind::practice {

struct RoomEvents {
  RoomKind kind;
  // The first word of its keys in the tables, and its key in "spawn".
  const char *table, *spawnKey;
  // What a dungeon's event has after the name of its arena twin, where it follows that pattern.
  std::string suffix;
  const char *list, *create, *join, *poll, *close;
  const char *entered, *state, *closed, *kicked, *full;
};

namespace {

using net::Json;

constexpr int longestName = 24;
// Both in UTF-16 units, as the create dialog's fields count them. The password goes to every guest
// invited, so a peer's own of any length would be copied to each.
constexpr int longestPassword = 24;
constexpr int firstEventMode = 3;
constexpr int trainingGround = 0;  // the dungeon of the newcomer's first lesson
// Of one character at one room within the window.
constexpr std::size_t mostWrongPasswords = 5;
constexpr double wrongPasswordWindow = 60;  // seconds
constexpr std::string_view tooManyPasswords = "Too many wrong passwords: try again in a minute";

const RoomEvents arena{.kind = RoomKind::Arena,
                       .table = "Arena",
                       .spawnKey = "roomId",
                       .suffix = "",
                       .list = "updateArenaList",
                       .create = "createRoomArena",
                       .join = "joinRoom",
                       .poll = "updateRoomArena",
                       .close = "closeRoom",
                       .entered = "OpenCreateRoom",
                       .state = "UpdateRoomIn",
                       .closed = "CloseRoomX",
                       .kicked = "KickRoom",
                       .full = "FullRoom"};
const RoomEvents dungeon{.kind = RoomKind::Dungeon,
                         .table = "Dungeon",
                         .spawnKey = "droomId",
                         .suffix = "Dungeon",
                         .list = "updateDungeonsList",
                         .create = "createRoomDungeons",
                         .join = "joinDungeon",
                         .poll = "updateRoomDungeon",
                         .close = "closeDungeon",
                         .entered = "OpenCreateDungeon",
                         .state = "UpdateDungeonIn",
                         .closed = "CloseDungeonX",
                         .kicked = "KickDungeon",
                         .full = "FullDungeon"};

const RoomEvents& EventsOf(const Room& room) {
  return room.kind == RoomKind::Arena ? arena : dungeon;
}

// A room's name is a row of every list: a line break or another control character in it would
// spill out of that row on the screens of all who look.
std::string OneLine(std::string text) {
  std::ranges::replace_if(text, [](unsigned char c) { return c < ' ' || c == '\x7f'; }, ' ');
  return text;
}

}  // namespace

Rooms::Rooms(Backend& backend) : Feature(backend) {
  Serve(arena);
  Serve(dungeon);
  backend.Get<Town>().describing.Connect(this, &Rooms::Describe);
  backend.Get<Chat>().roomMates = std::bind_front(&Rooms::MatesOf, this);
  // A room goes on into its battle: one whose seat there waits for its player keeps its place.
  backend.left.Connect(this, [this](Player& player) {
    if (!this->backend.Get<Battles>().Awaits(player.character)) Leave(player.character);
  });

  auto& battles = backend.Get<Battles>();
  battles.left.Connect(this, [this](Battle&, Seat& seat, bool) { Leave(seat.character); });
  battles.finished.Connect(this, [this](Battle& battle) { Reopen(battle); });
  battles.aborted.Connect(this, [this](Battle& battle) { CallOff(battle); });
}

void Rooms::Serve(const RoomEvents& events) {
  for (const auto& [event, handler] : {std::pair{events.list, &Rooms::List},
                                       {events.create, &Rooms::Create},
                                       {events.join, &Rooms::Join},
                                       {events.close, &Rooms::Close}}) {
    backend.On(event, this, std::bind_front(handler, this, std::cref(events)));
  }
  // The lobby counts the lists it is owed, so a refused one is answered by a list too: an empty
  // one, as the refusal cannot tell of which mode.
  backend.RefuseUnsaved(events.list, [&events](net::SocketPeer& peer) {
    peer.Emit(events.list, Json::Object({{"pref", Json::Object({{"roomcount", 0}})}}));
  });

  // Each is answered with the room's state, whether it has changed anything or not.
  const auto inRoom = [&](std::string event, std::function<void(const Request&)> act) {
    backend.On(std::move(event), this, [this, &events, act](Player& player, const Json& data) {
      Room* room = RoomOf(player.character);
      if (room == nullptr || room->kind != events.kind) return player.Emit("NoRoom");
      act({player, *room, data});
      Publish(*room, &player);
    });
  };
  const std::string& twin = events.suffix;
  inRoom(events.poll, [](const Request&) {});
  inRoom("openSlot" + twin, [this](const Request& request) { SetSlotOpen(request, true); });
  inRoom("closeSlot" + twin, [this](const Request& request) { SetSlotOpen(request, false); });
  inRoom("kickSlot" + twin, [this](const Request& request) { Kick(request); });
  inRoom("onReadyFight" + twin, [this](const Request& request) { SetReady(request, true); });
  inRoom("onCancelFight" + twin, [this](const Request& request) { SetReady(request, false); });
  inRoom("onStartFight" + twin, [this](const Request& request) { Start(request); });
  inRoom("onCancelStartFight" + twin, [this](const Request& request) { CancelStart(request); });
}

Room* Rooms::RoomOf(const Character& character) {
  const auto found = std::ranges::find_if(all, [&](Room& room) { return room.PlaceOf(character); });
  return found == all.end() ? nullptr : &*found;
}

bool Rooms::TakesBack(const Character& character) {
  const Room* room = RoomOf(character);
  return room != nullptr && (!room->battle || room->fighters > 1);
}

void Rooms::Publish(const Room& room, const Player* asker) const {
  const Json state = RoomState(room);
  Json news = state;
  news.Set("Unasked", 1);
  for (const Character* member : room.Members()) {
    if (Player* player = backend.FindPlayer(*member)) {
      player->Emit(EventsOf(room).state, player == asker ? state : news);
    }
  }
}

void Rooms::TellUnstarted(const Room& room) const {
  for (const Character* member : room.Members()) {
    if (Player* player = backend.FindPlayer(*member)) {
      player->Tell("The battle could not be started", session::NoticeColor::Refusal);
    }
  }
}

bool Rooms::Admits(const Character& character, const Room& room) const {
  return Qualifies(character, EventsOf(room), room.mode);
}

bool Rooms::PastItsLesson(const Character& character, const Room& room) const {
  return PastItsLesson(character, EventsOf(room), room.mode);
}

std::vector<Player*> Rooms::MatesOf(Player& player) {
  const Room* room = RoomOf(player.character);
  if (room == nullptr) return {};
  std::vector<Player*> mates;
  for (const Character* member : room->Members()) mates.push_back(backend.FindPlayer(*member));
  return mates;
}

void Rooms::List(const RoomEvents& events, Player& player, const Json& data) {
  const int mode = NumberIn(data, "arenaModID");
  Json list = Json::Object();
  for (const Room& room : all) {
    if (room.kind == events.kind && room.mode == mode) list.Set(room.id, RoomRow(room));
  }
  player.Emit(events.list, list.Set("pref", Json::Object({{"roomcount", list.Keys().size()}})));
}

void Rooms::Create(const RoomEvents& events, Player& player, const Json& data) {
  // The copy of a creation just done, in this read or a later one, finds its sender owning the
  // room that it made, which a guest may have joined since: it is answered with that room, as a
  // join to where one sits is. A new room would take the owner out of the first, and leave the
  // guests and the invitations behind with it.
  if (Room* made = RoomOf(player.character); made != nullptr && made->kind == events.kind &&
                                             made->owner == &player.character &&
                                             created.Copy(player, events.create, data)) {
    return player.Emit(events.entered, RoomState(*made));
  }
  const std::optional<int> mode = IntIn(data, "arenaModez");
  if (!mode || !Qualifies(player.character, events, *mode)) return player.Emit("NotQualify");

  Room room;
  room.id = std::to_string(++lastId);
  room.kind = events.kind;
  room.mode = *mode;
  room.name = Utf16Prefix(Trim(OneLine(VerbatimIn(data, "roomname"))), longestName);
  // A name blank to the eye, or of quotes alone, which clients drop, would leave an empty row.
  if (ShowsNothing(room.name)) room.name = player.character.name;
  if (NumberIn(data, "hadpass") == 1) {
    room.password = Utf16Prefix(VerbatimIn(data, "roompass"), longestPassword);
  }
  room.seats = backend.Table("rooms").Int(fmt::format("{}Seats_", events.table), room.mode);
  for (int slot = 1; slot <= room.seats; ++slot) room.Numbered(slot)->open = true;
  room.owner = &player.character;

  Room& made = all.emplace_back(std::move(room));
  created.Done(player, events.create, data);
  Enter(player, made, made.places.front());
}

void Rooms::Join(const RoomEvents& events, Player& player, const Json& data) {
  const auto room = std::ranges::find(all, TextIn(data, "roomid"), &Room::id);
  // Not "NoRoom": that would close the view of a room which the player may be in.
  if (room == all.end() || room->kind != events.kind || !room->Waiting()) {
    return player.Emit("RoomNotAvailable" + events.suffix);
  }
  if (room->PlaceOf(player.character)) return player.Emit(events.entered, RoomState(*room));
  if (!Qualifies(player.character, events, room->mode)) return player.Emit("NotQualify");
  Place* place = room->FreePlace();
  if (place == nullptr) return player.Emit(events.full);
  if (std::ranges::find(room->kicked, player.character.id) != room->kicked.end()) {
    return player.Emit("RoomNotAvailable" + events.suffix);
  }

  if (!room->password.empty()) {
    if (TextIn(data, "passwordIn") != "1") {
      return player.Emit("onPassword" + events.suffix, Json::Object({{"roomid", room->id}}));
    }
    // Beyond its wrong tries a character's password goes unchecked, right or not, until the
    // oldest has aged; the player is told to wait rather than that a right one is wrong.
    std::deque<double>& wrong = room->wrongPasswords[player.character.id];
    const double now = backend.runtime.Now();
    while (!wrong.empty() && now - wrong.front() > wrongPasswordWindow) wrong.pop_front();
    if (wrong.size() >= mostWrongPasswords) return player.Refuse(tooManyPasswords);
    // Cut as the room's own was: a peer that made it with a longer one tries the same whole.
    const std::string tried = VerbatimIn(data, "password");
    if (!common::SecretsEqual(Utf16Prefix(tried, longestPassword), room->password)) {
      wrong.push_back(now);
      return player.Emit("WrongPassword" + events.suffix);
    }
  }
  Enter(player, *room, *place);
}

// One in a room of the other kind is in none of this kind to leave: its own stays, as the other
// requests of a member leave it alone, and its owner does not hand it on.
void Rooms::Close(const RoomEvents& events, Player& player, const Json& /*data*/) {
  if (const Room* room = RoomOf(player.character); room != nullptr && room->kind == events.kind) {
    Leave(player.character);
  }
  player.Emit(events.closed);
}

void Rooms::SetSlotOpen(const Request& request, bool open) const {
  Place* place = request.NamedPlace();
  if (request.MayArrange() && place != nullptr && place->occupant == nullptr) place->open = open;
}

void Rooms::Kick(const Request& request) const {
  const Place* place = request.NamedPlace();
  const Character* victim = place != nullptr ? place->occupant : nullptr;
  if (!request.MayArrange() || victim == nullptr || victim == request.room.owner) return;
  request.room.kicked.push_back(victim->id);
  request.room.Vacate(*victim);
  if (Player* player = backend.FindPlayer(*victim)) player->Emit(EventsOf(request.room).kicked);
}

void Rooms::SetReady(const Request& request, bool ready) const {
  const Character& member = request.player.character;
  if (request.room.Waiting() && &member != request.room.owner) {
    request.room.PlaceOf(member)->ready = ready;
  }
}

void Rooms::Start(const Request& request) const {
  Room& room = request.room;
  if (!request.MayArrange() || !room.OthersReady()) return;
  if (room.kind == RoomKind::Arena &&
      room.Size() < backend.Table("rooms").Int("ArenaLeast_", room.mode)) {
    return request.player.Emit("NotEnoughPlayer");
  }
  room.status = Room::Status::Starting;
  room.startedAt = backend.runtime.Now();
}

void Rooms::CancelStart(const Request& request) const {
  Room& room = request.room;
  if (room.owner == &request.player.character && room.status == Room::Status::Starting) {
    room.status = Room::Status::Waiting;
  }
}

// The training ground's dummies never shoot back, so it is only for the newcomer whose lesson it
// is, as clients offer it: to anyone else it would pay again and again for nothing.
bool Rooms::PastItsLesson(const Character& character, const RoomEvents& events, int mode) const {
  return events.kind == RoomKind::Dungeon && mode == trainingGround &&
         backend.Get<Tutorial>().StepOf(character) != Tutorial::Dungeon;
}

bool Rooms::Qualifies(const Character& character, const RoomEvents& events, int mode) const {
  if (PastItsLesson(character, events, mode)) return false;
  return backend.Table("rooms").Has(fmt::format("{}Seats_{}", events.table, mode)) &&
         character.level >=
             backend.Table("economy").Int(fmt::format("{}Req_", events.table), mode) &&
         !AwayFromTown(backend, character);
}

void Rooms::Enter(Player& player, Room& room, Place& place) {
  Leave(player.character);
  place.occupant = &player.character;
  player.Emit(EventsOf(room).entered, RoomState(room));
  Publish(room);
}

void Rooms::Leave(const Character& character) {
  Room* room = RoomOf(character);
  if (room == nullptr) return;
  room->Vacate(character);
  if (room->owner != nullptr) return Publish(*room);
  all.remove_if([room](const Room& other) { return &other == room; });
}

void Rooms::Describe(Player& player, Json& spawn) {
  const ValueTable& table = backend.Table("rooms");
  for (int mode = firstEventMode; table.Has(fmt::format("ArenaSeats_{}", mode)); ++mode) {
    spawn.Set(fmt::format("ArenaMode{}", mode), true);
  }
  if (const Room* room = RoomOf(player.character)) {
    spawn.Set(EventsOf(*room).spawnKey, room->id).Set("arenaMode", room->mode);
  }
}

// A battle called off before anyone of a room stood on its field (its server missing, dead or
// silent) sends them home from the loading screen: they are told why. Those who were already
// fighting have seen their link to it go.
void Rooms::CallOff(Battle& battle) {
  for (const Room& room : all) {
    if (room.battle.Get() != &battle) continue;
    const bool unstarted = std::ranges::none_of(room.Members(), [&](const Character* member) {
      const Seat* seat = battle.FindSeat(member->Cid());
      return seat != nullptr && seat->state == Seat::State::Fighting;
    });
    if (unstarted) TellUnstarted(room);
  }
  Reopen(battle);
}

// A party meets again in its room, though only one of it is left; whoever fought alone is back in
// the town.
void Rooms::Reopen(const Battle& battle) {
  all.remove_if(
      [&](const Room& room) { return room.battle.Get() == &battle && room.fighters == 1; });
  for (Room& room : all) {
    if (room.battle.Get() != &battle) continue;
    room.battle = nullptr;
    room.status = Room::Status::Waiting;
    for (Place& place : room.places) place.ready = false;
  }
}

}  // namespace craterwind::practice
