#include "social/guild/clan_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/guild_name.h"
#include "session/guild_ranks.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "session/web_requests.h"
#include "social/guild/guild_data.h"

namespace craterwind::social {
namespace {

// What "CreateClan" and the two apply events carry.
struct CreateClanInfo {
  std::string NameGuild;
  CRATERWIND_KEYS(NameGuild);
};
struct ApplyGuildData {
  std::string GuildId;
  CRATERWIND_KEYS(GuildId);
};

// A member of the guild profile view.
struct CharSimpleData {
  std::string _id, charName;
  int gender = 1, level = 0;
  std::string guildId;
  int guildPosition = 0;
  CRATERWIND_KEYS(_id, charName, gender, level, guildId, guildPosition);
};

int CapOf(const session::SyncedConfig& config, int level) { return AtOr(config.GuildMax, level); }

std::string Lv(int level) { return fmt::format("Lv.{}", level); }

}  // namespace

void GdEntryMan::OnCreate() {
  GetObject().Get<ui::Button>().clicked.Connect(this, &GdEntryMan::Displayer);
}

void GdEntryMan::LoadStart() {
  gRankTxt->SetText(std::to_string(guild.WealthRank));
  gNameTxt->SetText(guild.guildName);
  gLevelTxt->SetText(fmt::format("Lv{}", guild.glevel));
  gMemberTxt->SetText(fmt::format("{}/{}", guild.Member, memberMax));
  flag->LoadStart(guild.bgId, guild.iconId);
}

void GdEntryMan::Displayer() {
  if (clanManager) clanManager->Select(*this);
}

void ClanManager::OnCreate() {
  auto& link = Service<session::NetworkClient>();
  GuildCostTxt->SetText(Grouped(Service<session::SyncedConfig>().GuildCost));
  for (const auto& [id, action] : {std::pair{"searchBtn", &ClanManager::SearchStart},
                                   {"ApplyBtn", &ClanManager::ApplyGuild},
                                   {"CreateBtn", &ClanManager::CreateClan},
                                   {"closeCreateBtn", &ClanManager::CloseCreateeClan},
                                   {"createSubmitBtn", &ClanManager::CreateClanSubmit},
                                   {"closeHallBtn", &ClanManager::CloseHall},
                                   {"closeDetailBtn", &ClanManager::CloseGuildDetail},
                                   {"ApplyBtnProfile", &ClanManager::ApplyGuildProfile}}) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  }
  // What the founding's message told of the name is gone once it is typed anew: the next tap tells
  // of the new one.
  GuildName->changed.Connect(this, [this](const std::string&) { ErrorText->SetText(""); });
  // Return in the search field reaches the search button, which carries the key.
  link.On("NoGuildData", this, [this] {
    // After a give-up the player has gone on, and the hall does not open over what they do now.
    if (!Blockpanel->Awaits(*GuildPanel)) return;
    OpenHall();
  });
  guildsAgain->emptyWord = noGuilds;
  guildsAgain->asked.Connect(this, [this] { Start(Fetch(listPath, listForm)); });
  // The session takes the new guild id of these first, wherever they come.
  link.On("CreateGuild", this, [this](const net::Json& data) {
    data.Text("GuildId");  // required
    SwitchGuildInfo();
  });
  link.On("DuplicateGuild", this, [this] {
    Blockpanel->Release();
    DuplicateError();
  });
  link.On("ApplyGuild", this, [this](const net::Json& data) { AppConfirm(data.Text("GuildId")); });
  // A refusal comes as a notice: the application was not taken, and may be sent again. So may one
  // that no answer came for.
  // Another screen's notice, or one that the client raised itself, leaves it out.
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    if (!Service<session::SharedNotice>().Refuses(applyNumber)) return;
    const std::string refused = applying;
    ApplicationRefused();
    // The guild may have been dissolved, or filled, since the list was drawn: the hall shows it as
    // it is now.
    if (!refused.empty() && refused == detail.gid && GuildPanel->Shown()) Start(Relist(refused));
  });
  Blockpanel->unanswered.Connect(this, [this] {
    // The guild's music began with the tap; no hall or panel came to play it under.
    if (Blockpanel->Asked() == "GuildBtn") {
      Service<session::MenuHub>().Menu().soundManagerBg->Closed(session::MenuMusic::Guild);
    }
    ApplicationRefused();
    OfferListAgain();
  });
  DetailBlock->unanswered.Connect(this, &ClanManager::ApplicationRefused);
  link.On("CloseGuildSearch", this, [this](const net::Json& data) {
    data.Text("GuildId");  // required
    // Only a hall that shows turns into the new guild's panel: the flag outlives the own panel
    // that the guild button opened, and a profile view's application comes from no hall.
    if (!Service<session::UserAccountManager>().GuildDataSearch || !GuildPanel->Shown()) return;
    ClosedGuildSearch();
    OpenGuildSearch();
    SuccessText->Flash("You Has Been Accepted in The Guild");
  });
  auto& hub = Service<session::MenuHub>();
  hub.Menu().Offer(session::HubButton::Guild, this, GuildPanel, [this] { OpenGuildSearch(); });
  hub.guildOpener = [self = Ref<ClanManager>(this)](const std::string& gid) {
    if (self) self->OpenGuildDetail(gid);
  };
}

// The answer opens the hall or the own guild's panel: until it comes the lock says that it waits.
void ClanManager::OpenGuildSearch() {
  Service<session::UserAccountManager>().GuildDataSearch = true;
  Blockpanel->Ask("GuildBtn", net::Json::Object({{"DataUps", DataUp}}));
}

// The hall serves to search and to found a guild without its list, so it opens at once and the
// list that comes fills it, as the room lists do.
void ClanManager::OpenHall() {
  ClearHall();
  noGuilds->Hide();
  guildsAgain->Hide();
  OpenGuildList();
}

void ClanManager::OpenGuildList() {
  SearchField->SetText("");
  Start(Fetch("/guild/list", {session::WebPassword(GetRuntime())}));
}

// One or two blanks are no search; three are.
void ClanManager::SearchStart() {
  const std::string& text = SearchField->GetText();
  if (text.empty() || text == " " || text == "  ") return OpenGuildList();
  Start(Fetch("/guild/search", {{"rSearch", text}, session::WebPassword(GetRuntime())}));
}

Routine ClanManager::Fetch(std::string path, net::Form form) {
  const int asked = ++listRequest;
  listPath = path;
  listForm = form;
  guildsAgain->Hide();
  // It told of the name searched before: kept, it would say so of this one at its give-up.
  noGuilds->Hide();
  Blockpanel->HoldForWeb();
  net::WebRequest request = session::DataRequest(GetRuntime(), path, form);
  co_await request.Wait();
  // A hall closed after a give-up does not open again for its answer.
  if (asked != listRequest || !GuildPanel->Shown()) co_return;
  if (!request.HasList()) {
    Blockpanel->GiveUpNow();
    // The lock may have let go for a notice, and then gives up on nothing.
    OfferListAgain();
    co_return;
  }
  Blockpanel->Release();
  ListData(request.List<ClanList>());
}

// Over the guilds of an earlier answer it would hide them; a search that found none leaves the
// well as empty as no list at all.
void ClanManager::OfferListAgain() {
  if (GuildPanel->Shown()) guildsAgain->Offer(gdPoint->GetObject());
}

Routine ClanManager::Relist(std::string keep) {
  const int asked = ++listRequest;
  net::WebRequest request = session::DataRequest(GetRuntime(), listPath, listForm);
  co_await request.Wait();
  if (asked != listRequest || !request.HasList() || !GuildPanel->Shown()) co_return;
  ListData(request.List<ClanList>(), keep);
}

void ClanManager::ClearHall() {
  alreadyGdFocus = false;
  GuildPanel->Show();
  ApplyBtn->SetInteractable(false);
  // The details are of a listed guild, or of none.
  DetailBox->Hide();
  gdPoint->Clear();
  ShadowgdEntryMan = nullptr;
}

void ClanManager::ListData(const std::vector<ClanList>& guilds, const std::string& keep) {
  ClearHall();
  guildsAgain->Hide();
  noGuilds->Show(guilds.empty());
  const bool kept = std::ranges::find(guilds, keep, &ClanList::gid) != guilds.end();
  bool first = true;
  for (const ClanList& guild : guilds) {
    auto& row = gdPoint->Append<GdEntryMan>("social/guild/guild_row");
    row.clanManager = this;
    row.guild = guild;
    row.memberMax = CapOf(Service<session::SyncedConfig>(), guild.glevel);
    row.LoadStart();
    // Every listed guild starts as not applied to, also after an earlier application.
    ApplyCache[guild.gid] = 0;
    if (kept ? guild.gid == keep : std::exchange(first, false)) row.Displayer();
  }
}

void ClanManager::Select(GdEntryMan& row) {
  const std::string previous = detail.gid;
  detail = row.guild;
  guildMemberMaxDetail = row.memberMax;
  row.GetObject().Part("Focus").Show();
  if (alreadyGdFocus && previous != detail.gid && ShadowgdEntryMan) ShadowgdEntryMan->HideFocus();
  DisplayDetail();
  ShadowgdEntryMan = row;
}

void ClanManager::DisplayDetail() {
  alreadyGdFocus = true;
  DetailBox->Show();
  GuildNameDetail->SetText(detail.guildName);
  GuildlevelDetail->SetText(Lv(detail.glevel));
  ShoplevelDetail->SetText(Lv(detail.storeLevel));
  EquiplevelDetail->SetText(Lv(detail.trainLevel));
  LandDetail->SetText(std::to_string(detail.Land));  // a count, as in the profile
  GuildRankDetail->SetText(std::to_string(detail.WealthRank));
  GuildMemberDetail->SetText(fmt::format("{}/{}", detail.Member, guildMemberMaxDetail));
  LeaderDetail->SetText(detail.Leadername);
  const bool applied = ApplyCache[detail.gid] != 0;
  ApplyConfirm->Show(applied);
  ApplyBtn->SetInteractable(!applied && !Service<session::UserAccountManager>().InGuild());
  FlagPos->LoadStart(detail.bgId, detail.iconId);
}

void ClanManager::ApplyGuild() {
  if (detail.gid.empty()) return;
  applying = detail.gid;
  ApplyBtn->SetInteractable(false);
  Blockpanel->Ask("ApplyGuild", ApplyGuildData{.GuildId = detail.gid});
  applyNumber = Blockpanel->AskedNumber();
}

void ClanManager::AppConfirm(const std::string& gid) {
  if (gid == applying) {
    applying.clear();
    Blockpanel->Release();
    DetailBlock->Release();
  }
  ApplyCache[gid] = 1;
  if (gid == detail.gid) {
    ApplyConfirm->Show();
    ApplyBtn->SetInteractable(false);
  }
  if (gid == GidProfile) {
    applyAlreadyProfile->Show();
    ApplyBtnProfile->SetInteractable(false);
  }
}

void ClanManager::ApplicationRefused() {
  const std::string refused = std::exchange(applying, {});
  if (refused.empty()) return;
  const auto cached = ApplyCache.find(refused);
  const bool applied = cached != ApplyCache.end() && cached->second != 0;
  if (refused == detail.gid && !applied) {
    ApplyBtn->SetInteractable(!Service<session::UserAccountManager>().InGuild());
  }
  if (refused == GidProfile) ApplyBtnProfile->SetInteractable(true);
}

void ClanManager::CreateClan() {
  ErrorText->SetText("");
  CreateGuildPnl->Show();
  GuildName->Focus();
}

void ClanManager::CloseCreateeClan() { CreateGuildPnl->Hide(); }

void ClanManager::CreateClanSubmit() {
  const std::string& name = GuildName->GetText();
  const std::string_view problem = session::GuildNameProblem(name);
  ErrorText->SetText(std::string(problem));
  if (!problem.empty()) return;
  Blockpanel->Ask("CreateClan", CreateClanInfo{.NameGuild = name});
}

void ClanManager::SwitchGuildInfo() {
  // Founded after the give-up, once the hall is closed: the new guild's panel does not open over
  // what the player has gone on to, and the Guild button shows it.
  const bool awaited = Blockpanel->Awaits(*GuildPanel);
  Blockpanel->Release();
  // The name is taken now: a founding panel opened again, after leaving this guild, starts empty.
  // One that was refused keeps its name, to be mended.
  GuildName->SetText("");
  CreateGuildPnl->Hide();
  GuildPanel->Hide();
  ApplyCache.clear();
  if (awaited) OpenGuildSearch();
}

void ClanManager::ClosedGuildSearch() {
  Service<session::UserAccountManager>().GuildDataSearch = false;
  GuildPanel->Hide();
  // It stands beside the hall, and an acceptance may close the hall while it is open.
  CreateGuildPnl->Hide();
  ApplyCache.clear();
}

void ClanManager::CloseHall() {
  ClosedGuildSearch();
  Service<session::MenuHub>().Menu().soundManagerBg->Closed(session::MenuMusic::Guild);
}

// Until the answer comes the lock says that it waits; without one it gives up with a word, and an
// answer after that opens nothing over what the player has gone on to.
void ClanManager::OpenGuildDetail(const std::string& gid) {
  DetailBlock->HoldForWeb();
  Start(GetProfileGuild(gid, ++detailRequest));
}

Routine ClanManager::GetProfileGuild(std::string gid, int ticket) {
  net::WebRequest request = session::DataRequest(
      GetRuntime(), "/guild/detail", {session::WebPassword(GetRuntime()), {"gid", gid}});
  co_await request.Wait();
  if (ticket != detailRequest || DetailBlock->GaveUp()) co_return;
  if (!request.HasReply()) {
    DetailBlock->GiveUpNow();
    co_return;
  }
  const auto guild = request.Reply<ClanList>();
  DetailBlock->Release();
  ClanDetail->Show();
  // A screen of a feature drawn after this one, as the land war's, would hide the view.
  if (const int place = Service<session::MenuHub>().Menu().BringForward(*ClanDetail); place >= 0) {
    detailPlace = place;
  }
  ClanDestroyObj->Hide();
  GidProfile = gid;
  ApplyBtnProfile->SetInteractable(true);
  applyAlreadyProfile->Hide();
  // A player in a guild cannot apply; no id at all is no guild, as "0" is.
  ApplyBtnProfile->Show(!Service<session::UserAccountManager>().InGuild());
  MemberListPos->Clear();
  Start(ProfileMembers(gid, ticket));
  if (guild.guildName.empty()) {
    GuildNameProfile->SetText("");
    GuildPromoProfile->SetText("");
    ClanDestroyObj->Show();
    ApplyBtnProfile->Hide();
    co_return;
  }
  GuildNameProfile->SetText(guild.guildName);
  GuildPromoProfile->SetText(guild.Promo);
  GuildlevelProfile->SetText(Lv(guild.glevel));
  ShoplevelProfile->SetText(Lv(guild.storeLevel));
  EquiplevelProfile->SetText(Lv(guild.trainLevel));
  LandProfile->SetText(std::to_string(guild.Land));
  GuildRankProfile->SetText(std::to_string(guild.WealthRank));
  GuildMemberProfile->SetText(
      fmt::format("{}/{}", guild.Member, CapOf(Service<session::SyncedConfig>(), guild.glevel)));
  flagManagerProfile->LoadStart(guild.bgId, guild.iconId);
}

void ClanManager::CloseGuildDetail() {
  ClanDetail->Hide();
  Service<session::MenuHub>().Menu().PutBack(*ClanDetail, std::exchange(detailPlace, -1));
}

// The members of a guild shown before would be listed under the next one's name.
Routine ClanManager::ProfileMembers(std::string gid, int ticket) {
  net::WebRequest request = session::DataRequest(
      GetRuntime(), "/guild/member", {session::WebPassword(GetRuntime()), {"rGid", gid}});
  co_await request.Wait();
  if (ticket != detailRequest || !request.HasList()) co_return;
  MemberListPos->Clear();
  for (const CharSimpleData& member : request.List<CharSimpleData>()) {
    auto& row = MemberListPos->Append<ListMember>("social/guild/member_row");
    row.CharId = member._id;
    row.Namev = member.charName;
    row.Positionv = member.guildPosition;
    row.PositionStr = std::string(AtOr(session::GuildPosName, member.guildPosition));
    row.Level = member.level;
    row.withStatus = false;
    row.LoadStart();
  }
}

void ClanManager::ApplyGuildProfile() {
  if (GidProfile.empty()) return;
  // The applied mark waits for the backend's answer: a refused application is no application.
  applying = GidProfile;
  ApplyBtnProfile->SetInteractable(false);
  DetailBlock->Ask("ApplyGuildSet", ApplyGuildData{.GuildId = GidProfile});
  applyNumber = DetailBlock->AskedNumber();
}

}  // namespace craterwind::social
