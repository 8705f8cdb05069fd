// The own guild's panel: its tabs, and the guild's figures as "YesGuild" brings them.
#include "social/guild/guild_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
#include "social/guild/guild_panel.h"

namespace craterwind::social {

using namespace guild_panel;

namespace {

// The backend's counts may be any integer: a step past the edge of an int stays at the edge.
int Moved(int count, int by) {
  return static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t{count} + by, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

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
  click("openBorderBtn",
        [this] { Service<session::MenuHub>().Menu().Open(session::HubButton::GuildMode); });
  // The conquest map opens over the panel, which is there again when the map closes.
  click("openLandsBtn",
        [this] { Service<session::MenuHub>().Menu().Open(session::HubButton::Conquest); });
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
    LeaderRankTxt->SetText(SteppingDown(rank::leadershipWord));
    LeaderInput->SetText("");
    ErrorLeaderTxt->SetText("");
    LeaderPanel->Show();
    LeaderInput->Focus();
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
    ConfirmUpgrade->Hide();
    AskSetting("UpgradeFacility", net::Json::Object({{"UpgradeId", UpgradeIdG}}));
  });
  BgDropDown->SetOptions({std::begin(backgrounds), std::end(backgrounds)});
  SymbolDropDown->SetOptions({std::begin(icons), std::end(icons)});
  for (ui::Dropdown* drop : {&*BgDropDown, &*SymbolDropDown}) {
    drop->changed.Connect(this, [this](int) {
      FlagInSetting->LoadStart(BgDropDown->Value(), SymbolDropDown->Value());
    });
  }
  updateFlagBtn->clicked.Connect(this, &GuildData::UpdateFlagSetting);
  click("editNoticeBtn", [this] { OpenNoticeEditor(); });
  click("closeNoticeBtn", [this] { NoticePanel->Hide(); });
  click("updateNoticeBtn", [this] { UpdateNotiSetting(); });
  click("updatePromoBtn", [this] { UpdatePromoSetting(); });
  // One editor and one tab hold two forms each, so Return sends the one whose field it is typed in.
  NotiTextInput->submitted.Connect(this, [this] { UpdateNotiSetting(); });
  PromoTextInput->submitted.Connect(this, [this] { UpdatePromoSetting(); });
  ResignInput->submitted.Connect(this, [this] { ResignConfirm(); });
  QuitInput->submitted.Connect(this, [this] { QuitConfirm(); });
  click("openTitlesBtn", [this] { OpenTitles(); });
  click("closeTitlesBtn", [this] { TitlesPanel->Hide(); });
  click("updateTitlesBtn", [this] { UpdateTitleSetting(); });
  for (int each = 0; each < ranks; ++each) TitleLeader[each] = Title(each);
  ExchangeText->SetText(Grouped(Service<session::SyncedConfig>().DonateExchange));
  Listen();
  HideOption();
}

void GuildData::Listen() {
  ListenForPages();
  ListenForRefusals();
  ListenForRankChanges();
  ListenForSettings();
  ListenForLeaving();
}

// The panel's lists and figures, and the answers that only let go of a lock.
void GuildData::ListenForPages() {
  auto& link = Service<session::NetworkClient>();
  link.On("YesGuild", this, &GuildData::OpenGuildData);
  OfferAgainWhenEmpty();
  link.On("GetMember", this, [this](const net::Json& data) {
    TakeFetch("GetMember");
    GetMember(data);
  });
  link.On("GetApplicant", this, [this](const net::Json& data) {
    TakeApplicants();
    ApplicantList(data);
  });
  link.On("GetDataLog", this, [this](const net::Json& data) {
    TakeFetch("GetDataLog");
    GetDataLog(data);
  });
  link.On("UpgradeSuccess", this, &GuildData::UpdateUpgrade);
  link.On("ExitDonate", this, [this] { BlockPnl->Release(); });
  // A gift given again after a give-up waits for the first's answer: both would be given.
  BlockPnl->once = {"Donate"};
  // So does an upgrade, which would raise the facility twice, and a rank's step, which names no
  // rank and would move the member two.
  Blockpanel->once = {"UpgradeFacility", "PromoteMember", "DemoteMember"};
  link.On("GetDataGuildSetting", this, [this] {
    ErrorQuitTxt->SetText("");
    Blockpanel->Release();
  });
  // An attack opened, or a caravan bought, from the lands or the border over the panel is paid from
  // the treasury: the panel asks for its figures again rather than show the old wealth after.
  for (const char* event : {"ConquestMilitary", "CreatedAttack", "OpenCannon"}) {
    link.On(event, this, [this] {
      if (!Service<session::UserAccountManager>().GuildDataOpen) return;
      Fetch("GetDataLog");
    });
  }
}

// A well that shows rows keeps them to tap while they are asked for again, as the answer only
// brings them up to date; an empty one holds its lock, which says that something is coming.
void GuildData::AskList(session::RequestLock& lock, session::AskAgain& again,
                        const ui::Scroll& rows, std::string_view event, const net::Json& data) {
  again.Hide();
  charged.push_back({.fetched = std::string(event)});
  if (rows.GetObject().Children().empty()) {
    lock.Ask(event, data);
    return;
  }
  Service<session::NetworkClient>().Emit(event, data);
}

void GuildData::AskMembers() {
  AskList(*MembersBlock, *membersAgain, *MemberListContent, "GetMember",
          net::Json::Object({{"DataUps", DataMemUp}}));
}

void GuildData::AskDonations() {
  AskList(*DonationsBlock, *donationsAgain, *DonationPos, "GetDataLog");
}

void GuildData::AskApplicants() {
  noApplicants->Hide();
  AskList(*ApplicantsBlock, *applicantsAgain, *AppListPos, "GetApplicant");
}

// The rows of an earlier answer stay; a well that has none offers to ask again.
void GuildData::OfferAgainWhenEmpty() {
  const auto offer = [this](session::RequestLock& lock, session::AskAgain& again,
                            const ui::Scroll& rows, void (GuildData::*ask)()) {
    again.Follow(lock, [&rows] { return &rows.GetObject(); });
    again.asked.Connect(this, [this, ask] { (this->*ask)(); });
  };
  offer(*MembersBlock, *membersAgain, *MemberListContent, &GuildData::AskMembers);
  offer(*DonationsBlock, *donationsAgain, *DonationPos, &GuildData::AskDonations);
  offer(*ApplicantsBlock, *applicantsAgain, *AppListPos, &GuildData::AskApplicants);
}

void GuildData::ListenForRefusals() {
  auto& link = Service<session::NetworkClient>();
  // A gift is refused with "ExitDonate", never by these: its lock waits on for its own answer. A
  // kick, a promotion, a demotion, a hand-over or an acceptance is refused only as one who is not
  // allowed it, or of no guild, or for a full office or an applicant gone.
  for (const auto& [event, text, ofKick] :
       {std::tuple{"NoSlotOffice", "Official Slot is Full", true},
        {"UnAuthorized", "You not Authorized", true},
        {"NeedMoreWealth", "Need More Wealth", false},
        {"GuildlevelError", "Guild Level Need To Upgrade First", false},
        {"GuildError", "Guild Error Try Again", true}}) {
    link.On(event, this, [this, text = std::string(text), ofKick = ofKick] {
      // The oldest request's, or for those that only an upgrade hears, the oldest upgrade's.
      if (ofKick) {
        if (!TakeRefusedList()) NextCharged();
      } else {
        TakeSetting();
      }
      LetGo();
      Error(text);
    });
  }
  // The row went at the tap, but the applicant still waits: the list is asked for again.
  link.On("GuildNoSlot", this, [this] {
    TakeAcceptance();
    Error("Guild Is Full");
    AskApplicants();
  });
  link.On("GuildDeny", this, [this] {
    TakeAcceptance();
    LetGo();
    Error("The Player Has a Guild Already");
  });
}

// Who is in the guild, and at which rank: the answers to the tools, and news of others' doing.
void GuildData::ListenForRankChanges() {
  auto& link = Service<session::NetworkClient>();
  link.On("GuildAcceptSuccess", this, [this] {
    TakeAcceptance();
    Clanmember = Moved(Clanmember, 1);
    ShowMemberCount();
    LetGo();
    Success("Accepted Confirm");
  });
  link.On("GuildPromoteSuccess", this, [this](const net::Json& data) {
    const std::string title = data.Text("TitlePosition");
    const int position = data.Int("PositionId");
    // The oldest promotion's or demotion's member: after a give-up another may have been tapped,
    // whose menu, and the confirmation open over it, stay for that member.
    if (const std::string moved = NextCharged(); !moved.empty()) {
      for (ListMember* row : MemberListContent->GetObject().FindAllBelow<ListMember>()) {
        if (row->CharId == moved && !row->GetObject().Doomed()) row->ShowRank(position, title);
      }
      if (moved == IdCharTox) HideOption();
    }
    LetGo();
    Success("Promotion Succesfull");
  });
  // The kicked member's own row: after a give-up another may have been tapped since. One kicked
  // twice may be answered twice, as one kick sent twice: its row is gone, and it counts once.
  link.On("GuildKickSuccess", this, [this] {
    const std::string kicked = NextCharged();
    LetGo();
    if (kicked.empty()) return;
    for (ListMember* row : MemberListContent->GetObject().FindAllBelow<ListMember>()) {
      if (row->CharId != kicked || row->GetObject().Doomed()) continue;
      row->GetObject().Discard();
      Clanmember = Moved(Clanmember, -1);
      ShowMemberCount();
      Success("Operation Success");
      return;
    }
  });
  link.On("ChangeLeader", this, [this] {
    ShowOwnPlate(ClanguildName, rank::recruit);
    TakeRank(rank::recruit, TitleOf(rank::recruit));
    // The oldest charge's member, as for a promotion. Another member's menu stays, offering what
    // a recruit may do.
    if (const std::string crowned = NextCharged(); !crowned.empty()) {
      for (ListMember* row : MemberListContent->GetObject().FindAllBelow<ListMember>()) {
        if (row->CharId == crowned && !row->GetObject().Doomed()) {
          row->ShowRank(rank::leader, TitleOf(rank::leader));
        }
      }
      if (crowned == IdCharTox) HideOption();
    }
    LetGo();
    Success("Leadership Changes Succesfull");
  });
  link.On("ResignSuccess", this, [this](const net::Json& data) {
    const std::string title = data.Text("TitlePosition");
    const int position = data.Int("PositionId");
    ShowOwnPlate(ClanguildName, position);
    TakeRank(position, title);
    GuildResign->Hide();
    ResignInput->SetText("");
    TakeSetting();
    Success("Resign Succesfull");
  });
  // An acceptance, a promotion, a demotion or a hand-over by another officer: the own plate shows
  // it at once, and an open panel offers the new rank's tools.
  link.On("GuildPlate", this, [this](const net::Json& data) {
    const std::string gid = data.Text("GuildId");
    const std::string name = data.Text("guildName");
    const std::string title = data.Text("TitlePosition");
    const int position = data.Int("PositionId");
    ShowOwnPlate(name, position);
    if (gid != ClanId) return;
    TakeRank(position, title);
    // A hand-over changes the old leader's row too, which would go on offering a leader's tools
    // for one who is now a recruit: an open panel asks for the whole list again.
    if (Service<session::UserAccountManager>().GuildDataOpen) {
      Fetch("GetMember", net::Json::Object({{"DataUps", DataMemUp}}));
    }
  });
}

void GuildData::ListenForSettings() {
  auto& link = Service<session::NetworkClient>();
  link.On("UpdateNoti", this, &GuildData::UpdateNoti);
  link.On("UpdatePromo", this, &GuildData::UpdatePromo);
  link.On("UpdateTitle", this, &GuildData::UpdateTitle);
  link.On("UpdateFlag", this, [this](const net::Json& data) {
    const int bg = data.Int("BackgroundId");
    const int icon = data.Int("IconId");
    ClanbgId = bg;
    ClaniconId = icon;
    FlagInData->LoadStart(bg, icon);
    TakeSetting();
    Success("Update Flag Has Been Successfull");
  });
}

void GuildData::ListenForLeaving() {
  auto& link = Service<session::NetworkClient>();
  // The session forgets the guild and its rank whether or not the panel is open: the tools and the
  // own plate follow.
  link.On("CloseGuildData", this, [this] {
    OfferRankTools();
    Service<session::MenuHub>().ShowOwnGuild("", "");
    if (!Service<session::UserAccountManager>().GuildDataOpen) return;
    ClosedGuildData();
    Service<session::SharedNotice>().ErrorProfile("You Has Been Kicked in The Guild",
                                                  session::NoticeColor::Refusal);
  });
  link.On("QuitGuildData", this, [this] {
    TakeSetting();
    OfferRankTools();
    Service<session::MenuHub>().ShowOwnGuild("", "");
    if (!Service<session::UserAccountManager>().GuildDataOpen) return;
    Blockpanel->Release();
    ClosedGuildData();
    Service<session::SharedNotice>().ErrorProfile("You Quit The Guild",
                                                  session::NoticeColor::Refusal);
  });
}

std::string GuildData::NextCharged() {
  if (charged.empty()) return {};
  Charge oldest = std::move(charged.front());
  charged.pop_front();
  // Answered, as are those before it: a tap again of it is a request anew.
  Blockpanel->Settled(oldest.number);
  return oldest.applicant.empty() ? std::move(oldest.member) : std::string();
}

void GuildData::TakeAcceptance() {
  if (!charged.empty() && charged.front().acceptance) charged.pop_front();
}

void GuildData::Fetch(std::string_view event, const net::Json& data) {
  charged.push_back({.fetched = std::string(event)});
  Service<session::NetworkClient>().Emit(event, data);
}

bool GuildData::TakeRefusedList() {
  if (charged.empty() || charged.front().fetched.empty()) return false;
  const std::string list = std::move(charged.front().fetched);
  charged.pop_front();
  if (std::ranges::find(charged, list, &Charge::fetched) != charged.end()) return true;
  if (list == "GetMember") {
    MembersBlock->Release();
  } else if (list == "GetDataLog") {
    DonationsBlock->Release();
  } else if (list == "GetApplicant") {
    ApplicantsBlock->Release();
  }
  return true;
}

// The backend answers a rejection with the applicants as they stand, as it answers their list.
void GuildData::TakeApplicants() {
  const auto answered = std::ranges::find_if(charged, [](const Charge& charge) {
    return charge.rejection || charge.fetched == "GetApplicant";
  });
  if (answered != charged.end()) charged.erase(answered);
}

bool GuildData::Tapped(const std::string& applicant) const {
  return std::ranges::find(charged, applicant, &Charge::applicant) != charged.end();
}

void GuildData::TakeFetch(std::string_view event) {
  const auto fetch = std::ranges::find(charged, event, &Charge::fetched);
  if (fetch != charged.end()) charged.erase(fetch);
}

void GuildData::AskSetting(std::string_view event, const net::Json& data) {
  charged.push_back({.setting = true});
  // A wait anew for the setting still out keeps no second charge: one answer comes for both taps.
  if (!Blockpanel->Ask(event, data)) {
    charged.pop_back();
    return;
  }
  charged.back().number = Blockpanel->AskedNumber();
}

void GuildData::AskCharge(std::string_view event, const net::Json& data) {
  charged.push_back({.member = IdCharTox});
  // As a setting's: a step waited for anew keeps no second charge.
  if (!Blockpanel->Ask(event, data)) {
    charged.pop_back();
    return;
  }
  charged.back().number = Blockpanel->AskedNumber();
}

void GuildData::TakeSetting() {
  const auto setting = std::ranges::find(charged, true, &Charge::setting);
  if (setting != charged.end()) {
    // The lock lets go only once all is answered, and may wait anew for one asked before this.
    Blockpanel->Settled(setting->number);
    charged.erase(setting);
  }
  LetGo();
}

void GuildData::LetGo() {
  if (std::ranges::all_of(charged, [](const Charge& charge) {
        return !charge.applicant.empty() || !charge.fetched.empty();
      })) {
    Blockpanel->Release();
  }
}

// The settings offer the new rank's tools.
void GuildData::TakeRank(int position, std::string title) {
  Service<session::UserAccountManager>().MyGuildRank = position;
  OfferRankTools();
  if (Mylist) Mylist->ShowRank(position, std::move(title));
}

int GuildData::MyPosition() const { return Service<session::UserAccountManager>().MyGuildRank; }

void GuildData::ShowMemberCount() {
  GuildMemberTxt->SetText(fmt::format("{}/{}", Clanmember, ClanmemberMax));
}

void GuildData::ShowOwnPlate(const std::string& guild, int position) {
  Service<session::MenuHub>().ShowOwnGuild(guild,
                                           std::string(AtOr(session::GuildPosName, position)));
}

// The two notices stand in one place: the later answer's takes it, rather than showing under the
// earlier one's, as when two requests are answered at once. They stand outside the panel, over
// whatever is beneath it: an answer after a give-up, once the panel is closed, says nothing over
// the town.
bool GuildData::Heard() const {
  return Blockpanel->Awaits(*GuildData_) && BlockPnl->Awaits(*GuildData_);
}
void GuildData::Error(std::string text) {
  if (!Heard()) return;
  SuccessText->Hide();
  ErrorTextData->Flash(std::move(text));
}
void GuildData::Success(std::string text) {
  if (!Heard()) return;
  ErrorTextData->Hide();
  SuccessText->Flash(std::move(text));
}

void GuildData::OpenGuildData(const net::Json& data) {
  // The hall's lock waits for the hub button's answer; after a give-up the player has gone on.
  if (!HallBlock->Awaits(*GuildData_)) return;
  // Read whole first; a tab out of range opens the members.
  int purpose = data.Int("Purpose");
  if (purpose < 0 || purpose >= tabs) purpose = membersTab;
  const bool credited = data.Int("ExitDonate") == 1;
  // Nor does a donation's answer after its own lock gave up, once the panel has been closed.
  if (credited && !BlockPnl->Awaits(*GuildData_)) return;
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
  // Ours, after the hall's own keys.
  std::string noticeRead = data.Has("NotificationMsg") ? data.Text("NotificationMsg") : "";
  std::string promoRead = data.Has("Promo") ? data.Text("Promo") : "";
  // A guild that named no rank keeps the usual titles.
  std::array<std::string, ranks> titles{};
  for (int each = 0; each < ranks; ++each) {
    const std::string key = fmt::format("Title_{}", each);
    titles[each] = data.Has(key) ? data.Text(key) : Title(each);
  }

  ClanId = std::move(clanId);
  ClanguildName = std::move(guildName);
  ClanGuildWealth = wealth;
  Clanmember = member;
  Clanwrank = wrank;
  ClaniconId = iconId;
  ClanbgId = bgId;
  ClanmemberMax = memberMax;
  LandOwn = land;
  notice = std::move(noticeRead);
  promo = std::move(promoRead);
  TitleLeader = std::move(titles);
  requirements = required;
  levels = levelsRead;
  // Before the first member list there is no own row to credit.
  if (credited && Mylist) {
    Mylist->Contribution = Moved(Mylist->Contribution, credit);
    Mylist->LoadStart();
  }
  // The rank is known before the member list comes, from the town's figure.
  OfferRankTools();
  GuildNameTxt->SetText(ClanguildName);
  GuildNoticeTxt->SetText(notice.empty() ? std::string(noNotice) : notice);
  ShowMemberCount();
  GuildLevelTxt->SetText(Lv(levels[0]));
  GuildRankTxt->SetText(std::to_string(Clanwrank));
  LandTxt->SetText(std::to_string(LandOwn));
  GuildWealthTxt->SetText(Grouped(ClanGuildWealth));
  FlagInData->LoadStart(ClanbgId, ClaniconId);
  BgDropDown->Set(ClanbgId);
  SymbolDropDown->Set(ClaniconId);
  GuildData_->Show();
  HallBlock->Release();
  BlockPnl->Release();
  OpenData(purpose);
}

void GuildData::OpenData(int tab) {
  Service<session::UserAccountManager>().GuildDataOpen = true;
  shownTab = tab;
  for (int each = 0; each < tabs; ++each) {
    GetObject().Part(fmt::format("dataPanel{}", each)).Show(each == tab);
    GetObject().Part<ui::Toggle>(fmt::format("dataTab{}", each)).SetSilently(each == tab);
  }
  switch (tab) {
    case membersTab:
      AskMembers();
      break;
    case donationsTab:
      AskDonations();
      break;
    case applicantsTab:
      AppListPos->Clear();
      applicantsShown = rank::MayAccept(MyPosition());
      // Until the answer nobody knows who waits: the word is for those who may not see it.
      SayNobodyApplies(!applicantsShown);
      if (applicantsShown) AskApplicants();
      break;
    case settingsTab:
      ErrorQuitTxt->SetText("");
      GuildResign->Show(rank::MayResign(MyPosition()));
      ResignRankTxt->SetText(SteppingDown(rank::resignWord));
      GuildTitles->Show(MyPosition() == rank::leader);
      GuildQuit->Show();
      break;
    default:
      // The flag tab offers its tools to the officers.
      GuildLogo->Show(rank::MayRunHall(MyPosition()));
      FlagInSetting->LoadStart(ClanbgId, ClaniconId);
      BgDropDown->Set(ClanbgId);
      SymbolDropDown->Set(ClaniconId);
      break;
  }
}

}  // namespace craterwind::social
