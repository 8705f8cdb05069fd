// The guilds' rules over the wire: founding, joining and running a guild, and that no request,
// from whatever rank or for whatever guild, changes what it may not.
#include <tuple>

#include <gmock/gmock.h>

#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "practice/world_database.h"
#include "tests/practice/wire_player.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int foundingPrice = 2'000;  // coins, in tables/economy.xml
constexpr int exchange = 10;          // wealth a gem

Json Word(std::string_view word, std::string_view cid = "") {
  return Json::Object({{"magicWord", word}, {"cid", cid}});
}
Json Naming(const Character& character) { return Json::Object({{"CharId", character.Cid()}}); }
Json Applicant(const Character& character) { return Json::Object({{"cidg", character.Cid()}}); }

class GuildTest : public testing::TestWithParam<net::Transport> {
 protected:
  explicit GuildTest(BackendOptions options = {.auditWorld = true})
      : rig(std::move(options), GetParam()) {
    for (WirePlayer* player : {&ada, &bo, &cy}) {
      player->character.wallet.coin = 5'000;
      player->character.wallet.gem = 1'000;
    }
  }

  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data = {}) {
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }
  Guild* GuildOf(WirePlayer& player) { return Book().Find(player.character.guildId); }
  GuildBook& Book() { return rig.backend->world.data.Get<GuildBook>(); }
  Json Found(WirePlayer& leader, std::string_view name) {
    EXPECT_THAT(Ask(leader, "CreateClan", Json::Object({{"NameGuild", name}})),
                ElementsAre("UpdateInfo", "CreateGuild"));
    return leader.Last("CreateGuild");
  }
  // Applies and is accepted by the leader.
  void Enlist(WirePlayer& leader, WirePlayer& member) {
    const std::string gid = leader.character.guildId;
    EXPECT_THAT(Ask(member, "ApplyGuild", Json::Object({{"GuildId", gid}})),
                ElementsAre("ApplyGuild"));
    EXPECT_THAT(Ask(leader, "ApplyAccept", Applicant(member.character)),
                ElementsAre("GuildAcceptSuccess"));
    EXPECT_THAT(member.Heard(), ElementsAre("CloseGuildSearch"));
  }
  // The guilds and who is in which, as a whole.
  Json World() {
    Json members = Json::Array();
    for (const Character& character : rig.backend->world.characters) {
      members.Push(Json::Object({{"id", character.id},
                                 {"guildId", character.guildId},
                                 {"guildPos", character.guildPos},
                                 {"gem", character.wallet.gem},
                                 {"coin", character.wallet.coin}}));
    }
    return Json::Object({{"guilds", Json(Book())}, {"members", members}});
  }

  WireRig rig;
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
};

OVER_BOTH_TRANSPORTS(GuildTest);

TEST_P(GuildTest, AGuildIsFoundedJoinedRankedFilledAndRaised) {
  EXPECT_THAT(Ask(ada, "GuildBtn", Json::Object({{"DataUps", 0}})), ElementsAre("NoGuildData"));
  const std::string gid = Found(ada, "Comet Owls").Text("GuildId");
  EXPECT_EQ(gid, "5");  // after the four of the seeds
  EXPECT_EQ(ada.character.wallet.coin, 5'000 - foundingPrice);
  EXPECT_EQ(ada.character.guildPos, 10);

  EXPECT_THAT(Ask(ada, "GuildBtn"), ElementsAre("YesGuild"));
  const Json& hall = ada.Last("YesGuild");
  EXPECT_EQ(hall.Int("Purpose"), 0);
  EXPECT_EQ(hall.Text("ClanId"), gid);
  EXPECT_EQ(hall.Int("member"), 1);
  EXPECT_EQ(hall.Int("memberMax"), 10);

  // Found by a search in any case, and as typed.
  const Json found = rig.Ask("/guild/search", {{"rSearch", "comet"}});
  ASSERT_EQ(found.Items().size(), 1U);
  EXPECT_EQ(found.Items()[0].Text("gid"), gid);
  EXPECT_EQ(found.Items()[0].Text("Leadername"), "Adaline");
  EXPECT_EQ(rig.Ask("/guild/search", {{"rSearch", "   "}}), Json::Array());
  EXPECT_EQ(rig.Ask("/guild/list", {}).Items().size(), 5U);
  EXPECT_EQ(rig.Ask("/guild/detail", {{"gid", gid}}).Text("guildName"), "Comet Owls");
  EXPECT_EQ(rig.Ask("/guild/detail", {{"gid", "77"}}), Json::Object());

  Enlist(ada, bo);
  EXPECT_EQ(bo.character.guildId, gid);
  EXPECT_EQ(bo.character.guildPos, 3);
  EXPECT_THAT(Ask(ada, "GetMember", Json::Object({{"DataUps", 4}})), ElementsAre("GetMember"));
  const Json& members = ada.Last("GetMember");
  EXPECT_EQ(members.Int("MemberMax"), 2);
  EXPECT_EQ(members.Int("DataMemUp"), 4);
  EXPECT_EQ(members.Text("Member_1_charName"), "Adaline");
  EXPECT_EQ(members.Text("Member_2_guildPositionTitle"), "Recruit");
  EXPECT_EQ(members.Int("Member_2_StatusInt"), 1);
  const Json list = rig.Ask("/guild/member", {{"rGid", gid}});
  ASSERT_EQ(list.Items().size(), 2U);
  EXPECT_EQ(list.Items()[1].Text("charName"), "Bo");

  EXPECT_THAT(Ask(ada, "PromoteMember", Naming(bo.character)), ElementsAre("GuildPromoteSuccess"));
  EXPECT_THAT(Ask(ada, "PromoteMember", Naming(bo.character)), ElementsAre("GuildPromoteSuccess"));
  EXPECT_EQ(ada.Last("GuildPromoteSuccess").Text("TitlePosition"), "Captain");
  EXPECT_THAT(Ask(ada, "DemoteMember", Naming(bo.character)), ElementsAre("GuildPromoteSuccess"));
  EXPECT_EQ(bo.character.guildPos, 4);

  EXPECT_THAT(Ask(bo, "Donate", Json::Object({{"gems", 150}, {"DataUps", 0}})),
              ElementsAre("UpdateInfo", "YesGuild"));
  EXPECT_EQ(bo.character.wallet.gem, 850);
  EXPECT_EQ(bo.Last("UpdateInfo").Int("ContriPoints"), 1'500);
  EXPECT_EQ(bo.Last("YesGuild").Int("ExitDonate"), 1);
  EXPECT_EQ(bo.Last("YesGuild").Int("ExitDonateValue"), 1'500);
  EXPECT_EQ(bo.Last("YesGuild").Int("wealth"), 1'500);
  EXPECT_THAT(Ask(bo, "GetDataLog"), ElementsAre("GetDataLog"));
  EXPECT_EQ(bo.Last("GetDataLog").Int("Wealth"), 1'500);
  EXPECT_EQ(bo.Last("GetDataLog").Text("DonateValue_1"), "Bo gave 150 gems");

  // The guild's level, then a facility up to it.
  GuildOf(ada)->wealthpoints = 100'000;
  EXPECT_THAT(Ask(ada, "UpgradeFacility", Json::Object({{"UpgradeId", 1}})),
              ElementsAre("GuildlevelError"));
  EXPECT_THAT(Ask(ada, "UpgradeFacility", Json::Object({{"UpgradeId", 0}})),
              ElementsAre("UpgradeSuccess"));
  EXPECT_EQ(ada.Last("UpgradeSuccess").Int("NewLevel"), 2);
  EXPECT_EQ(ada.Last("UpgradeSuccess").Int("NewWealth"), 95'000);
  EXPECT_EQ(ada.Last("UpgradeSuccess").Int("MemberMax"), 15);
  EXPECT_THAT(Ask(ada, "UpgradeFacility", Json::Object({{"UpgradeId", 3}})),
              ElementsAre("UpgradeSuccess"));
  EXPECT_EQ(GuildOf(ada)->smithyLevel, 2);
  GuildOf(ada)->wealthpoints = 100;
  EXPECT_THAT(Ask(ada, "UpgradeFacility", Json::Object({{"UpgradeId", 0}})),
              ElementsAre("NeedMoreWealth"));

  EXPECT_THAT(Ask(ada, "UpdateFlagSetting", Json::Object({{"BgId", 3}, {"IconId", 4}})),
              ElementsAre("UpdateFlag"));
  EXPECT_EQ(rig.Ask("/guild/detail", {{"gid", gid}}).Int("iconId"), 4);

  // Kicked, and told; then the leader hands over and quits.
  Enlist(ada, cy);
  EXPECT_THAT(Ask(ada, "KickMember", Naming(cy.character)), ElementsAre("GuildKickSuccess"));
  EXPECT_THAT(cy.Heard(), ElementsAre("CloseGuildData"));
  EXPECT_EQ(cy.character.guildId, "0");
  EXPECT_THAT(Ask(ada, "QuitClan", Word("QUIT")), ElementsAre("GuildError", "ErrorData"));
  EXPECT_THAT(Ask(ada, "NewLeadernClan", Word("LEADERSHIP", bo.character.Cid())),
              ElementsAre("ChangeLeader"));
  EXPECT_EQ(bo.character.guildPos, 10);
  EXPECT_EQ(GuildOf(bo)->LeaderId, bo.character.Cid());
  EXPECT_THAT(Ask(ada, "QuitClan", Word("QUIT")), ElementsAre("QuitGuildData"));
  EXPECT_EQ(ada.character.guildId, "0");
  EXPECT_EQ(rig.Ask("/guild/detail", {{"gid", gid}}).Int("Member"), 1);
  // The last one out closes it.
  EXPECT_THAT(Ask(bo, "QuitClan", Word("QUIT")), ElementsAre("QuitGuildData"));
  EXPECT_EQ(rig.Ask("/guild/detail", {{"gid", gid}}), Json::Object());
}

// Those in the town see a guild and a rank on a plate as soon as they change.
// As a character's name, a guild's is the same in any letter case, of any script.
TEST_P(GuildTest, ANameIsTakenAndFoundInAnyLetterCase) {
  const std::string gid = Found(ada, "Ночные Совы").Text("GuildId");
  const Json before = World();
  for (const char* name : {"НОЧНЫЕ СОВЫ", "ночные совы"}) {
    EXPECT_THAT(Ask(bo, "CreateClan", Json::Object({{"NameGuild", name}})),
                ElementsAre("DuplicateGuild"))
        << name;
  }
  EXPECT_EQ(World(), before);
  const Json found = rig.Ask("/guild/search", {{"rSearch", "СОВЫ"}});
  ASSERT_EQ(found.Items().size(), 1U);
  EXPECT_EQ(found.Items()[0].Text("gid"), gid);
}

TEST_P(GuildTest, TheTownSeesTheGuildOnThePlatesAtOnce) {
  cy.Listen("spawn");
  for (WirePlayer* player : {&ada, &bo, &cy}) player->Emit("joinCountry");
  rig.Run();
  for (WirePlayer* player : {&ada, &bo, &cy}) player->Heard();
  const auto plate = [&](WirePlayer& player) {
    const Json& spawn = cy.Last("spawn");
    EXPECT_EQ(spawn.Text("cid"), player.character.Cid());
    return fmt::format("{} {}", spawn.Text("guildName"), spawn.Text("GuildPos"));
  };
  Found(ada, "Comet Owls");
  EXPECT_THAT(cy.Heard(), ElementsAre("spawn"));
  EXPECT_EQ(plate(ada), "Comet Owls Great General");
  Enlist(ada, bo);
  EXPECT_THAT(cy.Heard(), ElementsAre("spawn"));
  EXPECT_EQ(plate(bo), "Comet Owls Recruit");
  Ask(ada, "PromoteMember", Naming(bo.character));
  EXPECT_THAT(cy.Heard(), ElementsAre("spawn"));
  EXPECT_EQ(plate(bo), "Comet Owls Veteran");
  Ask(ada, "KickMember", Naming(bo.character));
  EXPECT_THAT(cy.Heard(), ElementsAre("spawn"));
  EXPECT_EQ(plate(bo), " ");
}

// A new guild that outgrows an old one is listed above it, as its rank says.
TEST_P(GuildTest, TheHallListsTheGuildsByTheirRanks) {
  Found(ada, "Comet Owls");
  EXPECT_THAT(Ask(ada, "Donate", Json::Object({{"gems", 1'000}})),
              ElementsAre("UpdateInfo", "YesGuild"));
  const auto names = [](const Json& rows) {
    std::vector<std::string> listed;
    for (const Json& row : rows.Items()) {
      listed.push_back(fmt::format("{} {}", row.Int("WealthRank"), row.Text("guildName")));
    }
    return listed;
  };
  const auto ranked = ElementsAre("1 Sky Foxes", "2 Iron Bees", "3 Moss Lanterns", "4 Comet Owls",
                                  "5 Puddle Guard");
  EXPECT_THAT(names(rig.Ask("/guild/list", {})), ranked);
  EXPECT_THAT(names(rig.Ask("/guild/search", {{"rSearch", "E"}})), ranked);
}

TEST_P(GuildTest, HostileRequestsChangeNothingAndAreEachAnswered) {
  Found(ada, "Comet Owls");
  Enlist(ada, bo);
  Ask(ada, "PromoteMember", Naming(bo.character));  // Veteran
  Found(cy, "Dusk Herons");
  Character& puddle = *rig.backend->world.FindCharacterNamed("Sir Puddle");  // another leader
  GuildOf(ada)->wealthpoints = 1'000'000;
  Json applicants = Json::Object({{"GuildId", ada.character.guildId}});

  const auto donation = [](Json gems) {
    return Json::Object({{"gems", std::move(gems)}, {"DataUps", 0}});
  };
  struct Case {
    WirePlayer* player;
    std::string_view event;
    Json data;
    std::vector<std::string> answers;
  };
  const std::vector<Case> cases = {
      // A member below the officers.
      {&bo, "KickMember", Naming(ada.character), {"UnAuthorized"}},
      {&bo, "PromoteMember", Naming(bo.character), {"UnAuthorized"}},
      {&bo, "DemoteMember", Naming(ada.character), {"UnAuthorized"}},
      {&bo, "UpgradeFacility", Json::Object({{"UpgradeId", 0}}), {"UnAuthorized"}},
      {&bo, "UpdateFlagSetting", Json::Object({{"BgId", 1}, {"IconId", 1}}), {"UnAuthorized"}},
      {&bo, "GetApplicant", {}, {"UnAuthorized"}},
      {&bo, "ApplyAccept", Applicant(cy.character), {"UnAuthorized"}},
      {&bo, "NewLeadernClan", Word("LEADERSHIP", bo.character.Cid()), {"UnAuthorized"}},
      {&bo, "NewLeadernClan", Word("LEADERSHIP", ada.character.Cid()), {"UnAuthorized"}},
      // Another guild's members, and oneself.
      {&ada, "KickMember", Naming(cy.character), {"UnAuthorized"}},
      {&ada, "KickMember", Naming(puddle), {"UnAuthorized"}},
      {&ada, "PromoteMember", Naming(puddle), {"UnAuthorized"}},
      {&ada, "KickMember", Naming(ada.character), {"UnAuthorized"}},
      {&ada, "PromoteMember", Naming(ada.character), {"UnAuthorized"}},
      {&ada, "KickMember", Json::Object(), {"UnAuthorized"}},
      {&ada, "DemoteMember", Naming(cy.character), {"UnAuthorized"}},
      {&ada, "DemoteMember", Naming(ada.character), {"UnAuthorized"}},
      {&ada,
       "KickMember",
       Json::Object({{"CharId", Json::Array({bo.character.Cid()})}}),
       {"UnAuthorized"}},
      {&ada, "NewLeadernClan", Word("LEADERSHIP", cy.character.Cid()), {"UnAuthorized"}},
      {&ada, "NewLeadernClan", Word("leadership", bo.character.Cid()), {"GuildError"}},
      // Never applied, but has a guild of her own: no error to try again, as for one who joined
      // it after applying.
      {&ada, "ApplyAccept", Applicant(cy.character), {"GuildDeny"}},
      {&ada, "ApplyAccept", Json::Object(), {"GuildError"}},
      {&ada, "ApplyAccept", Json::Object({{"cidg", Json::Object({{"id", 1}})}}), {"GuildError"}},
      // Let in already, as by another officer at once: not an error to try again.
      {&ada, "ApplyAccept", Applicant(bo.character), {"GuildDeny"}},
      // Founding again, or applying from a guild.
      {&ada, "CreateClan", Json::Object({{"NameGuild", "Second Owls"}}), {"GuildDeny"}},
      {&bo, "ApplyGuild", Json::Object({{"GuildId", "2"}}), {"GuildDeny"}},
      {&cy, "ApplyGuild", applicants, {"GuildDeny"}},
      // Numbers out of their range.
      {&ada, "UpgradeFacility", Json::Object({{"UpgradeId", 4}}), {"GuildError"}},
      {&ada, "UpgradeFacility", Json::Object({{"UpgradeId", -1}}), {"GuildError"}},
      {&ada, "UpdateFlagSetting", Json::Object({{"BgId", 5}, {"IconId", 0}}), {"GuildError"}},
      {&ada, "UpdateFlagSetting", Json::Object({{"BgId", 0}, {"IconId", -1}}), {"GuildError"}},
      // Missing or garbled: no facility, and no flag, reads as the first.
      {&ada, "UpgradeFacility", Json::Object(), {"GuildError"}},
      {&ada, "UpgradeFacility", Json::Object({{"UpgradeId", 2'147'483'648.0}}), {"GuildError"}},
      {&ada, "UpgradeFacility", Json::Object({{"UpgradeId", "0.5"}}), {"GuildError"}},
      {&ada, "UpdateFlagSetting", Json::Object({{"IconId", 2}}), {"GuildError"}},
      {&ada, "UpdateFlagSetting", Json::Object({{"BgId", 1.5}, {"IconId", 2}}), {"GuildError"}},
      {&ada, "UpdateFlagSetting", Json::Object({{"BgId", 1}, {"IconId", "two"}}), {"GuildError"}},
      {&ada, "ResignClan", Word("RESIGN"), {"UnAuthorized"}},  // a leader hands over instead
      {&bo, "ResignClan", Word("resign"), {"GuildError"}},
      {&bo, "QuitClan", Word("Quit"), {"GuildError"}},
      // Donations that are none, or too many, or more than owned.
      {&bo, "Donate", donation(0), {"ExitDonate", "ErrorData"}},
      {&bo, "Donate", donation(-50), {"ExitDonate", "ErrorData"}},
      {&bo, "Donate", donation(1'000'001), {"ExitDonate", "ErrorData"}},
      {&bo, "Donate", donation("99999999999999999999"), {"ExitDonate", "ErrorData"}},
      {&bo, "Donate", donation(1'050), {"ExitDonate", "ErrorData"}},
      {&bo, "Donate", donation("ten"), {"ExitDonate", "ErrorData"}},
      {&bo, "Donate", donation(2.5), {"ExitDonate", "ErrorData"}},
      {&bo, "Donate", Json::Object({{"DataUps", 0}}), {"ExitDonate", "ErrorData"}},
  };
  for (const Case& hostile : cases) {
    SCOPED_TRACE(testing::Message() << hostile.event << " " << hostile.data.Dump());
    const Json before = World();
    EXPECT_EQ(Ask(*hostile.player, hostile.event, hostile.data), hostile.answers);
    EXPECT_EQ(World(), before);
  }
  // A gift that the treasury cannot hold is refused whole.
  GuildOf(ada)->wealthpoints = mostInWallet - exchange + 1;
  rig.Run();
  const Json full = World();
  EXPECT_THAT(Ask(bo, "Donate", donation(1)), ElementsAre("ExitDonate", "ErrorData"));
  EXPECT_EQ(World(), full);
  // So is one whose contribution points the giver's wallet cannot hold: they stopped at its top,
  // and the gems were spent for points that nobody counted.
  GuildOf(ada)->wealthpoints = 0;
  bo.character.wallet.ContriPoints = mostInWallet - exchange + 1;
  rig.Run();
  const Json counted = World();
  EXPECT_THAT(Ask(bo, "Donate", donation(1)), ElementsAre("ExitDonate", "ErrorData"));
  EXPECT_EQ(bo.Last("ErrorData").Text("Error"), "Your wallet is full");
  // "ExitDonate" is the answer: the word after it is marked so, or a client would take it for the
  // refusal of whatever it asked next.
  ASSERT_TRUE(bo.Last("ErrorData").Has("Unasked"));
  EXPECT_EQ(bo.Last("ErrorData").Int("Unasked"), 1);
  EXPECT_EQ(World(), counted);

  // A guild without a name, or with one taken in another case, is not founded.
  Ask(cy, "QuitClan", Word("QUIT"));
  const Json before = World();
  // One in no guild has nobody to give to, and hears so.
  EXPECT_THAT(Ask(cy, "Donate", donation(10)), ElementsAre("ExitDonate", "ErrorData"));
  // The founding dialog counts blanks; a name that is too short once they are gone is told so in
  // the dialog's own words.
  struct Naming {
    std::string_view name, answer, says;
  };
  for (const auto& [name, answer, says] :
       {Naming{"Owl", "ErrorData", "Atleast 5 Characters!"},
        {"  Owl  ", "ErrorData", "Atleast 5 Characters!"},
        {"     ", "ErrorData", "Guild Name Required!"},
        {"comet owls", "DuplicateGuild", ""},
        {"Dusk\nHerons", "ErrorData", ""},
        // Blank to the eye, or another's once quotes are dropped.
        {"\u3000\u3000\u3000\u3000\u3000", "ErrorData", ""},
        {"Dusk\u200b\u200bHerons", "ErrorData", ""},
        {"\u0301\u0301\u0301\u0301\u0301\u0301", "ErrorData", ""},
        {"\"Comet Owls\"", "ErrorData", ""},
        {"Comet  Owls", "ErrorData", ""},
        {"A name far too long for any banner", "ErrorData", ""}}) {
    EXPECT_THAT(Ask(cy, "CreateClan", Json::Object({{"NameGuild", name}})), ElementsAre(answer))
        << name;
    if (!says.empty()) {
      EXPECT_EQ(cy.Last("ErrorData").Text("Error"), says) << name;
    }
  }
  cy.character.wallet.coin = foundingPrice - 1;
  EXPECT_THAT(Ask(cy, "CreateClan", Json::Object({{"NameGuild", "Dusk Herons"}})),
              ElementsAre("ErrorData"));
  cy.character.wallet.coin = 5'000 - foundingPrice;
  EXPECT_EQ(World(), before);
}

Json Titles(std::string_view leader, std::string_view recruit = "Sprout") {
  return Json::Object({{"LeaderName", leader},
                       {"ViceLeaderName", "Lieutenant General"},
                       {"ChampionName", "Champion"},
                       {"KnightrName", "Knight"},
                       {"WarlordName", "Warlord"},
                       {"WarriorrName", "Warrior"},
                       {"VeteranName", "Veteran"},
                       {"RecruitName", recruit}});
}
Json Notice(std::string_view text) { return Json::Object({{"NotificationMsg", text}}); }

TEST_P(GuildTest, OfficersWriteTheNoticeAndDescriptionAndTheLeaderNamesTheRanks) {
  const std::string gid = Found(ada, "Comet Owls").Text("GuildId");
  Enlist(ada, bo);
  EXPECT_THAT(Ask(ada, "UpdateNotiSetting", Notice("  War at dusk, bring cannons ")),
              ElementsAre("UpdateNoti"));
  EXPECT_EQ(ada.Last("UpdateNoti").Text("NewNotiMsg"), "War at dusk, bring cannons");
  EXPECT_THAT(Ask(ada, "UpdatePromoSetting", Notice("Owls who fly at night")),
              ElementsAre("UpdatePromo"));
  EXPECT_EQ(rig.Ask("/guild/detail", {{"gid", gid}}).Text("Promo"), "Owls who fly at night");
  EXPECT_THAT(Ask(ada, "UpdateTitleSetting", Titles("Night Queen")), ElementsAre("UpdateTitle"));

  // The members see them: in the hall, the member list and a promotion.
  EXPECT_THAT(Ask(bo, "GuildBtn"), ElementsAre("YesGuild"));
  const Json& hall = bo.Last("YesGuild");
  EXPECT_EQ(hall.Text("NotificationMsg"), "War at dusk, bring cannons");
  EXPECT_EQ(hall.Text("Title_10"), "Night Queen");
  EXPECT_EQ(hall.Text("Title_3"), "Sprout");
  EXPECT_THAT(Ask(ada, "GetMember"), ElementsAre("GetMember"));
  EXPECT_EQ(ada.Last("GetMember").Text("Member_1_guildPositionTitle"), "Night Queen");
  EXPECT_EQ(ada.Last("GetMember").Text("Member_2_guildPositionTitle"), "Sprout");
  EXPECT_THAT(Ask(ada, "PromoteMember", Naming(bo.character)), ElementsAre("GuildPromoteSuccess"));
  EXPECT_EQ(ada.Last("GuildPromoteSuccess").Text("TitlePosition"), "Veteran");
  // An empty notice takes the old one down, as one blank to the eye does.
  EXPECT_THAT(Ask(ada, "UpdateNotiSetting", Notice("")), ElementsAre("UpdateNoti"));
  EXPECT_EQ(GuildOf(ada)->notice, "");
  Ask(ada, "UpdateNotiSetting", Notice("War at dawn"));
  EXPECT_THAT(Ask(ada, "UpdateNotiSetting", Notice("\u3000\u200b\u3000")),
              ElementsAre("UpdateNoti"));
  EXPECT_EQ(ada.Last("UpdateNoti").Text("NewNotiMsg"), "");
  EXPECT_EQ(GuildOf(ada)->notice, "");
  // Accents with no letter under them draw as a speck, not as a notice.
  Ask(ada, "UpdateNotiSetting", Notice("War at dawn"));
  Ask(ada, "UpdateNotiSetting", Notice("\u0301\u0308 \u0303"));
  EXPECT_EQ(GuildOf(ada)->notice, "");

  const Json before = World();
  const std::string tooLong(Guilds::longestNotice + 1, 'a');
  struct Case {
    WirePlayer* player;
    std::string_view event;
    Json data;
    std::string answer;
  };
  for (const Case& hostile : std::vector<Case>{
           {&bo, "UpdateNotiSetting", Notice("Bo rules"), "UnAuthorized"},
           {&bo, "UpdatePromoSetting", Notice("Bo rules"), "UnAuthorized"},
           {&bo, "UpdateTitleSetting", Titles("Bo"), "UnAuthorized"},
           {&cy, "UpdateNotiSetting", Notice("No guild"), "GuildError"},
           {&ada, "UpdateNotiSetting", Notice(tooLong), "GuildError"},
           {&ada, "UpdateNotiSetting", Notice("two\nlines"), "GuildError"},
           {&ada, "UpdatePromoSetting", Notice("a \x07 bell"), "GuildError"},
           {&ada, "UpdateTitleSetting", Titles("A title far, far too long"), "GuildError"},
           {&ada, "UpdateTitleSetting", Titles("Queen", "   "), "GuildError"},
           {&ada, "UpdateTitleSetting", Titles("Queen", "\u3000\u200b\u3000"), "GuildError"},
           {&ada, "UpdateTitleSetting", Json::Object({{"LeaderName", "Queen"}}), "GuildError"},
       }) {
    SCOPED_TRACE(testing::Message() << hostile.event << " " << hostile.data.Dump());
    EXPECT_THAT(Ask(*hostile.player, hostile.event, hostile.data), ElementsAre(hostile.answer));
  }
  EXPECT_EQ(World(), before);
}

// Each rank between the recruit and the leader may do what its rank allows and nothing above it:
// Bo, at the rank of each row, tries a tool of a higher rank, over Cyrus at the row's rank or
// over the leader, and nothing changes.
TEST_P(GuildTest, EachRankIsRefusedTheToolsAboveIt) {
  Found(ada, "Comet Owls");
  Enlist(ada, bo);
  Enlist(ada, cy);
  GuildOf(ada)->wealthpoints = 1'000'000;
  Character& puddle = *rig.backend->world.FindCharacterNamed("Sir Puddle");
  struct Case {
    WirePlayer* player;
    int bos, cys;  // ranks
    std::string_view event;
    Json data;
    std::vector<std::string> answers;
  };
  const Json cyrus = Naming(cy.character);
  const Json leader = Naming(ada.character);
  const std::vector<Case> cases = {
      // A recruit has no rank to step down from, and a major sees no applicants.
      {&bo, 3, 3, "ResignClan", Word("RESIGN"), {"UnAuthorized"}},
      {&bo, 6, 3, "GetApplicant", {}, {"UnAuthorized"}},
      // A colonel takes applicants in, but runs nothing.
      {&bo, 7, 3, "KickMember", cyrus, {"UnAuthorized"}},
      {&bo, 7, 3, "PromoteMember", cyrus, {"UnAuthorized"}},
      {&bo, 7, 4, "DemoteMember", cyrus, {"UnAuthorized"}},
      {&bo, 7, 3, "UpgradeFacility", Json::Object({{"UpgradeId", 0}}), {"UnAuthorized"}},
      {&bo,
       7,
       3,
       "UpdateFlagSetting",
       Json::Object({{"BgId", 1}, {"IconId", 1}}),
       {"UnAuthorized"}},
      {&bo, 7, 3, "UpdateNotiSetting", Notice("Colonels rule"), {"UnAuthorized"}},
      {&bo, 7, 3, "UpdatePromoSetting", Notice("Colonels rule"), {"UnAuthorized"}},
      // An officer moves only those below him, never the leader, and names no ranks.
      {&bo, 8, 8, "KickMember", cyrus, {"UnAuthorized"}},
      {&bo, 8, 8, "PromoteMember", cyrus, {"UnAuthorized"}},
      {&bo, 8, 8, "DemoteMember", cyrus, {"UnAuthorized"}},
      {&bo, 8, 9, "KickMember", cyrus, {"UnAuthorized"}},
      {&bo, 8, 9, "DemoteMember", cyrus, {"UnAuthorized"}},
      {&bo, 8, 3, "DemoteMember", cyrus, {"UnAuthorized"}},  // no rank below a recruit
      {&bo, 9, 3, "KickMember", leader, {"UnAuthorized"}},
      {&bo, 9, 3, "DemoteMember", leader, {"UnAuthorized"}},
      {&bo, 9, 3, "PromoteMember", leader, {"UnAuthorized"}},
      {&bo, 9, 3, "NewLeadernClan", Word("LEADERSHIP", cy.character.Cid()), {"UnAuthorized"}},
      {&bo, 9, 3, "UpdateTitleSetting", Titles("Bo"), {"UnAuthorized"}},
      {&bo, 9, 3, "KickMember", Naming(puddle), {"UnAuthorized"}},  // another guild's leader
      // The one seat of the second rank is the promoter's own.
      {&bo, 9, 8, "PromoteMember", cyrus, {"NoSlotOffice"}},
      // The leader leaves only once another leads.
      {&ada, 8, 3, "QuitClan", Word("QUIT"), {"GuildError", "ErrorData"}},
  };
  for (const Case& hostile : cases) {
    SCOPED_TRACE(testing::Message()
                 << hostile.bos << " " << hostile.event << " " << hostile.data.Dump());
    bo.character.guildPos = hostile.bos;
    cy.character.guildPos = hostile.cys;
    rig.Run();
    const Json before = World();
    EXPECT_EQ(Ask(*hostile.player, hostile.event, hostile.data), hostile.answers);
    EXPECT_EQ(World(), before);
  }
  // What the rank does allow: a colonel sees the applicants, an officer raises the one below.
  bo.character.guildPos = 7;
  cy.character.guildPos = 3;
  EXPECT_THAT(Ask(bo, "GetApplicant"), ElementsAre("GetApplicant"));
  bo.character.guildPos = 8;
  EXPECT_THAT(Ask(bo, "PromoteMember", cyrus), ElementsAre("GuildPromoteSuccess"));
  EXPECT_EQ(cy.character.guildPos, 4);
}

// One who applied and then founded a guild, or was let in by another, is told apart from one who
// never applied: the officer hears that the player has a guild already.
TEST_P(GuildTest, AnApplicantWhoJoinedAnotherGuildMeanwhileIsDenied) {
  Found(ada, "Comet Owls");
  Found(bo, "Dusk Herons");
  for (const std::string& gid : {ada.character.guildId, bo.character.guildId}) {
    EXPECT_THAT(Ask(cy, "ApplyGuild", Json::Object({{"GuildId", gid}})), ElementsAre("ApplyGuild"));
  }
  EXPECT_THAT(Ask(bo, "ApplyAccept", Applicant(cy.character)), ElementsAre("GuildAcceptSuccess"));
  const Json before = World();
  EXPECT_THAT(Ask(ada, "ApplyAccept", Applicant(cy.character)), ElementsAre("GuildDeny"));
  EXPECT_EQ(World(), before);
  EXPECT_EQ(cy.character.guildId, bo.character.guildId);
}

// The same words sent twice at once are posted once: the log tells of them once.
TEST_P(GuildTest, WordsSentTwiceAtOnceArePostedOnce) {
  Found(ada, "Comet Owls");
  for (const auto& [event, data, answer] :
       {std::tuple{"UpdateNotiSetting", Notice("War at dusk"), "UpdateNoti"},
        {"UpdateTitleSetting", Titles("Night Queen"), "UpdateTitle"}}) {
    SCOPED_TRACE(event);
    const std::size_t lines = GuildOf(ada)->log.size();
    ada.Heard();
    ada.Emit(event, data);
    ada.Emit(event, data);
    rig.Run();
    EXPECT_THAT(ada.Heard(), ElementsAre(answer, answer));
    EXPECT_EQ(GuildOf(ada)->log.size(), lines + 1);
    // Answered, the same words are posted anew.
    Ask(ada, event, data);
    EXPECT_EQ(GuildOf(ada)->log.size(), lines + 2);
  }
}

// A double tap, or a client that sends again: the gift is given and the facility raised once.
TEST_P(GuildTest, AGiftOrAnUpgradeSentTwiceAtOnceIsDoneOnce) {
  Found(ada, "Comet Owls");
  Guild& guild = *GuildOf(ada);
  guild.wealthpoints = 1'000'000;
  ada.character.wallet.gem = 100;
  const int gems = ada.character.wallet.gem;
  const Json gift = Json::Object({{"gems", 10}, {"DataUps", 0}});
  ada.Heard();
  ada.Emit("Donate", gift);
  ada.Emit("Donate", gift);
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("UpdateInfo", "YesGuild", "ExitDonate"));
  EXPECT_EQ(ada.character.wallet.gem, gems - 10);

  const int level = guild.glevel;
  const int wealth = guild.wealthpoints;
  const Json upgrade = Json::Object({{"UpgradeId", 0}});
  ada.Emit("UpgradeFacility", upgrade);
  ada.Emit("UpgradeFacility", upgrade);
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("UpgradeSuccess", "UpgradeSuccess"));
  EXPECT_EQ(guild.glevel, level + 1);
  EXPECT_EQ(ada.Last("UpgradeSuccess").Int("NewWealth"), guild.wealthpoints);
  EXPECT_LT(guild.wealthpoints, wealth);
  // Answered, the same request is a new one.
  ada.Emit("UpgradeFacility", upgrade);
  rig.Run();
  EXPECT_EQ(guild.glevel, level + 2);
}

// Two officers who raise one facility at once ask for two raises: the request names no level, so
// each is a raise of its own, paid at the price of the level that it raises, and none is skipped.
TEST_P(GuildTest, TwoOfficersRaisingOneFacilityAtOnceEachPayForTheirOwnLevel) {
  Found(ada, "Comet Owls");
  Enlist(ada, bo);
  bo.character.guildPos = 9;
  Guild& guild = *GuildOf(ada);
  guild.glevel = 3;
  guild.wealthpoints = 100'000;
  rig.Run();
  const Json raise = Json::Object({{"UpgradeId", 1}});
  ada.Emit("UpgradeFacility", raise);
  bo.Emit("UpgradeFacility", raise);
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("UpgradeSuccess"));
  EXPECT_THAT(bo.Heard(), ElementsAre("UpgradeSuccess"));
  EXPECT_EQ(ada.Last("UpgradeSuccess").Int("NewLevel"), 2);
  EXPECT_EQ(bo.Last("UpgradeSuccess").Int("NewLevel"), 3);
  EXPECT_EQ(guild.storeLevel, 3);
  EXPECT_EQ(guild.wealthpoints, 100'000 - Guilds::UpgradeCost(1, 1) - Guilds::UpgradeCost(1, 2));
  EXPECT_EQ(bo.Last("UpgradeSuccess").Int("NewWealth"), guild.wealthpoints);
  // A third finds it as high as the guild.
  EXPECT_THAT(Ask(bo, "UpgradeFacility", raise), ElementsAre("GuildlevelError"));
}

TEST_P(GuildTest, TwoAcceptedIntoTheLastSlotAtOnceMakeOneMember) {
  Found(ada, "Comet Owls");
  Guild& guild = *GuildOf(ada);
  // Eight more fill it to one below the cap of ten; Adaline has an officer beside her.
  for (int n = 0; n < 8; ++n) {
    Character& member = rig.backend->AddCharacter(Character{.name = fmt::format("Owl {}", n)});
    member.guildId = guild.gid;
    member.guildPos = n == 0 ? 9 : 3;
  }
  rig.Run();
  const Character& officer = *MembersOf(*rig.backend, guild.gid)[1];
  ASSERT_EQ(officer.guildPos, 9);
  for (WirePlayer* applicant : {&bo, &cy}) {
    Ask(*applicant, "ApplyGuild", Json::Object({{"GuildId", guild.gid}}));
  }
  ada.Emit("ApplyAccept", Applicant(bo.character));
  ada.Emit("ApplyAccept", Applicant(cy.character));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("GuildAcceptSuccess", "GuildNoSlot"));
  EXPECT_EQ(MembersOf(*rig.backend, guild.gid).size(), 10U);
  EXPECT_EQ(cy.character.guildId, "0");
  EXPECT_THAT(cy.Heard(), IsEmpty());
  // Offices have seats: the one of the second highest is taken.
  EXPECT_THAT(Ask(ada, "PromoteMember", Naming(bo.character)), ElementsAre("GuildPromoteSuccess"));
  bo.character.guildPos = 8;
  EXPECT_THAT(Ask(ada, "PromoteMember", Naming(bo.character)), ElementsAre("NoSlotOffice"));
}

TEST_P(GuildTest, OnlyOfficersTurnAnApplicantAwayAndTheListHasAnEnd) {
  Found(ada, "Comet Owls");
  Enlist(ada, bo);
  const Json application = Json::Object({{"GuildId", ada.character.guildId}});
  EXPECT_THAT(Ask(cy, "ApplyGuild", application), ElementsAre("ApplyGuild"));
  // A recruit's no is none.
  const Json applied = World();
  EXPECT_THAT(Ask(bo, "ApplyReject", Applicant(cy.character)), ElementsAre("UnAuthorized"));
  EXPECT_EQ(World(), applied);
  // Answered with the list as it stands, so that its refusal can be told from another request's.
  EXPECT_THAT(Ask(ada, "ApplyReject", Applicant(cy.character)), ElementsAre("GetApplicant"));
  EXPECT_EQ(ada.Last("GetApplicant").Int("maxGd"), 0);
  EXPECT_THAT(GuildOf(ada)->applicants, IsEmpty());

  // A full list takes nobody more; these ids are nobody's.
  for (int n = 0; n < Guilds::mostApplicants; ++n) GuildOf(ada)->applicants.push_back(900'000 + n);
  rig.Run();
  const Json full = World();
  EXPECT_THAT(Ask(cy, "ApplyGuild", application), ElementsAre("ErrorData"));
  EXPECT_EQ(World(), full);
}

// The hall of a crowded world counts each guild's members, none for a guild that has lost all.
TEST(Guild, ACrowdedHallCountsEachGuildsMembers) {
  WireRig rig;
  GuildBook& book = rig.backend->world.data.Get<GuildBook>();
  const std::size_t seeded = book.guilds.size();
  for (int g = 0; g < 90; ++g) {
    book.guilds.push_back(
        Guild{.gid = std::to_string(900 + g), .guildName = fmt::format("Hall {}", g)});
  }
  // Guild 900 + g has g % 7 members; 900, 907... have none.
  for (int g = 0; g < 90; ++g) {
    for (int m = 0; m < g % 7; ++m) {
      rig.backend->AddCharacter(Character{.name = fmt::format("Crowd {}-{}", g, m)}).guildId =
          std::to_string(900 + g);
    }
  }
  rig.Run();
  for (const auto& [path, form] : {std::pair<std::string_view, net::Form>{"/guild/list", {}},
                                   {"/guild/search", {{"rSearch", "hall"}}}}) {
    const Json rows = rig.Ask(path, form);
    ASSERT_EQ(rows.Items().size(), 90 + (path == "/guild/list" ? seeded : 0)) << path;
    for (const Json& row : rows.Items()) {
      const int gid = std::stoi(row.Text("gid"));
      if (gid < 900) continue;
      EXPECT_EQ(row.Int("Member"), (gid - 900) % 7) << path << " " << gid;
    }
  }
}

// A world of more guilds than one reply can carry: the hall and a search list the foremost, and a
// closer search finds any other.
TEST(Guild, TheHallOfAWorldOfManyGuildsListsTheForemost) {
  WireRig rig;
  GuildBook& book = rig.backend->world.data.Get<GuildBook>();
  for (int g = 0; g < 12'000; ++g) {
    book.guilds.push_back(Guild{
        .gid = std::to_string(900 + g), .guildName = fmt::format("Many {}", g), .wealthpoints = g});
  }
  rig.Run();
  const Json hall = rig.Ask("/guild/list", {});
  ASSERT_EQ(std::ssize(hall.Items()), Guilds::mostListed);
  EXPECT_EQ(hall.Items().front().Int("WealthRank"), 1);
  EXPECT_EQ(hall.Items().back().Int("WealthRank"), Guilds::mostListed);
  const Json many = rig.Ask("/guild/search", {{"rSearch", "many"}});
  ASSERT_EQ(std::ssize(many.Items()), Guilds::mostListed);
  EXPECT_EQ(many.Items().front().Text("guildName"), "Many 11999");
  const Json found = rig.Ask("/guild/search", {{"rSearch", "many 4242"}});
  ASSERT_EQ(found.Items().size(), 1U);
  EXPECT_EQ(found.Items().front().Text("guildName"), "Many 4242");
}

TEST(Guild, AGuildOutlastsTheBackend) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world.jsonl");
  Json hall;
  Json members;
  {
    WireRig rig({.worldFile = world, .auditWorld = true});
    WirePlayer ada(rig, "Adaline");
    WirePlayer bo(rig, "Bo");
    ada.character.wallet.coin = 5'000;
    bo.character.wallet.gem = 100;
    ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
    rig.Run();
    const std::string gid = ada.character.guildId;
    bo.Emit("ApplyGuild", Json::Object({{"GuildId", gid}}));
    rig.Run();
    ada.Emit("ApplyAccept", Applicant(bo.character));
    ada.Emit("PromoteMember", Naming(bo.character));
    rig.Run();
    bo.Emit("Donate", Json::Object({{"gems", 100}, {"DataUps", 0}}));
    ada.Emit("UpdateFlagSetting", Json::Object({{"BgId", 2}, {"IconId", 3}}));
    ada.Emit("UpdatePromoSetting", Json::Object({{"NotificationMsg", "Owls who fly at night"}}));
    rig.Run(1.5f);
    hall = rig.Ask("/guild/detail", {{"gid", gid}});
    members = rig.Ask("/guild/member", {{"rGid", gid}});
    ASSERT_EQ(hall.Int("wealthpoints"), 100 * exchange);
    ASSERT_EQ(hall.Text("Promo"), "Owls who fly at night");
    ASSERT_EQ(members.Items().size(), 2U);
  }
  WireRig rig({.worldFile = world, .auditWorld = true});
  EXPECT_EQ(rig.Ask("/guild/detail", {{"gid", hall.Text("gid")}}), hall);
  EXPECT_EQ(rig.Ask("/guild/member", {{"rGid", hall.Text("gid")}}), members);
  // The count of ids given outlasts it too, so that no later guild takes this one's.
  EXPECT_EQ(std::to_string(rig.backend->world.data.Get<GuildBook>().lastGid), hall.Text("gid"));
}

// Opening the hall and its tabs, the land war's map, rankings, lists and caravans, or the way to
// the guild's city only reads the guilds, so the commit leaves the book of guilds alone, however
// many it holds; what the officers set beside them is kept all the same, and so is the mark of a
// won land that the map shows a member once.
TEST(Guild, TheHallIsReadWithoutTakingTheBookAndWhatIsSetThereOutlastsTheBackend) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world.db");
  std::string gid;
  {
    WireRig rig({.worldFile = world, .auditWorld = true});
    WirePlayer ada(rig, "Adaline");
    ada.character.wallet.coin = 5'000;
    ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
    rig.Run();
    gid = ada.character.guildId;
    ada.Emit("UpdateFlagSetting", Json::Object({{"BgId", 2}, {"IconId", 3}}));
    ada.Emit("GuildBtn");
    rig.Run();
    EXPECT_EQ(ada.Last("YesGuild").Int("iconId"), 3);
    auto& lands = rig.backend->world.data.Get<LandBook>();
    lands.owners.at(4) = gid;
    lands.victories.push_back({.gid = gid, .land = 5});
    lands.attacks.push_back({.land = 6,
                             .lobbyId = "land1",
                             .attacker = gid,
                             .defender = "0",
                             .openedAt = rig.backend->Now().time_since_epoch().count()});
    rig.Run();
  }
  // A change behind every request's back, which a request that took the book would store.
  std::string before = "the founding";
  struct Case {
    std::string event;
    std::string answer;
    Json data = Json::Object();
  };
  for (const auto& [event, answer, data] :
       {Case{"GuildBtn", "YesGuild"}, Case{"GetMember", "GetMember"},
        Case{"GetDataLog", "GetDataLog"}, Case{"GetApplicant", "GetApplicant"},
        Case{"Conquest", "Conquest"}, Case{"RankCaravan", "RankCaravan"},
        Case{"GetCaravanData", "GetCaravanData"}, Case{"AttackGuildList", "AttackGuildListData"},
        Case{"OpenCannon", "OpenCannon", Json::Object({{"lobbyId", "land1"}})},
        Case{"JoinCityWhere", "JoinCity"}}) {
    WireRig rig({.worldFile = world});
    EXPECT_EQ(rig.backend->world.data.Look<GuildBook>().Find(gid)->notice, "")
        << "after " << before;
    WirePlayer ada(rig, *rig.backend->world.FindCharacterNamed("Adaline"));
    // Committed within a second, as a change that tells nobody is.
    Guild& held = *rig.backend->world.data.Get<GuildBook>().Find(gid);
    rig.Run(1.5f);
    held.notice = "Changed unseen";
    ada.Emit(event, data);
    rig.Run();
    EXPECT_THAT(ada.Heard(), testing::Contains(answer));
    before = event;
  }
  WireRig rig({.worldFile = world, .auditWorld = true});
  WirePlayer ada(rig, *rig.backend->world.FindCharacterNamed("Adaline"));
  ada.Emit("GuildBtn");
  rig.Run();
  const Json& hall = ada.Last("YesGuild");
  EXPECT_EQ(hall.Text("ClanId"), gid);
  EXPECT_EQ(hall.Text("NotificationMsg"), "") << "after " << before;
  EXPECT_EQ(hall.Int("bgId"), 2);
  EXPECT_EQ(hall.Int("iconId"), 3);
  ada.Emit("Conquest");
  rig.Run();
  EXPECT_EQ(ada.Last("Conquest").Int("L5_ownerGid"), std::stoi(gid));
  EXPECT_FALSE(ada.Last("Conquest").Bool("isOccupied")) << "the won land was marked once before";
}

// A world saved before the count of ids given was kept, whose newest guild has dissolved and still
// names the land it held: the next guild gets an id of its own, not that land.
TEST(Guild, AnOlderWorldGivesNoDissolvedGuildsIdAgain) {
  const test::TempFolder folder;
  std::string gone;
  {
    WireRig rig({.worldFile = folder.Path("world.jsonl"), .auditWorld = true});
    WirePlayer ada(rig, "Adaline");
    ada.character.wallet.coin = 5'000;
    ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
    rig.Run();
    gone = ada.character.guildId;
    ada.Emit("QuitClan", Word("QUIT"));
    rig.Run();
    ASSERT_EQ(rig.backend->world.data.Get<GuildBook>().Find(gone), nullptr);
  }
  {
    // As the earlier build wrote them: a guild book without the count, a land still the gone one's.
    WorldDatabase database(folder.Path("world.db"));
    WorldChanges earlier;
    database.ReadSections([&](const StoredRow& row) {
      const Json stored = *Json::ParseStored(row.record);
      Json written = Json::Object();
      if (row.name == "guilds") {
        for (std::size_t i = 0; i < stored.Keys().size(); ++i) {
          if (stored.Keys()[i] != "lastGid") written.Set(stored.Keys()[i], stored.Items()[i]);
        }
      } else if (row.name == "lands") {
        auto lands = net::FromJson<LandBook>(stored);
        lands.owners.at(9) = gone;
        written = Json(lands);
      } else {
        return;
      }
      earlier.sections.push_back({0, row.name, written.Dump()});
    });
    ASSERT_EQ(earlier.sections.size(), 2U);
    database.Write(earlier);
  }
  WireRig rig({.worldFile = folder.Path("world.jsonl"), .auditWorld = true});
  WirePlayer bo(rig, "Bo");
  bo.character.wallet.coin = 5'000;
  bo.Emit("CreateClan", Json::Object({{"NameGuild", "Dawn Owls"}}));
  rig.Run();
  ASSERT_NE(bo.character.guildId, "0");
  EXPECT_GT(std::stoi(bo.character.guildId), std::stoi(gone));
  bo.Emit("Conquest");
  rig.Run();
  EXPECT_EQ(bo.Last("Conquest").Int("ClanLand"), 0);
}

}  // namespace
}  // namespace craterwind::practice
