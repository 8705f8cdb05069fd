// The mailbox: where market proceeds and returns, rings, rewards and gifts wait to be claimed. It
// keeps the mail badge of the hub (slot 0), which counts every letter of the last inbox.
#pragma once

#include <deque>
#include <string>

#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "engine/ui/notice.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "items/card/items_detail_manager.h"
#include "items/widgets/equipment_slot.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"
#include "social/mail/mail_list.h"

namespace craterwind::social {

class MailManager;

// The amount of a letter that carries one.
class IconTreasure : public Behaviour {
 public:
  int Amount = 0;
  void loadStart() { AmountText->SetText(Grouped(Amount)); }

 private:
  Bound<ui::Text> AmountText{this, "AmountText"};
};

// One letter.
class MailListManager : public Behaviour {
 public:
  items::Item BagItemDic;  // the attached item of an item letter
  std::string IdList;
  int actionType = 0;
  int prizeAmount = 0;
  int prizeType = 0;
  int status = 0;
  Ref<MailManager> mailManager;

  void LoadStart();
  void ClaimInbox();

 private:
  void OnCreate() override;

  Bound<ui::Button> ClaimBtn{this, "ClaimBtn"};
  Bound<ui::Widget> RewardPos{this, "RewardPos"};
  Bound<ui::Image> logoBack{this, "logoBack"};
  Bound<ui::Image> logoIcon{this, "logoIcon"};
  Bound<ui::Text> mailNameText{this, "mailNameText"};
  Bound<ui::Text> mailMsgText{this, "mailMsgText"};
};

// On the object named "MailScript".
class MailManager : public Behaviour {
 public:
  int UnreadMsg = 0;

  // Raises the badge of the mailbox of that world, if it has one.
  static void NotifyOf(const World& world);
  // Loads the inbox of that world's mailbox again, so that its badge counts the letters that a
  // claim has just sent, however many they are.
  static void RecountOf(const World& world);

  void OpenMail();
  void CloseMail() { MailPanel->Hide(); }
  // One more letter is on its way.
  void Notification();
  void ClaimInbox(const std::string& id, int actionType);
  void ClaimSuccess();
  // Shows a letter's item on the card, to look at only: it is not in the bag yet.
  void Inspect(const items::Item& item) { ItemDetail->LoadStart(item, {.isInShop = true}); }

  void MailDeleted();
  void NoSlot() { Answered("Bag is Full"); }
  void NotValid() { Answered("Not Valid"); }

 private:
  void OnCreate() override;
  Routine GetMailList(bool asked = false);
  void ListData(const std::vector<MailList>& mails);
  void Answered(std::string notice);
  // The oldest claim, which the answer that came is for. The lock lets go once no claim is left
  // out, if it still waits for one: after a give-up it may be the inbox's, or a later claim's,
  // whose own answer is still to come.
  std::string TakeClaim();
  void StartSuccess(std::string Errorstring);
  void ShowBadge(bool show);

  Bound<Object> MailPanel{this, "MailPanel"};
  Bound<ui::Scroll> MailPos{this, "MailPos"};
  Bound<Object> noMail{this, "noMail"};
  Bound<session::AskAgain> mailAgain{this, "mailAgain"};
  Bound<session::RequestLock> Blockpanel{this, "Blockpanel"};
  Bound<ui::Notice> SuccesText{this, "SuccesText"};
  Bound<items::ItemsDetailManager> ItemDetail{this, "mailCard"};

  // The letters claimed and not answered yet, oldest first: the backend answers in the order of
  // the claims.
  std::deque<std::string> claiming;
  // Whether the lock waits for a claim, rather than for the inbox.
  bool claimWaits = false;
  RoutineHandle loading;
  bool awaited = false;  // whether the loading inbox is one that the player waits for
};

}  // namespace craterwind::social
