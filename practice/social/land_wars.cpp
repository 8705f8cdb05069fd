#include "practice/social/land_wars.h"

#include <algorithm>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/social/guilds.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_guilds.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

using net::Json;
namespace rank = session::guild;

}  // namespace

int LandWars::IdOf(std::string_view gid) { return ParseInt(gid).value_or(0); }

LandWars::LandWars(Backend& backend) : Feature(backend) {
  On("Conquest", &LandWars::Conquest);
  On("AttackLand", &LandWars::AttackLand);
  On("WarRoom", &LandWars::WarRoom);
  On("onShowLobbyMode", &LandWars::ModeList);
  backend.On("GoAttack", this,
             [this](Player& player, const Json& data) { GoAttack(player, data, false); });
  backend.On("GoAttackLand", this,
             [this](Player& player, const Json& data) { GoAttack(player, data, true); });
  On("RankCaravan", &LandWars::RankCaravan);
  On("LandLog", &LandWars::LandLog);
  On("GetCaravanData", &LandWars::CaravanData);
  On("AttackGuildList", &LandWars::GuildList);
  On("AttackerList", &LandWars::AttackerList);
  On("CreateAttack", &LandWars::CreateAttack);
  On("OpenCannon", &LandWars::OpenCannon);
  On("AddCannon", &LandWars::AddCannon);
  On("EmitRevive", &LandWars::Revive);
  // The map marks a victory once for each member, which is a change too.
  for (const char* event : {"Conquest", "AttackLand", "GoAttack"}) {
    backend.RefuseUnsaved(event, [](net::SocketPeer& peer) {
      peer.Emit("ConquestError", Json::Object({{"Error", "The world could not be saved"}}));
    });
  }
  backend.RefuseUnsaved("EmitRevive", [this](net::SocketPeer& peer) {
    const Player* player = this->backend.FindPlayer(peer);
    const auto penalty = penalties.find(revived.character);
    if (player == nullptr || player->character.id != revived.character ||
        penalty == penalties.end()) {
      return;
    }
    penalty->second.until = revived.until;
    --penalty->second.revives;
  });
  backend.RefuseUnsaved("GoAttackLand", [](net::SocketPeer& peer) { peer.Emit("NoLobby"); });
  for (const char* event : {"GoAttack", "GoAttackLand"}) {
    backend.RefuseUnsaved(event, [this](net::SocketPeer&) { TakeBackJoin(); });
  }
  backend.RefuseUnsaved("CreateAttack", [](net::SocketPeer& peer) {
    peer.Emit("CreatedAttack", Json::Object({{"MiliText", "The world could not be saved"}}));
  });
  // The panel waits for itself: it is sent again as it stands, nothing bought.
  backend.RefuseUnsaved("AddCannon", [this](net::SocketPeer& peer) {
    const Player* player = this->backend.FindPlayer(peer);
    const LandAttack* attack = AttackByLobby(cannonLobby);
    if (player == nullptr || attack == nullptr) return peer.Emit("NoLobby");
    peer.Emit("OpenCannon", CannonPanel(*attack, player->character));
  });
  auto& battles = backend.Get<Battles>();
  battles.died.Connect(this, &LandWars::Died);
  battles.finished.Connect(this, [this](Battle& battle) { Ended(battle, true); });
  battles.aborted.Connect(this, [this](Battle& battle) { Ended(battle, false); });
  backend.Get<Wars>().hauled.Connect(this, [this](Battle& war, int coins) {
    const auto* lobbyId = std::any_cast<std::string>(&war.order.context);
    if (LandAttack* attack = lobbyId != nullptr ? AttackByLobby(*lobbyId) : nullptr) {
      attack->raided += coins;
    }
  });
  backend.runtime.Every(Phase::Tick, this, [this] { Tick(); });
}

LandBook& LandWars::Book() {
  LandBook& book = backend.world.data.Get<LandBook>();
  if (std::ssize(book.owners) != lands) book.owners.resize(lands, "0");
  return book;
}

// The seeded guilds hold as many lands as they say, in their order; the rest are free to take.
void LandWars::SeedOnce() {
  LandBook& book = Book();
  if (std::exchange(book.seeded, true)) return;
  int land = 0;
  for (const Guild& guild : backend.world.data.Get<GuildBook>().guilds) {
    for (int held = 0; held < guild.Land && land < lands; ++held) book.owners[land++] = guild.gid;
  }
  CountLands();
}

std::string LandWars::OwnerOf(int land) {
  if (!IsLand(land)) return "0";
  const std::string& owner = Book().owners[land - 1];
  return backend.world.data.Look<GuildBook>().Find(owner) != nullptr ? owner : "0";
}

LandAttack* LandWars::AttackOn(int land) {
  auto& attacks = Book().attacks;
  const auto found = std::ranges::find(attacks, land, &LandAttack::land);
  return found != attacks.end() ? &*found : nullptr;
}

LandAttack* LandWars::AttackByLobby(std::string_view lobbyId) {
  auto& attacks = Book().attacks;
  const auto found = std::ranges::find(attacks, lobbyId, &LandAttack::lobbyId);
  return found != attacks.end() ? &*found : nullptr;
}

int LandWars::SideOf(const Character& character, const LandAttack& attack) {
  if (!rank::IsGuild(character.guildId)) return 0;
  if (character.guildId == attack.attacker) return attackSide;
  if (character.guildId == attack.defender) return defenceSide;
  return 0;
}

std::string LandWars::AttackerName(const LandAttack& attack) {
  if (const Guild* guild = backend.world.data.Look<GuildBook>().Find(attack.attacker)) {
    return guild->guildName;
  }
  const auto war = wars.find(attack.lobbyId);
  if (war != wars.end() && war->second && !war->second->Over()) {
    return war->second->order.attacker.name;
  }
  return {};
}

int LandWars::LandsOf(std::string_view gid) {
  // The free lands' owner is "0", which is no guild's.
  if (!rank::IsGuild(gid)) return 0;
  int count = 0;
  for (int land = 1; land <= lands; ++land) count += OwnerOf(land) == gid ? 1 : 0;
  return count;
}

void LandWars::CountLands() {
  for (Guild& guild : backend.world.data.Get<GuildBook>().guilds) {
    guild.Land = static_cast<int>(std::ranges::count(Book().owners, guild.gid));
  }
}

void LandWars::Conquest(Player& player) {
  const Character& self = player.character;
  const auto& guilds = backend.world.data.Look<GuildBook>();
  const auto anyOf = [&](GameMode mode) {
    return std::ranges::any_of(Book().attacks, [&](const LandAttack& attack) {
      return attack.mode == static_cast<int>(mode);
    });
  };
  // The land that the guild last won is marked once for each member, while the guild holds it.
  int occupied = 0;
  for (LandVictory& victory : Book().victories) {
    if (victory.gid != self.guildId || !rank::IsGuild(self.guildId) ||
        OwnerOf(victory.land) != victory.gid ||
        std::ranges::find(victory.shownTo, self.id) != victory.shownTo.end()) {
      continue;
    }
    victory.shownTo.push_back(self.id);
    occupied = victory.land;
  }
  Json map = Json::Object({{"ClanLand", std::min(LandsOf(self.guildId), lands)},
                           {"GuildId", IdOf(self.guildId)},
                           {"isConquest", anyOf(GameMode::LandWar)},
                           {"isCaravan", anyOf(GameMode::LandCaravan)},
                           {"isOccupied", occupied != 0}});
  if (occupied != 0) map.Set("Olid", occupied);
  for (int land = 1; land <= lands; ++land) {
    const std::string at = fmt::format("L{}_", land);
    const Guild* owner = guilds.Find(OwnerOf(land));
    const LandAttack* attack = AttackOn(land);
    const std::string enemyName = attack != nullptr ? AttackerName(*attack) : std::string();
    map.Set(at + "lid", land)
        .Set(at + "landName", backend.Table("economy").Text(fmt::format("landName_{}", land)))
        .Set(at + "ownerGid", owner != nullptr ? IdOf(owner->gid) : 0)
        .Set(at + "onAttack", attack != nullptr)
        .Set(at + "attackGid", !enemyName.empty() ? IdOf(attack->attacker) : 0);
    if (owner != nullptr) {
      map.Set(at + "guildName", owner->guildName)
          .Set(at + "bgId", owner->bgId)
          .Set(at + "iconId", owner->iconId);
    }
    if (!enemyName.empty()) map.Set(at + "enemyName", enemyName);
  }
  player.Emit("Conquest", map);
}

std::string LandWars::Open(Player& player, int land, GameMode mode) {
  const Character& self = player.character;
  Guild* guild = backend.world.data.Get<GuildBook>().Find(self.guildId);
  if (guild == nullptr) return "You have no guild";
  if (!rank::MayDeclareWar(self.guildPos)) return "Only the officers of a guild open an attack";
  if (!IsLand(land)) return "There is no such land";
  if (OwnerOf(land) == guild->gid) return "That land is your guild's own";
  // A raid hauls a load from the owner's treasury: the border's land menu offers no free land.
  if (mode == GameMode::LandCaravan && OwnerOf(land) == "0") return "Nobody holds that land";
  if (AttackOn(land) != nullptr) return "That land is under attack already";
  if (std::ranges::any_of(Book().attacks, [&](const LandAttack& attack) {
        return attack.attacker == guild->gid;
      })) {
    return "Your guild is attacking a land already";
  }
  // A raid costs the border's fixed price; a land war more for each land that the guild holds.
  const ValueTable& economy = backend.Table("economy");
  const int price = mode == GameMode::LandCaravan
                        ? economy.Int("BorderPay")
                        : economy.Int("landPay_", std::min(LandsOf(guild->gid), lands));
  if (guild->wealthpoints < price) return "Your guild needs more wealth";
  guild->wealthpoints -= price;
  LandBook& book = Book();
  book.attacks.push_back({.land = land,
                          .mode = static_cast<int>(mode),
                          .lobbyId = fmt::format("land{}", ++book.attacksOpened),
                          .attacker = guild->gid,
                          .defender = OwnerOf(land),
                          .openedAt = backend.Now().time_since_epoch().count()});
  const std::string landName = backend.Table("economy").Text(fmt::format("landName_{}", land));
  Guilds::Note(*guild, fmt::format("{} opened {} on {} for {} wealth", self.name,
                                   mode == GameMode::LandCaravan ? "a caravan raid" : "an attack",
                                   landName, price));
  if (mode == GameMode::LandWar) Note(LandLogKind::Attack, book.attacks.back(), guild->guildName);
  TellLandsChanged({guild->gid, book.attacks.back().defender}, &player);
  return {};
}

// The opener has the map in its answer; a member of either guild may have it open too, and would
// see the land as free, and no way into its war room, until opening it anew. So at an attack's end,
// the land would seem under attack still.
void LandWars::TellLandsChanged(std::initializer_list<std::string> guilds, const Player* opener) {
  for (Player* member : backend.Players()) {
    if (member != opener && std::ranges::count(guilds, member->character.guildId) > 0 &&
        member->character.guildId != "0") {
      member->Emit("LandsChanged");
    }
  }
}

void LandWars::Note(LandLogKind kind, const LandAttack& attack, std::string attackerName,
                    std::string ownerName) {
  auto& guilds = backend.world.data.Get<GuildBook>();
  const auto nameOf = [&](const std::string& gid, std::string_view none) {
    const Guild* guild = guilds.Find(gid);
    return guild != nullptr ? guild->guildName : std::string(none);
  };
  auto& log = Book().log;
  log.insert(log.begin(), {.ltype = kind,
                           .attackId = attack.attacker,
                           .attackName = std::move(attackerName),
                           .ownerId = attack.defender,
                           .ownerName = !ownerName.empty() ? std::move(ownerName)
                                                           : nameOf(attack.defender, noOwner),
                           .landId = attack.land});
  // Each guild reads its own last lines, so a line goes only once it is past them for both of its
  // guilds: a cap on the whole log would let the wars of others push a guild's lines out. The lines
  // of a dissolved guild are nobody's.
  // Keyed by copies: the lines are moved out from under the names as they are kept.
  std::map<std::string, int, std::less<>> shown;
  const auto keeps = [&](const std::string& gid) {
    return guilds.Find(gid) != nullptr && shown[gid]++ < logShown;
  };
  std::vector<LandLogEntry> kept;
  for (LandLogEntry& entry : log) {
    const bool byAttacker = keeps(entry.attackId);
    const bool byOwner = entry.ownerId != entry.attackId && keeps(entry.ownerId);
    if (byAttacker || byOwner) kept.push_back(std::move(entry));
  }
  log = std::move(kept);
}

void LandWars::Won(const std::string& gid, int land) {
  auto& victories = Book().victories;
  std::erase_if(victories, [&](const LandVictory& victory) { return victory.gid == gid; });
  victories.push_back({.gid = gid, .land = land});
}

// The lines of the player's guild, as attacker or as owner.
void LandWars::LandLog(Player& player) {
  const std::string& gid = player.character.guildId;
  Json lines = Json::Array();
  int shown = 0;
  for (const LandLogEntry& entry : Book().log) {
    if (!rank::IsGuild(gid) || shown == logShown) break;
    if (entry.attackId != gid && entry.ownerId != gid) continue;
    lines.Push(Json(entry));
    ++shown;
  }
  player.Emit("LandLog", Json::Object({{"log", std::move(lines)}}));
}

// The copy of an attack opened, in this frame or a later read, which would find it open and be
// refused: the land is under the attack of the player's guild, of the kind asked, and the request
// is the player's last one here. An attack whose opening could not be saved is gone again, and its
// copy is a request of its own; one asked after that attack has ended finds the land free, or under
// another's attack, and is done or refused as it stands.
bool LandWars::Reopened(Player& player, std::string_view event, const Json& data) {
  const LandAttack* attack = AttackOn(NumberIn(data, "landId"));
  const GameMode mode = event == "AttackLand" ? GameMode::LandWar : GameMode::LandCaravan;
  return attack != nullptr && attack->attacker == player.character.guildId &&
         attack->mode == static_cast<int>(mode) && opened.Copy(player, event, data);
}

void LandWars::AttackLand(Player& player, const Json& data) {
  if (!Reopened(player, "AttackLand", data)) {
    const std::string refusal = Open(player, NumberIn(data, "landId"), GameMode::LandWar);
    if (!refusal.empty()) return player.Emit("ConquestError", Json::Object({{"Error", refusal}}));
    opened.Done(player, "AttackLand", data);
  }
  player.Emit("ConquestMilitary",
              Json::Object({{"MiliText", fmt::format("The war room is open for {} minutes: send "
                                                     "your fighters in before it closes.",
                                                     roomSeconds / 60)}}));
  // And the map anew, with the attack on it.
  Conquest(player);
}

void LandWars::CreateAttack(Player& player, const Json& data) {
  const bool again = Reopened(player, "CreateAttack", data);
  const std::string refusal =
      again ? std::string() : Open(player, NumberIn(data, "landId"), GameMode::LandCaravan);
  if (!again && refusal.empty()) opened.Done(player, "CreateAttack", data);
  player.Emit("CreatedAttack",
              Json::Object({{"MiliText", refusal.empty()
                                             ? fmt::format("The caravan raid is open: its war room "
                                                           "takes fighters for {} minutes.",
                                                           roomSeconds / 60)
                                             : refusal}}));
}

}  // namespace craterwind::practice
