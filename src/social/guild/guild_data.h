// The own guild's panel: its data, and six tabs: members with their ranks and the officers' tools,
// the facilities and their upgrades, the flag, donations with the log, applicants, and the
// settings where one resigns or quits. Who is offered what is session/guild_ranks.h.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "avatar/flag_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/notice.h"
#include "engine/ui/scroll.h"
#include "net/json.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"

namespace craterwind::social {

class GuildData;

// One member (the template "social/guild/member_row"), of the own guild or of a profile view.
class ListMember : public Behaviour {
 public:
  Ref<GuildData> clanManager;  // empty in a guild's profile view, which offers no tools
  std::string CharId, Namev, PositionStr, Status;
  int Positionv = 0, Contribution = 0, StatusInt = 0, Level = 0;
  bool withStatus = true;  // contribution and online mark

  void LoadStart();
  // A promotion, a demotion or a hand-over moved the member.
  void ShowRank(int position, std::string title);

 private:
  void OnCreate() override;

  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Text> LevelTxt{this, "LevelTxt"};
  Bound<ui::Text> NameTxt{this, "NameTxt"};
  Bound<ui::Text> PositionTxt{this, "PositionTxt"};
  Bound<ui::Text> ContributionTxt{this, "ContributionTxt"};
  Bound<ui::Text> StatusTxt{this, "StatusTxt"};
  Bound<Object> contributionBox{this, "contributionBox"};
};

// One applicant (the template "social/guild/applicant_row").
class AppList : public Behaviour {
 public:
  Ref<GuildData> clanManager;
  std::string CharId, Namev;
  int Gender = 1, Level = 0;

  void LoadStart();

 private:
  void OnCreate() override;

  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Text> LevelTxt{this, "LevelTxt"};
  Bound<ui::Text> NameTxt{this, "NameTxt"};
  Bound<ui::Text> GenderTxt{this, "GenderTxt"};
};

class GuildData : public Behaviour {
 public:
  static constexpr int tabs = 6;
  static constexpr int facilities = 4;
  static constexpr int donationStep = 50;
  static constexpr int flagLockSeconds = 15;
  static constexpr int ranks = 11;

  // "YesGuild".
  void OpenGuildData(const net::Json& data);
  void OpenData(int tab);
  void GetMember(const net::Json& data);
  void ShowOption(ListMember& row);
  void HideOption();
  void CheckProfile2(const std::string& cid);
  void Accept(AppList& row);
  void Reject(AppList& row);
  void ClosedGuildData();

 private:
  void OnCreate() override;
  void Listen();
  void ListenForPages();
  // The tabs' lists, asked for under their locks.
  void AskMembers();
  void AskDonations();
  void AskApplicants();
  // Shows or hides the empty applicants tab's word, which fits the own rank.
  void SayNobodyApplies(bool shown);
  void AskList(session::RequestLock& lock, session::AskAgain& again, const ui::Scroll& rows,
               std::string_view event, const net::Json& data = {});
  void OfferAgainWhenEmpty();
  void ListenForRefusals();
  void ListenForRankChanges();
  void ListenForSettings();
  void ListenForLeaving();
  bool Heard() const;
  void Error(std::string text);
  void Success(std::string text);
  // The officers' tools that the own rank offers outside the tabs, once it is known or changes.
  void OfferRankTools();
  // The own rank changed: the tools and the own row follow it.
  void TakeRank(int position, std::string title);
  // The session's, which the town's figure, the member list and every rank change that reaches
  // the player tell, and a kick or a quit forgets: a panel that kept its own rank offered a new
  // guild the tools of the old one, and an officer new in the town none until the list came.
  int MyPosition() const;
  // Takes the oldest charge, which the answer that came is for: its member, or none for an
  // acceptance.
  std::string NextCharged();
  // An acceptance's own answer takes it, if it is the oldest: others answer no acceptance.
  void TakeAcceptance();
  // A list of the applicants came: the oldest rejection's answer, or that of the list asked for.
  void TakeApplicants();
  // Whether an acceptance or a rejection of the applicant is still out: the row went at the tap,
  // and a list that the backend made before it heard the tap would bring it back.
  bool Tapped(const std::string& applicant) const;
  // Sends a request for a list or the log, without a wait: the refusals of a kick refuse it too.
  void Fetch(std::string_view event, const net::Json& data = {});
  // Its answer came.
  void TakeFetch(std::string_view event);
  // Takes the oldest charge if it is a list's, which the refusal that came is for: its well waits
  // no more, unless the same list was asked for again since.
  bool TakeRefusedList();
  // Holds the panel and sends a request that names no member: an upgrade, a setting, a
  // resignation or a leave.
  void AskSetting(std::string_view event, const net::Json& data);
  // Holds the panel and sends a charge of the member chosen.
  void AskCharge(std::string_view event, const net::Json& data);
  // The oldest request that names no member, answered by its own success.
  void TakeSetting();
  // The answer that came lets go of the panel, unless a request asked after it is still out: the
  // lock waits for that one by now.
  void LetGo();
  void ShowMemberCount();
  // The own name plate names the rank as the town names everyone's, whatever the guild calls it.
  void ShowOwnPlate(const std::string& guild, int position);
  void PromoteMember(std::string_view event);
  void KickMember();
  void LeaderConfirm();
  void ResignConfirm();
  void QuitConfirm();
  void ApplicantList(const net::Json& data);
  void GetDataLog(const net::Json& data);
  void ChangeDonation(int step);
  void CheckDonate();
  void SubmitDonate();
  void UpdateUpgrade(const net::Json& data);
  void ShowFacility(int facility, int level, int requirement);
  void UpdateFlagSetting();
  // The notice, the description and the rank titles.
  void OpenNoticeEditor();
  void UpdateNotiSetting();
  void UpdatePromoSetting();
  void OpenTitles();
  void UpdateTitleSetting();
  void UpdateNoti(const net::Json& data);
  void UpdatePromo();
  void UpdateTitle();
  // The guild's own title of a rank, or the usual one.
  const std::string& TitleOf(int rank) const;
  // What the hand-over or the resignation makes of the own rank, and the word that confirms it.
  std::string SteppingDown(std::string_view word) const;
  Routine FlagCountdown();

  Bound<Object> GuildData_{this, "GuildDataPanel"};
  Bound<ui::Text> GuildNameTxt{this, "GuildNameTxt"};
  Bound<ui::Text> GuildLevelTxt{this, "GuildLevelTxt"};
  Bound<ui::Text> GuildMemberTxt{this, "GuildMemberTxt"};
  Bound<ui::Text> GuildRankTxt{this, "GuildRankTxt"};
  Bound<ui::Text> LandTxt{this, "LandTxt"};
  Bound<ui::Text> GuildWealthTxt{this, "GuildWealthTxt"};
  Bound<ui::Text> ExchangeText{this, "ExchangeText"};
  Bound<avatar::FlagManager> FlagInData{this, "FlagInData"};
  Bound<avatar::FlagManager> FlagInSetting{this, "FlagInSetting"};
  Bound<ui::Scroll> MemberListContent{this, "MemberListContent"};
  Bound<ui::Scroll> AppListPos{this, "AppListPos"};
  Bound<ui::Scroll> DonationPos{this, "DonationPos"};
  Bound<Object> HiddenOption{this, "HiddenOption"};
  Bound<ui::Text> OptionName{this, "OptionName"};
  Bound<Object> KickPanel{this, "KickPanel"};
  Bound<ui::Text> KickNameTxt{this, "KickNameTxt"};
  Bound<Object> LeaderPanel{this, "LeaderPanel"};
  Bound<ui::Text> LeaderNameTxt{this, "LeaderNameTxt"};
  Bound<ui::Text> LeaderRankTxt{this, "LeaderRankTxt"};
  Bound<ui::InputField> LeaderInput{this, "LeaderInput"};
  Bound<ui::Text> ErrorLeaderTxt{this, "ErrorLeaderTxt"};
  Bound<Object> GuildQuit{this, "GuildQuit"};
  Bound<Object> GuildResign{this, "GuildResign"};
  Bound<ui::Text> ResignRankTxt{this, "ResignRankTxt"};
  Bound<Object> GuildLogo{this, "GuildLogo"};
  Bound<ui::Text> noApplicants{this, "noApplicants"};
  Bound<ui::InputField> QuitInput{this, "QuitInput"};
  Bound<ui::Text> ErrorQuitTxt{this, "ErrorQuitTxt"};
  Bound<ui::InputField> ResignInput{this, "ResignInput"};
  Bound<ui::Text> ErrorResignTxt{this, "ErrorResignTxt"};
  Bound<ui::Dropdown> BgDropDown{this, "BgDropDown"};
  Bound<ui::Dropdown> SymbolDropDown{this, "SymbolDropDown"};
  Bound<ui::Button> updateFlagBtn{this, "updateFlagBtn"};
  Bound<ui::Text> updateFlagLabel{this, "updateFlagLabel"};
  Bound<ui::Text> DonateGem{this, "DonateGem"};
  Bound<Object> ConfirmDonate{this, "ConfirmDonate"};
  Bound<ui::Text> ConfirmGemValue{this, "ConfirmGemValue"};
  Bound<ui::Text> ExchangeGemValue{this, "ExchangeGemValue"};
  Bound<Object> ConfirmUpgrade{this, "ConfirmUpgrade"};
  Bound<ui::Text> ConfirmUpgradeTxt{this, "ConfirmUpgradeTxt"};
  Bound<session::RequestLock> Blockpanel{this, "GuildBlock"};
  Bound<session::RequestLock> BlockPnl{this, "DonateBlock"};
  Bound<session::RequestLock> HallBlock{this, "HallBlock"};
  // Over the wells of the tabs' lists only, whose tabs' buttons stay free while an empty well is
  // asked for; a give-up that leaves a well empty offers to ask again.
  Bound<session::RequestLock> MembersBlock{this, "MembersBlock"};
  Bound<session::RequestLock> DonationsBlock{this, "DonationsBlock"};
  Bound<session::RequestLock> ApplicantsBlock{this, "ApplicantsBlock"};
  Bound<session::AskAgain> membersAgain{this, "membersAgain"};
  Bound<session::AskAgain> donationsAgain{this, "donationsAgain"};
  Bound<session::AskAgain> applicantsAgain{this, "applicantsAgain"};
  Bound<ui::Notice> ErrorTextData{this, "GuildError"};
  Bound<ui::Text> GuildNoticeTxt{this, "GuildNoticeTxt"};
  Bound<ui::Button> editNoticeBtn{this, "editNoticeBtn"};
  Bound<Object> NoticePanel{this, "NoticePanel"};
  Bound<ui::InputField> NotiTextInput{this, "NotiTextInput"};
  Bound<ui::InputField> PromoTextInput{this, "PromoTextInput"};
  Bound<Object> GuildTitles{this, "GuildTitles"};
  Bound<Object> TitlesPanel{this, "TitlesPanel"};
  Bound<ui::Text> ErrorTitleTxt{this, "ErrorTitleTxt"};
  Bound<ui::Notice> SuccessText{this, "GuildSuccess"};

  Ref<ListMember> Mylist;
  std::string ClanId, ClanguildName;
  int ClanGuildWealth = 0, Clanmember = 0, ClanmemberMax = 0, Clanwrank = 0, ClaniconId = 0,
      ClanbgId = 0, LandOwn = 0;
  std::array<int, facilities> levels{};        // guild, store, training ground, smithy
  std::array<int, facilities> requirements{};  // the wealth of each one's next level
  int DataMemUp = 0;
  std::string notice, promo, pendingPromo;
  // By rank, 3 to 10 used; what the titles editor sends, kept until "UpdateTitle" confirms it.
  std::array<std::string, ranks> TitleLeader{}, pendingTitles{};
  // The member chosen in the option menu.
  std::string IdCharTox, NameTox;
  int PositionTox = 0;
  Ref<ListMember> ToDestroy;
  // The members kicked, promoted, demoted or handed the guild and not answered yet, oldest first:
  // the backend answers in that order, and after a give-up another may have been tapped since.
  // The acceptances and rejections stand among them, as the same refusals answer them too, and so
  // do the panel's other requests, whose answers name nothing either.
  struct Charge {
    std::string member;
    bool acceptance = false;
    bool setting = false;  // a request that names no member
    std::string fetched;   // the event of a list or the log asked for, that the panel waits not for
    bool rejection = false;
    std::string applicant;    // of an acceptance or a rejection, which the panel waits not for
    std::int64_t number = 0;  // as the hall's lock numbers what it sends
  };
  std::deque<Charge> charged;
  int shownTab = 0;
  // Whether the applicants tab was opened, or last changed, by a rank that sees them.
  bool applicantsShown = false;
  int curentint = 0;
  int UpgradeIdG = 0;
  RoutineHandle flagLock;
};

}  // namespace craterwind::social
