#include "social/rewards/tier_rewards.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "items/widgets/equipment_slot.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"
#include "social/mail/mail_manager.h"
#include "social/rewards/prizes.h"

namespace craterwind::social {
namespace {

using session::Badge;
using session::HubButton;
using session::SyncedConfig;

template <std::size_t N>
int Entry(const std::array<int, N>& table, int tier) {
  return AtOr(table, tier, 0);
}

const std::array<TierPanel, 3> panels{{
    {.name = "level",
     .thresholds = {1, 5, 10, 20, 30, 40, 50},
     .itemsPerTier = 4,
     .badge = Badge::LevelRewards,
     .button = HubButton::LReward,
     .claimEvent = "ClaimLevelReward",
     .claimedKey = "lclaimed",
     .title = "Level Rewards",
     .counterLabel = "Your level",
     .need = "at level {}",
     .items = &SyncedConfig::LevelReward,
     .coin = [](const SyncedConfig& c, int tier) { return Entry(c.LevelRewardCoin, tier); },
     .polygons = [](const SyncedConfig& c, int tier) { return Entry(c.LevelRewardPoly, tier); }},
    {.name = "purchase",
     .thresholds = {1, 25000, 50000, 100000},
     .itemsPerTier = 5,
     .energy = true,
     .badge = Badge::PurchaseRewards,
     .button = HubButton::PReward,
     .claimEvent = "ClaimPurchaseReward",
     .claimedKey = "claimed",
     .title = "Top-up Rewards",
     .counterLabel = "Purchased",
     .need = "at {} purchased",
     .items = &SyncedConfig::PurchaseReward,
     .coin = [](const SyncedConfig& c, int tier) { return Entry(c.PurchaseRewardCoin, tier); },
     .polygons = [](const SyncedConfig& c, int tier) { return Entry(c.PurchaseRewardPoly, tier); }},
    {.name = "spend",
     .thresholds = {1000, 5000, 10000, 25000, 50000, 100000},
     .itemsPerTier = 4,
     .badge = Badge::SpendRewards,
     .button = HubButton::SReward,
     .claimEvent = "ClaimSpendReward",
     .claimedKey = "sclaimed",
     .title = "Spending Rewards",
     .counterLabel = "Gems spent",
     .need = "at {} gems spent",
     .items = &SyncedConfig::SpendReward,
     .coin = [](const SyncedConfig& c, int tier) { return Entry(c.SpendRewardCoin, tier); },
     .polygons = [](const SyncedConfig& c, int tier) { return Entry(c.SpendRewardPoly, tier); }},
}};

int Value(const session::Dictionary<int>& table, const std::string& key) {
  const int* value = table.Find(key);
  return value == nullptr ? 0 : *value;
}

}  // namespace

const TierPanel* TierPanelNamed(std::string_view name) {
  const auto panel = std::ranges::find(panels, name, &TierPanel::name);
  return panel == panels.end() ? nullptr : &*panel;
}

void TierRewardManager::Read(Attributes& xml) {
  const auto name = xml.Get<std::string>("tiers");
  panel = TierPanelNamed(name);
  if (panel == nullptr) Fail("no tier panel is named \"{}\"", name);
}

void TierRewardManager::OnCreate() {
  Service<session::MenuHub>().Menu().Offer(panel->button, this, RewardPanel,
                                           [this] { OpenReward(); });
  GetObject().Part<ui::Text>("TierTitle").SetText(std::string(panel->title));
  GetObject().Part<ui::Text>("CounterLabel").SetText(std::string(panel->counterLabel));
  GetObject()
      .Part<ui::Button>("closeTierBtn")
      .clicked.Connect(this, &TierRewardManager::CloseReward);
  NxtBtn->clicked.Connect(this, &TierRewardManager::NextPage);
  PrevBtn->clicked.Connect(this, &TierRewardManager::PrevPage);
  for (int rId = 1; rId <= static_cast<int>(panel->thresholds.size()); ++rId) LoadReward(rId);

  // A claim given up on is out still, until its answer comes: a refusal notice that comes
  // meanwhile is the claim's, and none of a request asked since.
  Service<session::SharedRefusals>().Hear(*BlockPanel,
                                          {.requests = {std::string(panel->claimEvent)}});
  auto& link = Service<session::NetworkClient>();
  link.On(std::string(panel->claimEvent), this, &TierRewardManager::ClaimSuccess);
  if (panel->button == HubButton::PReward) {
    link.On("PurchaseUpdate", this, [this](const net::Json& data) {
      Service<session::UserAccountManager>().purchase = data.Int("purchase");
      Alarm();
    });
  }
  // Gems are spent in the town too (the shop, a gift to the guild), where no arrival follows to
  // bring the new total: each wallet update brings it.
  if (panel->button == HubButton::SReward) {
    Service<session::Wallet>().changed.Connect(this, [this](bool) { Alarm(); });
  }
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    // Only a refusal from the backend while nothing asked before was out is the oldest claim's.
    if (!ownNotice && !claiming.empty() &&
        Service<session::SharedNotice>().Refuses(claiming.front().number)) {
      // The tier after a refused claim waits for it again.
      claiming.pop_front();
      OfferClaims();
    }
  });
  Service<session::MenuHub>().ownSpawn.Connect(this, [this](const net::Json& spawn) {
    // More claims than tiers would open past the last page.
    const int count = static_cast<int>(panel->thresholds.size());
    claimed = std::clamp(spawn.Int(panel->claimedKey), 0, count);
    Alarm();
  });
}

void TierRewardManager::LoadReward(int rId) {
  const auto& config = Service<SyncedConfig>();
  auto& page = Pages->Append<ui::Widget>(
      "social/rewards/tier_page",
      {{"tier", fmt::format("Tier {}", rId)},
       {"need", fmt::format(fmt::runtime(panel->need), Grouped(panel->thresholds.at(rId - 1)))}});
  page.Hide();
  page.GetObject().Part<ui::Text>("Coin").SetText(Grouped(panel->coin(config, rId)));
  page.GetObject().Part<ui::Text>("Poly").SetText(Grouped(panel->polygons(config, rId)));
  auto& slots = page.GetObject().Part<ui::Widget>("RewardEquip");
  const session::Dictionary<int>& table = config.*(panel->items);
  for (int k = 0; k < panel->itemsPerTier; ++k) {
    const auto key = [&](std::string_view field) { return fmt::format("{}x{}{}", rId, k, field); };
    // Armour reads the helmet's grade, earrings and necklaces the ring's, as on a profile.
    items::Item item = PrizeItem(config, Value(table, key("c")), Value(table, key("i")),
                                 Value(table, key("q")), items::quality::Profile);
    if (!item.Occupied()) continue;
    if (panel->energy) item.EnergyLvl = Value(table, key("el"));
    auto& slot = slots.Append<items::EquipmentSlot>("items/slot");
    slot.LoadStart(item);
    slot.clicked.Connect(this, [this, item] { Inspect(item); });
  }
  auto& claim = page.GetObject().Part<ui::Button>("ClaimBtn");
  claim.clicked.Connect(this, [this, rId] { ClaimReward(rId); });
  RewardDataPanel.emplace_back(page.GetObject());
  ClaimBtn.emplace_back(claim);
}

int TierRewardManager::Counter() const {
  const auto& session = Service<session::UserAccountManager>();
  switch (panel->button) {
    case HubButton::LReward:
      return session.MyLevel;
    case HubButton::PReward:
      return session.purchase;
    default:
      return session.spurchase;
  }
}

int TierRewardManager::Reached() const {
  const int counter = Counter();
  return static_cast<int>(
      std::ranges::count_if(panel->thresholds, [counter](int need) { return counter >= need; }));
}

void TierRewardManager::Alarm() {
  Service<session::MenuHub>().Menu().alarmManager->Mark(panel->badge, claimed < Reached());
}

void TierRewardManager::OpenReward() {
  const int reached = Reached();
  for (int tier = 0; tier < static_cast<int>(ClaimBtn.size()); ++tier) {
    ui::Button& button = *ClaimBtn.at(tier);
    const bool done = tier < claimed;
    button.SetLabel(done ? "Done" : "Claim");
    // Tiers are paid in order: a later tier reached waits for the one before it, which the
    // backend would pay first.
    button.SetInteractable(tier == claimed && tier < reached);
    RewardDataPanel.at(tier)->Part("DoneMark").Show(done);
  }
  PrevBtn->SetInteractable(true);
  NxtBtn->SetInteractable(true);
  RewardPanel->Show();
  PurchaseTxt->SetText(Grouped(Counter()));
  ShowPage(std::min(claimed, LastPage()));
}

void TierRewardManager::ShowPage(int page) {
  for (const Ref<Object>& each : RewardDataPanel) each->Hide();
  pages = page;
  RewardDataPanel.at(pages)->Show();
  PrevBtn->SetInteractable(pages > 0);
  NxtBtn->SetInteractable(pages < LastPage());
}

void TierRewardManager::NextPage() { ShowPage(std::min(pages + 1, LastPage())); }
void TierRewardManager::PrevPage() { ShowPage(std::max(pages - 1, 0)); }

void TierRewardManager::ClaimReward(int tier) {
  claiming.push_back({.tier = tier});
  BlockPanel->Ask(std::string(panel->claimEvent), RewardData{.rId = tier});
  claiming.back().number = BlockPanel->AskedNumber();
  OfferClaims();
}

void TierRewardManager::OfferClaims() {
  const int reached = Reached();
  for (int tier = claimed; tier < static_cast<int>(ClaimBtn.size()); ++tier) {
    const bool next = tier == claimed || std::ranges::count(claiming, tier, &Claim::tier) > 0;
    ClaimBtn.at(tier)->SetInteractable(next && tier < reached);
  }
}

void TierRewardManager::ClaimSuccess() {
  // An answer after the lock gave up finds the player gone on to something else: the mailbox does
  // not open over it, but counts the letters for its badge.
  const bool awaited = BlockPanel->Awaits(*RewardPanel);
  Service<session::SharedRefusals>().Answered(*BlockPanel, {std::string(panel->claimEvent)});
  // The oldest claim's tier. One claimed again after a give-up may be answered twice, as one
  // claim sent twice: it counts once.
  int tier = claimed + 1;
  if (!claiming.empty()) {
    tier = claiming.front().tier;
    claiming.pop_front();
  }
  // A late one, with the next tier claimed since, counts and leaves the panel to that claim: its
  // notice would let go of the wait, and the mail opens at the last answer.
  if (!BlockPanel->Answered({panel->claimEvent})) {
    claimed = std::clamp(std::max(claimed, tier), 0, static_cast<int>(panel->thresholds.size()));
    for (int done = 0; done < claimed; ++done) {
      ClaimBtn.at(done)->SetLabel("Done");
      ClaimBtn.at(done)->SetInteractable(false);
      RewardDataPanel.at(done)->Part("DoneMark").Show();
    }
    OfferClaims();
    Alarm();
    return MailManager::RecountOf(GetRuntime().GetWorld());
  }
  Service<Audio>().Play("items/reward");
  ownNotice = true;
  Service<session::SharedNotice>().ErrorProfile("Reward Claim Success",
                                                session::NoticeColor::Success);
  ownNotice = false;
  claimed = std::clamp(std::max(claimed, tier), 0, static_cast<int>(panel->thresholds.size()));
  Alarm();
  CloseReward();
  if (!awaited) return MailManager::RecountOf(GetRuntime().GetWorld());
  if (const Ref<MailManager> mail = GetRuntime().GetWorld().FindByType<MailManager>())
    mail->OpenMail();
}

}  // namespace craterwind::social
