// The war battles of the land wars: their rooms, who enters them, revives, rooms that lapse, deaths
// and what an outcome changes.
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/features/whereabouts.h"
#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_guilds.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

using battle_protocol::blueTeam;
using battle_protocol::redTeam;
using net::Json;
namespace rank = session::guild;

}  // namespace

Json LandWars::Rooms(GameMode mode, int onlySide) {
  auto& guilds = backend.world.data.Get<GuildBook>();
  Json rows = Json::Object();
  int count = 0;
  for (const LandAttack& attack : Book().attacks) {
    // A war runs on after its attacker dissolves, and its defenders still enter it.
    const std::string attacker = AttackerName(attack);
    const Guild* defender = guilds.Find(attack.defender);
    if (attacker.empty() || attack.mode != static_cast<int>(mode)) continue;
    const auto war = wars.find(attack.lobbyId);
    const auto inside = [&](int team) {
      return war != wars.end() && war->second ? war->second->Present(team) : 0;
    };
    for (const int side : {attackSide, defenceSide}) {
      if (onlySide != 0 && side != onlySide) continue;
      if (side == defenceSide && defender == nullptr) continue;  // nobody defends a free land
      const std::string at = std::to_string(++count);
      rows.Set("Mode_" + at, side)
          .Set("AttakerNumber_" + at, inside(redTeam))
          .Set("DefenderNumber_" + at, inside(blueTeam))
          .Set("MaxAttacker_" + at, sidePlaces)
          .Set("MaxDefender_" + at, sidePlaces)
          .Set("lid_" + at, attack.land)
          .Set("GuildName_" + at, defender != nullptr ? defender->guildName : noOwner)
          .Set("GuildNameOp_" + at, attacker)
          .Set("lobbyId_" + at, attack.lobbyId)
          .Set("GID_" + at, side == attackSide ? attack.attacker : attack.defender);
    }
  }
  return rows.Set("maxGd", count);
}

void LandWars::WarRoom(Player& player) { player.Emit("WarRoom", Rooms(GameMode::LandWar, 0)); }

void LandWars::ModeList(Player& player, const Json& data) {
  const int side = NumberIn(data, "arenaModID");
  player.Emit("ModeList",
              Rooms(GameMode::LandCaravan, side == defenceSide ? defenceSide : attackSide));
}

void LandWars::GoAttack(Player& player, const Json& data, bool border) {
  Character& self = player.character;
  constexpr std::string_view closed = "Lobby is Already Closed";
  const auto refuse = [&](std::string_view event, std::string_view text) {
    if (!border) return player.Emit("ConquestError", Json::Object({{"Error", text}}));
    // The border words "NoLobby" as a closed lobby: any other reason is told by a notice, which
    // lets its screen go too.
    if (event == "NoLobby" && text != closed) return player.Refuse(text);
    player.Emit(event);
  };
  LandAttack* attack = AttackByLobby(TextIn(data, "lobbyId"));
  const std::int64_t now = backend.Now().time_since_epoch().count();
  // Each screen joins the rooms of its own wars; a war that has begun takes fighters, the revived
  // among them, until it ends.
  const GameMode mode = border ? GameMode::LandCaravan : GameMode::LandWar;
  const auto begun = attack != nullptr ? wars.find(attack->lobbyId) : wars.end();
  const bool running = begun != wars.end() && begun->second && !begun->second->Over();
  // Nobody enters the room of a dissolved guild's attack, which lapses within a second, unless its
  // war runs.
  auto& guilds = backend.world.data.Get<GuildBook>();
  if (attack == nullptr || attack->mode != static_cast<int>(mode) ||
      attack->land != NumberIn(data, "landId") ||
      (!running &&
       (now >= attack->openedAt + roomSeconds || guilds.Find(attack->attacker) == nullptr))) {
    return refuse("NoLobby", closed);
  }
  const int side = SideOf(self, *attack);
  if (side == 0) return refuse("NoLobby", "Your guild takes no part in this war");
  if (const auto penalty = penalties.find(self.id); penalty != penalties.end() &&
                                                    penalty->second.lobbyId == attack->lobbyId &&
                                                    backend.runtime.Now() < penalty->second.until) {
    return player.Emit(
        "ShowReAlive",
        Json::Object({{"ReAlivePay", revivePrice},
                      {"Time", static_cast<int>(penalty->second.until - backend.runtime.Now()) + 1},
                      {"ReAlive", penalty->second.revives},
                      {"MaxRevive", mostRevives}}));
  }
  // Checked before a war is ordered for one who could not join it. A room's battle, about to be
  // ordered, would find its member in the war and not start.
  const std::string_view event = border ? "GoAttackLand" : "GoAttack";
  if (HeldElsewhere(backend, self)) {
    // A copy of the entry just done, in this read or a later one, finds its sender in the war: it
    // hears the war's loading again. Refused as one held elsewhere, by the seat that the first
    // took, it would stand over the war as it loads.
    if (running && backend.Get<Battles>().Find(self) == begun->second.Get() &&
        entries.Copy(player, event, data)) {
      return player.Emit("loadWar",
                         Json::Object({{"battletype", begun->second->order.battleType}}));
    }
    return refuse("NoLobby", heldElsewhere);
  }
  if (backend.Get<GuildCities>().InCity(self)) return refuse("NoLobby", "Leave the city first");
  Ref<Battle>& war = wars[attack->lobbyId];
  const int team = side == attackSide ? redTeam : blueTeam;
  if (war && war->Present(team) >= sidePlaces) return refuse("FullLobby", "Lobby is Full");
  const auto banner = [](const Guild* guild) {
    if (guild == nullptr) return WarGuild{.name = noOwner};
    return WarGuild{.name = guild->guildName,
                    .level = guild->glevel,
                    .buildingLevel = guild->glevel,
                    .bgId = guild->bgId,
                    .iconId = guild->iconId};
  };
  try {
    if (!war || war->Over()) {
      war = backend.Get<Wars>().Declare(
          {
              .mode = mode,
              .map = attack->land,
              .landName = backend.Table("economy").Text(fmt::format("landName_{}", attack->land)),
              .attacker = banner(guilds.Find(attack->attacker)),
              .owner = banner(guilds.Find(attack->defender)),
              .warPlaces = 2 * sidePlaces,
              .context = attack->lobbyId,
          },
          attack->raided);
      // What was bought goes into this battle, even if an earlier one, lost with the backend,
      // had it already.
      attack->suppliesSent = 0;
    }
    // Also for a war that stands on although its first entry could not be saved.
    attack->begun = true;
    backend.Get<Battles>().JoinWar(*war, self, team);
    joined = {.settle = backend.Settles() + 1, .war = *war, .cid = self.Cid()};
    entries.Done(player, event, data);
  } catch (const std::exception& error) {
    backend.Log().Warn("{} could not join {}: {}", self.name, attack->lobbyId, error.what());
    refuse("NoLobby", "The war could not begin");
  }
}

void LandWars::TakeBackJoin() {
  const Joined entry = std::exchange(joined, {});
  if (entry.settle != backend.Settles() || !entry.war) return;
  if (Seat* seat = entry.war->FindSeat(entry.cid)) {
    backend.Get<Battles>().Unseat(*entry.war, *seat);
  }
}

void LandWars::Revive(Player& player) {
  const auto penalty = penalties.find(player.character.id);
  // The copy of a revive just paid for would find the penalty over and be refused: in this frame,
  // or in a later read while the wait that a revive ended stays so. A fall since is waited anew.
  const bool ended = penalty != penalties.end() && penalty->second.until == 0;
  if (revivedTwice.Again(player, "EmitRevive", {}) ||
      (ended && revivedTwice.Copy(player, "EmitRevive", {}))) {
    return player.SendWallet();
  }
  revived.character = 0;
  if (penalty == penalties.end() || backend.runtime.Now() >= penalty->second.until) {
    return player.Refuse("You may enter the war already");
  }
  // The offer stays open over a quit or a kick, after which the war takes its fighter no more.
  if (const LandAttack* attack = AttackByLobby(penalty->second.lobbyId);
      attack == nullptr || SideOf(player.character, *attack) == 0) {
    return player.Refuse("Your guild takes no part in this war");
  }
  if (penalty->second.revives >= mostRevives) return player.Refuse("No more revives in this war");
  if (!player.character.Pay(&Wallet::coin, revivePrice)) return player.Refuse(tooFewCoins);
  revived = {.character = player.character.id, .until = penalty->second.until};
  ++penalty->second.revives;
  penalty->second.until = 0;
  revivedTwice.Done(player, "EmitRevive", {});
  player.SendWallet();
}

void LandWars::Tick() {
  const std::int64_t now = backend.Now().time_since_epoch().count();
  auto& attacks = Book().attacks;
  for (LandAttack& attack : attacks) {
    // A room opened later than now, by a clock since set back, has its whole time from now: it
    // would otherwise hold the land and its attacker's one attack for as long as the clock went
    // back.
    if (attack.openedAt > now) attack.openedAt = now;
    const auto war = wars.find(attack.lobbyId);
    if (war == wars.end() || !war->second || !war->second->RoomExists()) continue;
    // What was bought before the war fights in it, each once.
    for (; attack.suppliesSent < std::ssize(attack.supplies); ++attack.suppliesSent) {
      const int supply = attack.supplies[attack.suppliesSent];
      backend.Get<Wars>().AddCannon(*war->second, Supply{supply % 10},
                                    supply / 10 == attackSide ? redTeam : blueTeam);
    }
  }
  // A room that nobody entered in its time lapses, and so does one whose war was lost and not begun
  // again: the land stays its owner's, the price is spent.
  // So does, at the next second, one whose guild is gone: nobody can enter it, and it would keep
  // the land from others until then.
  const bool sweep = std::exchange(lastSweep, now) != now;
  std::vector<LandAttack> ended;
  const auto lapsed = [&](const LandAttack& attack) {
    const bool overdue = now >= attack.openedAt + roomSeconds;
    if (!overdue && !sweep) return false;
    const auto war = wars.find(attack.lobbyId);
    if (war != wars.end() && war->second) return false;
    Guild* guild = backend.world.data.Get<GuildBook>().Find(attack.attacker);
    if (!overdue && guild != nullptr) return false;
    // No war that counted took its caravans: one lost with its battle would have had them all
    // again, so they are still owed to the treasuries that paid for them.
    GiveBackCaravans(attack);
    if (guild != nullptr) {
      const std::string landName =
          backend.Table("economy").Text(fmt::format("landName_{}", attack.land));
      Guilds::Note(
          *guild,
          attack.begun
              ? fmt::format("The war on {} broke off: the land stays its owner's", landName)
              : fmt::format("Nobody entered the war room of {}: the attack lapsed", landName));
    }
    wars.erase(attack.lobbyId);
    ended.push_back(attack);
    return true;
  };
  std::erase_if(attacks, lapsed);
  for (const LandAttack& attack : ended) TellLandsChanged({attack.attacker, attack.defender});
}

void LandWars::Died(Battle& battle, Seat* killed, Seat* /*killer*/) {
  const auto* lobbyId = std::any_cast<std::string>(&battle.order.context);
  if (killed == nullptr || lobbyId == nullptr || AttackByLobby(*lobbyId) == nullptr) return;
  Penalty& penalty = penalties[killed->character.id];
  if (penalty.lobbyId != *lobbyId) penalty = {.lobbyId = *lobbyId};
  penalty.until = backend.runtime.Now() + penaltySeconds;
}

// The winner of an attack takes the land and a share of wealth, and each of its fighters in the war
// at its end gems by mail. A war that runs out of time is the defence's: the battle reports it so
// at its round limit, and one that the backend has to call off (no winner, or no answer) counts the
// same. A war that never begins changes nothing.
void LandWars::Ended(Battle& battle, bool finished) {
  const auto* lobbyId = std::any_cast<std::string>(&battle.order.context);
  if (lobbyId == nullptr) return;
  LandAttack* attack = AttackByLobby(*lobbyId);
  if (attack == nullptr) return;
  // The war has ended by now, so an attacker dissolved while it ran is named by its banner.
  std::string attackerName = AttackerName(*attack);
  if (attackerName.empty()) attackerName = battle.order.attacker.name;
  wars.erase(*lobbyId);
  std::erase_if(penalties, [&](const auto& entry) { return entry.second.lobbyId == *lobbyId; });
  // A war lost with its battle server is lost as one lost to a restart: while its room is open the
  // next fighter begins it again, with all its caravans; after that the attack lapses. One called
  // off at the end of its time has had its time, and ends with no winner.
  if (!finished && !backend.Get<Wars>().CalledOff(battle)) return;
  auto& guilds = backend.world.data.Get<GuildBook>();
  const LandAttack fought = *attack;
  const int land = attack->land;
  const std::string attacker = attack->attacker;
  const std::string defender = attack->defender;
  std::erase_if(Book().attacks, [&](const LandAttack& other) { return &other == attack; });
  TellLandsChanged({attacker, defender});
  // A land war that runs out of time is held; a caravan raid that nobody won has no winner.
  const bool landWar = fought.mode == static_cast<int>(GameMode::LandWar);
  if (!landWar && battle.whowin != redTeam && battle.whowin != blueTeam) return;
  const bool conquered = battle.whowin == redTeam;
  const int winners = conquered ? redTeam : blueTeam;
  const std::string& winner = conquered ? attacker : defender;
  // The war is decided whichever of its guilds is left: the defenders lose the land to attackers
  // whose guild has dissolved meanwhile, and then nobody holds it, as nobody holds a dissolved
  // guild's lands; and the other guild's log tells the outcome.
  if (conquered) {
    Book().owners[land - 1] = attacker;
    CountLands();
  }
  // Nobody holds a free land: its attackers' defeat is no line of anybody's. A raid decided by
  // either side moves or keeps its land as a land war does, and is told alike.
  const bool owned = guilds.Find(defender) != nullptr;
  if (conquered || rank::IsGuild(defender)) {
    Note(!conquered ? LandLogKind::Defended
                    : (owned ? LandLogKind::Conquered : LandLogKind::Occupied),
         fought, std::move(attackerName), battle.order.owner.name);
  }
  Guild* guild = guilds.Find(winner);
  if (guild == nullptr) return;
  Won(winner, land);
  const int before = guild->wealthpoints;
  guild->wealthpoints = std::min(guild->wealthpoints + winnerWealth, mostInWallet);
  const std::string landName = backend.Table("economy").Text(fmt::format("landName_{}", land));
  // The guild's own log tells the outcome in the War Log's word: a free land is occupied. It names
  // the wealth that the treasury took, as every other line that changes the treasury does.
  const char* outcome = !conquered ? "The guild held"
                        : owned    ? "The guild conquered"
                                   : "The guild occupied";
  Guilds::Note(*guild,
               fmt::format("{} {}: {} wealth", outcome, landName, guild->wealthpoints - before));
  auto& mail = backend.Get<Mail>();
  std::vector<int> paid;
  // Those who are still in the war at its end: a side holds five at a time, and one who left, or
  // fell and was sent out, has handed his place to another. One who quit the guild, or was sent
  // away, during the war fought on for none: the pay is the guild's.
  for (Seat& seat : battle.seats) {
    if (!seat.Present() || seat.team != winners || seat.character.guildId != winner ||
        std::ranges::find(paid, seat.character.id) != paid.end()) {
      continue;
    }
    paid.push_back(seat.character.id);
    mail.Send(seat.character, MailKind::CaravanGems,
              {.currency = MailPrize::Gem, .amount = fighterGems});
  }
}

}  // namespace craterwind::practice
