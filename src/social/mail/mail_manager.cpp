#include "social/mail/mail_manager.h"

#include <algorithm>
#include <utility>

#include "engine/device/audio.h"
#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "session/web_requests.h"
#include "social/market/listing.h"

namespace craterwind::social {
namespace {

using session::Badge;
using session::MailKind;
using session::NetworkClient;

constexpr float noticeSeconds = 1;
constexpr int claimable = 0;  // the Status of a letter that has not been claimed

}  // namespace

void MailListManager::OnCreate() { ClaimBtn->clicked.Connect(this, &MailListManager::ClaimInbox); }

// A kind outside the tables draws a plain row, which can still be claimed: the backend decides.
void MailListManager::LoadStart() {
  const std::optional<MailKind> kind = session::MailKindOf(actionType);
  const MailLook look = LookOf(actionType);
  logoBack->SetPicture(fmt::format("ui/round_button?main={}", look.color));
  logoIcon->SetPicture(look.icon);
  mailNameText->SetText(kind ? std::string(At(session::InboxName, actionType)) : "");
  // A gift may bring an amount instead of an item: the rewards' coins, gems and polygons. Its
  // kind's message would call it equipment.
  const bool amountGift =
      kind && session::CarriesItem(*kind) && !BagItemDic.Occupied() && prizeAmount > 0;
  const std::string_view giftWords = amountGift ? AmountGiftWords(prizeType) : "";
  mailMsgText->SetText(!giftWords.empty() ? std::string(giftWords)
                       : kind             ? std::string(At(session::InboxMsg, actionType))
                                          : "");
  // A personal letter has no message: its title then stands alone in the middle of the row.
  mailMsgText->Show(!mailMsgText->GetText().empty());
  RewardPos->Clear();
  if (!kind) return;

  if (session::CarriesItem(*kind) && !amountGift) {
    auto& slot = RewardPos->Append<items::EquipmentSlot>("items/slot");
    slot.LoadStart(BagItemDic);
    slot.clicked.Connect(this, [this] {
      if (mailManager) mailManager->Inspect(BagItemDic);
    });
    ClaimBtn->SetInteractable(status == claimable);
  } else if (session::CarriesAmount(*kind) || amountGift) {
    const std::string_view icon = amountGift ? CurrencyIcon(prizeType) : look.currency;
    auto& amount =
        RewardPos->Append<IconTreasure>("social/mail/amount", {{"icon", std::string(icon)}});
    amount.Amount = prizeAmount;
    amount.loadStart();
  }
}

void MailListManager::ClaimInbox() {
  if (mailManager) mailManager->ClaimInbox(IdList, actionType);
}

void MailManager::NotifyOf(const World& world) {
  if (const Ref<MailManager> mail = world.FindByType<MailManager>()) mail->Notification();
}

void MailManager::RecountOf(const World& world) {
  if (const Ref<MailManager> mail = world.FindByType<MailManager>()) {
    mail->loading = mail->Start(mail->GetMailList());
  }
}

void MailManager::OnCreate() {
  Service<session::MenuHub>().Menu().Offer(session::HubButton::Mail, this, MailPanel,
                                           [this] { OpenMail(); });
  GetObject().Part<ui::Button>("closeMailBtn").clicked.Connect(this, &MailManager::CloseMail);
  // A give-up that leaves no letter shown offers to ask again where the letters would stand; an
  // empty box that the last list showed may have letters by now.
  mailAgain->emptyWord = noMail;
  mailAgain->Follow(*Blockpanel, [this] { return &MailPos->GetObject(); });
  mailAgain->asked.Connect(this, [this] { loading = Start(GetMailList(true)); });
  auto& link = Service<NetworkClient>();
  link.On("MailDeleted", this, &MailManager::MailDeleted);
  link.On("NoSLot", this, &MailManager::NoSlot);
  link.On("NotValid", this, &MailManager::NotValid);
  // A wedding is told only by a green notice, and sends each spouse a ring: the inbox is counted
  // again on such a notice, or the letter would wait unseen until the next menu scene.
  // A garbled colour is the notice's to report; here it counts for nothing.
  link.On("ErrorData", this, [this](const net::Json& data) {
    const std::optional<int> color = data.Has("Color") ? data.At("Color").AsInt() : std::nullopt;
    if (color == static_cast<int>(session::NoticeColor::Success)) loading = Start(GetMailList());
  });
  // So that the badge is right before the mailbox is ever opened.
  loading = Start(GetMailList());
}

void MailManager::OpenMail() {
  MailPanel->Show();
  loading = Start(GetMailList(true));
}

void MailManager::Notification() {
  ++UnreadMsg;
  ShowBadge(true);
}

// A later load replaces an earlier one, whose rows would come on top of its own. While one that
// the player asked for is out, the lock says that it waits, and without an answer it gives up by
// itself and says so.
Routine MailManager::GetMailList(bool asked) {
  loading.Stop();
  if (asked) {
    awaited = true;
    claimWaits = false;
    mailAgain->Hide();
    Blockpanel->HoldForWeb();
  }
  net::WebRequest request = session::DataRequest(
      GetRuntime(), "/mail/inbox",
      {session::WebPassword(GetRuntime()), {"cid", Service<session::UserAccountManager>().Cid}});
  co_await request.Wait();
  if (!request.HasList()) {
    if (std::exchange(awaited, false)) Blockpanel->GiveUpNow();
    co_return;
  }
  const std::vector<MailList> mails = request.List<MailList>();
  if (std::exchange(awaited, false)) Blockpanel->Release();
  ListData(mails);
}

void MailManager::ListData(const std::vector<MailList>& mails) {
  UnreadMsg = 0;
  mailAgain->Hide();
  MailPos->Clear();
  const auto& config = Service<session::SyncedConfig>();
  for (const MailList& mail : mails) {
    ++UnreadMsg;
    ShowBadge(true);
    auto& row = MailPos->Append<MailListManager>("social/mail/row");
    row.mailManager = this;
    const std::optional<MailKind> kind = session::MailKindOf(mail.ActionType);
    if (kind && session::CarriesItem(*kind)) {
      row.BagItemDic = RowItem(mail);
      // Hair, eyes and the nameless kinds read a cape's; without an entry the frame is plain.
      row.BagItemDic.Quality = items::ItemQuality(
          config, row.BagItemDic.TypeClass, row.BagItemDic.EquipmenId, items::quality::Catalogue);
    }
    if (kind && (session::CarriesAmount(*kind) || mail.Prize > 0)) {
      row.prizeAmount = mail.Prize;
      row.prizeType = mail.PrizeType;
    }
    row.actionType = mail.ActionType;
    row.IdList = mail._id;
    row.status = mail.Status;
    row.LoadStart();
  }
  MailPos->ScrollToStart();
  noMail->Show(mails.empty());
  if (mails.empty()) {
    UnreadMsg = 0;
    ShowBadge(false);
  }
}

void MailManager::ClaimInbox(const std::string& id, int actionType) {
  claiming.push_back(id);
  claimWaits = true;
  Blockpanel->Ask("ClaimInbox", InboxData{.IdList = id, .ActionType = actionType});
}

void MailManager::ClaimSuccess() {
  Blockpanel->Release();
  StartSuccess("Claim Success");
}

std::string MailManager::TakeClaim() {
  std::string id;
  if (!claiming.empty()) {
    id = std::move(claiming.front());
    claiming.pop_front();
  }
  if (claiming.empty() && std::exchange(claimWaits, false)) Blockpanel->Release();
  return id;
}

void MailManager::MailDeleted() {
  // The letter's row, as the last list drew it. A letter claimed again after a give-up may be
  // answered twice, as one claim sent twice, and a list loaded meanwhile may no longer hold it:
  // either way it was counted already.
  const std::string id = TakeClaim();
  const auto rows = MailPos->GetObject().FindAllBelow<MailListManager>();
  const auto row = std::ranges::find_if(rows, [&](const MailListManager* each) {
    return each->IdList == id && !each->GetObject().Doomed();
  });
  if (id.empty() || row == rows.end()) return;
  (*row)->GetObject().Destroy();
  // An answer after the give-up may find the mailbox closed: it says nothing over the town.
  if (MailPanel->Shown()) {
    StartSuccess("Claim Success");
    Service<Audio>().Play("social/mail/claim");
  }
  UnreadMsg = std::max(0, UnreadMsg - 1);
  ShowBadge(UnreadMsg > 0);
  // The inbox lists only the newest letters: once they are claimed, it is asked for the next, and
  // says that none is left only when it lists none.
  if (UnreadMsg == 0) loading = Start(GetMailList());
}

void MailManager::Answered(std::string notice) {
  TakeClaim();
  StartSuccess(std::move(notice));
  Service<Audio>().Play("ui/error");
}

void MailManager::StartSuccess(std::string Errorstring) {
  SuccesText->Flash(std::move(Errorstring), noticeSeconds);
}

void MailManager::ShowBadge(bool show) {
  auto& alarms = *Service<session::MenuHub>().Menu().alarmManager;
  if (show) {
    alarms.AlarmNotice(Badge::Mail, UnreadMsg);
  } else {
    alarms.AlarmOff(Badge::Mail, UnreadMsg);
  }
}

}  // namespace craterwind::social
