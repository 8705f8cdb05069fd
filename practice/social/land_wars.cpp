#include "practice/social/land_wars.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/social/guilds.h"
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

// What every screen calls the owner of a land that nobody owns.
constexpr const char* noOwner = "[Unoccupied]";

constexpr int attackSide = 1;
constexpr int defenceSide = 2;

bool IsLand(int land) { return land >= 1 && land <= LandWars::lands; }

int IdOf(std::string_view gid) { return ParseInt(gid).value_or(0); }

}  // namespace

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
  backend.RefuseUnsaved("GoAttackLand", [](net::SocketPeer& peer) { peer.Emit("NoLobby"); });
  backend.RefuseUnsaved("CreateAttack", [](net::SocketPeer& peer) {
    peer.Emit("CreatedAttack", Json::Object({{"MiliText", "The world could not be saved"}}));
  });
  // The panel waits for itself: it is sent again as it stands, nothing bought.
  backend.RefuseUnsaved("AddCannon", [this](net::SocketPeer& peer) {
    const Player* player = this->backend.FindPlayer(peer);
    const LandAttack* attack = AttackByLobby(cannonLobby);
    if (player == nullptr || attack == nullptr) return peer.Emit("NoLobby");
    const int side = SideOf(player->character, *attack);
    peer.Emit("OpenCannon", CannonPanel(*attack, side != 0 ? side : attackSide));
  });
  auto& battles = backend.Get<Battles>();
  battles.died.Connect(this, &LandWars::Died);
  battles.finished.Connect(this, [this](Battle& battle) { Ended(battle, true); });
  battles.aborted.Connect(this, [this](Battle& battle) { Ended(battle, false); });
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
  return backend.world.data.Get<GuildBook>().Find(owner) != nullptr ? owner : "0";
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
  auto& guilds = backend.world.data.Get<GuildBook>();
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
    const Guild* enemy = attack != nullptr ? guilds.Find(attack->attacker) : nullptr;
    map.Set(at + "lid", land)
        .Set(at + "landName", backend.Table("economy").Text(fmt::format("landName_{}", land)))
        .Set(at + "ownerGid", owner != nullptr ? IdOf(owner->gid) : 0)
        .Set(at + "onAttack", attack != nullptr)
        .Set(at + "attackGid", enemy != nullptr ? IdOf(enemy->gid) : 0);
    if (owner != nullptr) {
      map.Set(at + "guildName", owner->guildName)
          .Set(at + "bgId", owner->bgId)
          .Set(at + "iconId", owner->iconId);
    }
    if (enemy != nullptr) map.Set(at + "enemyName", enemy->guildName);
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
                          .openedAt = static_cast<int>(backend.Now().time_since_epoch().count())});
  const std::string landName = backend.Table("economy").Text(fmt::format("landName_{}", land));
  Guilds::Note(*guild, fmt::format("{} opened {} on {} for {} wealth", self.name,
                                   mode == GameMode::LandCaravan ? "a caravan raid" : "an attack",
                                   landName, price));
  if (mode == GameMode::LandWar) Note(LandLogKind::Attack, book.attacks.back());
  return {};
}

void LandWars::Note(LandLogKind kind, const LandAttack& attack) {
  auto& guilds = backend.world.data.Get<GuildBook>();
  const auto nameOf = [&](const std::string& gid, std::string_view none) {
    const Guild* guild = guilds.Find(gid);
    return guild != nullptr ? guild->guildName : std::string(none);
  };
  auto& log = Book().log;
  log.insert(log.begin(), {.ltype = kind,
                           .attackId = attack.attacker,
                           .attackName = nameOf(attack.attacker, ""),
                           .ownerId = attack.defender,
                           .ownerName = nameOf(attack.defender, noOwner),
                           .landId = attack.land});
  if (std::ssize(log) > logLength) log.resize(logLength);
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

void LandWars::AttackLand(Player& player, const Json& data) {
  const std::string refusal = Open(player, NumberIn(data, "landId"), GameMode::LandWar);
  if (!refusal.empty()) return player.Emit("ConquestError", Json::Object({{"Error", refusal}}));
  player.Emit("ConquestMilitary",
              Json::Object({{"MiliText", fmt::format("The war room is open for {} minutes: send "
                                                     "your fighters in before it closes.",
                                                     roomSeconds / 60)}}));
  // And the map anew, with the attack on it.
  Conquest(player);
}

void LandWars::CreateAttack(Player& player, const Json& data) {
  const std::string refusal = Open(player, NumberIn(data, "landId"), GameMode::LandCaravan);
  player.Emit("CreatedAttack",
              Json::Object({{"MiliText", refusal.empty()
                                             ? fmt::format("The caravan raid is open: its war room "
                                                           "takes fighters for {} minutes.",
                                                           roomSeconds / 60)
                                             : refusal}}));
}

Json LandWars::Rooms(GameMode mode, int onlySide) {
  auto& guilds = backend.world.data.Get<GuildBook>();
  Json rows = Json::Object();
  int count = 0;
  for (const LandAttack& attack : Book().attacks) {
    const Guild* attacker = guilds.Find(attack.attacker);
    const Guild* defender = guilds.Find(attack.defender);
    if (attacker == nullptr || attack.mode != static_cast<int>(mode)) continue;
    const auto war = wars.find(attack.lobbyId);
    const auto inside = [&](int team) {
      if (war == wars.end() || !war->second) return 0L;
      return static_cast<long>(std::ranges::count_if(war->second->seats, [&](const Seat& seat) {
        return seat.Present() && seat.team == team;
      }));
    };
    for (const int side : {attackSide, defenceSide}) {
      if (onlySide != 0 && side != onlySide) continue;
      if (side == defenceSide && defender == nullptr) continue;  // nobody defends a free land
      const std::string at = std::to_string(++count);
      rows.Set("Mode_" + at, side)
          .Set("AttakerNumber_" + at, static_cast<int>(inside(redTeam)))
          .Set("DefenderNumber_" + at, static_cast<int>(inside(blueTeam)))
          .Set("MaxAttacker_" + at, sidePlaces)
          .Set("MaxDefender_" + at, sidePlaces)
          .Set("lid_" + at, attack.land)
          .Set("GuildName_" + at, defender != nullptr ? defender->guildName : noOwner)
          .Set("GuildNameOp_" + at, attacker->guildName)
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
  const auto refuse = [&](std::string_view event, std::string_view text) {
    if (border) return player.Emit(event);
    player.Emit("ConquestError", Json::Object({{"Error", text}}));
  };
  LandAttack* attack = AttackByLobby(TextIn(data, "lobbyId"));
  const int now = static_cast<int>(backend.Now().time_since_epoch().count());
  // Each screen joins the rooms of its own wars; a war that has begun takes fighters, the revived
  // among them, until it ends.
  const GameMode mode = border ? GameMode::LandCaravan : GameMode::LandWar;
  const auto begun = attack != nullptr ? wars.find(attack->lobbyId) : wars.end();
  const bool running = begun != wars.end() && begun->second && !begun->second->Over();
  if (attack == nullptr || attack->mode != static_cast<int>(mode) ||
      attack->land != NumberIn(data, "landId") ||
      (!running && now >= attack->openedAt + roomSeconds)) {
    return refuse("NoLobby", "Lobby is Already Closed");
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
  // Checked before a war is ordered for one who could not join it.
  if (backend.Get<Battles>().Find(self) != nullptr) {
    return refuse("NoLobby", "You are in a battle already");
  }
  Ref<Battle>& war = wars[attack->lobbyId];
  const int team = side == attackSide ? redTeam : blueTeam;
  if (war && std::ranges::count_if(war->seats, [&](const Seat& seat) {
               return seat.Present() && seat.team == team;
             }) >= sidePlaces) {
    return refuse("FullLobby", "Lobby is Full");
  }
  auto& guilds = backend.world.data.Get<GuildBook>();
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
      war = backend.Get<Wars>().Declare({
          .mode = mode,
          .map = attack->land,
          .landName = backend.Table("economy").Text(fmt::format("landName_{}", attack->land)),
          .attacker = banner(guilds.Find(attack->attacker)),
          .owner = banner(guilds.Find(attack->defender)),
          .warPlaces = 2 * sidePlaces,
          .context = attack->lobbyId,
      });
      // What was bought goes into this battle, even if an earlier one, lost with the backend,
      // had it already.
      attack->suppliesSent = 0;
      attack->begun = true;
    }
    backend.Get<Battles>().JoinWar(*war, self, team);
  } catch (const std::exception& error) {
    backend.Log().Warn("{} could not join {}: {}", self.name, attack->lobbyId, error.what());
    refuse("NoLobby", "The war could not begin");
  }
}

void LandWars::RankCaravan(Player& player) {
  std::vector<const Guild*> ranked;
  for (const Guild& guild : backend.world.data.Get<GuildBook>().guilds) ranked.push_back(&guild);
  std::ranges::stable_sort(ranked, std::greater{}, &Guild::wealthpoints);
  if (ranked.size() > 10) ranked.resize(10);
  Json rows = Json::Object({{"MaxData", static_cast<int>(ranked.size())}});
  for (std::size_t at = 0; at < ranked.size(); ++at) {
    const Guild& guild = *ranked[at];
    const Character* leader = backend.world.FindCharacter(guild.LeaderId);
    const std::string i = std::to_string(at);
    rows.Set("LeaderId_" + i, guild.LeaderId)
        .Set("Leadername_" + i, leader != nullptr ? leader->name : "")
        .Set("GuildName_" + i, guild.guildName)
        .Set("Gid_" + i, guild.gid)
        .Set("Treasure_" + i, guild.wealthpoints)
        .Set("GLevel_" + i, guild.glevel)
        .Set("Member_" + i, static_cast<int>(MembersOf(backend, guild.gid).size()))
        .Set("BgId_" + i, guild.bgId)
        .Set("IconId_" + i, guild.iconId);
  }
  player.Emit("RankCaravan", rows);
}

// The border screen's figures: the caravan raids on the road, and those of the own guild's.
void LandWars::CaravanData(Player& player) {
  const std::string& gid = player.character.guildId;
  const bool inGuild = rank::IsGuild(gid);
  int raids = 0;
  int attacking = 0;
  int defending = 0;
  for (const LandAttack& attack : Book().attacks) {
    if (attack.mode != static_cast<int>(GameMode::LandCaravan)) continue;
    ++raids;
    attacking += inGuild && attack.attacker == gid ? 1 : 0;
    defending += inGuild && attack.defender == gid ? 1 : 0;
  }
  const Guild* guild = backend.world.data.Get<GuildBook>().Find(gid);
  player.Emit("GetCaravanData",
              Json::Object({{"Caravan", raids},
                            {"Attack", attacking},
                            {"Defend", defending},
                            {"Wealth", guild != nullptr ? guild->wealthpoints : 0}}));
}

void LandWars::GuildList(Player& player) {
  // In a guild city the same request asks for the guilds to attack there.
  if (backend.Get<GuildCities>().InCity(player.character)) return;
  auto& guilds = backend.world.data.Get<GuildBook>();
  const Guild* own = guilds.Find(player.character.guildId);
  Json list =
      Json::Object({{"Numlist", lands}, {"Wealth", own != nullptr ? own->wealthpoints : 0}});
  for (int land = 1; land <= lands; ++land) {
    const Guild* owner = guilds.Find(OwnerOf(land));
    const std::string at = std::to_string(land);
    list.Set("LandId" + at, land)
        .Set("GuildName" + at, owner != nullptr ? owner->guildName : noOwner)
        .Set("GuildId" + at, owner != nullptr ? owner->gid : "0");
  }
  player.Emit("AttackGuildListData", list);
}

void LandWars::AttackerList(Player& player, const Json& data) {
  const LandAttack* attack = AttackOn(NumberIn(data, "lid"));
  const Guild* attacker =
      attack != nullptr ? backend.world.data.Get<GuildBook>().Find(attack->attacker) : nullptr;
  if (attacker == nullptr) return player.Emit("NoAttackList");
  player.Emit("AttackList", Json::Object({{"maxGd", 1}, {"GuildNameOp_1", attacker->guildName}}));
}

Json LandWars::CannonPanel(const LandAttack& attack, int side) {
  auto& guilds = backend.world.data.Get<GuildBook>();
  const Guild* attacker = guilds.Find(attack.attacker);
  const Guild* defender = guilds.Find(attack.defender);
  const Guild* paying = side == attackSide ? attacker : defender;
  const auto bought = [&](int kind) {
    return static_cast<int>(std::ranges::count(attack.supplies, side * 10 + kind));
  };
  return Json::Object({{"landId", attack.land},
                       {"modeId", side},
                       {"CannonNumb", bought(static_cast<int>(Supply::Cannon))},
                       {"MedicNumb", bought(static_cast<int>(Supply::Medic))},
                       {"maxCannon", mostSupplies},
                       {"maxMedic", mostSupplies},
                       {"Wealth", paying != nullptr ? paying->wealthpoints : 0},
                       {"attakerName", attacker != nullptr ? attacker->guildName : ""},
                       {"ownerName", defender != nullptr ? defender->guildName : noOwner},
                       {"lobbyId", attack.lobbyId}});
}

void LandWars::OpenCannon(Player& player, const Json& data) {
  const LandAttack* attack = AttackByLobby(TextIn(data, "lobbyId"));
  if (attack == nullptr) return player.Emit("NoLobby");
  const int side = SideOf(player.character, *attack);
  player.Emit("OpenCannon", CannonPanel(*attack, side != 0 ? side : attackSide));
}

// Paid from the side's treasury by one of its officers; the n-th caravan of a side is of tier
// n + 3, whichever its kind.
void LandWars::AddCannon(Player& player, const Json& data) {
  cannonLobby = TextIn(data, "lobbyId");
  LandAttack* attack = AttackByLobby(cannonLobby);
  if (attack == nullptr) return player.Emit("NoLobby");
  const int side = SideOf(player.character, *attack);
  const int kind = NumberIn(data, "dtype");
  const auto answer = [&](std::string_view refusal) {
    if (!refusal.empty()) player.Refuse(refusal);
    player.Emit("OpenCannon", CannonPanel(*attack, side != 0 ? side : attackSide));
  };
  if (side == 0) return answer("Your guild takes no part in this war");
  if (!rank::MayDeclareWar(player.character.guildPos)) {
    return answer("Only the officers of a guild buy caravans");
  }
  if (kind != static_cast<int>(Supply::Cannon) && kind != static_cast<int>(Supply::Medic)) {
    return answer("There is no such caravan");
  }
  const int bought = static_cast<int>(
      std::ranges::count_if(attack->supplies, [&](int supply) { return supply / 10 == side; }));
  if (bought >= mostSupplies) return answer("Your side has all its caravans");
  Guild* guild = backend.world.data.Get<GuildBook>().Find(player.character.guildId);
  const char* prices = kind == static_cast<int>(Supply::Cannon) ? "CannonPay_" : "MedicPay_";
  const int price = backend.Table("economy").Int(prices, bought + 3);
  if (guild == nullptr || guild->wealthpoints < price)
    return answer("Your guild needs more wealth");
  guild->wealthpoints -= price;
  attack->supplies.push_back(side * 10 + kind);
  answer({});
}

void LandWars::Revive(Player& player) {
  const auto penalty = penalties.find(player.character.id);
  if (penalty == penalties.end() || backend.runtime.Now() >= penalty->second.until) {
    return player.Refuse("You may enter the war already");
  }
  if (penalty->second.revives >= mostRevives) return player.Refuse("No more revives in this war");
  if (!player.character.Pay(&Wallet::coin, revivePrice)) return player.Refuse("Insufficient Coins");
  ++penalty->second.revives;
  penalty->second.until = 0;
  player.SendWallet();
}

void LandWars::Tick() {
  const int now = static_cast<int>(backend.Now().time_since_epoch().count());
  auto& attacks = Book().attacks;
  for (LandAttack& attack : attacks) {
    const auto war = wars.find(attack.lobbyId);
    if (war == wars.end() || !war->second || !war->second->RoomExists()) continue;
    // What was bought before the war fights in it, each once.
    for (; attack.suppliesSent < std::ssize(attack.supplies); ++attack.suppliesSent) {
      const int supply = attack.supplies[attack.suppliesSent];
      backend.Get<Wars>().AddCannon(*war->second, Supply{supply % 10},
                                    supply / 10 == attackSide ? redTeam : blueTeam);
    }
  }
  // A room that nobody entered in its time lapses: the land stays its owner's, the price is spent.
  // So does, at the next second, one whose guild is gone: nobody can enter it, and it would keep
  // the land from others until then.
  const bool sweep = std::exchange(lastSweep, now) != now;
  const auto lapsed = [&](const LandAttack& attack) {
    const bool overdue = now >= attack.openedAt + roomSeconds;
    if (!overdue && !sweep) return false;
    const auto war = wars.find(attack.lobbyId);
    if (war != wars.end() && war->second) return false;
    Guild* guild = backend.world.data.Get<GuildBook>().Find(attack.attacker);
    if (!overdue && guild != nullptr) return false;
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
    return true;
  };
  std::erase_if(attacks, lapsed);
}

void LandWars::Died(Battle& battle, Seat* killed, Seat* /*killer*/) {
  const auto* lobbyId = std::any_cast<std::string>(&battle.order.context);
  if (killed == nullptr || lobbyId == nullptr || AttackByLobby(*lobbyId) == nullptr) return;
  Penalty& penalty = penalties[killed->character.id];
  if (penalty.lobbyId != *lobbyId) penalty = {.lobbyId = *lobbyId};
  penalty.until = backend.runtime.Now() + penaltySeconds;
}

// The winner of an attack takes the land and a share of wealth, and each of its fighters gems by
// mail. A war that runs out of time is the defence's: the battle reports it so at its round limit,
// and one that the backend has to call off (no winner) counts the same. A war that never begins
// changes nothing.
void LandWars::Ended(Battle& battle, bool finished) {
  const auto* lobbyId = std::any_cast<std::string>(&battle.order.context);
  if (lobbyId == nullptr) return;
  LandAttack* attack = AttackByLobby(*lobbyId);
  if (attack == nullptr) return;
  auto& guilds = backend.world.data.Get<GuildBook>();
  const LandAttack fought = *attack;
  const int land = attack->land;
  const std::string attacker = attack->attacker;
  const std::string defender = attack->defender;
  std::erase_if(Book().attacks, [&](const LandAttack& other) { return &other == attack; });
  wars.erase(*lobbyId);
  std::erase_if(penalties, [&](const auto& entry) { return entry.second.lobbyId == *lobbyId; });
  if (!finished) return;
  // A land war that runs out of time is held; a caravan raid that nobody won has no winner.
  const bool landWar = fought.mode == static_cast<int>(GameMode::LandWar);
  if (!landWar && battle.whowin != redTeam && battle.whowin != blueTeam) return;
  const bool conquered = battle.whowin == redTeam;
  const int winners = conquered ? redTeam : blueTeam;
  const std::string& winner = conquered ? attacker : defender;
  Guild* guild = guilds.Find(winner);
  if (guild == nullptr) return;
  if (conquered) {
    Book().owners[land - 1] = attacker;
    CountLands();
  }
  if (landWar) {
    const bool owned = guilds.Find(defender) != nullptr;
    Note(!conquered ? LandLogKind::Defended
                    : (owned ? LandLogKind::Conquered : LandLogKind::Occupied),
         fought);
    Won(winner, land);
  }
  guild->wealthpoints = std::min(guild->wealthpoints + winnerWealth, mostInWallet);
  const std::string landName = backend.Table("economy").Text(fmt::format("landName_{}", land));
  Guilds::Note(*guild, (conquered ? "The guild conquered " : "The guild held ") + landName);
  auto& mail = backend.Get<Mail>();
  std::vector<int> paid;
  for (Seat& seat : battle.seats) {
    if (seat.team != winners || std::ranges::find(paid, seat.character.id) != paid.end()) continue;
    paid.push_back(seat.character.id);
    mail.Send(seat.character, MailKind::CaravanGems,
              {.currency = MailPrize::Gem, .amount = fighterGems});
  }
}

}  // namespace craterwind::practice
