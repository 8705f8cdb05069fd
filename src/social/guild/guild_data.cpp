#include "social/guild/guild_data.h"

#include "avatar/icons.h"
#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/guild_ranks.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"

namespace craterwind::social {
namespace {

namespace rank = session::guild;

constexpr int membersTab = 0;
constexpr int donationsTab = 3;
constexpr int applicantsTab = 4;
constexpr int settingsTab = 5;

Color Online() { return Color::FromUnit(0.078431375f, 1, 0.078431375f); }
Color Offline() { return Color::FromUnit(1, 0, 0); }
constexpr float labelAlpha = 0.78431374f;

// The names of the flag's choices, as the two drop-downs offer them.
constexpr std::string_view backgrounds[] = {"Scarlet", "Royal", "Forest", "Violet", "Amber"};
constexpr std::string_view icons[] = {"Star", "Gem", "Orb", "Cross", "Flame"};
// The facility tab's texts by facility: guild, store, training ground, smithy.
constexpr std::string_view facilityNames[] = {"Guild", "Store", "Training Ground", "Smithy"};

// What the member, kick, leader and quit events carry.
struct GuildCharge {
  std::string CharId;
  CRATERWIND_KEYS(CharId);
};
struct ClanWord {
  std::string magicWord, cid;
  CRATERWIND_KEYS(magicWord, cid);
};
struct ApplyData {
  std::string cidg;
  CRATERWIND_KEYS(cidg);
};
struct DonateInfo {
  int gems = 0, DataUps = 0;
  CRATERWIND_KEYS(gems, DataUps);
};

std::string Title(int position) { return std::string(AtOr(session::GuildPosName, position)); }
std::string Lv(int level) { return fmt::format("Lv.{}", level); }

// One member of "GetMember", read whole before anything is drawn.
struct MemberRow {
  std::string name, id, status, title;
  int contribution = 0, level = 0, statusInt = 0, position = 0;
};

}  // namespace

void ListMember::OnCreate() {
  GetObject().Get<ui::Button>().clicked.Connect(this, [this] {
    if (clanManager) {
      clanManager->ShowOption(*this);
    } else {
      Service<session::MenuHub>().OpenProfile(CharId);
    }
  });
}

void ListMember::LoadStart() {
  ShieldImg->SetPicture(avatar::LevelShieldIcon(Level));
  LevelTxt->SetText(std::to_string(Level));
  NameTxt->SetText(Namev);
  PositionTxt->SetText(PositionStr);
  contributionBox->Show(withStatus);
  StatusTxt->Show(withStatus);
  ContributionTxt->SetText(Grouped(Contribution));
  StatusTxt->SetText(Status);
  StatusTxt->SetColor(StatusInt == 1 ? Online() : Offline());
}

void AppList::OnCreate() {
  GetObject().Part<ui::Button>("acceptBtn").clicked.Connect(this, [this] {
    if (clanManager) clanManager->Accept(*this);
  });
  GetObject().Part<ui::Button>("rejectBtn").clicked.Connect(this, [this] {
    if (clanManager) clanManager->Reject(*this);
  });
  GetObject().Part<ui::Button>("profileBtn").clicked.Connect(this, [this] {
    if (clanManager) clanManager->CheckProfile2(CharId);
  });
}

void AppList::LoadStart() {
  ShieldImg->SetPicture(avatar::LevelShieldIcon(Level));
  LevelTxt->SetText(std::to_string(Level));
  NameTxt->SetText(Namev);
  GenderTxt->SetText(Gender == 2 ? "Female" : "Male");
}

void GuildData::OnCreate() {
  for (int tab = 0; tab < tabs; ++tab) {
    GetObject().Part<ui::Toggle>(fmt::format("dataTab{}", tab)).clicked.Connect(this, [this, tab] {
      OpenData(tab);
    });
  }
  const auto click = [this](std::string_view id, auto action) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  };
  click("closeGuildBtn", [this] { ClosedGuildData(); });
  click("closeOptionBtn", [this] { HideOption(); });
  click("optionProfileBtn", [this] {
    CheckProfile2(IdCharTox);
    HideOption();
  });
  click("HiddenPromote", [this] { PromoteMember("PromoteMember"); });
  click("HiddenDemote", [this] { PromoteMember("DemoteMember"); });
  click("HiddenKick", [this] {
    KickNameTxt->SetText(fmt::format("\"{}\"", NameTox));
    KickPanel->Show();
  });
  click("kickCancelBtn", [this] { KickPanel->Hide(); });
  click("kickConfirmBtn", [this] { KickMember(); });
  click("HiddenLeader", [this] {
    LeaderNameTxt->SetText(NameTox);
    LeaderInput->SetText("");
    ErrorLeaderTxt->SetText("");
    LeaderPanel->Show();
  });
  click("leaderCancelBtn", [this] { LeaderPanel->Hide(); });
  click("leaderConfirmBtn", [this] { LeaderConfirm(); });
  click("resignBtn", [this] { ResignConfirm(); });
  click("quitBtn", [this] { QuitConfirm(); });
  click("minusGemBtn", [this] { ChangeDonation(-donationStep); });
  click("plusGemBtn", [this] { ChangeDonation(donationStep); });
  click("donateBtn", [this] { CheckDonate(); });
  click("cancelDonateBtn", [this] { ConfirmDonate->Hide(); });
  click("submitDonateBtn", [this] { SubmitDonate(); });
  for (int facility = 0; facility < facilities; ++facility) {
    click(fmt::format("upgradeBtn{}", facility), [this, facility] {
      UpgradeIdG = facility;
      ConfirmUpgradeTxt->SetText(fmt::format("Raise the {} to {} for {} wealth?",
                                             facilityNames[facility], Lv(levels[facility] + 1),
                                             Grouped(requirements[facility])));
      ConfirmUpgrade->Show();
    });
  }
  click("cancelUpgradeBtn", [this] { ConfirmUpgrade->Hide(); });
  click("confirmUpgradeBtn", [this] {
    Blockpanel->Hold();
    ConfirmUpgrade->Hide();
    Service<session::NetworkClient>().Emit("UpgradeFacility",
                                           net::Json::Object({{"UpgradeId", UpgradeIdG}}));
  });
  BgDropDown->SetOptions({std::begin(backgrounds), std::end(backgrounds)});
  SymbolDropDown->SetOptions({std::begin(icons), std::end(icons)});
  for (ui::Dropdown* drop : {&*BgDropDown, &*SymbolDropDown}) {
    drop->changed.Connect(this, [this](int) {
      FlagInSetting->LoadStart(BgDropDown->Value(), SymbolDropDown->Value());
    });
  }
  updateFlagBtn->clicked.Connect(this, &GuildData::UpdateFlagSetting);
  ExchangeText->SetText(Grouped(Service<session::SyncedConfig>().DonateExchange));
  Listen();
  HideOption();
}

void GuildData::Listen() {
  auto& link = Service<session::NetworkClient>();
  link.On("YesGuild", this, &GuildData::OpenGuildData);
  link.On("GetMember", this, &GuildData::GetMember);
  link.On("GetApplicant", this, &GuildData::ApplicantList);
  link.On("GetDataLog", this, &GuildData::GetDataLog);
  link.On("UpgradeSuccess", this, &GuildData::UpdateUpgrade);
  link.On("ExitDonate", this, [this] { BlockPnl->Release(); });
  link.On("GetDataGuildSetting", this, [this] {
    ErrorQuitTxt->SetText("");
    Blockpanel->Release();
  });
  // The refusals hide both locks: a donation is refused by them too.
  for (const auto& [event, text] : {std::pair{"NoSlotOffice", "Official Slot is Full"},
                                    {"UnAuthorized", "You not Authorized"},
                                    {"NeedMoreWealth", "Need More Wealth"},
                                    {"GuildlevelError", "Guild Level Need To Upgrade First"},
                                    {"GuildError", "Guild Error Try Again"}}) {
    link.On(event, this, [this, text = std::string(text)] {
      Blockpanel->Release();
      BlockPnl->Release();
      Error(text);
    });
  }
  link.On("GuildNoSlot", this, [this] { Error("Guild Is Full"); });
  link.On("GuildDeny", this, [this] {
    Blockpanel->Release();
    Error("The Player Has a Guild Already");
  });
  link.On("GuildAcceptSuccess", this, [this] {
    GuildMemberTxt->SetText(fmt::format("{}/{}", ++Clanmember, ClanmemberMax));
    Blockpanel->Release();
    Success("Accepted Confirm");
  });
  link.On("GuildPromoteSuccess", this, [this](const net::Json& data) {
    const std::string title = data.Text("TitlePosition");
    const int position = data.Int("PositionId");
    if (ToDestroy) {
      ToDestroy->Positionv = position;
      ToDestroy->PositionStr = title;
      ToDestroy->LoadStart();
    }
    HideOption();
    Blockpanel->Release();
    Success("Promotion Succesfull");
  });
  link.On("GuildKickSuccess", this, [this] {
    GuildMemberTxt->SetText(fmt::format("{}/{}", --Clanmember, ClanmemberMax));
    Blockpanel->Release();
    if (ToDestroy) ToDestroy->GetObject().Discard();
    Success("Operation Success");
  });
  link.On("ChangeLeader", this, [this] {
    MyPosition = rank::recruit;
    if (Mylist) {
      Mylist->Positionv = rank::recruit;
      Mylist->PositionStr = Title(rank::recruit);
      Mylist->LoadStart();
    }
    if (ToDestroy) {
      ToDestroy->Positionv = rank::leader;
      ToDestroy->PositionStr = Title(rank::leader);
      ToDestroy->LoadStart();
    }
    HideOption();
    Blockpanel->Release();
    Success("Leadership Changes Succesfull");
  });
  link.On("ResignSuccess", this, [this](const net::Json& data) {
    const std::string title = data.Text("TitlePosition");
    const int position = data.Int("PositionId");
    // The rank changes with the row, so the settings offer the new rank's tools.
    MyPosition = position;
    if (Mylist) {
      Mylist->Positionv = position;
      Mylist->PositionStr = title;
      Mylist->LoadStart();
    }
    GuildResign->Hide();
    Blockpanel->Release();
    Success("Resign Succesfull");
  });
  link.On("UpdateFlag", this, [this](const net::Json& data) {
    const int bg = data.Int("BackgroundId");
    const int icon = data.Int("IconId");
    ClanbgId = bg;
    ClaniconId = icon;
    FlagInData->LoadStart(bg, icon);
    Blockpanel->Release();
    Success("Update Flag Has Been Successfull");
  });
  // Whether or not the panel is open, the guild is no longer the player's.
  link.On("CloseGuildData", this, [this] {
    auto& session = Service<session::UserAccountManager>();
    session.MyGuildId = "0";
    if (!session.GuildDataOpen) return;
    ClosedGuildData();
    Service<session::SharedNotice>().ErrorProfile("You Has Been Kicked in The Guild",
                                                  session::NoticeColor::Refusal);
  });
  link.On("QuitGuildData", this, [this] {
    auto& session = Service<session::UserAccountManager>();
    session.MyGuildId = "0";
    if (!session.GuildDataOpen) return;
    Blockpanel->Release();
    ClosedGuildData();
    Service<session::SharedNotice>().ErrorProfile("You Quit The Guild",
                                                  session::NoticeColor::Refusal);
  });
}

void GuildData::Error(std::string text) { ErrorTextData->Flash(std::move(text)); }
void GuildData::Success(std::string text) { SuccessText->Flash(std::move(text)); }

void GuildData::OpenGuildData(const net::Json& data) {
  // Read whole first; a tab out of range opens the members.
  int purpose = data.Int("Purpose");
  if (purpose < 0 || purpose >= tabs) purpose = membersTab;
  const bool credited = data.Int("ExitDonate") == 1;
  const int credit = credited ? data.Int("ExitDonateValue") : 0;
  const std::array<int, facilities> required{data.Int("ReqGuildLevel"), data.Int("ReqShopLevel"),
                                             data.Int("ReqTrainLevel"), data.Int("ReqSmithyLevel")};
  const std::array<int, facilities> levelsRead{data.Int("glevel"), data.Int("storeLevel"),
                                               data.Int("trainLevel"), data.Int("smithyLevel")};

  std::string clanId = data.Text("ClanId");
  std::string guildName = data.Text("guildName");
  const int wealth = data.Int("wealth");
  const int member = data.Int("member");
  const int wrank = data.Int("wrank");
  const int iconId = data.Int("iconId");
  const int bgId = data.Int("bgId");
  const int memberMax = data.Int("memberMax");
  const int land = data.Int("Land");

  ClanId = std::move(clanId);
  ClanguildName = std::move(guildName);
  ClanGuildWealth = wealth;
  Clanmember = member;
  Clanwrank = wrank;
  ClaniconId = iconId;
  ClanbgId = bgId;
  ClanmemberMax = memberMax;
  LandOwn = land;
  requirements = required;
  levels = levelsRead;
  // Before the first member list there is no own row to credit.
  if (credited && Mylist) {
    Mylist->Contribution += credit;
    Mylist->LoadStart();
  }
  for (int facility = 0; facility < facilities; ++facility) {
    ShowFacility(facility, levels[facility], requirements[facility]);
  }
  GuildNameTxt->SetText(ClanguildName);
  GuildMemberTxt->SetText(fmt::format("{}/{}", Clanmember, ClanmemberMax));
  GuildLevelTxt->SetText(Lv(levels[0]));
  GuildRankTxt->SetText(std::to_string(Clanwrank));
  LandTxt->SetText(std::to_string(LandOwn));
  GuildWealthTxt->SetText(Grouped(ClanGuildWealth));
  FlagInData->LoadStart(ClanbgId, ClaniconId);
  BgDropDown->Set(ClanbgId);
  SymbolDropDown->Set(ClaniconId);
  GuildData_->Show();
  BlockPnl->Release();
  OpenData(purpose);
}

void GuildData::ShowFacility(int facility, int level, int requirement) {
  GetObject().Part<ui::Text>(fmt::format("levelTxt{}", facility)).SetText(Lv(level));
  GetObject().Part<ui::Text>(fmt::format("requiredTxt{}", facility)).SetText(Grouped(requirement));
}

void GuildData::OpenData(int tab) {
  Service<session::UserAccountManager>().GuildDataOpen = true;
  for (int each = 0; each < tabs; ++each) {
    GetObject().Part(fmt::format("dataPanel{}", each)).Show(each == tab);
    GetObject().Part<ui::Toggle>(fmt::format("dataTab{}", each)).SetSilently(each == tab);
  }
  auto& link = Service<session::NetworkClient>();
  switch (tab) {
    case membersTab:
      link.Emit("GetMember", net::Json::Object({{"DataUps", DataMemUp}}));
      break;
    case donationsTab:
      link.Emit("GetDataLog");
      break;
    case applicantsTab:
      AppListPos->Clear();
      noApplicants->Show();
      if (rank::MayAccept(MyPosition)) link.Emit("GetApplicant");
      break;
    case settingsTab:
      ErrorQuitTxt->SetText("");
      GuildResign->Show(rank::MayResign(MyPosition));
      GuildQuit->Show();
      Blockpanel->Release();
      break;
    default:
      // The flag tab offers its tools to the officers.
      GuildLogo->Show(rank::MayRunHall(MyPosition));
      FlagInSetting->LoadStart(ClanbgId, ClaniconId);
      BgDropDown->Set(ClanbgId);
      SymbolDropDown->Set(ClaniconId);
      break;
  }
}

void GuildData::GetMember(const net::Json& data) {
  const int count = std::max(0, data.Int("MemberMax"));
  std::vector<MemberRow> rows;
  for (int at = 1; at <= count; ++at) {
    const std::string key = fmt::format("Member_{}_", at);
    if (!data.Has(key + "id")) break;
    MemberRow& row = rows.emplace_back();
    row.name = data.Text(key + "charName");
    row.contribution = data.Int(key + "Contribution");
    row.level = data.Int(key + "level");
    row.id = data.Text(key + "id");
    row.statusInt = data.Int(key + "StatusInt");
    row.status = data.Text(key + (row.statusInt == 1 ? "Online" : "Timer"));
    row.title = data.Text(key + "guildPositionTitle");
    row.position = data.Int(key + "guildPosition");
  }
  DataMemUp = data.Int("DataMemUp");
  MemberListContent->Clear();
  Mylist = nullptr;
  const std::string& own = Service<session::UserAccountManager>().Cid;
  for (const MemberRow& member : rows) {
    auto& row = MemberListContent->Append<ListMember>("social/guild/member_row");
    row.clanManager = this;
    row.CharId = member.id;
    row.Namev = member.name;
    row.Positionv = member.position;
    row.PositionStr = member.title;
    row.Contribution = member.contribution;
    row.Level = member.level;
    row.StatusInt = member.statusInt;
    row.Status = member.status;
    row.LoadStart();
    if (member.id == own) {
      Mylist = row;
      MyPosition = member.position;
    }
  }
}

void GuildData::ShowOption(ListMember& row) {
  PositionTox = row.Positionv;
  IdCharTox = row.CharId;
  NameTox = row.Namev;
  ToDestroy = row;
  OptionName->SetText(fmt::format("{}  {}", NameTox, row.PositionStr));
  const bool self = row.CharId == Service<session::UserAccountManager>().Cid;
  const auto offer = [&](std::string_view id, bool shown) {
    GetObject().Part(id).Show(!self && shown);
  };
  offer("HiddenPromote", rank::MayPromote(MyPosition, PositionTox));
  offer("HiddenDemote", rank::MayDemote(MyPosition, PositionTox));
  offer("HiddenKick", rank::MayKick(MyPosition, PositionTox));
  offer("HiddenLeader", rank::MayHandOver(MyPosition, PositionTox));
  HiddenOption->Show();
}

void GuildData::HideOption() {
  for (const char* id : {"HiddenPromote", "HiddenDemote", "HiddenKick", "HiddenLeader"}) {
    GetObject().Part(id).Hide();
  }
  HiddenOption->Hide();
  IdCharTox.clear();
  PositionTox = 0;
  NameTox.clear();
}

void GuildData::CheckProfile2(const std::string& cid) {
  Service<session::MenuHub>().OpenProfile(cid);
}

void GuildData::PromoteMember(std::string_view event) {
  Blockpanel->Hold();
  Service<session::NetworkClient>().Emit(event, GuildCharge{.CharId = IdCharTox});
}

void GuildData::KickMember() {
  Service<session::NetworkClient>().Emit("KickMember", GuildCharge{.CharId = IdCharTox});
  KickPanel->Hide();
  KickNameTxt->SetText("");
  HideOption();
  Blockpanel->Hold();
}

void GuildData::LeaderConfirm() {
  const std::string typed = LeaderInput->GetText();
  if (typed != rank::leadershipWord) {
    return ErrorLeaderTxt->SetText("Type The Word  'LEADERSHIP' ");
  }
  Blockpanel->Hold();
  LeaderPanel->Hide();
  ErrorLeaderTxt->SetText("");
  Service<session::NetworkClient>().Emit("NewLeadernClan",
                                         ClanWord{.magicWord = typed, .cid = IdCharTox});
}

void GuildData::ResignConfirm() {
  const std::string typed = ResignInput->GetText();
  if (typed != rank::resignWord) return ErrorResignTxt->SetText("Type The Word  'RESIGN' ");
  Blockpanel->Hold();
  ErrorResignTxt->SetText("");
  Service<session::NetworkClient>().Emit("ResignClan", ClanWord{.magicWord = typed});
}

void GuildData::QuitConfirm() {
  const std::string typed = QuitInput->GetText();
  if (typed != rank::quitWord) return ErrorQuitTxt->SetText("Type The Word  'QUIT' ");
  Blockpanel->Hold();
  ErrorQuitTxt->SetText("");
  Service<session::NetworkClient>().Emit("QuitClan", ClanWord{.magicWord = typed});
}

void GuildData::ClosedGuildData() {
  Service<session::UserAccountManager>().GuildDataOpen = false;
  GuildData_->Hide();
  HideOption();
}

void GuildData::ApplicantList(const net::Json& data) {
  struct Applicant {
    std::string name, cid;
    int gender = 1, level = 0;
  };
  std::vector<Applicant> applicants;
  const int count = std::max(0, data.Int("maxGd"));
  for (int at = 1; at <= count; ++at) {
    if (!data.Has(fmt::format("cid_{}", at))) break;
    applicants.push_back({.name = data.Text(fmt::format("charname_{}", at)),
                          .cid = data.Text(fmt::format("cid_{}", at)),
                          .gender = data.Int(fmt::format("gender_{}", at)),
                          .level = data.Int(fmt::format("level_{}", at))});
  }
  AppListPos->Clear();
  noApplicants->Show(applicants.empty());
  for (const Applicant& applicant : applicants) {
    auto& row = AppListPos->Append<AppList>("social/guild/applicant_row");
    row.clanManager = this;
    row.CharId = applicant.cid;
    row.Namev = applicant.name;
    row.Gender = applicant.gender;
    row.Level = applicant.level;
    row.LoadStart();
  }
}

void GuildData::Accept(AppList& row) {
  Service<session::NetworkClient>().Emit("ApplyAccept", ApplyData{.cidg = row.CharId});
  row.GetObject().Discard();
}

void GuildData::Reject(AppList& row) {
  Service<session::NetworkClient>().Emit("ApplyReject", ApplyData{.cidg = row.CharId});
  row.GetObject().Discard();
}

void GuildData::GetDataLog(const net::Json& data) {
  const int count = std::max(0, data.Int("DonateMax"));
  std::vector<std::string> lines;
  for (int at = 1; at <= count; ++at) {
    const std::string key = fmt::format("DonateValue_{}", at);
    if (!data.Has(key)) break;
    lines.push_back(data.Text(key));
  }
  ClanGuildWealth = data.Int("Wealth");
  GuildWealthTxt->SetText(Grouped(ClanGuildWealth));
  DonationPos->Clear();
  for (std::string& line : lines) {
    DonationPos->Append("social/guild/log_row")
        .Part<ui::Text>("DonationLog")
        .SetText(std::move(line));
  }
  curentint = 0;
  DonateGem->SetText("0");
  Blockpanel->Release();
}

void GuildData::ChangeDonation(int step) {
  const int next = curentint + step;
  if (next >= 0 && next <= Service<session::Wallet>().Manager_Gem) curentint = next;
  DonateGem->SetText(std::to_string(curentint));
}

void GuildData::CheckDonate() {
  const int gems = curentint;
  if (gems <= 0 || gems > Service<session::Wallet>().Manager_Gem) return;
  ConfirmGemValue->SetText(Grouped(gems));
  ExchangeGemValue->SetText(
      Grouped(static_cast<long long>(gems) * Service<session::SyncedConfig>().DonateExchange));
  ConfirmDonate->Show();
}

void GuildData::SubmitDonate() {
  ConfirmDonate->Hide();
  BlockPnl->Hold();
  Service<session::NetworkClient>().Emit("Donate", DonateInfo{.gems = curentint, .DataUps = 0});
  curentint = 0;
  DonateGem->SetText("0");
}

void GuildData::UpdateUpgrade(const net::Json& data) {
  const int facility = data.Int("UpId");
  const int level = data.Int("NewLevel");
  const int wealth = data.Int("NewWealth");
  const int requirement = data.Int("NewWealthReq");
  const int memberMax = data.Int("MemberMax");
  ClanGuildWealth = wealth;
  GuildWealthTxt->SetText(Grouped(wealth));
  // Any other facility changes only the wealth.
  if (facility >= 0 && facility < facilities) {
    levels.at(facility) = level;
    requirements.at(facility) = requirement;
    ShowFacility(facility, level, requirement);
    if (facility == 0) {
      ClanmemberMax = memberMax;
      GuildLevelTxt->SetText(Lv(level));
      GuildMemberTxt->SetText(fmt::format("{}/{}", Clanmember, ClanmemberMax));
    }
  }
  UpgradeIdG = 0;
  Blockpanel->Release();
  Success("Upgrade Has Been Successfull");
}

void GuildData::UpdateFlagSetting() {
  Service<session::NetworkClient>().Emit(
      "UpdateFlagSetting",
      net::Json::Object({{"BgId", BgDropDown->Value()}, {"IconId", SymbolDropDown->Value()}}));
  updateFlagBtn->SetInteractable(false);
  flagLock.Stop();
  flagLock = Start(FlagCountdown());
  Blockpanel->Hold();
}

// The lock lasts its 15 seconds whatever the answer.
Routine GuildData::FlagCountdown() {
  updateFlagLabel->SetColor(Color::FromUnit(1, 0, 0, labelAlpha));
  for (int left = flagLockSeconds; left >= 1; --left) {
    updateFlagLabel->SetText(std::to_string(left));
    co_await Seconds(1);
  }
  updateFlagBtn->SetInteractable(true);
  updateFlagLabel->SetText("Update");
  updateFlagLabel->SetColor(Color::FromUnit(1, 1, 1, labelAlpha));
}

}  // namespace craterwind::social
