#include "practice/battle/battle_join.h"

#include <utility>

#include "practice/battle/battle_payloads.h"
#include "practice/battle/battle_servers.h"
#include "practice/battle/battles.h"
#include "practice/features/town.h"
#include "practice/socket_modes/turn_battles.h"

namespace craterwind::practice {

BattleJoin::BattleJoin(Backend& backend) : Feature(backend) {
  // A client would look for a local server on one fixed port, and battles run side by side.
  backend.On("CheckIfLocalServer", this, [](Player& player, const auto&) {
    player.Emit("CheckIfLocalServer", net::Json::Object({{"IsLocal", false}}));
  });
  OnSeated("GetIpad", &BattleJoin::GiveAddress);
  OnSeated("ServerPrep", &BattleJoin::GiveSignIn);
  OnSeated("GetMe", &BattleJoin::GiveAppearance);
  OnSeated("TagReady", &BattleJoin::GiveFaces);
  // The battle server's own reports have said as much.
  for (const char* event : {"ImInFight", "RoomCreated"}) {
    backend.On(event, this, [](Player&, const auto&) {});
  }

  for (const char* event : {"QuitGameForce", "LeavingWar"}) {
    backend.On(event, this, [this](Player& player, const auto&) { Quit(player, false); });
  }
  backend.On("SafeLeavingWar", this, [this](Player& player, const auto&) { Quit(player, true); });
  auto& battles = backend.Get<Battles>();
  battles.left.Connect(this, [this](Battle& battle, Seat& seat, bool safely) {
    if (safely && battle.IsWar()) {
      portalCamps.insert_or_assign(seat.character.Cid(), Battles::PortalCamp(battle));
    } else {
      portalCamps.erase(seat.character.Cid());
    }
  });
  battles.invited.Connect(this,
                          [this](Character& character) { portalCamps.erase(character.Cid()); });
  battles.serverReady.Connect(this, [this](Battle& battle) {
    for (Seat& seat : battle.seats) {
      if (seat.state == Seat::State::Asking) Address(battle, seat);
    }
  });
}

void BattleJoin::OnSeated(std::string event, void (BattleJoin::*handler)(const Asker&) const) {
  backend.On(std::move(event), this, [this, handler](Player& player, const net::Json& data) {
    Battle* battle = backend.Get<Battles>().Find(player.character);
    if (battle == nullptr) return;
    (this->*handler)({player, *battle, *battle->FindSeat(player.character.Cid()), data});
  });
}

// Only once: a second answer would start a retry loop that the client cannot stop. Nor before the
// server has registered, which it does once it listens: until then its port may be taken by
// another program, and the server started again on another.
void BattleJoin::GiveAddress(const Asker& asker) const {
  if (asker.seat.state != Seat::State::Invited || !asker.battle.server) return;
  if (!asker.battle.server->Registered()) {
    asker.seat.state = Seat::State::Asking;
    return;
  }
  Address(asker.battle, asker.seat);
}

void BattleJoin::Address(const Battle& battle, Seat& seat) const {
  Player* player = backend.FindPlayer(seat.character);
  if (player == nullptr || !battle.server) return;
  seat.state = Seat::State::Addressed;
  player->Emit("GetIpad", net::Json::Object({{"serverIp", battle.server->Address()}}));
}

void BattleJoin::GiveSignIn(const Asker& asker) const {
  if (asker.seat.state != Seat::State::Addressed) return;
  asker.player.Emit("ServerPrep", SignInData(asker.battle, asker.seat));
}

void BattleJoin::GiveAppearance(const Asker& asker) const {
  if (const Seat* seat = asker.battle.FindSeat(TextIn(asker.data, "idChar"))) {
    asker.player.Emit("GetMe", AppearanceOf(*seat));
  }
}

void BattleJoin::GiveFaces(const Asker& asker) const {
  if (asker.seat.state != Seat::State::Verified) return;
  asker.seat.state = Seat::State::Fighting;
  // A client reports ready on its own face, so that comes last. In a war a whole side shares one
  // tag, which leaves no place for the others.
  for (const Seat& seat : asker.battle.seats) {
    if (asker.battle.IsWar() || &seat == &asker.seat || !seat.Present()) continue;
    asker.player.Emit("spawnLobby", AppearanceOf(seat));
  }
  asker.player.Emit("spawnLobby", AppearanceOf(asker.seat));
  asker.player.Emit("GetReady");
}

// A client never leaves the battle scene by itself, so even one without a seat is answered: where
// its last way out led, as a way out asked again on a stalled backend comes after the first.
void BattleJoin::Quit(Player& player, bool safely) const {
  auto& battles = backend.Get<Battles>();
  Battle* battle = battles.Find(player.character);
  if (battle == nullptr) {
    // A turn table ends by its own rules: sent to the town, its player would leave the seat
    // fighting there, unseen, and be paid at its end for a battle deserted.
    if (backend.Get<TurnBattles>().Seated(player.character)) {
      return player.Refuse("The battle is not over yet");
    }
    const auto camp = portalCamps.find(player.character.Cid());
    if (camp == portalCamps.end()) return player.Emit("loadCountry");
    return backend.Get<Town>().Transfer(player, camp->second);
  }
  battles.Leave(*battle, *battle->FindSeat(player.character.Cid()), safely);
}

net::Json BattleJoin::AppearanceOf(const Seat& seat) const {
  const Player* player = backend.FindPlayer(seat.character);
  return Appearance(seat, player != nullptr ? player->Id() : "");
}

}  // namespace craterwind::practice
