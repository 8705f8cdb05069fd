// The guild hall of one without a guild: the list and the search, the selected guild's detail with
// its apply button, founding a guild, and the guild profile view that the boards open. The own
// guild is GuildData; both answer to the hub's guild button, which asks the backend which to show.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "avatar/flag_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/notice.h"
#include "engine/ui/scroll.h"
#include "net/http.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "social/boards/rank_data.h"

namespace craterwind::social {

class ClanManager;

// One listed guild (the template "social/guild/guild_row").
class GdEntryMan : public Behaviour {
 public:
  Ref<ClanManager> clanManager;
  ClanList guild;
  int memberMax = 0;

  void LoadStart();
  void Displayer();
  void HideFocus() { Focus->Hide(); }

 private:
  void OnCreate() override;

  Bound<ui::Text> gNameTxt{this, "gNameTxt"};
  Bound<ui::Text> gLevelTxt{this, "gLevelTxt"};
  Bound<ui::Text> gMemberTxt{this, "gMemberTxt"};
  Bound<ui::Text> gRankTxt{this, "gRankTxt"};
  Bound<avatar::FlagManager> flag{this, "rowFlag"};
  Bound<Object> Focus{this, "Focus"};
};

class ClanManager : public Behaviour {
 public:
  int DataUp = 0;  // sent with "GuildBtn" and "Donate"

  // The hub's guild button, and again after joining or founding: "YesGuild" or "NoGuildData".
  void OpenGuildSearch();
  void OpenGuildList();
  void SearchStart();
  // Selects the row of `keep` when it is listed, or else the first.
  void ListData(const std::vector<ClanList>& guilds, const std::string& keep = {});
  void Select(GdEntryMan& row);
  void ApplyGuild();
  void AppConfirm(const std::string& gid);
  void CreateClan();
  void CloseCreateeClan();
  void CreateClanSubmit();
  void SwitchGuildInfo();
  void DuplicateError() { ErrorText->SetText("The Guild Name Already Taken!"); }
  void ClosedGuildSearch();
  // By the player, who goes back to the town.
  void CloseHall();
  void OpenGuildDetail(const std::string& gid);
  void CloseGuildDetail();
  void ApplyGuildProfile();

 private:
  void OnCreate() override;
  // The hall as the backend sends the player there: empty, while its list is asked for.
  void OpenHall();
  // No rows, no details, and nothing chosen.
  void ClearHall();
  // A hall that no list has filled since it opened offers to ask again where the guilds would
  // stand.
  void OfferListAgain();
  void DisplayDetail();
  void ApplicationRefused();
  Routine Fetch(std::string path, net::Form form);
  // The last list or search asked again, without holding the hall.
  Routine Relist(std::string keep);
  Routine GetProfileGuild(std::string gid, int ticket);
  Routine ProfileMembers(std::string gid, int ticket);

  Bound<Object> GuildPanel{this, "GuildPanel"};
  Bound<ui::Scroll> gdPoint{this, "gdPoint"};
  Bound<ui::InputField> SearchField{this, "SearchField"};
  Bound<ui::Text> GuildNameDetail{this, "GuildNameDetail"};
  Bound<ui::Text> GuildlevelDetail{this, "GuildlevelDetail"};
  Bound<ui::Text> ShoplevelDetail{this, "ShoplevelDetail"};
  Bound<ui::Text> EquiplevelDetail{this, "EquiplevelDetail"};
  Bound<ui::Text> LandDetail{this, "LandDetail"};
  Bound<ui::Text> GuildRankDetail{this, "GuildRankDetail"};
  Bound<ui::Text> GuildMemberDetail{this, "GuildMemberDetail"};
  Bound<ui::Text> LeaderDetail{this, "LeaderDetail"};
  Bound<avatar::FlagManager> FlagPos{this, "FlagDetail"};
  Bound<Object> DetailBox{this, "DetailBox"};
  Bound<Object> noGuilds{this, "noGuilds"};
  Bound<session::AskAgain> guildsAgain{this, "guildsAgain"};
  Bound<ui::Button> ApplyBtn{this, "ApplyBtn"};
  Bound<Object> ApplyConfirm{this, "ApplyConfirm"};
  Bound<ui::Button> CreateBtn{this, "CreateBtn"};
  Bound<Object> CreateGuildPnl{this, "CreateGuildPnl"};
  Bound<ui::InputField> GuildName{this, "GuildName"};
  Bound<ui::Text> ErrorText{this, "ErrorText"};
  Bound<ui::Text> GuildCostTxt{this, "GuildCostTxt"};
  Bound<Object> ClanDetail{this, "ClanDetail"};
  Bound<ui::Text> GuildNameProfile{this, "GuildNameProfile"};
  Bound<ui::Text> GuildPromoProfile{this, "GuildPromoProfile"};
  Bound<ui::Text> GuildlevelProfile{this, "GuildlevelProfile"};
  Bound<ui::Text> ShoplevelProfile{this, "ShoplevelProfile"};
  Bound<ui::Text> EquiplevelProfile{this, "EquiplevelProfile"};
  Bound<ui::Text> LandProfile{this, "LandProfile"};
  Bound<ui::Text> GuildRankProfile{this, "GuildRankProfile"};
  Bound<ui::Text> GuildMemberProfile{this, "GuildMemberProfile"};
  Bound<avatar::FlagManager> flagManagerProfile{this, "flagManagerProfile"};
  Bound<ui::Button> ApplyBtnProfile{this, "ApplyBtnProfile"};
  Bound<Object> applyAlreadyProfile{this, "applyAlreadyProfile"};
  Bound<Object> ClanDestroyObj{this, "ClanDestroyObj"};
  Bound<ui::Scroll> MemberListPos{this, "MemberListPos"};
  Bound<session::RequestLock> Blockpanel{this, "HallBlock"};
  // The profile view's, which the boards open over their own panel.
  Bound<session::RequestLock> DetailBlock{this, "DetailBlock"};
  Bound<ui::Notice> SuccessText{this, "HallNotice"};

  std::map<std::string, int> ApplyCache;  // 1 applied to in this list
  ClanList detail;
  int guildMemberMaxDetail = 0;
  bool alreadyGdFocus = false;
  Ref<GdEntryMan> ShadowgdEntryMan;
  std::string GidProfile;
  // The guild of an application not yet answered.
  std::string applying;
  std::int64_t applyNumber = 0;  // of the application among the requests sent
  std::string listPath;          // and what the last list or search asked
  net::Form listForm;
  int listRequest = 0;    // each list or search numbers its request; older answers are dropped
  int detailRequest = 0;  // and each profile view its own
  // Where the guild's screen stood among the hub's before a profile view was drawn over a screen
  // drawn after it, as the land war's caravan ranking, which stands in front again as it closes.
  int detailPlace = -1;
};

}  // namespace craterwind::social
