// Guilds by taps alone, with three clients: founding, finding, joining, ranks, the treasury, a
// facility, the flag, a full guild, a kick and a quit, and the guild after a restart.
#include <functional>
#include <limits>
#include <tuple>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "avatar/name_plate.h"
#include "engine/device/audio.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "practice/character.h"
#include "practice/social/guilds.h"
#include "practice/social/social_world.h"
#include "session/character_name.h"
#include "session/guild_ranks.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"
#include "tests/support/journey.h"
#include "tests/support/readable_names.h"
#include "tests/support/temp_folder.h"

namespace craterwind::test {
namespace {

std::vector<Object*> Rows(Client& client, std::string_view list) {
  return client.Find<ui::Scroll>(list).GetObject().Children();
}

// The row of that name in a list that shows.
ui::Widget& RowOf(Client& client, std::string_view list, std::string_view name) {
  for (Object* row : Rows(client, list)) {
    if (row->Part<ui::Text>("NameTxt").GetText() == name) return row->Get<ui::Widget>();
  }
  Fail("{} is not in {}", name, list);
}

// The guild and rank on the player's own name plate in the town, as "guild / rank".
std::string OwnPlate(Client& client) {
  Object& plate = client.Service<session::MenuHub>().ownAvatar->Plate()->GetObject();
  const auto shown = [&](std::string_view name) {
    Object& text = plate.Part(name);
    return text.Shown() ? text.Get<ui::Text>().GetText() : std::string();
  };
  return shown("GuildNameTMP") + " / " + shown("PosNameTMP");
}

// From the town, by taps: the founder leads the new guild, its panel open.
void FoundCometOwls(Client& founder) {
  founder.Tap("openGuild");
  founder.WaitForText("Sky Foxes");
  founder.Tap("CreateBtn");
  founder.Type("GuildName", "Comet Owls");
  founder.Tap("createSubmitBtn");
  founder.WaitForText("My Guild");
}

// The picture just before a figure in the row that holds it: the guild's own wealth wears its
// treasure chest, so that it is not taken for the player's coins.
std::string PictureBefore(Client& client, std::string_view figure) {
  Object& shown = client.Find<ui::Text>(figure).GetObject();
  std::string picture;
  for (Object* part : shown.Parent()->Children()) {
    if (part == &shown) return picture;
    if (auto* image = part->Find<ui::Image>()) picture = image->PictureName();
  }
  return picture;
}
constexpr std::string_view wealth = "ui/icons/wealth";

practice::Guild& GuildOf(Journey& game, Client& client) {
  return *game.Backend().world.data.Get<practice::GuildBook>().Find(client.Character().guildId);
}

// Room for one and two applicants let in at once: the second hears that the guild is full, and is
// still on the tab, waiting, rather than seeming turned away with nobody left.
TEST(Guild, OneLetInPastTheCapStillWaitsOnTheTab) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  Client& cyd = game.NewPlayer("Cyrus");
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  auto& guilds = game.Backend().Get<practice::Guilds>();
  while (std::ssize(practice::MembersOf(game.Backend(), guild.gid)) + 1 <
         guilds.MemberCap(guild.glevel)) {
    practice::Character& member = game.Backend().AddCharacter(practice::Character{.name = "Owl"});
    member.guildId = guild.gid;
    member.guildPos = 3;
  }
  guild.applicants = {ben.Character().id, cyd.Character().id};
  game.Wait(0.1f);

  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 2; });
  ada.Tap(RowOf(ada, "AppListPos", "Benedict").GetObject().Part<ui::Widget>("acceptBtn"));
  ada.Tap(RowOf(ada, "AppListPos", "Cyrus").GetObject().Part<ui::Widget>("acceptBtn"));
  ada.WaitForText("Guild Is Full");
  // The refusal came last, so it is not hidden under the first one's success.
  EXPECT_FALSE(ada.Shows("GuildSuccess"));
  EXPECT_EQ(ben.Character().guildId, guild.gid);
  EXPECT_EQ(guild.applicants, std::vector<int>{cyd.Character().id});
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  EXPECT_NO_THROW(RowOf(ada, "AppListPos", "Cyrus"));
  EXPECT_FALSE(ada.Shows("noApplicants"));
  ada.Shot("social/guild_full_applicant");
}

// The last applicant let into a full guild still waits: while the list is asked for again, the
// emptied well says "One moment...", not "Nobody waits at the door".
TEST(Guild, TheLastApplicantTurnedAwayByAFullGuildIsAskedForUnderTheLock) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& cyd = game.NewPlayer("Cyrus");
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  auto& guilds = game.Backend().Get<practice::Guilds>();
  while (std::ssize(practice::MembersOf(game.Backend(), guild.gid)) <
         guilds.MemberCap(guild.glevel)) {
    practice::Character& member = game.Backend().AddCharacter(practice::Character{.name = "Owl"});
    member.guildId = guild.gid;
    member.guildPos = 3;
  }
  guild.applicants = {cyd.Character().id};
  game.Wait(0.1f);

  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  ada.Tap(RowOf(ada, "AppListPos", "Cyrus").GetObject().Part<ui::Widget>("acceptBtn"));
  ada.WaitForText("Guild Is Full");
  game.StallBackend(true);
  ada.Wait(1);
  EXPECT_FALSE(ada.Reads("Nobody waits at the door"));
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.Shot("social/guild_full_last_applicant");
  game.StallBackend(false);
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  EXPECT_FALSE(ada.Shows("noApplicants"));
}

TEST(Guild, FoundedJoinedRunAndLeftByTaps) {
  const TempFolder folder;
  Journey game({.worldFile = folder.Path("world")});
  // The founder's name is of the widest 14 letters that a name may have.
  const std::string founder = "AWMWMWMWMWMWMW";
  Client& ada = game.NewPlayer(founder, [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict", [](auto& c) { c.wallet.gem = 900; });
  Client& cyd = game.NewPlayer("Cyrus");

  // The hall lists the seeded guilds; founding wants a name of five characters and the price.
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  EXPECT_EQ(Rows(ada, "gdPoint").size(), 4U);
  ada.ShotEverySize("social/guild_hall");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", "Owls");
  ada.Tap("createSubmitBtn");
  ada.WaitForText("Atleast 5 Characters!");
  ada.Type("GuildName", "Comet Owls");
  ada.ShotEverySize("social/guild_found");
  EXPECT_EQ(PictureBefore(ada, "GuildCostTxt"), "ui/icons/coin");  // the founder pays in coins
  ada.Tap("createSubmitBtn");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 1; });
  EXPECT_EQ(ada.Character().wallet.coin, 3'000);
  EXPECT_EQ(ada.TextOf("GuildNameTxt"), "Comet Owls");
  const std::string gid = ada.Character().guildId;
  EXPECT_EQ(ada.Service<session::UserAccountManager>().MyGuildId, gid);
  // The founder's own plate shows the guild at once, as the others' screens do.
  EXPECT_EQ(OwnPlate(ada), "Comet Owls / Great General");

  // Benedict finds it by search and applies; Cyrus applies from the list.
  ben.Tap("openGuild");
  ben.WaitForText("Comet Owls");
  EXPECT_EQ(Rows(ben, "gdPoint").size(), 5U);
  ben.Type("SearchField", "comet");
  ben.Tap("searchBtn");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
  ben.Tap("ApplyBtn");
  ben.WaitForText("Applied!");
  ben.ShotEverySize("social/guild_search");
  // The detail names the leader whole.
  EXPECT_THAT(ben.DrawnLines(), testing::Not(testing::Contains(testing::AllOf(
                                    testing::StartsWith("AWMW"), testing::EndsWith("…")))));
  // The mark shows inside the detail card, not under the founding card below it.
  const Rect detail = ben.Find<ui::Widget>("DetailBox").WindowBox();
  const Rect applied = ben.Find<ui::Widget>("ApplyConfirm").WindowBox();
  EXPECT_TRUE(detail.Contains(applied.min) && detail.Contains(applied.Max() - Vec2{1, 1}));
  cyd.Tap("openGuild");
  cyd.WaitForText("Sky Foxes");
  cyd.Type("SearchField", "Owls");
  cyd.Tap("searchBtn");
  cyd.WaitUntil([&] { return Rows(cyd, "gdPoint").size() == 1; });
  cyd.Tap("ApplyBtn");
  cyd.WaitForText("Applied!");

  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 2; });
  ada.ShotEverySize("social/guild_applicants");
  ada.Tap(RowOf(ada, "AppListPos", "Benedict").GetObject().Part<ui::Widget>("acceptBtn"));
  ben.WaitForText("You Has Been Accepted in The Guild");
  ben.WaitForText("My Guild");
  ben.WaitUntil([&] { return Rows(ben, "MemberListContent").size() == 2; });
  EXPECT_EQ(ben.Character().guildId, gid);
  EXPECT_EQ(OwnPlate(ben), "Comet Owls / Recruit");

  // Promoted and demoted again from the member list.
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 2; });
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.ShotEverySize("social/guild_options");
  ada.Tap("HiddenPromote");
  ada.WaitForText("Promotion Succesfull");
  EXPECT_EQ(ben.Character().guildPos, 4);
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenDemote");
  ada.WaitUntil([&] { return ben.Character().guildPos == 3; });
  ada.ShotEverySize("social/guild_members");

  // Benedict fills the treasury.
  ben.Tap("dataTab3");
  for (int n = 0; n < 12 && ben.TextOf("DonateGem") != "500"; ++n) ben.Tap("plusGemBtn");
  ASSERT_EQ(ben.TextOf("DonateGem"), "500");
  ben.Tap("donateBtn");
  ben.ShotEverySize("social/guild_donate");
  EXPECT_EQ(PictureBefore(ben, "ExchangeGemValue"), wealth);
  ben.Tap("submitDonateBtn");
  ben.WaitUntil([&] { return GuildOf(game, ada).wealthpoints == 5'000; });
  ben.WaitForText("Benedict gave 500 gems");
  EXPECT_EQ(ben.Character().wallet.gem, 400);
  ben.ShotEverySize("social/guild_treasury");

  // The leader raises the guild, then a facility up to it, and changes the flag.
  ada.Tap("dataTab1");
  ada.Tap("upgradeBtn0");
  ada.Tap("confirmUpgradeBtn");
  ada.WaitUntil([&] { return ada.TextOf("levelTxt0") == "Lv.2"; });
  EXPECT_EQ(GuildOf(game, ada).glevel, 2);
  EXPECT_EQ(ada.TextOf("GuildMemberTxt"), "2/15");
  ada.ShotEverySize("social/guild_facilities");
  for (const char* figure : {"GuildWealthTxt", "requiredTxt0"}) {
    EXPECT_EQ(PictureBefore(ada, figure), wealth) << figure;
  }
  ada.Tap("dataTab2");
  ada.Tap("BgDropDown");
  ada.Tap("Violet");
  ada.Tap("SymbolDropDown");
  ada.Tap("Flame");
  ada.Tap("updateFlagBtn");
  ada.WaitUntil([&] { return GuildOf(game, ada).bgId == 3; });
  EXPECT_EQ(GuildOf(game, ada).bgId, 3);
  EXPECT_EQ(GuildOf(game, ada).iconId, 4);
  EXPECT_FALSE(ada.CanTap("updateFlagBtn")) << "locked for 15 s";
  ada.ShotEverySize("social/guild_flag");

  // The leader posts a notice and a description, and renames the ranks; Benedict sees them.
  ada.Tap("dataTab0");
  ada.Tap("editNoticeBtn");
  ada.Type("NotiTextInput", "War at dusk, bring cannons");
  ada.Type("PromoTextInput", "Owls who fly at night");
  ada.ShotEverySize("social/guild_notice");
  ada.Tap("updateNoticeBtn");
  ada.WaitForText("Update Guild Notificatiom Has Been Successfull");
  EXPECT_EQ(ada.TextOf("GuildNoticeTxt"), "War at dusk, bring cannons");
  // The editor stays open with the description not yet posted.
  ASSERT_TRUE(ada.Shows("NoticePanel"));
  EXPECT_EQ(ada.TextOf("PromoTextInput"), "Owls who fly at night");
  ada.Tap("updatePromoBtn");
  ada.WaitForText("Update Guild Description Has Been Successfull");
  ada.Tap("closeNoticeBtn");
  game.Wait(1.1f);  // the notice shows one thing at a time
  ada.Tap("dataTab5");
  ada.Tap("openTitlesBtn");
  EXPECT_EQ(ada.TextOf("LeaderTitleTmp3"), "Recruit");
  ada.Type("LeaderTitleTmp3", "  ");
  ada.Tap("updateTitlesBtn");
  ada.WaitForText("Every rank needs a title");
  ada.Type("LeaderTitleTmp3", "Owlet");
  ada.ShotEverySize("social/guild_titles");
  ada.Tap("updateTitlesBtn");
  ada.WaitForText("Update Title Has Been Successfull");
  ben.Tap("closeGuildBtn");
  ben.Tap("openGuild");
  ben.WaitForText("War at dusk, bring cannons");
  ben.WaitUntil([&] {
    return RowOf(ben, "MemberListContent", "Benedict")
               .GetObject()
               .Part<ui::Text>("PositionTxt")
               .GetText() == "Owlet";
  });
  EXPECT_FALSE(ben.CanTap("editNoticeBtn"));

  // A full guild refuses Cyrus: its cap at level 2 is 15, and thirteen more join.
  for (int n = 0; n < 13; ++n) {
    practice::Character& member =
        game.Backend().AddCharacter(practice::Character{.name = fmt::format("Owl {}", n)});
    member.guildId = gid;
    member.guildPos = 3;
  }
  game.Wait(0.1f);
  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  ada.Tap(RowOf(ada, "AppListPos", "Cyrus").GetObject().Part<ui::Widget>("acceptBtn"));
  ada.WaitForText("Guild Is Full");
  EXPECT_EQ(cyd.Character().guildId, "0");

  // Benedict is sent away and told; then Cyrus is let in after all, and quits.
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 15; });
  ben.Tap("dataTab3");
  ben.WaitForText(founder + " renamed the ranks");
  ben.Tap("plusGemBtn");
  ben.Tap("donateBtn");
  ASSERT_TRUE(ben.Shows("ConfirmDonate"));
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenKick");
  ada.Tap("kickConfirmBtn");
  ben.WaitForText("You Has Been Kicked in The Guild");
  EXPECT_FALSE(ben.Shows("ConfirmDonate")) << "a dialog of the guild goes with its panel";
  EXPECT_EQ(ben.Service<session::UserAccountManager>().MyGuildId, "0");
  EXPECT_EQ(ben.Character().guildId, "0");
  EXPECT_EQ(OwnPlate(ben), " / ");
  // Out of the guild, he may apply from its profile view, which the boards open.
  ben.Service<session::MenuHub>().OpenGuild(gid);
  ben.WaitFor("ApplyBtnProfile");
  ben.WaitUntil([&] { return Rows(ben, "MemberListPos").size() == 14; });
  EXPECT_EQ(ben.TextOf("GuildPromoProfile"), "Owls who fly at night");
  ben.ShotEverySize("social/guild_profile");
  ben.Tap("ApplyBtnProfile");
  ben.WaitForText("Applied!");
  ben.Tap("closeDetailBtn");
  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 2; });
  ada.Tap(RowOf(ada, "AppListPos", "Cyrus").GetObject().Part<ui::Widget>("acceptBtn"));
  cyd.WaitForText("You Has Been Accepted in The Guild");
  cyd.WaitForText("My Guild");
  cyd.Tap("dataTab5");
  cyd.Type("QuitInput", "quit");
  cyd.Tap("quitBtn");
  cyd.WaitForText("Type The Word  'QUIT' ");
  cyd.ShotEverySize("social/guild_settings");
  cyd.Type("QuitInput", "QUIT");
  cyd.Tap("quitBtn");
  cyd.WaitForText("You Quit The Guild");
  EXPECT_EQ(cyd.Character().guildId, "0");
  EXPECT_EQ(cyd.Service<session::UserAccountManager>().MyGuildId, "0");
  EXPECT_EQ(OwnPlate(cyd), " / ");

  // As it was, after a restart.
  const net::Json before = GuildOf(game, ada);
  const std::string leader = ada.Character().Cid();
  game.StopBackend();
  game.StartBackend();
  practice::Character& again = *game.Backend().world.FindCharacter(leader);
  EXPECT_EQ(again.guildPos, 10);
  EXPECT_EQ(net::Json(*game.Backend().world.data.Get<practice::GuildBook>().Find(gid)), before);
}

// A guild's words at the most that the backend takes, of the widest letter, keep to the panel and
// the guild's page: the name was cut at its smallest size, the notice cut to one line and the
// description ran over the page's table.
TEST(Guild, ItsWidestNameNoticeAndDescriptionKeepToTheirScreens) {
  Journey game;
  const std::string name(practice::Guilds::longestName, 'W');
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", name);
  ada.Tap("createSubmitBtn");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab0");
  ada.Tap("editNoticeBtn");
  ada.Type("NotiTextInput",
           std::string(60, 'W') + " " + std::string(practice::Guilds::longestNotice - 61, 'W'));
  ada.Type("PromoTextInput", std::string(practice::Guilds::longestPromo, 'W'));
  ada.Tap("updateNoticeBtn");
  ada.WaitForText("Update Guild Notificatiom Has Been Successfull");
  ada.Tap("updatePromoBtn");
  ada.WaitForText("Update Guild Description Has Been Successfull");
  ada.Tap("closeNoticeBtn");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 1; });
  ada.Shot("social/guild_widest");

  ben.Service<session::MenuHub>().OpenGuild(ada.Character().guildId);
  ben.WaitFor("ApplyBtnProfile");
  ben.WaitUntil([&] { return Rows(ben, "MemberListPos").size() == 1; });
  ben.Shot("social/guild_page_widest");
}

// A name of twenty wide letters reads whole in the hall's list, in each script that the fonts
// draw: held at its one size, a Cyrillic guild of twenty letters was cut short with an ellipsis.
TEST(Guild, TheHallListsTwentyWideLettersOfEachScriptWhole) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  auto& book = game.Backend().world.data.Get<practice::GuildBook>();
  std::vector<std::string> names;
  // The richest, so that they head the list, in the rows that show.
  for (const std::string_view letter : {"W", "Ж", "Щ", "Ю", "Ω"}) {
    std::string name;
    for (int n = 0; n < practice::Guilds::longestName; ++n) name += letter;
    names.push_back(name);
    book.guilds.push_back(
        {.gid = fmt::format("{}", 100 + names.size()),
         .guildName = name,
         .wealthpoints = practice::mostInWallet - static_cast<int>(names.size())});
  }
  ben.Tap("openGuild");
  ben.WaitForText("Guild Hall");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == names.size() + 4; });
  ben.ShotEverySize("social/guild_hall_widest_names");
  for (std::size_t at = 0; at < names.size(); ++at) {
    const auto& name = Rows(ben, "gdPoint").at(at)->Part<ui::Text>("gNameTxt");
    EXPECT_EQ(name.GetText(), names[at]);
    EXPECT_FALSE(name.IsCut()) << name.GetText();
    EXPECT_GE(name.DrawnSize(), 14) << name.GetText();
  }
}

// A guild of twenty Cyrillic capitals, a third wider in bold than W, led by one of fourteen, on the
// hall's card of the guild chosen and on the guild's page: the name lost its end to an ellipsis at
// its smallest size on both, and the leader beside the card's labels shrank to 10 and was cut.
TEST(Guild, AWideCyrillicGuildAndLeaderReadWholeOnItsCards) {
  Journey game;
  std::string guildName;
  for (int n = 0; n < practice::Guilds::longestName; ++n) guildName += "Ш";
  std::string leader;
  for (int n = 0; n < session::longestCharacterName; ++n) leader += "Щ";
  practice::Guild& foxes = *game.Backend().world.data.Get<practice::GuildBook>().Find("1");
  foxes.guildName = guildName;
  foxes.wealthpoints = practice::mostInWallet;
  practice::Character& aster = *game.Backend().world.FindCharacterNamed("Aster Vane");
  aster.name = leader;
  aster.guildName = guildName;
  Client& ben = game.NewPlayer("Benedict");
  ben.Tap("openGuild");
  ben.WaitForText("Guild Hall");
  ben.WaitForText(leader);
  ben.ShotEverySize("social/guild_hall_cyrillic_names");
  ExpectNamesWhole(ben, {guildName, leader}, "the hall");
  ben.Tap("closeHallBtn");
  ben.Service<session::MenuHub>().OpenGuild("1");
  ben.WaitFor("ApplyBtnProfile");
  ben.Wait(1);
  ben.ShotEverySize("social/guild_page_cyrillic_names");
  ExpectNamesWhole(ben, {guildName, leader}, "the page");
}

// The guild's name keeps its size whatever the figures beside it read: given what room they
// left, a long name stepped a size down once the treasury gained a digit, and back at the next
// spending.
TEST(Guild, ItsNameKeepsItsSizeAsTheFiguresGrow) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", std::string(practice::Guilds::longestName, 'W'));
  ada.Tap("createSubmitBtn");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 1; });
  ada.Shot("social/guild_least_figures");
  const Vec2 before = ada.Find<ui::Text>("GuildNameTxt").Box().size;
  practice::Guild& guild = GuildOf(game, ada);
  guild.wealthpoints = practice::mostInWallet;
  guild.Land = 10;
  guild.glevel = session::guild::highestLevel;
  for (int n = 1; n < 30; ++n) {
    practice::Character& member =
        game.Backend().AddCharacter(practice::Character{.name = fmt::format("Owl {}", n)});
    member.guildId = guild.gid;
    member.guildPos = 3;
  }
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitForText("999,999,999");
  ada.WaitForText("30/30");
  ada.ShotEverySize("social/guild_greatest_figures");
  EXPECT_EQ(ada.Find<ui::Text>("GuildNameTxt").Box().size, before);
}

// Return in the search field asks once: the field and the search button both answer the key.
// The hub's guild button asks the backend which panel to open: the town is held while it waits,
// and an answer that comes after the give-up opens neither the hall nor the own guild's panel over
// what the player does now.
TEST(Guild, TheGuildButtonWaitsInTheOpenAndALateAnswerOpensNothing) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  ada.TapUnanswered("openGuild", "openShop");
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("GuildPanel"));
  FoundCometOwls(ada);
  ada.Tap("closeGuildBtn");
  ada.TapUnanswered("openGuild", "openShop");
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("GuildDataPanel"));
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
}

// The guild's screens play music of their own, which went on in the town after they closed, and
// after a give-up that opened none, until another screen played its own.
TEST(Guild, ItsMusicEndsWithItsScreen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  const auto music = [&] { return ada.Service<Audio>().Music(); };
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  EXPECT_EQ(music(), "music/war");
  ada.Tap("closeHallBtn");
  EXPECT_EQ(music(), "music/town");

  FoundCometOwls(ada);
  EXPECT_EQ(music(), "music/war");
  ada.Tap("closeGuildBtn");
  EXPECT_EQ(music(), "music/town");

  ada.TapUnanswered("openGuild", "openShop");
  EXPECT_EQ(music(), "music/town");
}

// The backend sends one without a guild to the hall, which opens as it asks for its list: a list
// refused, or one that no answer comes for, leaves the hall to search and to found a guild in, with
// a button to ask again where the guilds would stand. Nothing had opened but the give-up's word.
TEST(Guild, TheHallOpensThoughItsListFailsAndAsksForItAgain) {
  using Fail = void (*)(practice::Backend&);
  for (const auto& [way, fail] :
       {std::pair<const char*, Fail>{"refused",
                                     [](practice::Backend& backend) {
                                       backend.Route("/guild/list", &backend,
                                                     [](const net::HttpRequest&) {
                                                       return net::Json::Object();
                                                     });
                                     }},
        {"unanswered", [](practice::Backend& backend) {
           backend.server.RouteLater("/guild/list", &backend,
                                     [](const net::HttpRequest&, const net::LaterAnswer&) {});
         }}}) {
    SCOPED_TRACE(way);
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    fail(game.Backend());
    ada.Tap("openGuild");
    ada.WaitUntil([&] { return ada.Shows("guildsAgain"); },
                  2 * session::RequestLock::giveUpSeconds);
    EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
    EXPECT_FALSE(ada.Shows("noGuilds"));
    if (std::string_view(way) == "refused") ada.ShotEverySize("social/guild_hall_ask_again");
    ada.Wait(session::RequestLock::gaveUpSeconds);
    EXPECT_TRUE(ada.CanTap("CreateBtn"));
    EXPECT_TRUE(ada.CanTap("searchBtn"));

    game.Backend().Route("/guild/list", &game.Backend(),
                         [](const net::HttpRequest&) { return net::Json::Array(); });
    ada.Tap("guildsAgain");
    ada.WaitUntil([&] { return ada.Shows("noGuilds") && !ada.Shows("HallBlock"); });
    EXPECT_FALSE(ada.Shows("guildsAgain"));
  }
}

TEST(Guild, ReturnSearchesOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  std::vector<net::Form> asked;
  game.Backend().Route("/guild/search", &game.Backend(), [&](const net::HttpRequest& request) {
    asked.push_back(net::DecodeForm(request.body));
    return net::Json::Array();
  });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Type("SearchField", "comet");
  ada.PressKey("Return");
  ada.WaitUntil([&] { return ada.Shows("noGuilds"); });
  game.Wait(1);
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_THAT(asked[0], testing::Contains(std::pair<std::string, std::string>("rSearch", "comet")));
}

// A search that gets no answer after one that found nothing says nothing of the name searched: the
// word of the search before stood for it, and the empty well offered nothing to tap.
TEST(Guild, ASearchUnansweredAfterOneThatFoundNoneAsksAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  std::vector<std::string> searched;
  game.Backend().Route("/guild/search", &game.Backend(), [&](const net::HttpRequest& request) {
    for (const auto& [key, value] : net::DecodeForm(request.body)) {
      if (key == "rSearch") searched.push_back(value);
    }
    return net::Json::Array();
  });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Type("SearchField", "comet");
  ada.PressKey("Return");
  ada.WaitUntil([&] { return ada.Shows("noGuilds"); });

  game.Backend().server.RouteLater("/guild/search", &game.Backend(),
                                   [](const net::HttpRequest&, const net::LaterAnswer&) {});
  ada.Type("SearchField", "sky");
  ada.PressKey("Return");
  ada.WaitUntil([&] { return ada.Shows("guildsAgain"); }, 2 * session::RequestLock::giveUpSeconds);
  EXPECT_FALSE(ada.Shows("noGuilds"));

  game.Backend().Route("/guild/search", &game.Backend(), [&](const net::HttpRequest& request) {
    for (const auto& [key, value] : net::DecodeForm(request.body)) {
      if (key == "rSearch") searched.push_back(value);
    }
    return net::Json::Array();
  });
  ada.Tap("guildsAgain");
  ada.WaitUntil([&] { return ada.Shows("noGuilds") && !ada.Shows("HallBlock"); });
  EXPECT_FALSE(ada.Shows("guildsAgain"));
  EXPECT_THAT(searched, testing::ElementsAre("comet", "sky"));
}

// Enter sends the form whose field has the focus, as on every other screen: the founding dialog,
// the notice and the description (each its own, from one editor), the rank titles and the typed
// word of the settings tab. A dialog opened to be typed in takes the keys at once, and Escape puts
// the editor away.
TEST(Guild, ReturnSendsTheFormThatHasTheFocus) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", "Comet Owls");
  ada.PressKey("Return");
  ada.WaitForText("My Guild");

  ada.Tap("dataTab0");
  ada.Tap("editNoticeBtn");
  EXPECT_TRUE(ada.Find<ui::InputField>("NotiTextInput").Focused()) << "the editor takes the keys";
  ada.Type("NotiTextInput", "War at dusk");
  ada.PressKey("Return");
  ada.WaitForText("Update Guild Notificatiom Has Been Successfull");
  EXPECT_EQ(ada.TextOf("GuildNoticeTxt"), "War at dusk");
  game.Wait(2.1f);
  ada.Type("PromoTextInput", "Owls who fly at night");
  ada.PressKey("Return");
  ada.WaitForText("Update Guild Description Has Been Successfull");
  EXPECT_EQ(GuildOf(game, ada).promo, "Owls who fly at night");
  ada.PressKey("Escape");
  EXPECT_FALSE(ada.Shows("NoticePanel"));
  game.Wait(2.1f);

  ada.Tap("dataTab5");
  ada.Tap("openTitlesBtn");
  EXPECT_TRUE(ada.Find<ui::InputField>("LeaderTitleTmp10").Focused());
  ada.Type("LeaderTitleTmp3", "Owlet");
  ada.PressKey("Return");
  ada.WaitForText("Update Title Has Been Successfull");
  ada.Type("QuitInput", "no");
  ada.PressKey("Return");
  EXPECT_TRUE(ada.Reads("Type The Word  'QUIT' "));
}

// A founder who leaves finds the founding panel empty, not holding the name that was taken; a
// refused name stays, to be mended.
TEST(Guild, TheFoundingPanelForgetsANameOnceItIsTaken) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  ada.Tap("createSubmitBtn");
  ada.WaitForText("Guild Name Required!");
  // Its message goes as a name is typed, and the next tap tells of that one.
  ada.Type("GuildName", "Owls");
  ada.WaitUntil([&] { return !ada.Reads("Guild Name Required!"); });
  ada.Tap("createSubmitBtn");
  ada.WaitForText("Atleast 5 Characters!");
  EXPECT_EQ(ada.TextOf("GuildName"), "Owls");
  ada.Type("GuildName", "Comet Owls");
  ada.WaitUntil([&] { return !ada.Reads("Atleast 5 Characters!"); });
  ada.Tap("createSubmitBtn");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab5");
  ada.Type("QuitInput", "QUIT");
  ada.Tap("quitBtn");
  ada.WaitForText("You Quit The Guild");
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  EXPECT_EQ(ada.TextOf("GuildName"), "The guild's name");  // the placeholder of an empty field
}

// The gems in the donation box are written as its confirmation writes them.
TEST(Guild, TheDonationBoxGroupsItsGems) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) {
    c.wallet.coin = 5'000;
    c.wallet.gem = 1'200;
  });
  FoundCometOwls(ada);
  ada.Tap("dataTab3");
  for (int n = 0; n < 30 && ada.TextOf("DonateGem") != "1,000"; ++n) ada.Tap("plusGemBtn");
  ASSERT_EQ(ada.TextOf("DonateGem"), "1,000");
  ada.Tap("donateBtn");
  EXPECT_EQ(ada.TextOf("ConfirmGemValue"), "1,000");
}

// The box holds no more than the backend takes as one gift, however many gems the wallet has, and
// a tap past it says so: the box stood still without a word.
TEST(Guild, TheDonationBoxStopsAtTheLargestGift) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) {
    c.wallet.coin = 5'000;
    c.wallet.gem = 1'000'100;
  });
  FoundCometOwls(ada);
  ada.Tap("dataTab3");
  ada.WaitUntil([&] { return !ada.Shows("DonationsBlock"); });  // its log empties the box
  // Twenty thousand presses, each what a tap does, without the frames between them.
  auto& plus = ada.Find<ui::Button>("plusGemBtn");
  for (int n = 0; n < 20'000; ++n) plus.clicked.Emit();
  ASSERT_EQ(ada.TextOf("DonateGem"), "1,000,000");
  ada.Tap("plusGemBtn");
  EXPECT_EQ(ada.TextOf("DonateGem"), "1,000,000");
  EXPECT_TRUE(ada.Reads("A gift is at most 1,000,000 gems"));
}

// The donation box says why it gives nothing: no gems chosen, or no more gems to add.
TEST(Guild, TheDonationBoxSaysWhyItGivesNothing) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) {
    c.wallet.coin = 5'000;
    c.wallet.gem = 60;
  });
  FoundCometOwls(ada);
  ada.Tap("dataTab3");
  ada.Tap("donateBtn");
  ada.WaitForText("Choose the gems to give first");
  EXPECT_FALSE(ada.Shows("ConfirmDonate"));
  ada.Tap("plusGemBtn");
  ASSERT_EQ(ada.TextOf("DonateGem"), "50");
  game.Wait(1.1f);  // the notice shows one thing at a time
  ada.Tap("plusGemBtn");
  ada.WaitForText("Insufficient Gems");
  EXPECT_EQ(ada.TextOf("DonateGem"), "50");
}

// A donation whose answer is held back gives up with a word; the panel closed meanwhile is not
// opened again over the town by the answer when it comes at last.
TEST(Guild, ALateDonationAnswerOpensNoClosedPanel) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) {
    c.wallet.coin = 5'000;
    c.wallet.gem = 1'200;
  });
  FoundCometOwls(ada);
  ada.Tap("dataTab3");
  for (int n = 0; n < 12 && ada.TextOf("DonateGem") != "100"; ++n) ada.Tap("plusGemBtn");
  ada.Tap("donateBtn");
  game.StallBackend(true);
  ada.Tap("submitDonateBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("closeGuildBtn");
  game.StallBackend(false);
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("GuildDataPanel"));
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
}

// "No Answer! Try Again" and a gift given again, while the first is out still: the backend cannot
// tell a copy in a later frame from a gift meant twice, and took the gems twice. The tap again
// waits for the first's answer, and is let go of by it; a gift given after it is another.
TEST(Guild, AGiftGivenAgainAfterAGiveUpIsGivenOnce) {
  Journey game(net::Transport::Tcp);
  Client& ada = game.NewPlayer("Adaline", [](auto& c) {
    c.wallet.coin = 5'000;
    c.wallet.gem = 1'200;
  });
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [&game](bool held) { game.StallBackend(held); };
  const auto give = [&ada] {
    for (int n = 0; n < 12 && ada.TextOf("DonateGem") != "100"; ++n) ada.Tap("plusGemBtn");
    ada.Tap("donateBtn");
    ada.Tap("submitDonateBtn");
    ada.Wait(0.3f);
  };
  FoundCometOwls(ada);
  ada.Tap("dataTab3");
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    SCOPED_TRACE(what);
    const int gems = ada.Character().wallet.gem;
    const int wealth = GuildOf(game, ada).wealthpoints;
    hold(true);
    give();
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    give();
    EXPECT_FALSE(ada.CanTap("closeGuildBtn")) << "the gift given again waits";
    hold(false);
    ada.WaitUntil([&] { return ada.CanTap("closeGuildBtn"); }, 5);
    ada.Wait(1);
    EXPECT_EQ(ada.Character().wallet.gem, gems - 100);
    const int worth = GuildOf(game, ada).wealthpoints - wealth;
    EXPECT_GT(worth, 0);
    give();
    ada.Wait(1);
    EXPECT_EQ(ada.Character().wallet.gem, gems - 200);
    EXPECT_EQ(GuildOf(game, ada).wealthpoints, wealth + 2 * worth);
  }
}

// An upgrade's late refusal is no gift's answer: a gift given meanwhile holds the panel until its
// own answer comes. The hall's refusals let go of the gift's lock too, so that the panel was free
// with the gift still on its way, and the gift was taken for answered.
TEST(Guild, AnUpgradesLateRefusalLeavesTheGiftGivenSinceOut) {
  Journey game(net::Transport::Tcp);
  practice::Guild& guild = *game.Backend().world.data.Get<practice::GuildBook>().Find("4");
  guild.wealthpoints = 0;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    c.guildId = "4";
    c.guildPos = 9;
    c.wallet.gem = 1'200;
  });
  auto& link = ada.Service<session::NetworkClient>();
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab1");
  link.SetPaused(true);
  ada.Tap("upgradeBtn0");
  ada.Tap("confirmUpgradeBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  // The refusal waits on the link; the gift, at the backend.
  game.StallBackend(true);
  ada.Tap("dataTab3");
  for (int n = 0; n < 12 && ada.TextOf("DonateGem") != "100"; ++n) ada.Tap("plusGemBtn");
  ada.Tap("donateBtn");
  ada.Tap("submitDonateBtn");
  link.SetPaused(false);
  ada.WaitForText("Need More Wealth");
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.CanTap("closeGuildBtn")) << "the gift is still on its way";
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.CanTap("closeGuildBtn"); }, 5);
  ada.Wait(0.5f);
  EXPECT_EQ(ada.Character().wallet.gem, 1'100);
  EXPECT_EQ(guild.glevel, 1);
}

// So is an upgrade raised again: the backend raised the guild two levels for one, and paid twice
// from the treasury.
TEST(Guild, AnUpgradeRaisedAgainAfterAGiveUpRaisesOnce) {
  Journey game(net::Transport::Tcp);
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [&game](bool held) { game.StallBackend(held); };
  const auto raise = [&ada] {
    ada.Tap("upgradeBtn0");
    ada.Tap("confirmUpgradeBtn");
    ada.Wait(0.3f);
  };
  FoundCometOwls(ada);
  GuildOf(game, ada).wealthpoints = 10'000'000;
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab1");
  for (const auto& [hold, what] :
       {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
    SCOPED_TRACE(what);
    const int level = GuildOf(game, ada).glevel;
    hold(true);
    raise();
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    raise();
    EXPECT_FALSE(ada.CanTap("closeGuildBtn")) << "the upgrade raised again waits";
    hold(false);
    ada.WaitUntil([&] { return ada.CanTap("closeGuildBtn"); }, 5);
    ada.Wait(1);
    EXPECT_EQ(GuildOf(game, ada).glevel, level + 1);
    EXPECT_EQ(ada.TextOf("levelTxt0"), fmt::format("Lv.{}", level + 1));
    raise();
    ada.Wait(1);
    EXPECT_EQ(GuildOf(game, ada).glevel, level + 2);
    EXPECT_TRUE(ada.CanTap("closeGuildBtn"));
  }
}

// Nor is a look at the settings tab the upgrade's answer, nor the donation log asked before it:
// each let go of the hall's lock, which took the upgrade given up on for answered, and the upgrade
// raised again was sent anew and raised the guild twice.
TEST(Guild, AnUpgradeRaisedAgainAfterAnotherAnswerRaisesOnce) {
  Journey game(net::Transport::Tcp);
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  auto& link = ada.Service<session::NetworkClient>();
  const auto raise = [&ada] {
    ada.Tap("dataTab1");
    ada.Tap("upgradeBtn0");
    ada.Tap("confirmUpgradeBtn");
    ada.Wait(0.3f);
  };
  FoundCometOwls(ada);
  GuildOf(game, ada).wealthpoints = 10'000'000;
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  const std::function<void()> nothing = [] {};
  const std::function<void()> lookAtTheSettings = [&ada] { ada.Tap("dataTab5"); };
  // The log's answer waits on the link, and the upgrade at the backend, so that the log comes
  // between the give-up and the upgrade's own answer.
  const std::function<void()> askForTheLog = [&] {
    ada.Tap("dataTab3");
    ada.Wait(0.3f);
    game.StallBackend(true);
  };
  const std::function<void()> theLogComes = [&] {
    link.SetPaused(false);
    ada.Wait(0.5f);
    link.SetPaused(true);
    game.StallBackend(false);
    ada.Wait(0.5f);
  };
  for (const auto& [before, between, what] :
       {std::tuple{nothing, lookAtTheSettings, "the settings"},
        {askForTheLog, theLogComes, "the log"}}) {
    SCOPED_TRACE(what);
    const int level = GuildOf(game, ada).glevel;
    link.SetPaused(true);
    before();
    raise();
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    between();
    raise();
    link.SetPaused(false);
    ada.WaitUntil([&] { return ada.CanTap("closeGuildBtn"); }, 5);
    ada.Wait(1);
    EXPECT_EQ(GuildOf(game, ada).glevel, level + 1);
  }
}

// A tab's list is asked for under a lock over its well alone, so that the tab's own buttons stay
// free: on a stalled backend it says so, and a give-up that leaves the well empty offers to ask
// again, rather than an empty log, or "Nobody waits at the door" while nobody has answered.
TEST(Guild, ATabsListUnansweredSaysSoAndMayBeAskedAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  FoundCometOwls(ada);
  ada.WaitUntil([&] { return !Rows(ada, "MemberListContent").empty(); });
  for (const auto& [tab, again, well] : {std::tuple{"dataTab3", "donationsAgain", "DonationsBlock"},
                                         {"dataTab4", "applicantsAgain", "ApplicantsBlock"}}) {
    SCOPED_TRACE(tab);
    game.StallBackend(true);
    ada.Tap(tab);
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_FALSE(ada.Reads("Nobody waits at the door"));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    EXPECT_TRUE(ada.Shows(again));
    ada.Tap(again);
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    game.StallBackend(false);
    ada.WaitUntil([&] { return !ada.Shows(well) && !ada.Shows(again); });
  }
  EXPECT_TRUE(ada.Shows("noApplicants"));
}

// One promoted to see the applicants while the tab shows asks for them as the tab does: on a
// stalled backend, "One moment..." rather than "Nobody waits at the door" over one who waits.
TEST(Guild, APromotionOntoTheApplicantsTabWaitsForTheirList) {
  Journey game;
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  Client& ada = game.NewPlayer("Adaline", in(9));
  Client& ben = game.NewPlayer("Benedict", in(session::guild::major));
  // Got where it is changed: a book held from before the requests above would change unseen.
  GuildOf(game, ada).applicants = {game.NewPlayer("Cyrus").Character().id};
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  ben.Tap("dataTab4");
  ben.WaitForText("Colonels and above see who applies");
  EXPECT_FALSE(ben.Reads("Nobody waits at the door")) << "a major cannot know that nobody waits";
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Benedict"); });
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenPromote");
  ben.WaitUntil([&] { return ben.Character().guildPos == session::guild::colonel; });
  game.StallBackend(true);
  ben.Wait(1);
  EXPECT_FALSE(ben.Reads("Nobody waits at the door"));
  EXPECT_TRUE(ben.Reads("One moment..."));
  ben.Shot("social/guild_promoted_applicants");
  game.StallBackend(false);
  ben.WaitUntil([&] { return Rows(ben, "AppListPos").size() == 1; });
  EXPECT_FALSE(ben.Shows("noApplicants"));
  EXPECT_FALSE(ben.Shows("ApplicantsBlock"));
}

// An answer after the give-up, once the player has closed the panel, opens nothing and says
// nothing over the town: the guild's panel and its words stand over everything.
TEST(Guild, ALateAnswerOpensAndSaysNothingOverTheTown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  ada.Tap("openGuild");
  ada.WaitForText("Sky Foxes");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", "Comet Owls");
  game.StallBackend(true);
  ada.Tap("createSubmitBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeCreateBtn");
  ada.Tap("closeHallBtn");
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Service<session::UserAccountManager>().InGuild(); });
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("GuildDataPanel"));
  // What it tells stands all the same: the own plate names the guild that the player leads, as
  // the others' plates of the player do.
  EXPECT_EQ(OwnPlate(ada), "Comet Owls / Great General");
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");

  ada.WaitUntil([&] { return ada.Shows("editNoticeBtn"); });
  ada.Tap("editNoticeBtn");
  ada.Type("NotiTextInput", "War at dusk");
  game.StallBackend(true);
  ada.Tap("updateNoticeBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeNoticeBtn");
  ada.Tap("closeGuildBtn");
  game.StallBackend(false);
  ada.WaitUntil([&] { return GuildOf(game, ada).notice == "War at dusk"; });
  ada.Wait(0.3f);
  EXPECT_FALSE(ada.Reads("Update Guild Notificatiom Has Been Successfull"));
}

// Kicks answered in the order they were sent: after a give-up, the late answer to the first takes
// its own member's row, and a member kicked twice, which the backend answers twice as one kick sent
// twice, counts once.
TEST(Guild, EachLateKickTakesItsOwnMemberOnce) {
  Journey game;
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  Client& ada = game.NewPlayer("Adaline", in(9));
  for (const auto& [ben, cyd, second] :
       {std::tuple{"Benedict", "Cyrus", "Benedict"}, {"Dorian", "Edmund", "Edmund"}}) {
    SCOPED_TRACE(second);
    Client& first = game.NewPlayer(ben, in(3));
    Client& other = game.NewPlayer(cyd, in(3));
    ada.Tap("openGuild");
    ada.WaitForText("My Guild");
    ada.WaitUntil([&] { return ada.Reads(cyd); });
    const std::size_t members = Rows(ada, "MemberListContent").size();
    const std::string count = ada.TextOf("GuildMemberTxt");
    const auto kick = [&](std::string_view name) {
      ada.Tap(RowOf(ada, "MemberListContent", name));
      ada.Tap("HiddenKick");
      ada.Tap("kickConfirmBtn");
    };
    game.StallBackend(true);
    kick(ben);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    kick(second);
    game.StallBackend(false);
    const bool both = second != std::string_view(ben);
    ada.WaitUntil([&] {
      return first.Character().guildId == "0" && (!both || other.Character().guildId == "0");
    });
    ada.Wait(0.5f);
    std::set<std::string> listed;
    for (Object* row : Rows(ada, "MemberListContent")) {
      if (!row->Doomed()) listed.insert(row->Part<ui::Text>("NameTxt").GetText());
    }
    const std::size_t left = members - (both ? 2 : 1);
    EXPECT_EQ(listed.size(), left);
    EXPECT_FALSE(listed.contains(ben));
    EXPECT_FALSE(listed.contains(second));
    const int before = std::stoi(count.substr(0, count.find('/')));
    EXPECT_EQ(ada.TextOf("GuildMemberTxt"),
              fmt::format("{}{}", before - (both ? 2 : 1), count.substr(count.find('/'))));
    ada.Tap("closeGuildBtn");
  }
}

// A kick given up on is answered late, while a kick or a change of the flag asked after it is still
// out: the answer takes its own member's row, and leaves the later request's wait until that one's
// own answer.
TEST(Guild, ALateKickLeavesTheWaitOfTheRequestAfterIt) {
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  struct Case {
    std::string_view name;
    std::function<void(Client&)> ask;
  };
  const auto kick = [](Client& ada, std::string_view name) {
    ada.Tap(RowOf(ada, "MemberListContent", name));
    ada.Tap("HiddenKick");
    ada.Tap("kickConfirmBtn");
  };
  for (const auto& [name, ask] : {
           Case{"a kick", [&](Client& ada) { kick(ada, "Cyrus"); }},
           {"a flag",
            [](Client& ada) {
              ada.Tap("dataTab2");
              ada.Tap("updateFlagBtn");
            }},
       }) {
    SCOPED_TRACE(name);
    Journey game;
    Client& ada = game.NewPlayer("Adaline", in(9));
    Client& ben = game.NewPlayer("Benedict", in(3));
    game.NewPlayer("Cyrus", in(3));
    ada.Tap("openGuild");
    ada.WaitForText("My Guild");
    ada.WaitUntil([&] { return ada.Reads("Cyrus"); });
    auto& link = ada.Service<session::NetworkClient>();
    link.SetPaused(true);
    kick(ada, "Benedict");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    ASSERT_EQ(ben.Character().guildId, "0");
    game.StallBackend(true);
    ask(ada);
    link.SetPaused(false);
    ada.Wait(0.5f);
    EXPECT_FALSE(ada.Reads("Benedict")) << "his row went";
    EXPECT_FALSE(ada.CanTap("closeGuildBtn")) << "the later request still waits";
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.CanTap("closeGuildBtn"); });
  }
}

// The applicants, the members and the log are asked for without a wait, and refused with the words
// of a kick: a refused list takes no kick's place, whose wait lasts until its own answer, and that
// answer takes its own member's row.
TEST(Guild, ARefusedListLeavesTheKickAskedSince) {
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  Journey game;
  Client& ada = game.NewPlayer("Adaline", in(session::guild::lieutenantGeneral));
  Client& ben = game.NewPlayer("Benedict", in(session::guild::recruit));
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Benedict"); });
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  // Stepped down by the time the backend hears it, as by another's hand-over.
  ada.Character().guildPos = session::guild::recruit;
  ada.Tap("dataTab4");
  ada.Wait(0.2f);
  ada.Character().guildPos = session::guild::lieutenantGeneral;
  game.StallBackend(true);
  ada.Tap("dataTab0");
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenKick");
  ada.Tap("kickConfirmBtn");
  link.SetPaused(false);
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("You not Authorized"));
  EXPECT_FALSE(ada.CanTap("closeGuildBtn")) << "the kick still waits";
  game.StallBackend(false);
  ada.WaitUntil([&] { return ben.Character().guildId == "0"; });
  ada.WaitUntil([&] { return ada.CanTap("closeGuildBtn") && !ada.Reads("Benedict"); });
}

// A rejection is sent without a wait and refused with the words of a charge: its refusal takes no
// place of the resignation asked since, whose wait lasts until its own answer. Rejections asked one
// after another keep their rows away while the lists that answer them come in.
TEST(Guild, ARejectionIsAnsweredInItsTurn) {
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  Journey game;
  Client& ada = game.NewPlayer("Adaline", in(session::guild::lieutenantGeneral));
  practice::Character& ben = game.NewPlayer("Benedict").Character();
  practice::Character& cyd = game.NewPlayer("Cyrus").Character();
  practice::Character& eda = game.NewPlayer("Edmund").Character();
  practice::Guild& guild = GuildOf(game, ada);
  guild.applicants = {ben.id, cyd.id, eda.id};
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 3; });
  const auto reject = [&](std::string_view name) {
    ada.Tap(RowOf(ada, "AppListPos", name).GetObject().Part<ui::Widget>("rejectBtn"));
    ada.Wait(0.2f);
  };

  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  // Stepped down by the time the backend hears it, as by another's hand-over.
  ada.Character().guildPos = session::guild::recruit;
  reject("Benedict");
  ada.Character().guildPos = session::guild::lieutenantGeneral;
  game.StallBackend(true);
  ada.Tap("dataTab5");
  ada.Type("ResignInput", "RESIGN");
  ada.Tap("resignBtn");
  link.SetPaused(false);
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("You not Authorized"));
  EXPECT_FALSE(ada.CanTap("closeGuildBtn")) << "the resignation still waits";
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Character().guildPos == session::guild::recruit; });
  ada.WaitUntil([&] { return ada.CanTap("closeGuildBtn"); });
  EXPECT_TRUE(ada.Reads("Resign Succesfull"));

  // Back to an officer, who turns two away at once.
  ada.Character().guildPos = session::guild::lieutenantGeneral;
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 3; });
  // The first one's answer is made before the backend hears the second, and comes after it.
  link.SetPaused(true);
  reject("Cyrus");
  game.StallBackend(true);
  reject("Edmund");
  link.SetPaused(false);
  ada.Wait(0.2f);
  EXPECT_EQ(Rows(ada, "AppListPos").size(), 1U) << "the row turned away since came back";
  game.StallBackend(false);
  for (int frame = 0; frame < 60; ++frame) {
    ada.Wait(1.0f / 60);
    ASSERT_EQ(Rows(ada, "AppListPos").size(), 1U) << "a row turned away came back";
  }
  EXPECT_NO_THROW(RowOf(ada, "AppListPos", "Benedict"));
  EXPECT_EQ(guild.applicants, std::vector<int>{ben.id});
}

// An empty well waits for its list under a lock of its own: a refusal answers it as well as the
// list would, and the well stops saying that something is coming.
TEST(Guild, ARefusedListLetsGoOfItsWell) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    c.guildId = "4";
    c.guildPos = session::guild::lieutenantGeneral;
  });
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Adaline") && ada.Reads("Lieutenant General"); });
  ada.Character().guildPos = session::guild::recruit;
  ada.Tap("dataTab4");
  ada.Wait(0.3f);
  EXPECT_TRUE(ada.Reads("You not Authorized"));
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("ApplicantsBlock"));
  EXPECT_FALSE(ada.Reads("One moment..."));
}

// A promotion answered after its lock gave up marks the member it was for, not the one tapped
// since.
TEST(Guild, EachLatePromotionMarksItsOwnMember) {
  Journey game;
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  const practice::Guild& guild = *game.Backend().world.data.Get<practice::GuildBook>().Find("4");
  Client& ada = game.NewPlayer("Adaline", in(9));
  game.NewPlayer("Benedict", in(3));
  game.NewPlayer("Cyrus", in(3));
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Cyrus"); });
  const auto promote = [&](std::string_view name) {
    ada.Tap(RowOf(ada, "MemberListContent", name));
    ada.Tap("HiddenPromote");
  };
  game.StallBackend(true);
  promote("Benedict");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("closeOptionBtn");
  promote("Cyrus");
  game.StallBackend(false);
  ada.WaitUntil([&] { return game.Backend().world.FindCharacterNamed("Benedict")->guildPos == 4; });
  ada.Wait(0.5f);
  for (const char* name : {"Benedict", "Cyrus"}) {
    EXPECT_EQ(
        RowOf(ada, "MemberListContent", name).GetObject().Part<ui::Text>("PositionTxt").GetText(),
        guild.Title(4))
        << name;
  }
}

// A promotion or a demotion tapped again after a give-up waits for the first's answer: the request
// names no rank, so the backend moved the member two ranks for the one step that the player meant.
TEST(Guild, ARankStepTappedAgainAfterAGiveUpMovesOneRank) {
  Journey game(net::Transport::Tcp);
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    c.guildId = "4";
    c.guildPos = 9;
  });
  Client& ben = game.NewPlayer("Benedict", [](practice::Character& c) {
    c.guildId = "4";
    c.guildPos = 5;
  });
  const practice::Guild& guild = *game.Backend().world.data.Get<practice::GuildBook>().Find("4");
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Benedict"); });
  auto& link = ada.Service<session::NetworkClient>();
  const std::function<void(bool)> answerLate = [&link](bool held) { link.SetPaused(held); };
  const std::function<void(bool)> backendStopped = [&game](bool held) { game.StallBackend(held); };
  for (const auto& [button, step] : {std::pair{"HiddenPromote", 1}, {"HiddenDemote", -1}}) {
    for (const auto& [hold, what] :
         {std::pair{answerLate, "answer late"}, {backendStopped, "stopped"}}) {
      SCOPED_TRACE(fmt::format("{}, {}", button, what));
      const int rank = ben.Character().guildPos;
      const auto tap = [&] {
        ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
        ada.Tap(button);
      };
      hold(true);
      tap();
      ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
      ada.Wait(session::RequestLock::gaveUpSeconds);
      ada.Tap("closeOptionBtn");
      tap();
      hold(false);
      ada.WaitUntil([&] { return ben.Character().guildPos != rank; });
      ada.Wait(1);
      EXPECT_EQ(ben.Character().guildPos, rank + step);
      EXPECT_EQ(RowOf(ada, "MemberListContent", "Benedict")
                    .GetObject()
                    .Part<ui::Text>("PositionTxt")
                    .GetText(),
                guild.Title(rank + step));
    }
  }
}

// A promotion and a demotion given up on, and the promotion tapped again: once both answers have
// come, the demotion tapped again is one of its own, and moves its member a second step. The hall,
// which lets go only once all that it asked is answered, let go for the promotion that it waited
// for alone, and the demotion's tap waited for an answer that had come, until No Answer! Try Again.
TEST(Guild, RankStepsAnsweredAfterATapAgainLeaveNoneOut) {
  Journey game(net::Transport::Tcp);
  Client& ada = game.NewPlayer("Adaline", [](practice::Character& c) {
    c.guildId = "4";
    c.guildPos = 9;
  });
  Client& ben = game.NewPlayer("Benedict", [](practice::Character& c) {
    c.guildId = "4";
    c.guildPos = 5;
  });
  Client& cyrus = game.NewPlayer("Cyrus", [](practice::Character& c) {
    c.guildId = "4";
    c.guildPos = 5;
  });
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Benedict") && ada.Reads("Cyrus"); });
  auto& link = ada.Service<session::NetworkClient>();
  const auto tap = [&](std::string_view name, std::string_view button) {
    if (ada.CanTap("closeOptionBtn")) ada.Tap("closeOptionBtn");
    ada.Tap(RowOf(ada, "MemberListContent", name));
    ada.Tap(button);
  };
  link.SetPaused(true);
  for (const auto& [name, button] :
       {std::pair{"Benedict", "HiddenPromote"}, {"Cyrus", "HiddenDemote"}}) {
    tap(name, button);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  }
  tap("Benedict", "HiddenPromote");
  link.SetPaused(false);
  ada.WaitUntil([&] { return ben.Character().guildPos == 6 && cyrus.Character().guildPos == 4; });
  ada.Wait(1);
  tap("Cyrus", "HiddenDemote");
  ada.WaitUntil([&] { return cyrus.Character().guildPos == 3; }, 5);
  EXPECT_EQ(ben.Character().guildPos, 6);
}

// An acceptance refused, as of one whom another officer has turned away meanwhile, is no
// promotion's refusal: the promotion asked after it marks its member.
TEST(Guild, ARefusedAcceptanceLeavesThePromotionAfterItItsAnswer) {
  Journey game;
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  Client& ada = game.NewPlayer("Adaline", in(9));
  game.NewPlayer("Benedict", in(3));
  Client& eda = game.NewPlayer("Edmund");
  GuildOf(game, ada).applicants = {eda.Character().id};
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  GuildOf(game, ada).applicants.clear();
  game.StallBackend(true);
  ada.Tap(RowOf(ada, "AppListPos", "Edmund").GetObject().Part<ui::Widget>("acceptBtn"));
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return ada.Reads("Benedict"); });
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenPromote");
  game.StallBackend(false);
  ada.WaitForText("Promotion Succesfull");
  EXPECT_EQ(game.Backend().world.FindCharacterNamed("Benedict")->guildPos, 4);
  EXPECT_EQ(RowOf(ada, "MemberListContent", "Benedict")
                .GetObject()
                .Part<ui::Text>("PositionTxt")
                .GetText(),
            GuildOf(game, ada).Title(4));
  EXPECT_FALSE(ada.Shows("HiddenOption"));
}

// A late promotion's answer leaves the menu of the member chosen since, and its open
// confirmation, as they were: the kick confirmed there goes to that member.
TEST(Guild, ALatePromotionKeepsTheMenuChosenSince) {
  Journey game;
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  Client& ada = game.NewPlayer("Adaline", in(9));
  game.NewPlayer("Benedict", in(3));
  game.NewPlayer("Cyrus", in(3));
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Cyrus"); });
  game.StallBackend(true);
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenPromote");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("closeOptionBtn");
  ada.Tap(RowOf(ada, "MemberListContent", "Cyrus"));
  ada.Tap("HiddenKick");
  game.StallBackend(false);
  ada.WaitUntil([&] { return game.Backend().world.FindCharacterNamed("Benedict")->guildPos == 4; });
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Shows("KickPanel"));
  ada.Tap("kickConfirmBtn");
  ada.WaitForText("Operation Success");
  EXPECT_NE(game.Backend().world.FindCharacterNamed("Cyrus")->guildId, "4");
  EXPECT_FALSE(ada.Reads("Cyrus"));
}

// A hand-over answered after its lock gave up crowns the member it was for, though another was
// chosen since, whose hand-over the backend then refuses.
TEST(Guild, ALateHandOverCrownsItsOwnMember) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  FoundCometOwls(ada);
  const practice::Guild& guild = GuildOf(game, ada);
  for (const char* name : {"Benedict", "Cyrus"}) {
    game.NewPlayer(name, [&](practice::Character& c) {
      c.guildId = guild.gid;
      c.guildName = guild.guildName;
      c.guildPos = 3;
    });
  }
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return ada.Reads("Cyrus"); });
  const auto handOver = [&](std::string_view name) {
    ada.Tap(RowOf(ada, "MemberListContent", name));
    ada.Tap("HiddenLeader");
    ada.Type("LeaderInput", "LEADERSHIP");
    ada.Tap("leaderConfirmBtn");
  };
  game.StallBackend(true);
  handOver("Benedict");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("closeOptionBtn");
  handOver("Cyrus");
  game.StallBackend(false);
  ada.WaitForText("You not Authorized");
  const auto rank = [&](std::string_view name) {
    return RowOf(ada, "MemberListContent", name)
        .GetObject()
        .Part<ui::Text>("PositionTxt")
        .GetText();
  };
  EXPECT_EQ(rank("Benedict"), guild.Title(10));
  EXPECT_EQ(rank("Cyrus"), guild.Title(3));
  EXPECT_EQ(rank("Adaline"), guild.Title(3));
}

// A refusal that answers an upgrade asked before a kick is not the kick's: the kick's late answer
// still takes its member's row and counts them off.
TEST(Guild, AKickIsNotTakenForTheRefusalOfAnUpgradeAskedBeforeIt) {
  Journey game;
  const auto in = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildPos = rank;
    };
  };
  practice::Guild& guild = *game.Backend().world.data.Get<practice::GuildBook>().Find("4");
  // The treasury is empty: the upgrade is refused for want of wealth.
  guild.wealthpoints = 0;
  Client& ada = game.NewPlayer("Adaline", in(9));
  game.NewPlayer("Benedict", in(3));
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.WaitUntil([&] { return ada.Reads("Benedict"); });
  const std::string count = ada.TextOf("GuildMemberTxt");
  ada.Tap("dataTab1");
  game.StallBackend(true);
  ada.Tap("upgradeBtn0");
  ada.Tap("confirmUpgradeBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("dataTab0");
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenKick");
  ada.Tap("kickConfirmBtn");
  game.StallBackend(false);
  ada.WaitUntil(
      [&] { return game.Backend().world.FindCharacterNamed("Benedict")->guildId == "0"; });
  ada.Wait(0.5f);
  for (Object* row : Rows(ada, "MemberListContent")) {
    EXPECT_TRUE(row->Doomed() || row->Part<ui::Text>("NameTxt").GetText() != "Benedict");
  }
  const int before = std::stoi(count.substr(0, count.find('/')));
  EXPECT_EQ(ada.TextOf("GuildMemberTxt"),
            fmt::format("{}{}", before - 1, count.substr(count.find('/'))));
  EXPECT_EQ(guild.glevel, 1);
}

// A leader who hands the guild over is offered no officer's tool, and a word typed to quit one
// guild does not stand ready in the next.
TEST(Guild, AFormerLeaderKeepsNoToolOfTheOldRank) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  const auto found = [&](std::string_view name) {
    ada.Tap("openGuild");
    ada.WaitForText("Sky Foxes");
    ada.Tap("CreateBtn");
    ada.Type("GuildName", name);
    ada.Tap("createSubmitBtn");
    ada.WaitForText("My Guild");
    ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 1; });
  };
  found("Comet Owls");
  ben.Tap("openGuild");
  ben.WaitForText("Comet Owls");
  ben.Type("SearchField", "Comet");
  ben.Tap("searchBtn");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
  ben.Tap("ApplyBtn");
  ben.WaitForText("Applied!");
  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  ada.Tap(RowOf(ada, "AppListPos", "Benedict").GetObject().Part<ui::Widget>("acceptBtn"));
  ben.WaitForText("My Guild");
  EXPECT_TRUE(ada.Shows("noApplicants")) << "the last applicant let in leaves the tab saying so";
  EXPECT_TRUE(ada.Reads("Nobody waits at the door."));
  EXPECT_FALSE(ada.Reads("Colonels and above")) << "the leader is told nothing of a rank they have";

  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 2; });
  EXPECT_TRUE(ada.Shows("editNoticeBtn"));
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenLeader");
  EXPECT_TRUE(ada.Find<ui::InputField>("LeaderInput").Focused()) << "the word is typed at once";
  ada.Type("LeaderInput", "LEADERSHIP");
  ada.Tap("leaderConfirmBtn");
  ada.WaitForText("Leadership Changes Succesfull");
  EXPECT_EQ(ben.Character().guildPos, 10);
  EXPECT_FALSE(ada.Shows("editNoticeBtn"));

  // She leaves and founds another guild, whose settings wait for the word again.
  ada.Tap("dataTab5");
  ada.Type("QuitInput", "QUIT");
  ada.Tap("quitBtn");
  ada.WaitForText("You Quit The Guild");
  game.Wait(2.1f);  // the notice shows one thing at a time
  found("Dusk Herons");
  ada.Tap("dataTab5");
  EXPECT_EQ(ada.Find<ui::InputField>("QuitInput").GetText(), "");
  ada.Tap("quitBtn");
  ada.WaitForText("Type The Word  'QUIT' ");
  EXPECT_EQ(ada.Character().guildName, "Dusk Herons");
}

// What another officer does to a player reaches its own plate at once, the hall and the panel
// closed: an acceptance, a promotion, a demotion and a hand-over. The plate names the rank as
// the others' screens do.
TEST(Guild, AnotherOfficersHandReachesTheOwnPlateAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  FoundCometOwls(ada);
  // The guild calls its newcomers so in its own panel; the town names every rank alike.
  GuildOf(game, ada).titles = {"Owlet"};
  ben.Tap("openGuild");
  ben.WaitForText("Comet Owls");
  ben.Type("SearchField", "Comet");
  ben.Tap("searchBtn");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
  ben.Tap("ApplyBtn");
  ben.WaitForText("Applied!");
  ben.Tap("closeHallBtn");

  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  ada.Tap(RowOf(ada, "AppListPos", "Benedict").GetObject().Part<ui::Widget>("acceptBtn"));
  ben.WaitUntil([&] { return OwnPlate(ben) == "Comet Owls / Recruit"; });
  EXPECT_FALSE(ben.Shows("GuildDataPanel"));

  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 2; });
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenPromote");
  ben.WaitUntil([&] { return OwnPlate(ben) == "Comet Owls / Veteran"; });
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenDemote");
  ben.WaitUntil([&] { return OwnPlate(ben) == "Comet Owls / Recruit"; });
  game.Wait(1.1f);  // the notice shows one thing at a time
  // With his panel open, he is offered the leader's tools at once too.
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  ben.WaitUntil([&] { return Rows(ben, "MemberListContent").size() == 2; });
  EXPECT_FALSE(ben.Shows("editNoticeBtn"));
  EXPECT_EQ(RowOf(ben, "MemberListContent", "Benedict")
                .GetObject()
                .Part<ui::Text>("PositionTxt")
                .GetText(),
            "Owlet");
  EXPECT_EQ(OwnPlate(ben), "Comet Owls / Recruit");
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenLeader");
  ada.Type("LeaderInput", "LEADERSHIP");
  ada.Tap("leaderConfirmBtn");
  ben.WaitUntil([&] { return OwnPlate(ben) == "Comet Owls / Great General"; });
  EXPECT_TRUE(ben.Shows("editNoticeBtn"));
  EXPECT_EQ(RowOf(ben, "MemberListContent", "Benedict")
                .GetObject()
                .Part<ui::Text>("PositionTxt")
                .GetText(),
            "Great General");
  EXPECT_EQ(OwnPlate(ada), "Comet Owls / Recruit");
  // Her row under his eyes follows her down, and offers the new leader what a recruit allows.
  ben.WaitUntil([&] {
    return RowOf(ben, "MemberListContent", "Adaline")
               .GetObject()
               .Part<ui::Text>("PositionTxt")
               .GetText() == "Owlet";
  });
  ben.Tap(RowOf(ben, "MemberListContent", "Adaline"));
  EXPECT_TRUE(ben.Shows("HiddenKick"));
}

// Another officer's hand reaches the tab that a member is looking at: a demoted officer loses the
// notice's editor, the facilities' upgrades, the flag's tools and the applicants, and a new leader
// is offered the titles in place of resigning.
TEST(Guild, ARankGivenOrTakenChangesTheTabShownAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  Client& cora = game.NewPlayer("Coralie");
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  ben.Character().guildId = guild.gid;
  ben.Character().guildName = guild.guildName;
  ben.Character().guildPos = 8;
  guild.applicants.push_back(cora.Character().id);
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 2; });
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  ben.WaitUntil([&] { return Rows(ben, "MemberListContent").size() == 2; });
  const auto step = [&](std::string_view tool, std::string_view plate) {
    ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
    ada.Tap(tool);
    ben.WaitUntil([&] { return OwnPlate(ben) == plate; });
  };

  // The notice's editor, open, goes with the rank that may write it.
  ben.Tap("editNoticeBtn");
  EXPECT_TRUE(ben.Shows("NoticePanel"));
  step("HiddenDemote", "Comet Owls / Colonel");
  EXPECT_FALSE(ben.Shows("NoticePanel"));
  EXPECT_FALSE(ben.Shows("editNoticeBtn"));

  // The facilities' upgrades, and one's confirmation open, likewise.
  ben.Tap("dataTab1");
  for (const char* facility : {"upgradeBtn0", "upgradeBtn3"}) {
    EXPECT_FALSE(ben.Shows(facility)) << facility;
  }
  step("HiddenPromote", "Comet Owls / Major General");
  ASSERT_TRUE(ben.CanTap("upgradeBtn0"));
  ben.Tap("upgradeBtn0");
  EXPECT_TRUE(ben.Shows("ConfirmUpgrade"));
  step("HiddenDemote", "Comet Owls / Colonel");
  EXPECT_FALSE(ben.Shows("ConfirmUpgrade"));
  EXPECT_FALSE(ben.Shows("upgradeBtn0"));

  ben.Tap("dataTab2");
  EXPECT_FALSE(ben.Shows("GuildLogo"));
  step("HiddenPromote", "Comet Owls / Major General");
  EXPECT_TRUE(ben.Shows("GuildLogo"));
  step("HiddenDemote", "Comet Owls / Colonel");
  EXPECT_FALSE(ben.Shows("GuildLogo"));

  ben.Tap("dataTab4");
  ben.WaitUntil([&] { return Rows(ben, "AppListPos").size() == 1; });
  step("HiddenDemote", "Comet Owls / Major");
  EXPECT_TRUE(Rows(ben, "AppListPos").empty());
  EXPECT_TRUE(ben.Shows("noApplicants"));
  step("HiddenPromote", "Comet Owls / Colonel");
  ben.WaitUntil([&] { return Rows(ben, "AppListPos").size() == 1; });

  ben.Tap("dataTab5");
  EXPECT_TRUE(ben.Shows("GuildResign"));
  EXPECT_FALSE(ben.Shows("GuildTitles"));
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenLeader");
  ada.Type("LeaderInput", "LEADERSHIP");
  ada.Tap("leaderConfirmBtn");
  ben.WaitUntil([&] { return OwnPlate(ben) == "Comet Owls / Great General"; });
  EXPECT_FALSE(ben.Shows("GuildResign"));
  EXPECT_TRUE(ben.Shows("GuildTitles"));
}

// A guild that renamed its ranks is told its own name for the rank that stepping down leads to:
// the hand-over and the resignation both said Recruit where every plate of the guild said Owlet.
TEST(Guild, SteppingDownNamesTheGuildsOwnLowestRank) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  guild.titles = {"Owlet",
                  "Veteran",
                  "Captain",
                  "Major",
                  "Colonel",
                  "Major General",
                  "Lieutenant General",
                  "Great General"};
  ben.Character().guildId = guild.gid;
  ben.Character().guildName = guild.guildName;
  ben.Character().guildPos = 5;
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitFor("MemberListContent");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 2; });
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenLeader");
  EXPECT_EQ(ada.TextOf("LeaderRankTxt"), "Your rank becomes Owlet. Type LEADERSHIP to confirm.");
  ada.ShotEverySize("social/guild_hand_over");

  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  ben.Tap("dataTab5");
  EXPECT_EQ(ben.TextOf("ResignRankTxt"), "Your rank becomes Owlet. Type RESIGN to confirm.");
  ben.ShotEverySize("social/guild_resign");
}

// An officer's menu over a member follows each rank that another officer gives or takes, also
// once the member list has come again since the first: a kick offered and confirmed after a
// demotion could only be refused.
TEST(Guild, EachRankChangeReachesTheOpenMemberMenu) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  for (practice::Character* member :
       {&ben.Character(), &game.Backend().AddCharacter(practice::Character{.name = "Cyrus"})}) {
    member->guildId = guild.gid;
    member->guildName = guild.guildName;
    member->guildPos = member == &ben.Character() ? 8 : 3;
  }
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 3; });
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  ben.WaitUntil([&] { return Rows(ben, "MemberListContent").size() == 3; });
  ben.Tap(RowOf(ben, "MemberListContent", "Cyrus"));
  ben.Tap("HiddenKick");
  const auto step = [&](std::string_view tool, std::string_view plate) {
    ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
    ada.Tap(tool);
    ben.WaitUntil([&] { return OwnPlate(ben) == plate; });
    ben.Wait(0.5f);  // the list that the change asks for again
  };
  step("HiddenDemote", "Comet Owls / Colonel");
  EXPECT_FALSE(ben.Shows("KickPanel"));
  EXPECT_FALSE(ben.Shows("HiddenKick"));
  step("HiddenPromote", "Comet Owls / Major General");
  ASSERT_TRUE(ben.Shows("HiddenKick"));
  ben.Tap("HiddenKick");
  step("HiddenDemote", "Comet Owls / Colonel");
  EXPECT_FALSE(ben.Shows("KickPanel"));
  EXPECT_FALSE(ben.Shows("HiddenKick"));
}

// An officer sent away and taken in by a guild again is offered no tool of his old rank there
// while its member list, which tells the new one, is on its way.
TEST(Guild, ARankLeftBehindOffersNothingInTheNextHall) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  const auto enlist = [&](int rank) {
    ben.Character().guildId = guild.gid;
    ben.Character().guildName = guild.guildName;
    ben.Character().guildPos = rank;
  };
  enlist(8);
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  ben.WaitUntil([&] { return Rows(ben, "MemberListContent").size() == 2; });
  ASSERT_TRUE(ben.Shows("editNoticeBtn"));
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 2; });
  ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
  ada.Tap("HiddenKick");
  ada.Tap("kickConfirmBtn");
  ben.WaitForText("You Has Been Kicked in The Guild");

  enlist(3);
  game.Wait(2.5f);  // the notice shows one thing at a time
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  game.StallBackend(true);
  EXPECT_FALSE(ben.Shows("editNoticeBtn"));
  ben.Tap("dataTab1");
  EXPECT_FALSE(ben.Shows("upgradeBtn0"));
  game.StallBackend(false);
}

// An officer who comes into the town is offered the tools of the rank that the town's figure wears
// as the hall opens, not only once its member list has come, and not never if that list is lost.
TEST(Guild, AnOfficerNewInTheTownIsOfferedTheRanksToolsAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  FoundCometOwls(ada);
  const practice::Guild& guild = GuildOf(game, ada);
  Client& ben = game.NewPlayer("Benedict", [&](practice::Character& c) {
    c.guildId = guild.gid;
    c.guildName = guild.guildName;
    c.guildPos = 8;
  });
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  game.StallBackend(true);
  EXPECT_TRUE(Rows(ben, "MemberListContent").empty());
  EXPECT_TRUE(ben.Shows("editNoticeBtn"));
  ben.Tap("dataTab1");
  EXPECT_TRUE(ben.Shows("upgradeBtn0"));
  game.StallBackend(false);
}

// A guild at the highest level offers no upgrade of it, after raising it and when opened again.
TEST(Guild, TheHighestLevelOffersNoUpgrade) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  guild.glevel = 4;
  guild.storeLevel = 4;
  guild.wealthpoints = 40'000;
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitForText("40,000");
  ada.Tap("dataTab1");
  ASSERT_TRUE(ada.CanTap("upgradeBtn0"));
  ada.Tap("upgradeBtn0");
  ada.Tap("confirmUpgradeBtn");
  ada.WaitUntil([&] { return ada.TextOf("levelTxt0") == "Lv.5"; });
  EXPECT_FALSE(ada.CanTap("upgradeBtn0"));
  EXPECT_TRUE(ada.CanTap("upgradeBtn1"));
  // The top level names no price for a level above it, which would read as one withheld.
  EXPECT_FALSE(ada.Shows("price0"));
  EXPECT_TRUE(ada.Shows("price1"));
  game.Wait(1.1f);  // the notice shows one thing at a time
  ada.Tap("upgradeBtn1");
  ada.Tap("confirmUpgradeBtn");
  ada.WaitUntil([&] { return ada.TextOf("levelTxt1") == "Lv.5"; });
  EXPECT_FALSE(ada.CanTap("upgradeBtn1"));
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  ada.Tap("dataTab1");
  EXPECT_FALSE(ada.CanTap("upgradeBtn0"));
  EXPECT_FALSE(ada.CanTap("upgradeBtn1"));
  EXPECT_TRUE(ada.CanTap("upgradeBtn2"));
  EXPECT_FALSE(ada.Shows("price1"));
  EXPECT_TRUE(ada.Shows("price2"));
}

// A facility goes as high as the guild: one at the guild's level offers no upgrade until the guild
// rises, and then at once.
TEST(Guild, AFacilityAsHighAsTheGuildOffersNoUpgrade) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  FoundCometOwls(ada);
  practice::Guild& guild = GuildOf(game, ada);
  guild.glevel = 2;
  guild.storeLevel = 2;
  guild.trainLevel = 1;
  guild.smithyLevel = 2;
  guild.wealthpoints = 40'000;
  ada.Tap("closeGuildBtn");
  ada.Tap("openGuild");
  ada.WaitForText("40,000");
  ada.Tap("dataTab1");
  EXPECT_TRUE(ada.CanTap("upgradeBtn0"));
  EXPECT_FALSE(ada.CanTap("upgradeBtn1"));
  EXPECT_TRUE(ada.CanTap("upgradeBtn2"));
  EXPECT_FALSE(ada.CanTap("upgradeBtn3"));
  ada.Tap("upgradeBtn2");
  ada.Tap("confirmUpgradeBtn");
  ada.WaitUntil([&] { return ada.TextOf("levelTxt2") == "Lv.2"; });
  EXPECT_FALSE(ada.CanTap("upgradeBtn2"));
  game.Wait(1.1f);  // the notice shows one thing at a time
  ada.Tap("upgradeBtn0");
  ada.Tap("confirmUpgradeBtn");
  ada.WaitUntil([&] { return ada.TextOf("levelTxt0") == "Lv.3"; });
  for (const char* facility : {"upgradeBtn1", "upgradeBtn2", "upgradeBtn3"}) {
    EXPECT_TRUE(ada.CanTap(facility)) << facility;
  }
}

// One accepted into a guild while founding her own finds no founding dialog left over the town.
TEST(Guild, AnAcceptanceClosesTheFoundingDialogWithTheHall) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict", [](auto& c) { c.wallet.coin = 5'000; });
  ben.Tap("openGuild");
  ben.WaitForText("Sky Foxes");
  ben.Tap("CreateBtn");
  ben.Type("GuildName", "Comet Owls");
  ben.Tap("createSubmitBtn");
  ben.WaitForText("My Guild");
  ada.Tap("openGuild");
  ada.WaitForText("Comet Owls");
  ada.Type("SearchField", "Comet");
  ada.Tap("searchBtn");
  ada.WaitUntil([&] { return Rows(ada, "gdPoint").size() == 1; });
  ada.Tap("ApplyBtn");
  ada.WaitForText("Applied!");
  ada.Tap("CreateBtn");
  ada.Type("GuildName", "Dusk Herons");

  ben.Tap("dataTab4");
  ben.WaitUntil([&] { return Rows(ben, "AppListPos").size() == 1; });
  ben.Tap(RowOf(ben, "AppListPos", "Adaline").GetObject().Part<ui::Widget>("acceptBtn"));
  ada.WaitForText("You Has Been Accepted in The Guild");
  ada.WaitForText("My Guild");
  ada.Tap("closeGuildBtn");
  EXPECT_FALSE(ada.Shows("CreateGuildPnl"));
  EXPECT_TRUE(ada.CanTap("openGuild"));
}

// The guild that a player belongs to follows a kick and an acceptance that reach it away from the
// town, where no guild screen is: back in the town it applies, and is in.
TEST(Guild, AKickOrAnAcceptanceAwayFromTheTownStillCounts) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  FoundCometOwls(ada);
  const std::string gid = ada.Character().guildId;
  const auto apply = [&] {
    ben.Tap("openGuild");
    ben.WaitForText("Comet Owls");
    ben.Type("SearchField", "Comet");
    ben.Tap("searchBtn");
    ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
    ASSERT_TRUE(ben.CanTap("ApplyBtn"));
    ben.Tap("ApplyBtn");
    ben.WaitForText("Applied!");
  };
  const auto accept = [&] {
    ada.Tap("dataTab4");
    ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
    ada.Tap(RowOf(ada, "AppListPos", "Benedict").GetObject().Part<ui::Widget>("acceptBtn"));
  };
  const auto away = [&](const std::function<void()>& meanwhile) {
    ben.Tap("openTurns");
    ben.WaitForText("Waiting for the other fighters");
    meanwhile();
    game.Wait(0.5f);
    ben.Tap("leaveBtn");
    ben.Tap("confirmQuitBtn");
    ben.WaitForTown();
  };
  apply();
  accept();
  ben.WaitForText("My Guild");
  ben.Tap("closeGuildBtn");

  away([&] {
    ada.Tap("dataTab0");
    ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 2; });
    ada.Tap(RowOf(ada, "MemberListContent", "Benedict"));
    ada.Tap("HiddenKick");
    ada.Tap("kickConfirmBtn");
  });
  EXPECT_EQ(ben.Character().guildId, "0");
  EXPECT_EQ(ben.Service<session::UserAccountManager>().MyGuildId, "0");
  apply();
  ben.Tap("closeHallBtn");

  away(accept);
  EXPECT_EQ(ben.Character().guildId, gid);
  EXPECT_EQ(ben.Service<session::UserAccountManager>().MyGuildId, gid);
}

// One who once opened the own guild's panel, then left, and applies from a guild's profile view
// has the new guild's panel opened by nobody when the acceptance comes: the hall was not open.
TEST(Guild, AnAcceptanceOpensNoPanelThatNobodyAskedFor) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict", [](auto& c) {
    c.guildId = "4";
    c.guildPos = 3;
  });
  FoundCometOwls(ada);
  const std::string gid = ada.Character().guildId;
  ben.Tap("openGuild");
  ben.WaitForText("My Guild");
  ben.Tap("dataTab5");
  ben.Type("QuitInput", "QUIT");
  ben.Tap("quitBtn");
  ben.WaitForText("You Quit The Guild");

  ben.Service<session::MenuHub>().OpenGuild(gid);
  ben.WaitUntil([&] { return ben.CanTap("ApplyBtnProfile"); });
  ben.Tap("ApplyBtnProfile");
  ben.WaitUntil([&] { return ben.Shows("applyAlreadyProfile"); });
  ben.Tap("closeDetailBtn");
  ada.Tap("dataTab4");
  ada.WaitUntil([&] { return Rows(ada, "AppListPos").size() == 1; });
  ada.Tap(RowOf(ada, "AppListPos", "Benedict").GetObject().Part<ui::Widget>("acceptBtn"));
  ben.WaitUntil([&] { return ben.Service<session::UserAccountManager>().MyGuildId == gid; });
  ben.Wait(1);
  EXPECT_FALSE(ben.Shows("GuildDataPanel"));
  EXPECT_FALSE(ben.Shows("GuildPanel"));
}

// A guild's profile view marks an application once the backend took it, never one refused.
TEST(Guild, TheProfileViewMarksOnlyATakenApplication) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  practice::Guild& guild = game.Backend().world.data.Get<practice::GuildBook>().guilds.front();
  guild.applicants.assign(practice::Guilds::mostApplicants, 0);
  ben.Service<session::MenuHub>().OpenGuild(guild.gid);
  ben.WaitFor("ApplyBtnProfile");
  ben.Tap("ApplyBtnProfile");
  ben.WaitForText("That guild has too many applicants");
  EXPECT_FALSE(ben.Shows("applyAlreadyProfile"));
  // The refused button may be pressed again where it stands.
  EXPECT_TRUE(ben.CanTap("ApplyBtnProfile"));

  // Got again, so that the world stores the change: the profile view only looks at the guilds.
  game.Backend().world.data.Get<practice::GuildBook>().Find(guild.gid)->applicants.clear();
  ben.Tap("closeDetailBtn");
  ben.Service<session::MenuHub>().OpenGuild(guild.gid);
  ben.WaitUntil([&] { return ben.CanTap("ApplyBtnProfile"); });
  ben.Tap("ApplyBtnProfile");
  ben.WaitUntil([&] { return ben.Shows("applyAlreadyProfile"); });
  EXPECT_EQ(guild.applicants, std::vector<int>{ben.Character().id});
}

// The hall's apply button, refused, is left as it was before the tap, and a second tap applies.
TEST(Guild, ARefusedApplicationFromTheListMayBeSentAgain) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  practice::Guild& guild = game.Backend().world.data.Get<practice::GuildBook>().guilds.front();
  guild.applicants.assign(practice::Guilds::mostApplicants, 0);
  ben.Tap("openGuild");
  ben.WaitForText(guild.guildName);
  ben.Type("SearchField", guild.guildName);
  ben.Tap("searchBtn");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
  ben.Tap("ApplyBtn");
  ben.WaitForText("That guild has too many applicants");
  EXPECT_FALSE(ben.Shows("ApplyConfirm"));
  EXPECT_TRUE(ben.CanTap("ApplyBtn"));

  guild.applicants.clear();
  ben.Tap("ApplyBtn");
  ben.WaitForText("Applied!");
  EXPECT_FALSE(ben.CanTap("ApplyBtn"));
  EXPECT_EQ(guild.applicants, std::vector<int>{ben.Character().id});
}

// A notice that is not the application's own, as one that the client raises itself over the hall,
// leaves the application out: its button stays greyed, and the answer marks it as taken.
TEST(Guild, ANoticeThatIsAnothersLeavesTheApplicationOut) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  practice::Guild& guild = game.Backend().world.data.Get<practice::GuildBook>().guilds.front();
  ben.Tap("openGuild");
  ben.WaitForText(guild.guildName);
  ben.Type("SearchField", guild.guildName);
  ben.Tap("searchBtn");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
  auto& link = ben.Service<session::NetworkClient>();
  link.SetPaused(true);
  ben.Tap("ApplyBtn");
  ben.Service<session::MenuHub>().OpenProfile("nobody");
  ben.WaitForText("There is no such player");
  ben.Tap("closeProfileBtn");
  EXPECT_FALSE(ben.CanTap("ApplyBtn")) << "the notice was taken for the application's refusal";
  link.SetPaused(false);
  ben.WaitForText("Applied!");
  EXPECT_FALSE(ben.CanTap("ApplyBtn"));
  EXPECT_EQ(guild.applicants, std::vector<int>{ben.Character().id});
}

// A guild that dissolved while the hall showed it: the refused application lists the hall again,
// which no longer offers it, nor its details and apply button.
TEST(Guild, TheHallDropsAGuildThatIsGoneOnceItsApplicationIsRefused) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  FoundCometOwls(ada);
  ben.Tap("openGuild");
  ben.WaitForText("Comet Owls");
  ben.Type("SearchField", "Comet");
  ben.Tap("searchBtn");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
  ada.Tap("dataTab5");
  ada.Type("QuitInput", "QUIT");
  ada.Tap("quitBtn");
  ada.WaitForText("You Quit The Guild");

  ben.Tap("ApplyBtn");
  ben.WaitForText("There is no such guild");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").empty(); });
  EXPECT_TRUE(ben.Shows("noGuilds"));
  EXPECT_FALSE(ben.Shows("DetailBox"));
}

// An application that no answer comes for says so as every request of the hall does, and its
// button, greyed by the tap, may be pressed again; in either view of a guild. The late answer still
// marks the application as taken.
TEST(Guild, AnUnansweredApplicationSaysSoAndMayBeSentAgain) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  practice::Guild& guild = game.Backend().world.data.Get<practice::GuildBook>().guilds.front();
  const auto unanswered = [&](std::string_view button, std::string_view mark) {
    SCOPED_TRACE(button);
    game.StallBackend(true);
    ben.Tap(button);
    ben.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ben.Wait(session::RequestLock::gaveUpSeconds + 0.1f);
    EXPECT_TRUE(ben.CanTap(button));
    game.StallBackend(false);
    ben.WaitUntil([&] { return ben.Shows(mark); });
    EXPECT_FALSE(ben.CanTap(button));
    guild.applicants.clear();
  };
  ben.Tap("openGuild");
  ben.WaitForText(guild.guildName);
  ben.Type("SearchField", guild.guildName);
  ben.Tap("searchBtn");
  ben.WaitUntil([&] { return Rows(ben, "gdPoint").size() == 1; });
  unanswered("ApplyBtn", "ApplyConfirm");
  ben.Tap("closeHallBtn");

  ben.Service<session::MenuHub>().OpenGuild(guild.gid);
  ben.WaitUntil([&] { return ben.CanTap("ApplyBtnProfile"); });
  unanswered("ApplyBtnProfile", "applyAlreadyProfile");
}

// What a backend may send that the panel must bear: numbers out of range, keys left out, a
// donation credited before any member list, and a quit while the panel is closed.
// The header counts the members that the list shows, though another officer let one in or sent
// one away while the panel stood open, which hears only of its own acceptances and kicks.
TEST(Guild, TheMemberCountFollowsTheMemberList) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& c) { c.wallet.coin = 5'000; });
  Client& ben = game.NewPlayer("Benedict");
  FoundCometOwls(ada);
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 1; });
  EXPECT_EQ(ada.TextOf("GuildMemberTxt"), "1/10");
  practice::Character& other = ben.Character();
  for (const auto& [gid, rows] : {std::pair{ada.Character().guildId, 2U}, {std::string("0"), 1U}}) {
    other.guildId = gid;
    other.guildName = gid == "0" ? "" : "Comet Owls";
    other.guildPos = gid == "0" ? 0 : session::guild::recruit;
    ada.Tap("dataTab3");
    ada.Tap("dataTab0");
    ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == rows; });
    EXPECT_EQ(ada.TextOf("GuildMemberTxt"), fmt::format("{}/10", rows));
  }
}

TEST(Guild, ThePanelBearsWhatItIsSent) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const auto hall = [](int purpose) {
    return net::Json::Object({{"Purpose", purpose},
                              {"ExitDonate", 1},
                              {"ExitDonateValue", 500},
                              {"ReqGuildLevel", 5'000},
                              {"ReqShopLevel", 2'000},
                              {"ReqTrainLevel", 2'000},
                              {"ReqSmithyLevel", 2'000},
                              {"ClanId", "7"},
                              {"guildName", "Far Owls"},
                              {"wealth", 1'234},
                              {"glevel", 9},
                              {"storeLevel", 1},
                              {"smithyLevel", 1},
                              {"trainLevel", 1},
                              {"member", 1},
                              {"wrank", 3},
                              {"iconId", 40},
                              {"bgId", -2},
                              {"memberMax", 10},
                              {"Land", 0}});
  };
  ada.Player().Emit("YesGuild", hall(9));
  ada.WaitForText("Far Owls");
  EXPECT_TRUE(ada.Shows("MemberListContent")) << "an unknown tab opens the members";
  EXPECT_EQ(ada.TextOf("GuildWealthTxt"), "1,234");

  const std::string cid = ada.Character().Cid();
  ada.Player().Emit("GetMember", net::Json::Object({{"MemberMax", 3},
                                                    {"DataMemUp", 0},
                                                    {"Member_1_charName", "Adaline"},
                                                    {"Member_1_Contribution", 10},
                                                    {"Member_1_level", 1},
                                                    {"Member_1_id", cid},
                                                    {"Member_1_Online", "Online"},
                                                    {"Member_1_Timer", "Offline"},
                                                    {"Member_1_StatusInt", 1},
                                                    {"Member_1_guildPositionTitle", "Veteran"},
                                                    {"Member_1_guildPosition", 4}}));
  ada.WaitUntil([&] { return Rows(ada, "MemberListContent").size() == 1; });
  ada.Player().Emit("YesGuild", hall(0));
  ada.WaitUntil([&] { return ada.TextOf("ContributionTxt") == "510"; });

  // A box that holds more gems than are left, once some went elsewhere, still comes down.
  ada.Service<session::Wallet>().Manager_Gem = 120;
  ada.Tap("dataTab3");
  ada.Tap("plusGemBtn");
  ada.Tap("plusGemBtn");
  ada.Tap("plusGemBtn");
  EXPECT_EQ(ada.TextOf("DonateGem"), "100");
  ada.Service<session::Wallet>().Manager_Gem = 20;
  ada.Tap("minusGemBtn");
  EXPECT_EQ(ada.TextOf("DonateGem"), "50");

  // An upgrade of no facility changes only the wealth.
  ada.Player().Emit("UpgradeSuccess", net::Json::Object({{"UpId", 7},
                                                         {"NewLevel", 4},
                                                         {"NewWealth", 99},
                                                         {"NewWealthReq", 1},
                                                         {"MemberMax", 1}}));
  ada.WaitUntil([&] { return ada.TextOf("GuildWealthTxt") == "99"; });
  EXPECT_EQ(ada.TextOf("GuildMemberTxt"), "1/10");

  // Resigning takes the resignation away at once.
  ada.Tap("dataTab5");
  EXPECT_TRUE(ada.Shows("resignBtn"));
  ada.Player().Emit("ResignSuccess",
                    net::Json::Object({{"TitlePosition", "Recruit"}, {"PositionId", 3}}));
  ada.WaitUntil([&] { return !ada.Shows("resignBtn"); });
  ada.Tap("dataTab5");
  EXPECT_FALSE(ada.Shows("resignBtn"));

  // Counts at the edge of an int stay there as members come and gems are credited.
  constexpr int most = std::numeric_limits<int>::max();
  ada.Player().Emit("YesGuild", hall(0).Set("member", most).Set("ExitDonateValue", most));
  ada.Tap("dataTab0");
  ada.WaitUntil([&] { return ada.TextOf("ContributionTxt") == "2,147,483,647"; });
  ada.Player().Emit("GuildAcceptSuccess");
  ada.WaitUntil([&] { return ada.TextOf("GuildMemberTxt") == "2147483647/10"; });

  ada.Tap("closeGuildBtn");
  ada.Service<session::UserAccountManager>().MyGuildId = "7";
  ada.Player().Emit("QuitGuildData");
  ada.WaitUntil([&] { return ada.Service<session::UserAccountManager>().MyGuildId == "0"; });
}

}  // namespace
}  // namespace craterwind::test
