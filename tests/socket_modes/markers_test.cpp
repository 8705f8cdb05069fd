// The map markers of the socket fighters: which pin a fighter gets, by mode, team and guild.
#include <gtest/gtest.h>

#include "engine/draw/sprite.h"
#include "session/user_account_manager.h"
#include "socket_modes/fighter/hit_bomb.h"
#include "tests/support/test_runtime.h"

namespace craterwind::test {
namespace {

struct MarkerCase {
  int battleType;
  int team;
  const char* guild;
  const char* marker;  // empty: none
};

// Compared with the sprite's whole picture name, so the order of main and shade counts as well as
// the colours.
constexpr const char* red = "socket_modes/radar_pin?main=#F0503C&shade=#B8362A";
constexpr const char* blue = "socket_modes/radar_pin?main=#2E9BDB&shade=#1F6FA6";
constexpr const char* green = "socket_modes/radar_pin?main=#63C24A&shade=#3F8F30";

class Markers : public testing::TestWithParam<MarkerCase> {};

TEST_P(Markers, PlaceOnePinOfTheirSideUnderTheHolder) {
  const MarkerCase& row = GetParam();
  TestRuntime runtime;
  runtime.GetWorld().Define<socket_modes::HitBomb>();
  // The viewer's own guild, set before the radar is switched on; the rows with guild "41" match
  // it, "7" and "0" do not.
  runtime.Provide<session::UserAccountManager>().MyGuildId = "41";
  Object& fighter = runtime.Build(fmt::format(
      R"(<Object><HitBomb BattleType="{}" TeamId="{}" GuildId="{}"/><Object id="RadarBase"/></Object>)",
      row.battleType, row.team, row.guild));
  auto& bomb = fighter.Get<socket_modes::HitBomb>();
  bomb.RadarOn();
  Object& holder = fighter.Part("RadarBase");
  // A row without a marker wants the holder left childless, and returns here because there is no
  // pin to look at.
  if (std::string_view(row.marker).empty()) {
    EXPECT_TRUE(holder.Children().empty());
    return;
  }
  // ASSERT rather than EXPECT, since front() on an empty list is undefined.
  ASSERT_EQ(holder.Children().size(), 1U);
  Object& pin = *holder.Children().front();
  EXPECT_EQ(pin.layer, 17) << "only the radar's camera sees it";
  EXPECT_EQ(pin.Get<Sprite>().PictureName(), row.marker);
}

// In mode 3 the guild decides and the team does not: team 1 gets green with "41" but red with "7".
INSTANTIATE_TEST_SUITE_P(ByModeTeamAndGuild, Markers,
                         testing::Values(MarkerCase{1, 1, "", red}, MarkerCase{1, 2, "", blue},
                                         MarkerCase{1, 3, "", ""}, MarkerCase{2, 2, "", blue},
                                         MarkerCase{3, 1, "41", green}, MarkerCase{3, 1, "7", red},
                                         MarkerCase{3, 2, "0", red}, MarkerCase{4, 1, "41", ""}));

}  // namespace
}  // namespace craterwind::test
