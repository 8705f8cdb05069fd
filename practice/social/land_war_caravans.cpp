// The caravans of the land wars: their ranking, the border screen's lists, and the cannons and
// medics that each side buys for its war.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/city_guilds.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

using net::Json;
namespace rank = session::guild;

}  // namespace

void LandWars::RankCaravan(Player& player) {
  std::vector<const Guild*> ranked;
  for (const Guild& guild : backend.world.data.Look<GuildBook>().guilds) ranked.push_back(&guild);
  std::ranges::stable_sort(ranked, std::greater{}, &Guild::wealthpoints);
  if (ranked.size() > 10) ranked.resize(10);
  Json rows = Json::Object({{"MaxData", static_cast<int>(ranked.size())}});
  for (std::size_t at = 0; at < ranked.size(); ++at) {
    const Guild& guild = *ranked[at];
    const Character* leader = backend.world.LookAtCharacter(guild.LeaderId);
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
  const Guild* guild = backend.world.data.Look<GuildBook>().Find(gid);
  player.Emit("GetCaravanData",
              Json::Object({{"Caravan", raids},
                            {"Attack", attacking},
                            {"Defend", defending},
                            {"Wealth", guild != nullptr ? guild->wealthpoints : 0}}));
}

void LandWars::GuildList(Player& player) {
  // In a guild city the same request asks for the guilds to attack there.
  if (backend.Get<GuildCities>().InCity(player.character)) return;
  const auto& guilds = backend.world.data.Look<GuildBook>();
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
  const std::string attacker = attack != nullptr ? AttackerName(*attack) : std::string();
  if (attacker.empty()) return player.Emit("NoAttackList");
  player.Emit("AttackList", Json::Object({{"maxGd", 1}, {"GuildNameOp_1", attacker}}));
}

// The treasury that it shows is the viewer's own guild's, which pays for its side, and the marks
// are the caravans that his side has bought: one outside the war sees his own treasury and no
// side's caravans, as the defenders never see the attackers'.
Json LandWars::CannonPanel(const LandAttack& attack, const Character& viewer) {
  const auto& guilds = backend.world.data.Look<GuildBook>();
  const Guild* defender = guilds.Find(attack.defender);
  const Guild* own = guilds.Find(viewer.guildId);
  const int viewerSide = SideOf(viewer, attack);
  const int side = viewerSide != 0 ? viewerSide : attackSide;
  const auto bought = [&](int kind) {
    if (viewerSide == 0) return 0;
    return static_cast<int>(std::ranges::count(attack.supplies, side * 10 + kind));
  };
  return Json::Object({{"landId", attack.land},
                       {"modeId", side},
                       {"CannonNumb", bought(static_cast<int>(Supply::Cannon))},
                       {"MedicNumb", bought(static_cast<int>(Supply::Medic))},
                       {"maxCannon", mostSupplies},
                       {"maxMedic", mostSupplies},
                       {"Wealth", own != nullptr ? own->wealthpoints : 0},
                       {"attakerName", AttackerName(attack)},
                       {"ownerName", defender != nullptr ? defender->guildName : noOwner},
                       {"lobbyId", attack.lobbyId}});
}

void LandWars::OpenCannon(Player& player, const Json& data) {
  const LandAttack* attack = AttackByLobby(TextIn(data, "lobbyId"));
  if (attack == nullptr) return player.Emit("NoLobby");
  player.Emit("OpenCannon", CannonPanel(*attack, player.character));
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
    player.Emit("OpenCannon", CannonPanel(*attack, player.character));
  };
  if (side == 0) return answer("Your guild takes no part in this war");
  if (purchased.Again(player, "AddCannon", data)) return answer({});
  if (!rank::MayDeclareWar(player.character.guildPos)) {
    return answer("Only the officers of a guild buy caravans");
  }
  if (kind != static_cast<int>(Supply::Cannon) && kind != static_cast<int>(Supply::Medic)) {
    return answer("There is no such caravan");
  }
  const int bought = static_cast<int>(
      std::ranges::count_if(attack->supplies, [&](int supply) { return supply / 10 == side; }));
  if (bought >= mostSupplies || !WarTakesCaravan(*attack, side)) {
    return answer("Your side has all its caravans");
  }
  Guild* guild = backend.world.data.Get<GuildBook>().Find(player.character.guildId);
  const int price = CaravanPrice(kind, bought);
  if (guild == nullptr || guild->wealthpoints < price)
    return answer("Your guild needs more wealth");
  guild->wealthpoints -= price;
  attack->supplies.push_back(side * 10 + kind);
  // Told as the attack's price is, or the treasury's lines would not add up to what it holds.
  Guilds::Note(
      *guild,
      fmt::format("{} bought a {} for {}: {} wealth", player.character.name,
                  kind == static_cast<int>(Supply::Cannon) ? "cannon" : "medic",
                  backend.Table("economy").Text(fmt::format("landName_{}", attack->land)), price));
  purchased.Done(player, "AddCannon", data);
  answer({});
}

int LandWars::CaravanPrice(int kind, int nth) {
  const char* prices = kind == static_cast<int>(Supply::Cannon) ? "CannonPay_" : "MedicPay_";
  return backend.Table("economy").Int(prices, nth + 3);
}

// The caravans of an attack that lapses, whose war never began or was lost and not begun again,
// were bought for a battle that never came to an end: each side's treasury has back what it paid.
void LandWars::GiveBackCaravans(const LandAttack& attack) {
  auto& guilds = backend.world.data.Get<GuildBook>();
  const std::string landName =
      backend.Table("economy").Text(fmt::format("landName_{}", attack.land));
  for (const int side : {attackSide, defenceSide}) {
    Guild* guild = guilds.Find(side == attackSide ? attack.attacker : attack.defender);
    int bought = 0;
    int paid = 0;
    for (const int supply : attack.supplies) {
      if (supply / 10 == side) paid += CaravanPrice(supply % 10, bought++);
    }
    if (guild == nullptr || paid == 0) continue;
    // A treasury that has filled to its top since takes back only what fits.
    const int before = guild->wealthpoints;
    guild->wealthpoints = std::min(guild->wealthpoints + paid, mostInWallet);
    Guilds::Note(*guild, fmt::format("The caravans for {} came back: {} wealth", landName,
                                     guild->wealthpoints - before));
  }
}

// The battle server takes three caravans a side, and those that the war's own course sends count
// too: one more would be paid for and never come.
bool LandWars::WarTakesCaravan(const LandAttack& attack, int side) const {
  const auto war = wars.find(attack.lobbyId);
  if (war == wars.end() || !war->second || war->second->Over()) return true;
  const auto unsent =
      std::ranges::count_if(attack.supplies.begin() + attack.suppliesSent, attack.supplies.end(),
                            [&](int supply) { return supply / 10 == side; });
  const int team = side == attackSide ? battle_protocol::redTeam : battle_protocol::blueTeam;
  return unsent < backend.Get<Wars>().SuppliesLeft(*war->second, team);
}

}  // namespace craterwind::practice
