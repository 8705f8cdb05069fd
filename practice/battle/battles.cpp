#include "practice/battle/battles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "battle_server/control/records.h"
#include "practice/battle/battle_payloads.h"
#include "practice/battle/battle_servers.h"
#include "practice/features/town.h"

namespace craterwind::practice {
namespace {

using Stage = Battle::Stage;
using battle_protocol::blueTeam;
using battle_protocol::redTeam;
using battle_server::ShotsHit;

constexpr int teamSize = 3;
constexpr int fidBytes = 7;  // as 14 digits, within the 15 letters of a lobby name

// A client takes about ten seconds from the order to the join.
constexpr double roomSeconds = 5;
constexpr double gatherSeconds = 30;
constexpr double arrivalSeconds = 60;
// From a room's start until the referee lifts the loading screen.
constexpr double openingSeconds = 5;
// Far beyond every round limit: only a server whose referee has failed gets there.
constexpr double runningSeconds = 3600;
// The referee disconnects the players 6.5 s after the outcome.
constexpr double farewellSeconds = 8;
// A client tries a broken link again a quarter of a second later, and gives up within two seconds.
// Its join or its fighter goes on meanwhile, over the battle server's own connection.
constexpr double awaySeconds = 20;
constexpr std::string_view outrunWar = "The war was over before you reached the field";

const char* LoadEvent(GameMode mode) {
  if (IsWar(mode)) return "loadWar";
  return mode == GameMode::Adventure ? "loadAdventure" : "loadGame";
}

// The tag picks the spawn point, and in a war a whole side shares one. An arena's tag 1 is beyond
// the screen and the bots' range of tag 4, so the first red fighter takes the front place.
int TagOf(GameMode mode, int team, int place) {
  constexpr std::array<int, teamSize> redArenaTags{2, 1, 3};
  if (IsWar(mode)) return team;
  if (mode == GameMode::Arena && team == redTeam) return At(redArenaTags, place);
  return (team - 1) * teamSize + place + 1;
}

}  // namespace

Battles::Battles(Backend& backend) : Feature(backend) {
  battleItems = [](Character&) { return BattleItems{}; };

  OnReport("RoomCreatedFight", &Battles::RoomCreated, {.roomKey = "lobbyId"});
  OnReport("GetDataNetWork", &Battles::VerifyPlayer, {});
  OnReport("GameReport", &Battles::RoomStarted, {.roomKey = "lobbyId"});
  OnReport("CloseLobby", &Battles::RoomEmpty, {.roomKey = "lobbyId"});
  OnReport("DiedRecords", &Battles::NoteDeath, {.roomKey = "fightId", .numbered = true});
  OnReport("RegisterItem", &Battles::NoteItem, {.roomKey = "lobbyId", .numbered = true});
  OnReport("SubmitCaravan", &Battles::NoteCaravan, {.roomKey = "lobbyId", .numbered = true});
  OnReport("GameOutcome", &Battles::Finish, {});
  // The outcome stays decided in the battle, so nobody else will send them home.
  backend.RefuseUnsaved("GameOutcome", [this](net::SocketPeer&) {
    if (std::exchange(sentHomeSettle, -1) != this->backend.Settles()) return;
    for (const Ref<Player>& player : std::exchange(sentHome, {})) {
      if (player) player->Emit("loadCountry");
    }
  });

  // One whose battle has ended is still on its field for a few seconds, and then asks for its loot.
  backend.left.Connect(this, [this](Player& player) {
    const auto [battle, seat] = SeatOf(player.character);
    if (seat == nullptr) return;
    if (player.linkBroken) {
      seat->awayUntil = this->backend.runtime.Now() + awaySeconds;
    } else if (!battle->Over()) {
      Leave(*battle, *seat);
    }
  });
  backend.runtime.Every(Phase::Tick, this, [this] { Tick(); });
}

Battle& Battles::Order(BattleOrder order) {
  CheckTeams(order);
  BattleServer& server = backend.Get<BattleServers>().Acquire();
  Battle& battle = *battles.emplace_back(std::make_unique<Battle>());
  battle.order = std::move(order);
  battle.lobbyId = fmt::format("battle{}", ++ordered);
  battle.password = common::SecureToken();
  battle.server = server;
  backend.Log().Info("{} is ordered: mode {}, map {}", battle.lobbyId,
                     static_cast<int>(battle.order.mode), battle.order.map);

  for (const int team : {redTeam, blueTeam}) {
    for (int place = 0; Character * character : At(battle.order.teams, team - 1)) {
      Invite(battle, *character, team, TagOf(battle.order.mode, team, place++));
    }
  }
  return battle;
}

void Battles::JoinWar(Battle& war, Character& character, int team) {
  if (!war.IsWar() || war.Over()) Fail("{} takes no more fighters", war.lobbyId);
  if (team != redTeam && team != blueTeam) Fail("a war has no team {}", team);
  if (std::ranges::count_if(war.seats, &Seat::Present) >= war.order.warPlaces) {
    Fail("{} is full", war.lobbyId);
  }
  CheckFree(character);
  Invite(war, character, team, team);
}

void Battles::Command(const Battle& battle, std::string_view event, net::Json order) const {
  if (battle.server && battle.RoomExists()) battle.server->Send(event, std::move(order));
}

void Battles::Leave(Battle& battle, Seat& seat, bool safely) {
  const Seat::State was = std::exchange(seat.state, Seat::State::Left);
  if (was == Seat::State::Left) return;
  Command(battle, "ForceDisconnect", net::Json::Object({{"cid", seat.character.Cid()}}));
  Player* player = backend.FindPlayer(seat.character);
  if (player != nullptr && safely && IsWar(battle.order.mode)) {
    // A war's exit portal opens on the camp of that land.
    backend.Get<Town>().Transfer(*player, PortalCamp(battle));
  } else {
    SendHome(seat);
  }
  left.Emit(battle, seat, safely);
  if (was == Seat::State::Fighting) deserted.Emit(battle, seat);
}

int Battles::PortalCamp(const Battle& battle) {
  return Town::firstCamp + battle.order.map % Town::campCount;
}

void Battles::Unseat(Battle& battle, Seat& seat) {
  if (std::exchange(seat.state, Seat::State::Left) == Seat::State::Left) return;
  Command(battle, "ForceDisconnect", net::Json::Object({{"cid", seat.character.Cid()}}));
  left.Emit(battle, seat, false);
}

Battle* Battles::Find(const Character& character) const {
  for (const auto& battle : battles) {
    const Seat* seat = battle->FindSeat(character.Cid());
    if (!battle->Over() && seat != nullptr && seat->Present()) return battle.get();
  }
  return nullptr;
}

// A battle that has ended keeps it until it closes.
std::pair<Battle*, Seat*> Battles::SeatOf(const Character& character) const {
  for (const auto& battle : battles) {
    Seat* seat = battle->FindSeat(character.Cid());
    if (battle->stage != Stage::Closed && seat != nullptr && seat->Present()) {
      return {battle.get(), seat};
    }
  }
  return {};
}

bool Battles::Awaits(const Character& character) const {
  const Seat* seat = SeatOf(character).second;
  return seat != nullptr && seat->awayUntil > 0;
}

void Battles::TakeBack(const Character& character, bool sameSession) {
  const auto [battle, seat] = SeatOf(character);
  if (seat == nullptr || seat->awayUntil == 0) return;
  seat->awayUntil = 0;
  if (!sameSession && !battle->Over()) Leave(*battle, *seat);
}

void Battles::CheckFree(const Character& character) const {
  if (backend.FindPlayer(character) == nullptr) Fail("{} is not online", character.name);
  if (Find(character) != nullptr) Fail("{} is already in a battle", character.name);
}

void Battles::CheckTeams(const BattleOrder& order) const {
  const auto& [red, blue] = order.teams;
  for (const auto& team : order.teams) {
    for (const Character* character : team) CheckFree(*character);
  }
  if (order.bots.count > 0 && order.mode != GameMode::Arena) Fail("only the arena has bots");
  if (IsWar(order.mode)) return;
  const int blueRoom = order.mode == GameMode::Arena && order.bots.count == 0 ? teamSize : 0;
  if (red.empty() || std::ssize(red) > teamSize || std::ssize(blue) > blueRoom) {
    Fail("teams of {} and {} do not fit this battle", red.size(), blue.size());
  }
}

void Battles::Invite(Battle& battle, Character& character, int team, int tag) {
  battle.seats.push_back({.character = character,
                          .team = team,
                          .tag = tag,
                          .build = buildFighter(character),
                          .items = battleItems(character),
                          .fid = common::SecureToken(fidBytes),
                          .fightBy = backend.runtime.Now() + arrivalSeconds});
  invited.Emit(character);
  backend.FindPlayer(character)->Emit(LoadEvent(battle.order.mode),
                                      net::Json::Object({{"battletype", battle.order.battleType}}));
}

void Battles::SendHome(const Seat& seat) const {
  if (Player* player = backend.FindPlayer(seat.character)) player->Emit("loadCountry");
}

void Battles::Advance(Battle& battle, Stage stage, double seconds) const {
  battle.stage = stage;
  battle.deadline = backend.runtime.Now() + seconds;
}

void Battles::Tick() {
  // By index: a listener may order another battle.
  for (std::size_t index = 0; index < battles.size(); ++index) Watch(*battles[index]);
  std::erase_if(battles, [](const auto& battle) { return battle->stage == Stage::Closed; });
}

void Battles::Watch(Battle& battle) {
  const double now = backend.runtime.Now();
  if (battle.Over()) {
    if (now >= battle.deadline) Close(battle);
    return;
  }
  if (!battle.server) return Abort(battle, "its server is lost");
  for (std::size_t index = 0; index < battle.seats.size(); ++index) {
    Seat& seat = battle.seats[index];
    const bool late = seat.state < Seat::State::Fighting && now > seat.fightBy;
    if (late || (seat.awayUntil > 0 && now > seat.awayUntil)) Leave(battle, seat);
  }
  if (!battle.IsWar() && std::ranges::none_of(battle.seats, &Seat::Present)) {
    return Abort(battle, "everybody has left");
  }

  if (battle.stage == Stage::Ordered && battle.server->Registered()) {
    battle.server->Send("createRoomServer", RoomOrder(battle));
    Advance(battle, Stage::Requested, roomSeconds);
    serverReady.Emit(battle);
  } else if (battle.stage == Stage::Requested && now > battle.deadline) {
    Abort(battle, "its server refused the order");
  } else if (battle.stage == Stage::Gathering) {
    Gather(battle);
  } else if (battle.stage == Stage::Running && now > battle.deadline) {
    Abort(battle, "it never came to an outcome");
  } else if (battle.stage == Stage::Running && now < battle.opensAt && OnTheSecond()) {
    TellWait(battle, static_cast<int>(std::lround(battle.opensAt - now)));
  }
}

bool Battles::OnTheSecond() const {
  return backend.runtime.Frame() % backend.runtime.FramesPerSecond() == 0;
}

// While the room waits to fill.
void Battles::Gather(Battle& battle) const {
  if (!OnTheSecond()) return;
  const int secondsLeft = static_cast<int>(battle.deadline - backend.runtime.Now());
  const int absent = battle.Count(Seat::State::Left);
  if (secondsLeft <= 0 || absent > 0) {
    Command(battle, secondsLeft <= 0 ? "ForceStartInTime" : "CheckRoomServer",
            net::Json::Object({{"lobbyId", battle.lobbyId}, {"lobbyBroken", absent}}));
  }
  TellWait(battle, secondsLeft);
}

void Battles::TellWait(const Battle& battle, int secondsLeft) const {
  const net::Json timer = net::Json::Object({{"ReadyTimer", secondsLeft},
                                             {"NumbPlayer", battle.seats.size()},
                                             {"Connected", battle.Count(Seat::State::Verified)},
                                             {"ReadyPlayer", 0}});
  for (const Seat& seat : battle.seats) {
    Player* player = backend.FindPlayer(seat.character);
    const bool waiting = seat.Present() && seat.state != Seat::State::Invited;
    if (waiting && player != nullptr) player->Emit("ReadyTimer", timer);
  }
}

void Battles::Abort(Battle& battle, std::string_view reason) {
  backend.Log().Warn("{} is called off: {}", battle.lobbyId, reason);
  Close(battle);
  for (const Seat& seat : battle.seats) {
    if (seat.Present()) SendHome(seat);
  }
  aborted.Emit(battle);
}

void Battles::Close(Battle& battle) {
  battle.stage = Stage::Closed;
  // Those whose link was lost and who have not come back are gone from their room too, but the
  // battle was theirs to its end: they neither quit it nor are sent anywhere.
  for (Seat& seat : battle.seats) {
    if (seat.Present() && seat.awayUntil > 0) Unseat(battle, seat);
  }
  if (const auto server = std::exchange(battle.server, nullptr)) {
    backend.Get<BattleServers>().Release(*server);
  }
}

// A report counts for the battle of the server that sent it, and no other: one that names another
// room, or none, is dropped. A report held while its server recycled is heard only once the next
// battle is ordered, so a room's closing of the last battle would otherwise call off the next.
void Battles::OnReport(std::string event, void (Battles::*handler)(Battle&, const net::Json&),
                       ReportCheck check) {
  const std::string name = event;
  backend.Get<BattleServers>().OnReport(
      std::move(event), this,
      [this, handler, name, check](BattleServer& server, const net::Json& data) {
        const auto found =
            std::ranges::find(battles, &server, [](auto& battle) { return battle->server.Get(); });
        if (found == battles.end() || (*found)->Over()) return;
        Battle& battle = **found;
        // A server of the build before the numbers sends none, nor a room with its items: its
        // reports count as they always did, until the battle has had a numbered one.
        const bool earlier = check.numbered && !data.Has("number") && battle.reportsTaken == 0;
        if (!check.roomKey.empty() && TextIn(data, check.roomKey) != battle.lobbyId &&
            !(earlier && !data.Has(check.roomKey))) {
          return backend.Log().Warn("A {} for another room reached {}", name, battle.lobbyId);
        }
        if (check.numbered && !earlier && !TakeNumbered(battle, name, data)) return;
        (this->*handler)(battle, data);
      });
}

// Deaths count toward the boards and tasks, deliveries are paid from the war's treasury: a report
// sent twice, or out of turn, must count for nothing.
bool Battles::TakeNumbered(Battle& battle, std::string_view event, const net::Json& data) const {
  const std::optional<int> number = IntIn(data, "number");
  if (!number || *number <= battle.reportsTaken) {
    backend.Log().Warn("A {} of {} came again, or with no number", event, battle.lobbyId);
    return false;
  }
  battle.reportsTaken = *number;
  return true;
}

void Battles::RoomCreated(Battle& battle, const net::Json& /*data*/) {
  if (battle.IsWar()) return Advance(battle, Stage::Running, runningSeconds);
  Advance(battle, Stage::Gathering, gatherSeconds);
}

void Battles::VerifyPlayer(Battle& battle, const net::Json& data) {
  const std::string cid = TextIn(data, "cid");
  Seat* seat = battle.FindSeat(cid);
  if (seat == nullptr || seat->state != Seat::State::Addressed ||
      !common::SecretsEqual(TextIn(data, "fid"), seat->fid)) {
    // The fighter id tells the server which of the claims to that character is refused.
    return battle.server->Send("InvalidPlayer",
                               net::Json::Object({{"cid", cid}, {"fid", TextIn(data, "fid")}}));
  }
  seat->state = Seat::State::Verified;
  battle.server->Send("ServerPlayerData", PlayerData(*seat));
}

void Battles::RoomStarted(Battle& battle, const net::Json& /*data*/) {
  Advance(battle, Stage::Running, runningSeconds);
  for (Seat& seat : battle.seats) {
    if (seat.state < Seat::State::Verified) Leave(battle, seat);
  }
  battle.opensAt = backend.runtime.Now() + openingSeconds;
  TellWait(battle, static_cast<int>(openingSeconds));
}

void Battles::RoomEmpty(Battle& battle, const net::Json& /*data*/) { Abort(battle, "nobody came"); }

void Battles::NoteDeath(Battle& battle, const net::Json& data) {
  Seat* killed = battle.FindSeat(TextIn(data, "killed"));
  Seat* killer = battle.FindSeat(TextIn(data, "killer"));
  if (killer != nullptr) ++killer->kills;
  died.Emit(battle, killed, killer);
}

void Battles::NoteItem(Battle& battle, const net::Json& data) {
  Seat* seat = battle.FindSeat(TextIn(data, "cid"));
  const int slot = NumberIn(data, "slot", -1);
  if (seat != nullptr && InRange(seat->items, slot)) itemUsed.Emit(battle, *seat, slot);
}

void Battles::NoteCaravan(Battle& battle, const net::Json& data) {
  if (Seat* seat = battle.FindSeat(TextIn(data, "cid"))) caravanDelivered.Emit(battle, *seat);
}

void Battles::Finish(Battle& battle, const net::Json& data) {
  if (!battle.server->Signed(TextIn(data, "keycode"))) {
    return backend.Log().Warn("An outcome of {} has the wrong keycode", battle.lobbyId);
  }
  // Every server names both, so one that cannot be read is as good as none: the battle ends as one
  // whose outcome never came.
  const std::optional<int> whowin = IntIn(data, "whowin");
  const std::optional<int> whowinPlayer = IntIn(data, "whowinPlayer");
  if (!whowin || !whowinPlayer) {
    return backend.Log().Warn("An outcome of {} names no winner that can be read", battle.lobbyId);
  }
  // An older server sends no "hits", and an entry that cannot be read counts none: neither may
  // keep the battle from its end.
  std::vector<ShotsHit> hits;
  net::Fill(hits, data.Find("hits"));
  // A newer server also names those still in the battle at its end. One gone from it, by its
  // dropped connection as much as by the quit button, fought no more of it than one who never
  // reached the map, and is treated as such; an older server names nobody, and all are kept.
  std::optional<std::vector<std::string>> present;
  if (const net::Json* named = data.Find("present"); named != nullptr && named->IsArray()) {
    net::Fill(present.emplace(), named);
  }
  battle.whowin = *whowin;
  battle.whowinPlayer = *whowinPlayer;
  for (const ShotsHit& entry : hits) {
    Seat* seat = battle.FindSeat(entry.cid);
    if (seat != nullptr && entry.hits > 0) seat->shotsHit = entry.hits;
  }
  Advance(battle, Stage::Finished, farewellSeconds);
  backend.Log().Info("{} has ended with outcome {}", battle.lobbyId, battle.whowin);
  // Only a fighter on the map is told that the game is over.
  if (const std::int64_t settle = backend.Settles() + 1; settle != sentHomeSettle) {
    sentHomeSettle = settle;
    sentHome.clear();
  }
  for (Seat& seat : battle.seats) {
    const bool gone =
        present && std::ranges::find(*present, seat.character.Cid()) == present->end();
    if (seat.state >= Seat::State::Fighting && !gone) continue;
    if (Player* player = seat.Present() ? backend.FindPlayer(seat.character) : nullptr) {
      sentHome.emplace_back(*player);
      // A war takes fighters until its end, which may come while one is still on the way in: the
      // town that follows would otherwise be all that he learns of it.
      if (battle.IsWar() && seat.state < Seat::State::Fighting)
        player->Tell(outrunWar, session::NoticeColor::Refusal);
    }
    Leave(battle, seat);
  }
  finished.Emit(battle);
}

}  // namespace craterwind::practice
