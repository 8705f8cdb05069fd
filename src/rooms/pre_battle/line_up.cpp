#include "rooms/pre_battle/line_up.h"

#include <array>

#include "engine/core/error.h"
#include "session/names.h"

namespace craterwind::rooms {
namespace {

// By team size, from 1, and then by place.
using Formations = std::array<std::array<Vec2, 3>, 3>;
constexpr Formations redPlaces{{
    {{{-90, -170}}},
    {{{140, 40}, {-215, -310}}},
    {{{250, -11}, {-64, -330}, {-343, -11}}},
}};
constexpr Formations bluePlaces{{
    {{{90, -170}}},
    {{{240, 40}, {-101, -310}}},
    {{{-122, -11}, {91, -330}, {365, -11}}},
}};

Contender ReadPlayer(const net::Json& info, const std::string& prefix) {
  const auto number = [&](const char* key) { return info.Int(prefix + key); };
  return {.look = {.GenderId = number("_gender"),
                   .EyeId = number("_eyeId"),
                   .HeadId = number("_headId"),
                   .Hair_ItemId = number("_hairColor"),
                   .CupId = number("_cupId"),
                   .CharacterId = number("_dressId"),
                   .CapaId = number("_capaId"),
                   .Capa_ItemId = number("_capaColor"),
                   .GunId = number("_gunId"),
                   .WeaponEnergyLevel = number("_energylevel"),
                   .WeaponType = number("_weaponType"),
                   .HideCup = number("_hideCup"),
                   .HideCape = number("_hideCape"),
                   .WeaponLevel = number("_weaponlevel"),
                   .CnameX = info.Text(prefix + "_charname")},
          .mount = number("_mount"),
          .level = number("_level"),
          .guildName = info.Text(prefix + "_GuildName"),
          .posName = info.Text(prefix + "_posName"),
          .place = {}};
}

}  // namespace

std::vector<Contender> ReadTeam(const net::Json& info, Side side, int teamSize, bool bots) {
  const auto formation = AtOr(side == Side::Red ? redPlaces : bluePlaces, teamSize - 1);
  std::vector<Contender> team;
  for (int place = 1; place <= teamSize; ++place) {
    const std::string prefix = fmt::format("{}_{}", side == Side::Red ? "Red" : "Blue", place);
    if (info.Int(prefix + "_real") != 1) continue;
    team.push_back(bots ? Bandit(info.Int(fmt::format("BotId{}", place)), info.Int("BotLevel"))
                        : ReadPlayer(info, prefix));
    team.back().place = AtOr(formation, place - 1);
  }
  return team;
}

Contender Bandit(int id, int level) {
  const session::BanditLook bandit = AtOr(session::BanditsData, id);
  Contender contender;
  contender.look = {.GenderId = bandit.Gender,
                    .EyeId = bandit.EyeId,
                    .HeadId = bandit.HairId,
                    .Hair_ItemId = bandit.HcolorId,
                    .CupId = bandit.CupId,
                    .CharacterId = bandit.ArmorId,
                    .CapaId = bandit.CapaId,
                    .GunId = bandit.WeapId,
                    .WeaponEnergyLevel = bandit.Energy,
                    .WeaponType = bandit.WeapType,
                    .WeaponLevel = bandit.Energy,
                    .CnameX = std::string(AtOr(session::MonData::BotName, id))};
  contender.mount = bandit.Mount;
  contender.level = level;
  return contender;
}

}  // namespace craterwind::rooms
