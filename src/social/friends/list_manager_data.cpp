#include "social/friends/list_manager_data.h"

#include <algorithm>
#include <utility>

#include "avatar/icons.h"
#include "engine/core/text.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "session/web_requests.h"
#include "social/profile/profiles.h"

namespace craterwind::social {
namespace {

using session::CListData;

// The tabs by their highlight: the own list, the guild, and the search, which is the fourth.
constexpr int ownTab = 0;
constexpr int guildTab = 1;
constexpr int searchTab = 3;
constexpr std::array tabs{ownTab, guildTab, searchTab};

bool IsBlank(std::string_view text) { return text.empty() || text == " " || text == "  "; }

}  // namespace

void ListManager::OnCreate() {
  GetObject().Part<ui::Button>("rowProfileBtn").clicked.Connect(this, [this] {
    listManagerData->CheckProfile(player._id);
  });
  GetObject().Part<ui::Button>("DellButton").clicked.Connect(this, [this] {
    if (typeList == ListKind::Partner) {
      listManagerData->Divorce();
    } else {
      listManagerData->DeleteList(player._id);
    }
  });
}

void ListManager::LoadStart() {
  DellButton->Hide();
  GuildTxt->SetText(player.guildName);
  // One without a guild has no second line: the name stands alone in the middle of the row.
  GuildLine->Show(!IsBlank(player.guildName));
  Namext->SetText(player.charName);
  PosTxt->SetText(std::string(AtOr(session::GuildPosName, player.guildPosition)));
  LevelTxt->SetText(std::to_string(player.level));
  ShieldImg->SetPicture(avatar::LevelShieldIcon(player.level));
  DellButton->Show(typeList == ListKind::Friend || typeList == ListKind::Partner);
  male->Show(player.gender == avatar::male);
  female->Show(player.gender != avatar::male);
  OnlineObj->Show(typeList != ListKind::Partner && player.Online == 1);
  OfflineObj->Show(typeList != ListKind::Partner && player.Online != 1);
}

void ListManagerData::OnCreate() {
  const auto& config = Service<session::SyncedConfig>();
  UpdateAt = config.UpdateAt;
  // The first opening of each list fetches it.
  stillCounter = UpdateAt;
  TimeUpdate = config.TimeUpdate;
  // With no step the clock stands still, and each list is fetched once.
  if (TimeUpdate > 0) Start(TIMERData());
  PriceProposal->SetText(Grouped(config.proposalPay));
  DivorceTxt->SetText(Grouped(config.divorcePay));

  for (const int tab : tabs) {
    GetObject().Part<ui::Toggle>(fmt::format("listTab{}", tab)).clicked.Connect(this, [this, tab] {
      tab == ownTab ? LoadStart() : tab == guildTab ? ClanStart() : SearchStart();
    });
  }
  for (const auto& [id, action] : {std::pair{"closeListBtn", &ListManagerData::LoadClose},
                                   {"searchBtn", &ListManagerData::StartSearch},
                                   {"closeDivorceBtn", &ListManagerData::CloseDivorce},
                                   {"confirmDivorceBtn", &ListManagerData::SendDivorce}}) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  }
  ownAgain->asked.Connect(this, [this] { LoadOwn(true); });
  clanAgain->asked.Connect(this, &ListManagerData::ClanStart);
  searchAgain->asked.Connect(this, &ListManagerData::SearchAgain);
  Service<session::NetworkClient>().On("SuccessDellR", this, &ListManagerData::SuccessDell);
  // The guild mates are the own guild's: a guild left or joined, by a kick, a quit, an acceptance
  // or a founding, lets the next opening of the tab fetch them again, and fetches them at once
  // while it shows, or the old guild's rows would stand there. The session keeps the new guild by
  // then. So does a rank that another officer gives or takes, which the own row tells.
  for (const char* event :
       {"CreateGuild", "CloseGuildSearch", "CloseGuildData", "QuitGuildData", "GuildPlate"}) {
    Service<session::NetworkClient>().On(event, this, [this] {
      myClanRefresh = 0;
      if (ListPanel->Shown() && ClanPanel->Shown()) ClanStart();
    });
  }
  // Any notice may tell of a wedding or a divorce, whoever asked for it, and answers a divorce:
  // the own list is asked for again at its next opening, and at once while it shows, so that no
  // partner's row stays as it was to offer a divorce from nobody, or lacks for a new partner.
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    noticeOwed = false;
    auto& notice = Service<session::SharedNotice>();
    // A refusal from the backend while nothing asked before was out answers the oldest request, a
    // removal's (the list fetched again shows the friend still there) or a divorce's, and is the
    // one owed where it was; another screen's, or one that the client raised itself, leaves it
    // out. A success from the backend answers only a divorce: one that came after the give-up owes
    // no refusal any more, and the next refusal belongs to another request.
    if (!asked.empty()) {
      const bool refused = notice.Refuses(asked.front().number);
      const bool divorced = asked.front().divorce && notice.FromBackend() &&
                            notice.Color() == session::NoticeColor::Success;
      if (divorced) notice.Answered(*BlockPanel);
      if (refused || divorced) asked.pop_front();
    }
    TakeMarriageNews();
  });
  // Told of the partner's doing, a yes or a divorce answers nothing here.
  Service<session::SharedNotice>().news.Connect(this, &ListManagerData::TakeMarriageNews);
  // Refused after the give-up, once the list is closed, neither says anything over the town.
  BlockPanel->unanswered.Connect(this, [this] {
    if (std::exchange(noticeOwed, false)) {
      Service<session::SharedNotice>().Owed(*BlockPanel, *ListPanel);
    }
  });
  // A friend added or removed from a profile: a list that shows under it is fetched at once, or
  // it would go on offering to remove one who is no friend any more.
  Service<Profiles>().friendsChanged = [self = Ref<ListManagerData>(this)] {
    if (!self) return;
    self->myListRefresh = 0;
    if (self->ListPanel->Shown() && self->MyPanel->Shown()) self->LoadOwn(false);
  };
  Service<session::MenuHub>().Menu().Offer(session::HubButton::List, this, ListPanel,
                                           [this] { LoadStart(); });
}

Routine ListManagerData::TIMERData() {
  for (;;) {
    co_await Seconds(TimeUpdate);
    stillCounter += TimeUpdate;
  }
}

void ListManagerData::ShowTab(int tab) {
  ListPanel->Show();
  MyPanel->Show(tab == ownTab);
  ClanPanel->Show(tab == guildTab);
  SearchPanel->Show(tab == searchTab);
  for (const int each : tabs) {
    GetObject().Part<ui::Toggle>(fmt::format("listTab{}", each)).SetSilently(each == tab);
  }
}

void ListManagerData::LoadStart() { LoadOwn(true); }

void ListManagerData::TakeMarriageNews() {
  CloseDivorce();
  myListRefresh = 0;
  if (ListPanel->Shown() && MyPanel->Shown()) LoadOwn(false);
}

void ListManagerData::LoadOwn(bool asked) {
  ShowTab(ownTab);
  ShowProposalCost();
  if (stillCounter - myListRefresh < UpdateAt) return;
  myListRefresh = stillCounter;
  // One that takes the place of a fetch the player asked for, and still waits for, ends that wait.
  ownAsked = asked || (ownAsked && ownList.Running() && BlockPanel->Held());
  ownList.Stop();
  MyListPos->Clear();
  noFriends->Hide();
  ownAgain->Hide();
  ownList = Start(OwnList(ownAsked));
}

// For a list that the player asked for, the lock says that it waits; without an answer it gives up
// by itself and says so. Then the next opening asks again. The three tabs share the lock: a list
// given up on that fails or comes once another tab has asked leaves that tab's wait alone.
Routine ListManagerData::OwnList(bool asked) {
  if (asked) BlockPanel->HoldForWeb();
  listCame = false;
  co_await PartnerList();
  if (listCame) co_await AmaList();
  if (!listCame) {
    myListRefresh = 0;
    if (asked && MyPanel->Shown()) BlockPanel->GiveUpNow();
    // The list was cleared for the answer that did not come.
    MyListPos->Clear();
    ownAgain->Offer(MyListPos->GetObject());
    co_return;
  }
  if (asked && MyPanel->Shown()) BlockPanel->Release();
}

// Asked for even when the sign-in named no partner: a wedding or a divorce since then shows at
// once, and the partner's id is kept up to date from the answer.
Routine ListManagerData::PartnerList() {
  auto& session = Service<session::UserAccountManager>();
  // The field is called "pid", yet it carries the character's id.
  net::WebRequest request = session::DataRequest(
      GetRuntime(), "/player/partner", {{"pid", session.Cid}, session::WebPassword(GetRuntime())});
  co_await request.Wait();
  listCame = request.HasReply();
  if (!listCame) co_return;
  const auto partner = request.Reply<CListData>();
  session.PartnerCid = partner._id;
  ShowProposalCost();
  if (!partner._id.empty()) AddRows(*MyListPos, {partner}, ListKind::Partner);
}

// The price of a proposal means nothing to one who is married: any proposal of his is refused.
void ListManagerData::ShowProposalCost() {
  proposalCost->Show(Service<session::UserAccountManager>().PartnerCid.empty());
}

Routine ListManagerData::AmaList() {
  const auto& session = Service<session::UserAccountManager>();
  net::WebRequest request = session::DataRequest(
      GetRuntime(), "/player/mylist", {{"cid", session.Cid}, session::WebPassword(GetRuntime())});
  co_await request.Wait();
  // A list that did not come tells nobody that they have no friends.
  listCame = request.HasList();
  if (!listCame) co_return;
  AddRows(*MyListPos, request.List<CListData>(), ListKind::Friend, session.PartnerCid);
  noFriends->Show(MyListPos->GetObject().Children().empty());
}

void ListManagerData::ClanStart() {
  ShowTab(guildTab);
  if (stillCounter - myClanRefresh < UpdateAt) return;
  myClanRefresh = stillCounter;
  clanList.Stop();
  clanList = Start(ClanList());
}

// Without a guild the id is empty or "0", and the backend answers with nobody.
Routine ListManagerData::ClanList() {
  BlockPanel->HoldForWeb();
  clanAgain->Hide();
  net::WebRequest request =
      session::DataRequest(GetRuntime(), "/player/clan",
                           {{"gid", Service<session::UserAccountManager>().MyGuildId},
                            session::WebPassword(GetRuntime())});
  co_await request.Wait();
  if (!request.HasList()) {
    myClanRefresh = 0;
    if (ClanPanel->Shown()) BlockPanel->GiveUpNow();
    // The rows of an earlier answer stay; a well that has none offers to ask again.
    if (!noGuildMates->Shown()) clanAgain->Offer(ClanPos->GetObject());
    co_return;
  }
  if (ClanPanel->Shown()) BlockPanel->Release();
  ClanPos->Clear();
  AddRows(*ClanPos, request.List<CListData>(), ListKind::Member);
  // A member's list holds at least the member: an empty one is the guildless player's.
  noGuildMates->Show(ClanPos->GetObject().Children().empty());
}

// The tab is there to type a name in.
void ListManagerData::SearchStart() {
  ShowTab(searchTab);
  SearchField->Focus();
}

void ListManagerData::StartSearch() {
  const std::string& text = SearchField->GetText();
  if (IsBlank(text)) return;
  searched = text;
  SearchAgain();
}

// Asks for what was searched last, whatever the field holds since.
void ListManagerData::SearchAgain() {
  if (IsBlank(searched)) return;
  search.Stop();
  search = Start(SearchList(searched));
}

Routine ListManagerData::SearchList(std::string text) {
  BlockPanel->HoldForWeb();
  searchAgain->Hide();
  // It told of the name searched before: kept, it would say so of this one at its give-up.
  noMatches->Hide();
  net::WebRequest request = session::DataRequest(
      GetRuntime(), "/player/search", {{"rSearch", text}, session::WebPassword(GetRuntime())});
  co_await request.Wait();
  if (!request.HasList()) {
    if (SearchPanel->Shown()) BlockPanel->GiveUpNow();
    searchAgain->Offer(SearchPos->GetObject());
    co_return;
  }
  if (SearchPanel->Shown()) BlockPanel->Release();
  SearchPos->Clear();
  AddRows(*SearchPos, request.List<CListData>(), ListKind::Member);
  noMatches->Show(SearchPos->GetObject().Children().empty());
}

void ListManagerData::AddRows(ui::Scroll& rows, const std::vector<CListData>& players,
                              ListKind kind, const std::string& skipped) {
  const std::string_view row =
      kind == ListKind::Partner ? "social/friends/partner_row" : "social/friends/row";
  for (const CListData& player : players) {
    if (!skipped.empty() && player._id == skipped) continue;
    auto& entry = rows.Append<ListManager>(row);
    entry.listManagerData = this;
    entry.player = player;
    entry.typeList = kind;
    entry.LoadStart();
  }
}

void ListManagerData::CheckProfile(const std::string& cid) {
  Service<session::MenuHub>().OpenProfile(cid);
}

// A second removal may follow a give-up on the first: each answer takes its own friend's row.
void ListManagerData::DeleteList(const std::string& cid) {
  asked.push_back({.cid = cid});
  noticeOwed = true;
  BlockPanel->Ask("DellFriendList", session::ProposalData{.charId = cid});
  asked.back().number = BlockPanel->AskedNumber();
}

void ListManagerData::SuccessDell() {
  Service<session::SharedNotice>().Answered(*BlockPanel);
  const auto removal = std::ranges::find(asked, false, &Asked::divorce);
  std::string removed;
  if (removal != asked.end()) {
    removed = std::move(removal->cid);
    asked.erase(removal);
  }
  // Once the removal's wait has given up, the lock may be a list's that the player asked for
  // since, or a later removal's or divorce's, whose own answer is still to come.
  if (asked.empty() && std::exchange(noticeOwed, false)) BlockPanel->Release();
  if (!removed.empty()) {
    for (ListManager* row : MyListPos->GetObject().FindAllBelow<ListManager>()) {
      if (row->player._id != removed || row->GetObject().Doomed()) continue;
      row->GetObject().Discard();
      break;
    }
  }
  noFriends->Show(MyListPos->GetObject().Children().empty());
}

void ListManagerData::SendDivorce() {
  asked.push_back({.divorce = true});
  noticeOwed = true;
  BlockPanel->Ask("SendDivorce");
  asked.back().number = BlockPanel->AskedNumber();
}

}  // namespace craterwind::social
