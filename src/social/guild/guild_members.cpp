// The own guild's members and applicants, and the officers' tools over them.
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
#include "social/guild/guild_data.h"
#include "social/guild/guild_panel.h"

namespace craterwind::social {

using namespace guild_panel;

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

void ListMember::ShowRank(int position, std::string title) {
  Positionv = position;
  PositionStr = std::move(title);
  LoadStart();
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

// Garbled, it is refused, but its well waits for it no more.
void GuildData::GetMember(const net::Json& data) {
  MembersBlock->Release();
  membersAgain->Hide();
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
    // An open menu stands for its member's new row, so that a later rank change reaches it.
    if (member.id == IdCharTox) ToDestroy = row;
    if (member.id == own) {
      Mylist = row;
      Service<session::UserAccountManager>().MyGuildRank = member.position;
      ShowOwnPlate(ClanguildName, member.position);
    }
  }
  // The list is the whole guild: the count above it follows those that another officer let in or
  // sent away, which this panel heard nothing of.
  Clanmember = static_cast<int>(rows.size());
  ShowMemberCount();
  OfferRankTools();
}

// Another officer's hand may move the own rank while a tab shows: what that tab offers follows at
// once, not at the next opening.
void GuildData::OfferRankTools() {
  editNoticeBtn->Show(rank::MayRunHall(MyPosition()));
  GuildLogo->Show(rank::MayRunHall(MyPosition()));
  GuildResign->Show(rank::MayResign(MyPosition()));
  ResignRankTxt->SetText(SteppingDown(rank::resignWord));
  GuildTitles->Show(MyPosition() == rank::leader);
  for (int facility = 0; facility < facilities; ++facility) {
    ShowFacility(facility, levels[facility], requirements[facility]);
  }
  if (!Service<session::UserAccountManager>().GuildDataOpen) return;
  if (const bool accepts = rank::MayAccept(MyPosition());
      shownTab == applicantsTab && accepts != applicantsShown) {
    applicantsShown = accepts;
    AppListPos->Clear();
    // As at the tab's opening: the word is for those who may not see the list.
    SayNobodyApplies(!accepts);
    if (accepts) AskApplicants();
  }
  // An editor or a confirmation open for a tool that the new rank lacks goes, and the open option
  // menu offers what the new rank allows over its member.
  if (!rank::MayRunHall(MyPosition())) {
    NoticePanel->Hide();
    ConfirmUpgrade->Hide();
  }
  if (MyPosition() != rank::leader) TitlesPanel->Hide();
  if (HiddenOption->Shown() && ToDestroy) {
    ShowOption(*ToDestroy);
    if (!rank::MayKick(MyPosition(), PositionTox)) KickPanel->Hide();
    if (!rank::MayHandOver(MyPosition(), PositionTox)) LeaderPanel->Hide();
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
  offer("HiddenPromote", rank::MayPromote(MyPosition(), PositionTox));
  offer("HiddenDemote", rank::MayDemote(MyPosition(), PositionTox));
  offer("HiddenKick", rank::MayKick(MyPosition(), PositionTox));
  offer("HiddenLeader", rank::MayHandOver(MyPosition(), PositionTox));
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
  AskCharge(event, GuildCharge{.CharId = IdCharTox});
}

void GuildData::KickMember() {
  AskCharge("KickMember", GuildCharge{.CharId = IdCharTox});
  KickPanel->Hide();
  KickNameTxt->SetText("");
  HideOption();
}

void GuildData::LeaderConfirm() {
  const std::string typed = LeaderInput->GetText();
  if (typed != rank::leadershipWord) {
    return ErrorLeaderTxt->SetText("Type The Word  'LEADERSHIP' ");
  }
  LeaderPanel->Hide();
  ErrorLeaderTxt->SetText("");
  AskCharge("NewLeadernClan", ClanWord{.magicWord = typed, .cid = IdCharTox});
}

void GuildData::ResignConfirm() {
  const std::string typed = ResignInput->GetText();
  if (typed != rank::resignWord) return ErrorResignTxt->SetText("Type The Word  'RESIGN' ");
  ErrorResignTxt->SetText("");
  AskSetting("ResignClan", ClanWord{.magicWord = typed});
}

void GuildData::QuitConfirm() {
  const std::string typed = QuitInput->GetText();
  if (typed != rank::quitWord) return ErrorQuitTxt->SetText("Type The Word  'QUIT' ");
  ErrorQuitTxt->SetText("");
  AskSetting("QuitClan", ClanWord{.magicWord = typed});
}

void GuildData::ClosedGuildData() {
  Service<session::UserAccountManager>().GuildDataOpen = false;
  GuildData_->Hide();
  Service<session::MenuHub>().Menu().soundManagerBg->Closed(session::MenuMusic::Guild);
  HideOption();
  // The dialogs stand beside the panel, and a kick may come while one is open.
  for (Object* dialog : {&*NoticePanel, &*TitlesPanel, &*KickPanel, &*LeaderPanel, &*ConfirmDonate,
                         &*ConfirmUpgrade}) {
    dialog->Hide();
  }
  // A word typed for one guild must not stand ready to leave the next one at a tap.
  QuitInput->SetText("");
  ResignInput->SetText("");
}

void GuildData::ApplicantList(const net::Json& data) {
  struct Applicant {
    std::string name, cid;
    int gender = 1, level = 0;
  };
  ApplicantsBlock->Release();
  applicantsAgain->Hide();
  std::vector<Applicant> applicants;
  const int count = std::max(0, data.Int("maxGd"));
  for (int at = 1; at <= count; ++at) {
    if (!data.Has(fmt::format("cid_{}", at))) break;
    if (Tapped(data.Text(fmt::format("cid_{}", at)))) continue;
    applicants.push_back({.name = data.Text(fmt::format("charname_{}", at)),
                          .cid = data.Text(fmt::format("cid_{}", at)),
                          .gender = data.Int(fmt::format("gender_{}", at)),
                          .level = data.Int(fmt::format("level_{}", at))});
  }
  AppListPos->Clear();
  SayNobodyApplies(applicants.empty());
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

// One who sees the list is told that it is empty; one who does not is told who sees it.
void GuildData::SayNobodyApplies(bool shown) {
  noApplicants->SetText(rank::MayAccept(MyPosition()) ? "Nobody waits at the door."
                                                      : "Colonels and above see who applies.");
  noApplicants->Show(shown);
}

void GuildData::Accept(AppList& row) {
  charged.push_back({.acceptance = true, .applicant = row.CharId});
  Service<session::NetworkClient>().Emit("ApplyAccept", ApplyData{.cidg = row.CharId});
  row.GetObject().Discard();
  SayNobodyApplies(AppListPos->GetObject().Children().empty());
}

void GuildData::Reject(AppList& row) {
  charged.push_back({.rejection = true, .applicant = row.CharId});
  Service<session::NetworkClient>().Emit("ApplyReject", ApplyData{.cidg = row.CharId});
  row.GetObject().Discard();
  SayNobodyApplies(AppListPos->GetObject().Children().empty());
}

}  // namespace craterwind::social
