#include "social/rewards/daily_calendar.h"

#include <limits>

#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "social/mail/mail_manager.h"
#include "social/rewards/prizes.h"

namespace craterwind::social {
namespace {

// A cycle longer than this is not drawn past it.
constexpr int mostDays = 35;

}  // namespace

void ListReward::OnCreate() {
  GetObject().Part<ui::Button>("ClaimBtn").clicked.Connect(this, &ListReward::ClaimReward);
  // An item prize's slot is a button of its own in the middle of the card: it would take the tap.
  // On another day it shows what the item is.
  equipmentSlot->GetObject().Get<ui::Button>().clicked.Connect(this, [this] {
    if (Claimable()) return ClaimReward();
    if (mrewardManager) mrewardManager->Inspect(item);
  });
}

void ListReward::StartList() {
  focusObj->Hide();
  clearObj->Show(day < today);
  if (day == today) {
    const bool claimedToday = status == 1;
    clearObj->Show(claimedToday);
    focusObj->Show(!claimedToday);
  }
  glow->Show(focusObj->Shown());
  // Only the day to claim takes a tap: another day's card swelled under the pointer as a button
  // does and then did nothing.
  GetObject().Part<ui::Button>("ClaimBtn").SetInteractable(Claimable());
  const bool isItem = rewardType == itemPrize && item.Occupied();
  equipmentSlot->GetObject().Show(isItem);
  prizeObj->GetObject().Show(!isItem);
  if (isItem) {
    equipmentSlot->LoadStart(item);
    Prizetxt->SetText("");
  } else {
    prizeObj->SetPicture(std::string(PrizePicture(rewardType)));
    Prizetxt->SetText(Grouped(prize));
  }
  Daytxt->SetText(fmt::format("Day {}", day));
}

void ListReward::ClaimReward() {
  if (!Claimable() || !mrewardManager) return;
  mrewardManager->ClaimReward(day, *this);
}

void MRewardManager::OnCreate() {
  Service<session::MenuHub>().Menu().Offer(session::HubButton::Reward, this, RewardPanel,
                                           [this] { OpenReward(); });
  GetObject()
      .Part<ui::Button>("closeRewardBtn")
      .clicked.Connect(this, &MRewardManager::CloseReward);
  // Days that a give-up leaves empty offer to ask again where their cards would stand.
  daysAgain->Follow(*BlockPanel, [this]() -> const Object* {
    if (BlockPanel->Asked() != "GetRewardInfo" || !RewardPanel->Shown()) return nullptr;
    return &ListPos->GetObject();
  });
  daysAgain->asked.Connect(this, &MRewardManager::OpenReward);
  // A claim given up on is out still, until its answer comes: a refusal notice that comes
  // meanwhile is the claim's, and none of a request asked since.
  Service<session::SharedRefusals>().Hear(*BlockPanel, {.requests = {"ClaimReward"}});
  auto& link = Service<session::NetworkClient>();
  link.On("GetRewardInfo", this, &MRewardManager::OpenRewardData);
  link.On("ClaimSuccess", this, [this] {
    Service<session::SharedRefusals>().Answered(*BlockPanel, {"ClaimReward"});
    Service<session::MenuHub>().AlreadyBagdata = false;
    ClaimSuccess();
    MailManager::RecountOf(GetRuntime().GetWorld());  // the prize waits there
  });
  // The day has turned: its card is asked for at the next opening, or now over an open calendar,
  // which would go on offering nothing until it was closed.
  link.On("MRewardReset", this, [this] {
    alreadyLoad = false;
    if (RewardPanel->Shown()) OpenReward();
  });
  // Each arrival in the town offers the day's prize until it is claimed, unless the player is on
  // the way back to a room.
  Service<session::MenuHub>().ownSpawn.Connect(this, [this](const net::Json& spawn) {
    if (spawn.Text("roomId") == "0" && spawn.Text("droomId") == "0" && spawn.Int("rStatus") == 0) {
      OpenReward();
    }
  });
}

// The days stay empty until they come: the lock says that they wait.
void MRewardManager::OpenReward() {
  RewardPanel->Show();
  if (alreadyLoad) return;
  daysAgain->Hide();
  BlockPanel->Ask("GetRewardInfo");
}

void MRewardManager::ClaimReward(int day, ListReward& row) {
  CurrentList = row;
  BlockPanel->Ask("ClaimReward", RewardData{.rId = day});
}

// Read whole first: one bad day leaves the calendar as it was.
void MRewardManager::OpenRewardData(const net::Json& data) {
  const int RDay = data.Int("RDay");
  const int RStatus = data.Int("RStatus");
  const int DListMax = std::min(data.Int("DListMax"), mostDays);
  std::vector<RewardDay> days;
  for (int i = 1; i <= DListMax; ++i) {
    RewardDay& day =
        days.emplace_back(RewardDay{.rewardType = data.Int(fmt::format("RewardType_{}", i)),
                                    .prize = data.Int(fmt::format("Reward_{}", i))});
    if (day.rewardType == itemPrize) {
      day.kind = data.Int(fmt::format("Type_{}", i));
      day.id = data.Int(fmt::format("Num_{}", i));
    }
  }

  // A list given up on may come once a day shown was tapped, or the days were asked again: it
  // leaves the request asked since its wait, and a claim its card, drawn again, to mark at its
  // answer.
  BlockPanel->Answered({"GetRewardInfo"});
  const int claimed = BlockPanel->Asked() == "ClaimReward" && CurrentList ? CurrentList->day : 0;
  alreadyLoad = true;
  daysAgain->Hide();
  ListPos->Clear();
  CurrentList = {};
  const auto& config = Service<session::SyncedConfig>();
  int number = 0;
  Ref<ListReward> today;
  for (const RewardDay& each : days) {
    auto& row = ListPos->Append<ListReward>("social/rewards/day");
    row.mrewardManager = this;
    row.rewardType = each.rewardType;
    row.prize = each.prize;
    row.status = RStatus;
    row.day = ++number;
    // Once today's is claimed the card to mark is yesterday's; there is none before the first day
    // an int can name.
    row.today = RStatus == 1 && RDay > std::numeric_limits<int>::min() ? RDay - 1 : RDay;
    // Armour reads the helmet's grade, earrings and necklaces the ring's: they have none of their
    // own in the configuration.
    row.item = PrizeItem(config, each.kind, each.id, each.prize, items::quality::Profile);
    row.StartList();
    if (row.day == row.today) today = row;
    if (row.day == claimed) CurrentList = row;
  }
  // A cycle longer than a week runs past the window: today's card is scrolled into view.
  ListPos->ScrollToStart();
  if (today) {
    Service<ui::Desk>().Arrange();
    ListPos->Reveal(today->GetObject().Get<ui::Widget>());
  }
}

// A claim still out as the day turned is answered after the reload was asked for: its answer
// leaves the lock to the reload, whose days are the ones to tap. A day claimed again after a
// give-up is answered twice, and the first answer leaves the second its wait.
void MRewardManager::ClaimSuccess() {
  BlockPanel->Answered({"ClaimReward"});
  Service<Audio>().Play("items/reward");
  if (!CurrentList) return;
  ++CurrentList->today;
  CurrentList->status = 1;
  CurrentList->StartList();
  CurrentList = {};
}

}  // namespace craterwind::social
