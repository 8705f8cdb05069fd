// Names as long as character creation allows, where they are shown: whole, and large enough to
// read at 1280x720, where a window's unit is a pixel.
#include <functional>
#include <initializer_list>
#include <vector>

#include <gmock/gmock.h>

#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "practice/character.h"
#include "practice/social/guilds.h"
#include "practice/social/social_world.h"
#include "session/character_name.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "socket_modes/camp/player_manager_mp.h"
#include "tests/support/journey.h"
#include "tests/support/readable_names.h"

namespace craterwind::test {
namespace {

// Fourteen of the widest letter, the longest name that creation takes.
const std::string widest(14, 'W');

void Hear(Client& client, int type, const std::string& message,
          const std::string& sender = widest) {
  client.Service<session::NetworkClient>().Raise("SendChat",
                                                 net::Json::Object({{"dataChat", message},
                                                                    {"dataOwner", sender},
                                                                    {"dataOwnerId", "99"},
                                                                    {"dataOwnerCid", "99"},
                                                                    {"dataType", type},
                                                                    {"dataTime", "12:00"}}));
}

TEST(LongNames, TheChatShowsALongSenderWholeInItsBannerAndItsPrivatePicker) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.Wait(6);  // past the crier's greeting

  // A world line of the longest, in wide letters.
  Hear(ada, 3, std::string(120, 'W'));
  ada.Wait(0.5f);
  Object& banner = ada.Service<session::MenuHub>().chat->GetObject().Part("ChatTrumpetPosition");
  ASSERT_EQ(banner.Children().size(), 1);
  ada.ShotEverySize("chat/banner_long_name");
  // Beside a message of 21, a name at the smallest size that a shrink allows reads as a footnote.
  ExpectWhole(banner.Children().front()->Part<ui::Text>("NameTxt"), "the banner's sender", 16);

  game.Wait(6);
  ada.Tap("openChat");
  Hear(ada, 0, "Good day");
  ada.Tap("pane0/Good day");
  ada.Tap("Private Message");
  ada.ShotEverySize("chat/private_long_name");
  ui::Dropdown& picker = ada.Find<ui::Dropdown>("msgDrop");
  EXPECT_EQ(picker.Label(), widest);
  ExpectWhole(picker.GetObject().Part<ui::Text>("(label)"), "the private target");

  // Cyrillic capitals are a third wider than W in bold.
  std::string cyrillic;
  for (int letter = 0; letter < session::longestCharacterName; ++letter) cyrillic += "Щ";
  Hear(ada, 0, "Good evening", cyrillic);
  ada.Tap("All");
  ada.Tap("pane0/Good evening");
  ada.Tap("Private Message");
  EXPECT_EQ(picker.Label(), cyrillic);
  ada.ShotEverySize("chat/private_cyrillic_name");
  ExpectWhole(picker.GetObject().Part<ui::Text>("(label)"), "a Cyrillic private target");
}

// The chat in the corner of the town, beside the channel: fourteen Cyrillic capitals, a third wider
// in bold than W, lost their last letters to an ellipsis there.
TEST(LongNames, TheSmallChatShowsAWideCyrillicSenderWhole) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.Wait(6);  // past the crier's greeting
  std::string cyrillic;
  for (int letter = 0; letter < session::longestCharacterName; ++letter) cyrillic += "Щ";
  Hear(ada, 0, "Good day", cyrillic);
  ada.Wait(0.5f);
  ada.ShotEverySize("chat/small_cyrillic_name");
  ExpectNamesWhole(ada, {cyrillic}, "the small chat");
}

// Of W, and of Cyrillic capitals, which are a third wider in bold, with a guild of the widest
// letter of the script beside the longest rank. A guild of twenty Ш is too wide for the plate at a
// size that reads, and ends in an ellipsis: a tap on the avatar opens the profile.
TEST(LongNames, TheTownsPlateShowsALongNameAndGuildWhole) {
  std::string cyrillic;
  for (int letter = 0; letter < session::longestCharacterName; ++letter) cyrillic += "Щ";
  std::string cyrillicGuild;
  for (int letter = 0; letter < practice::Guilds::longestName; ++letter) cyrillicGuild += "Ш";
  const struct {
    std::string name;
    std::string guild;
    std::string_view shot;
  } plates[] = {{widest, std::string(practice::Guilds::longestName, 'W'), "town/long_name"},
                {cyrillic, cyrillicGuild, "town/long_cyrillic_name"}};
  for (const auto& [name, guild, shot] : plates) {
    Journey game;
    Client& ada = game.NewPlayer(name, [&](practice::Character& character) {
      character.guildId = "1";
      character.guildName = guild;
      character.guildPos = 9;  // of the longest title, "Lieutenant General"
    });
    Object& walker = ada.Service<session::MenuHub>().ownAvatar->GetObject();
    Object& plate = *walker.Get<socket_modes::PlayerManagerMP>().Plate();
    ada.ShotEverySize(shot);
    ExpectWhole(plate.Part<ui::Text>("CharNameTMP"), name);
    const auto& guildLine = plate.Part<ui::Text>("GuildNameTMP");
    EXPECT_GE(guildLine.DrawnSize(), 12) << guild;
    EXPECT_EQ(guildLine.IsCut(), guild == cyrillicGuild) << guild;
  }
}

// Cyrillic capitals, which the fallback face draws, are wider than any Latin letter: fourteen of Щ
// in bold are a third wider than fourteen of W. A guild of twenty Ш is too wide for the plate's
// line at a size that reads, and ends in an ellipsis over its rank, which keeps a line of its own.
TEST(LongNames, TheBagAndAProfileShowAWideCyrillicNameWhole) {
  Journey game;
  std::string wide;
  for (int letter = 0; letter < session::longestCharacterName; ++letter) wide += "Щ";
  std::string guild;
  for (int letter = 0; letter < practice::Guilds::longestName; ++letter) guild += "Ш";
  const auto inGuild = [&](practice::Character& character) {
    character.guildId = "1";
    character.guildName = guild;
    character.guildPos = 10;  // "Great General"
  };
  Client& ada = game.NewPlayer(wide, inGuild);
  practice::Character& aster = *game.Backend().world.FindCharacterNamed("Aster Vane");
  aster.name = wide;
  inGuild(aster);
  const auto expectRankApart = [&](std::string_view plate) {
    const std::vector<std::string> lines = ada.DrawnLines();
    EXPECT_THAT(lines, testing::Contains("Great General")) << plate;
    for (const std::string& line : lines) {
      EXPECT_FALSE(line.find("Ш") != std::string::npos && line.find("General") != std::string::npos)
          << plate << ": " << line;
    }
  };
  ada.Tap("openInventory");
  ada.WaitUntil([&] { return ada.CanTap("closeInventoryBtn"); });
  ada.ShotEverySize("items/bag_cyrillic_name");
  ExpectWhole(ada.Find<ui::Text>("nameTxt"), "the bag's plate");
  expectRankApart("the bag's plate");
  ada.Tap("closeInventoryBtn");

  ada.Service<session::MenuHub>().OpenProfile(aster.Cid());
  ada.WaitUntil([&] { return ada.Shows("profileName") && ada.TextOf("profileName") == wide; });
  ada.ShotEverySize("social/profile_cyrillic_name");
  ExpectWhole(ada.Find<ui::Text>("profileName"), "the profile's plate");
  expectRankApart("the profile's plate");
}

// The widest guild name that the backend takes, and a fighter of the widest name in it, on each
// screen that shows them: seen by a member of the guild, who is as wide.
TEST(LongNames, EveryScreenShowsTheWidestNamesWholeAndReadable) {
  Journey game;
  const std::string guildName(practice::Guilds::longestName, 'W');
  const std::string leader(session::longestCharacterName, 'M');
  practice::SavedWorld& world = game.Backend().world;
  practice::Guild& foxes = *world.data.Get<practice::GuildBook>().Find("1");
  foxes.guildName = guildName;
  // And the largest treasury beside it, which the caravan ranking shows.
  foxes.wealthpoints = practice::mostInWallet;
  practice::Character& aster = *world.FindCharacterNamed("Aster Vane");
  aster.name = leader;
  aster.guildName = guildName;
  Client& ada = game.NewPlayer(widest, [&](practice::Character& character) {
    character.guildId = foxes.gid;
    character.guildName = guildName;
    character.guildPos = 9;  // of the longest title, "Lieutenant General"
  });
  // Wide letters of the other scripts that the fonts have.
  const std::string mixed = "ЩШЖΩΨΦŴÆЮMWŴЩЖ";
  Client& bo = game.NewPlayer(mixed, [&](practice::Character& character) {
    character.guildId = foxes.gid;
    character.guildName = guildName;
  });
  const std::vector<std::string> both{guildName, leader};

  struct Case {
    std::string_view shot;
    std::function<void()> open;
    std::vector<std::string> names;
    std::vector<std::string_view> close;
    std::vector<std::string_view> mayCut;
    Client* viewer = nullptr;  // the one of the guild whose own name is the widest
  };
  for (const Case& screen : std::initializer_list<Case>{
           {"town/long_guild", [] {}, {guildName, widest}},
           {"social/boards_level_long_names",
            [&] {
              ada.Tap("openRank");
              ada.WaitFor("Level");
              ada.Tap("Level");
              ada.WaitForText(leader);
            },
            both},
           {"social/boards_guilds_long_names",
            [&] {
              ada.WaitFor("Guilds");
              ada.Tap("Guilds");
              ada.WaitUntil([&] { return ada.TextOf("ClanNameTxt0") == guildName; });
            },
            both,
            {"closeRankBtn"}},
           {"social/guild_members_long_names",
            [&] {
              ada.Tap("openGuild");
              ada.WaitForText(leader);
            },
            both,
            {"closeGuildBtn"}},
           {"social/friends_guild_long_names",
            [&] {
              ada.Tap("openList");
              ada.WaitUntil([&] { return ada.CanTap("Guild"); });
              ada.Tap("Guild");
              ada.WaitForText(leader);
            },
            both,
            {"closeListBtn"}},
           // A land's plate is as narrow as the lands of the lower row stand apart.
           {"social/lands_long_names",
            [&] {
              ada.Tap("openGuild");
              ada.WaitFor("openLandsBtn");
              ada.Tap("openLandsBtn");
              ada.WaitFor("openRankBtn");
            },
            {guildName},
            {},
            {"clanNameTxt"}},
           {"social/caravan_ranking_long_names",
            [&] {
              ada.Tap("openRankBtn");
              ada.WaitUntil([&] {
                return ada.Shows("ClanListPos") &&
                       !ada.Find("ClanListPos").GetObject().Children().empty();
              });
            },
            both,
            {"closeRankBtn", "closeConquestBtn", "closeGuildBtn"},
            {"clanNameTxt"}},
           {"social/profile_long_names",
            [&] {
              ada.Service<session::MenuHub>().OpenProfile(aster.Cid());
              ada.WaitForText(leader);
              // The plate's guild and rank share a text, which may break between them only: a
              // break within the guild left its last letters on the rank's line.
              for (const std::string& line : ada.DrawnLines()) {
                EXPECT_EQ(line.find("W  Great General"), std::string::npos) << line;
              }
            },
            both,
            {"closeProfileBtn"}},
           // The bag's plate is the profile's, of the player's own character.
           {"items/bag_long_names",
            [&] {
              ada.Tap("openInventory");
              ada.WaitUntil([&] { return ada.CanTap("closeInventoryBtn"); });
              for (const std::string& line : ada.DrawnLines()) {
                EXPECT_EQ(line.find("W  Lieutenant General"), std::string::npos) << line;
              }
            },
            {guildName, widest},
            {"closeInventoryBtn"}},
           // A face stands in a row of six beside the radar.
           {"socket_modes/turn_long_name",
            [&] {
              ada.Tap("openTurns");
              ada.WaitForScene("TurnBattle");
              ada.WaitForText("Your turn", 40);
            },
            {widest},
            {},
            {"NameTag"}},
           {"socket_modes/city_long_names",
            [&] {
              bo.Tap("openCity");
              bo.WaitForScene("City");
              bo.WaitForText(guildName, 15);
              bo.Wait(4);  // the parachute comes down
            },
            {guildName, mixed},
            {},
            {},
            &bo},
       }) {
    SCOPED_TRACE(screen.shot);
    Client& viewer = screen.viewer != nullptr ? *screen.viewer : ada;
    screen.open();
    viewer.ShotEverySize(screen.shot);
    ExpectNamesWhole(viewer, screen.names, screen.shot, screen.mayCut);
    for (const std::string_view tap : screen.close) viewer.Tap(tap);
  }
}

// The boards of a guild of twenty Cyrillic capitals, led by one of fourteen: the names keep to a
// size that reads, and end in an ellipsis where they cannot, as a tap on them opens the guild or
// the leader's profile, which show them whole.
TEST(LongNames, TheBoardsKeepWideCyrillicNamesReadable) {
  Journey game;
  std::string guildName;
  for (int letter = 0; letter < practice::Guilds::longestName; ++letter) guildName += "Ш";
  std::string leader;
  for (int letter = 0; letter < session::longestCharacterName; ++letter) leader += "Щ";
  practice::SavedWorld& world = game.Backend().world;
  world.data.Get<practice::GuildBook>().Find("1")->guildName = guildName;
  practice::Character& aster = *world.FindCharacterNamed("Aster Vane");
  aster.name = leader;
  aster.guildName = guildName;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openRank");
  ada.WaitFor("Level");
  ada.Tap("Level");
  ada.WaitForText(leader);
  ada.ShotEverySize("social/boards_level_cyrillic_names");
  // The podium opens the profile. The row's guild folds, and its second line lost its end to an
  // ellipsis beside the rank, short of the room that the points kept for their widest figures.
  ExpectNamesWhole(ada, {guildName, leader}, "the level board", {"podiumGuild2"});
  ada.WaitFor("Guilds");
  ada.Tap("Guilds");
  ada.WaitForText(leader);
  ada.ShotEverySize("social/boards_guilds_cyrillic_names");
  ExpectNamesWhole(ada, {guildName, leader}, "the guild board",
                   {"ClanNameTxt0", "GuildTxt", "Namext"});
}

}  // namespace
}  // namespace craterwind::test
