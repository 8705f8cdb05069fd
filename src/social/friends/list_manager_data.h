// The friends panel: one's friends with the partner on top, the guild's members, and a search by
// name. Rows open profiles, remove friends, or ask for a divorce.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "session/player_records.h"

namespace craterwind::social {

class ListManagerData;

// What a row stands for.
enum class ListKind { Friend = 0, Member = 1, Partner = 2 };

// One row (the templates "social/friends/row" and "social/friends/partner_row").
class ListManager : public Behaviour {
 public:
  session::CListData player;
  ListKind typeList = ListKind::Member;
  Ref<ListManagerData> listManagerData;

  void LoadStart();

 private:
  void OnCreate() override;

  Bound<Object> OnlineObj{this, "OnlineObj"};
  Bound<Object> OfflineObj{this, "OfflineObj"};
  Bound<Object> DellButton{this, "DellButton"};
  Bound<Object> male{this, "male"};
  Bound<Object> female{this, "female"};
  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Text> LevelTxt{this, "LevelTxt"};
  Bound<ui::Text> Namext{this, "Namext"};
  Bound<Object> GuildLine{this, "GuildLine"};
  Bound<ui::Text> GuildTxt{this, "GuildTxt"};
  Bound<ui::Text> PosTxt{this, "PosTxt"};
};

class ListManagerData : public Behaviour {
 public:
  // The clock's value at the last fetch of each list, in seconds.
  float myListRefresh = 0;
  float myClanRefresh = 0;

  void LoadStart();
  void ClanStart();
  void SearchStart();
  void StartSearch();
  void SearchAgain();
  void LoadClose() { ListPanel->Hide(); }

  void CheckProfile(const std::string& cid);
  void DeleteList(const std::string& cid);
  void Divorce() { DivrocePanel->Show(); }
  void CloseDivorce() { DivrocePanel->Hide(); }
  void SendDivorce();
  void SuccessDell();

 private:
  void OnCreate() override;
  Routine TIMERData();
  void LoadOwn(bool asked);
  // A notice may tell of a wedding or a divorce: the divorce form closes, and the own list, which
  // shows the partner, is asked for again.
  void TakeMarriageNews();
  Routine OwnList(bool asked);
  Routine PartnerList();
  Routine AmaList();
  Routine ClanList();
  Routine SearchList(std::string text);
  void AddRows(ui::Scroll& rows, const std::vector<session::CListData>& players, ListKind kind,
               const std::string& skipped = "");
  void ShowTab(int tab);
  void ShowProposalCost();

  Bound<Object> ListPanel{this, "ListPanel"};
  Bound<Object> MyPanel{this, "MyPanel"};
  Bound<Object> ClanPanel{this, "ClanPanel"};
  Bound<Object> SearchPanel{this, "SearchPanel"};
  Bound<ui::Scroll> MyListPos{this, "MyListPos"};
  Bound<ui::Scroll> ClanPos{this, "ClanPos"};
  Bound<ui::Scroll> SearchPos{this, "SearchPos"};
  Bound<ui::Text> noFriends{this, "noFriends"};
  Bound<ui::Text> noGuildMates{this, "noGuildMates"};
  Bound<ui::Text> noMatches{this, "noMatches"};
  // In a list's well that the lock gave up on, which stood empty with nothing to tap.
  Bound<session::AskAgain> ownAgain{this, "ownAgain"};
  Bound<session::AskAgain> clanAgain{this, "clanAgain"};
  Bound<session::AskAgain> searchAgain{this, "searchAgain"};
  Bound<ui::InputField> SearchField{this, "SearchField"};
  Bound<Object> DivrocePanel{this, "DivrocePanel"};
  Bound<ui::Text> DivorceTxt{this, "DivorceTxt"};
  Bound<ui::Text> PriceProposal{this, "PriceProposal"};
  Bound<Object> proposalCost{this, "proposalCost"};
  Bound<session::RequestLock> BlockPanel{this, "ListBlock"};

  float UpdateAt = 0;      // seconds of the clock between two fetches of a list
  float stillCounter = 0;  // the clock
  float TimeUpdate = 0;    // its step
  // The removals, by friend, and divorces (no friend) on their way, oldest first: the backend
  // answers in that order, a removal by "SuccessDellR" or a refusal, a divorce by a notice either
  // way.
  struct Asked {
    bool divorce = false;
    std::string cid;
    std::int64_t number = 0;  // among the requests sent
  };
  std::deque<Asked> asked;
  // A removal or a divorce is out: its refusal comes as a notice.
  bool noticeOwed = false;
  // A later fetch of a list replaces an earlier one, whose answer could come after its own.
  RoutineHandle ownList, clanList, search;
  std::string searched;   // the name asked for last, which "Ask again" asks for again
  bool listCame = false;  // whether the own list's last request was answered
  bool ownAsked = false;  // whether the player asked for the own list's last fetch
};

}  // namespace craterwind::social
