/*
 * Turns a pre-battle message into the contenders of one side. ReadTeam walks the numbered places
 * and fills each real one from the message or through Bandit, which draws on the session's tables.
 * The formations then give the position, by team size and place.
 */
#include "rooms/pre_battle/line_up.h"

#include <array>

#include "avatar/look_reader.h"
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
  return {.look = avatar::ReadLook(
              info, {.prefix = prefix, .hideCup = "hideCup", .hideCape = "hideCape"}),
          .mount = info.Int(prefix + "mount"),
          .level = info.Int(prefix + "level"),
          .guildName = info.Text(prefix + "GuildName"),
          .posName = info.Text(prefix + "posName"),
          .place = {}};
}

}  // namespace

std::vector<Contender> ReadTeam(const net::Json& info, Side side, int teamSize, bool bots) {
  const auto formation = AtOr(side == Side::Red ? redPlaces : bluePlaces, teamSize - 1);
  std::vector<Contender> team;
  for (int place = 1; place <= teamSize; ++place) {
    const std::string prefix = fmt::format("{}_{}_", side == Side::Red ? "Red" : "Blue", place);
    // An empty place is skipped but keeps its number: with only "Red_2_real" set in a side of two,
    // the lone contender still stands at {-215, -310}.
    if (info.Int(prefix + "real") != 1) continue;
    // Bots are keyed by place without a side, as in "BotId2", and share one level.
    team.push_back(bots ? Bandit(info.Int(fmt::format("BotId{}", place)), info.Int("BotLevel"))
                        : ReadPlayer(info, prefix));
    team.back().place = AtOr(formation, place - 1);
  }
  return team;
}

Contender Bandit(int id, int level) {
  const session::BanditLook bandit = AtOr(session::BanditsData, id);
  Contender contender;
  // Helmet and cape shown, the cape in its own colour.
  contender.look = session::LookOf(bandit);
  contender.look.WeaponLevel = bandit.Energy;
  // The same id indexes looks and names, so both tables must keep one order.
  contender.look.CnameX = std::string(AtOr(session::MonData::BotName, id));
  contender.mount = bandit.Mount;
  contender.level = level;
  return contender;
}

}  // namespace craterwind::rooms
