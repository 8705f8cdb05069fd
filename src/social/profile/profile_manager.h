// The other player's profile: the posed figure, its worn pieces, its stat totals, its partner,
// and the friend and proposal buttons. It lies over every scene; see Profiles.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "items/card/items_detail_manager.h"
#include "items/widgets/equipment_slot.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "social/profile/character_data.h"

namespace craterwind::social {

class ProfileManager : public Behaviour {
 public:
  // The character shown, or on its way; its buttons act on it.
  std::string cid;

  // Loads the profile of `cid`. A reply to an earlier opening is dropped when it comes.
  void OpenProfile();
  void ClosedProfile() { ProfilePnl->Hide(); }
  void OpenPartner();
  void AddFriend();
  void DellFriend();
  void SuccessAdd();
  void SuccessDell();
  void SwitchStat();
  // Sends a proposal to the character shown, through the card's lock: its answer is a notice.
  void SendProposal();

  // The proposal panels cover the figure while they are open.
  void ShowFigure(bool show);
  // Null before a profile has loaded.
  const CharacterData* Shown() const { return shown ? &*shown : nullptr; }
  std::string ShieldPicture() const { return ShieldImg->PictureName(); }
  Signal<> openPropose;

 private:
  void OnCreate() override;
  Routine GetProfile(std::string wanted, int ticket);
  // A notice may tell of a wedding or a divorce, which the card shows.
  void AskAgainIfShown();
  void ListData(CharacterData character);
  void Blank();
  void LoadIcons();
  void LoadCharacter();
  void totalStat();
  void FriendRequest(std::string_view event);
  void FriendAnswered(bool added);
  bool IsOwn() const;

  Bound<Object> ProfilePnl{this, "ProfilePnl"};
  Bound<ui::Button> closeProfileBtn{this, "closeProfileBtn"};
  Bound<session::RequestLock> BlockPanel{this, "ProfileBlock"};
  Bound<ui::Stage> charman1{this, "charman1"};
  Bound<Object> plate{this, "profilePlate"};
  Bound<ui::Text> nameTxt{this, "profileName"};
  Bound<ui::Text> guildTxt{this, "profileGuild"};
  Bound<ui::Text> levelTxt{this, "profileLevel"};
  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Text> OnlineText{this, "OnlineText"};
  Bound<ui::Text> infoLevel{this, "infoLevel"};
  Bound<ui::Text> infoGuild{this, "infoGuild"};
  Bound<ui::Text> infoPartner{this, "infoPartner"};
  Bound<Object> StatusOnline{this, "StatusOnline"};
  Bound<Object> StatusOffline{this, "StatusOffline"};
  Bound<ui::Button> AddBtn{this, "AddBtn"};
  Bound<ui::Button> DellBtn{this, "DellBtn"};
  Bound<ui::Button> ProposeBtn{this, "ProposeBtn"};
  // On a card that got no answer, which stood empty with nothing to tap.
  Bound<session::AskAgain> profileAgain{this, "profileAgain"};
  Bound<ui::Button> PartnerBtn{this, "PartnerBtn"};
  Bound<ui::Text> PartnerText{this, "PartnerText"};
  Bound<ui::Widget> totalRows{this, "profileTotals"};
  Bound<ui::Button> switchBtn{this, "profileSwitch"};
  Bound<items::EquipmentSlot> MountPos{this, "profileMount"};
  Bound<items::ItemsDetailManager> card{this, "profileCard"};

  std::vector<std::pair<items::Kind, Ref<items::EquipmentSlot>>> holders;
  std::optional<CharacterData> shown;
  items::Outfit outfit;
  items::Kind WeaponSwitch = items::Kind::Weapon;
  int loading = 0;  // numbers the openings
  // When an answer last swapped the friend buttons, on the runtime's clock.
  double swapped = -1;
  // The lock waits for a friend's addition or removal, or a proposal: its refusal comes as a
  // notice.
  bool friendAsked = false;
  // The request out is a proposal, whose success is a notice as well.
  bool proposalAsked = false;
  // The friend requests and proposals not yet answered, oldest first. Their answers name nobody,
  // and may come after a give-up, once another request is out, or the card shows another
  // character: the backend answers in the order asked, so each answer is the oldest's.
  struct Asked {
    std::string cid;
    bool proposal = false;
    int connection = 0;       // of the link, which took the answer with it if it has dropped since
    std::int64_t number = 0;  // among the requests sent
  };
  std::deque<Asked> asked;
  // The oldest request still owed an answer, taken; with `answers`, only if that holds for it.
  std::optional<Asked> TakeAsked(const std::function<bool(const Asked&)>& answers = {});
};

}  // namespace craterwind::social
