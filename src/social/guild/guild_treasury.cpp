// The own guild's treasury: donations, the log, facility upgrades and the flag.
#include "avatar/icons.h"
#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/guild_ranks.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"
#include "social/guild/guild_data.h"
#include "social/guild/guild_panel.h"

namespace craterwind::social {

using namespace guild_panel;

namespace {

// The backend's own word when a gift is more than the wallet holds.
constexpr std::string_view notEnoughGems = "Insufficient Gems";

}  // namespace

void GuildData::ShowFacility(int facility, int level, int requirement) {
  GetObject().Part<ui::Text>(fmt::format("levelTxt{}", facility)).SetText(Lv(level));
  GetObject().Part<ui::Text>(fmt::format("requiredTxt{}", facility)).SetText(Grouped(requirement));
  // At the highest level there is no next to price: what the backend sends there is the cost of a
  // level that does not exist, and read beside a full treasury it looked like an upgrade withheld.
  GetObject().Part<ui::Widget>(fmt::format("price{}", facility)).Show(level < rank::highestLevel);
  // Nothing stands above the highest level, and no facility above the guild itself: the button
  // would offer a level that the backend refuses. Only the officers who run the hall are offered
  // it at all; the others see the levels and what the next costs.
  const int ceiling = facility == 0 ? rank::highestLevel : levels[0];
  auto& upgrade = GetObject().Part<ui::Button>(fmt::format("upgradeBtn{}", facility));
  upgrade.Show(rank::MayRunHall(MyPosition()));
  upgrade.SetInteractable(level < ceiling);
}

void GuildData::GetDataLog(const net::Json& data) {
  DonationsBlock->Release();
  donationsAgain->Hide();
  const int count = std::max(0, data.Int("DonateMax"));
  std::vector<std::string> lines;
  for (int at = 1; at <= count; ++at) {
    const std::string key = fmt::format("DonateValue_{}", at);
    if (!data.Has(key)) break;
    lines.push_back(data.Text(key));
  }
  ClanGuildWealth = data.Int("Wealth");
  GuildWealthTxt->SetText(Grouped(ClanGuildWealth));
  DonationPos->Clear();
  for (std::string& line : lines) {
    DonationPos->Append("social/guild/log_row")
        .Part<ui::Text>("DonationLog")
        .SetText(std::move(line));
  }
  curentint = 0;
  DonateGem->SetText("0");
}

// Only adding asks for the gems: a box that holds more than is left, once gems went elsewhere,
// still comes down. It holds no more than one gift, which the backend would refuse.
void GuildData::ChangeDonation(int step) {
  const int next = curentint + step;
  const bool owned = step < 0 || next <= Service<session::Wallet>().Manager_Gem;
  const bool fits = next <= rank::mostDonated;
  if (next >= 0 && fits && owned) curentint = next;
  // A tap that adds nothing says why: past the largest gift, more gems would not help.
  if (!fits) {
    Error(fmt::format("A gift is at most {} gems", Grouped(rank::mostDonated)));
  } else if (!owned) {
    Error(std::string(notEnoughGems));
  }
  DonateGem->SetText(Grouped(curentint));
}

void GuildData::CheckDonate() {
  const int gems = curentint;
  if (gems <= 0) return Error("Choose the gems to give first");
  if (gems > Service<session::Wallet>().Manager_Gem) return Error(std::string(notEnoughGems));
  ConfirmGemValue->SetText(Grouped(gems));
  ExchangeGemValue->SetText(
      Grouped(static_cast<long long>(gems) * Service<session::SyncedConfig>().DonateExchange));
  ConfirmDonate->Show();
}

void GuildData::SubmitDonate() {
  ConfirmDonate->Hide();
  BlockPnl->Ask("Donate", DonateInfo{.gems = curentint, .DataUps = 0});
  curentint = 0;
  DonateGem->SetText("0");
}

void GuildData::UpdateUpgrade(const net::Json& data) {
  const int facility = data.Int("UpId");
  const int level = data.Int("NewLevel");
  const int wealth = data.Int("NewWealth");
  const int requirement = data.Int("NewWealthReq");
  const int memberMax = data.Int("MemberMax");
  ClanGuildWealth = wealth;
  GuildWealthTxt->SetText(Grouped(wealth));
  // Any other facility changes only the wealth.
  if (facility >= 0 && facility < facilities) {
    levels.at(facility) = level;
    requirements.at(facility) = requirement;
    ShowFacility(facility, level, requirement);
    if (facility == 0) {
      // A higher guild lets its facilities rise again.
      for (int other = 1; other < facilities; ++other) {
        ShowFacility(other, levels[other], requirements[other]);
      }
      ClanmemberMax = memberMax;
      GuildLevelTxt->SetText(Lv(level));
      ShowMemberCount();
    }
  }
  UpgradeIdG = 0;
  TakeSetting();
  Success("Upgrade Has Been Successfull");
}

void GuildData::UpdateFlagSetting() {
  AskSetting("UpdateFlagSetting", net::Json::Object({{"BgId", BgDropDown->Value()},
                                                     {"IconId", SymbolDropDown->Value()}}));
  updateFlagBtn->SetInteractable(false);
  flagLock.Stop();
  flagLock = Start(FlagCountdown());
}

// The lock lasts its 15 seconds whatever the answer.
Routine GuildData::FlagCountdown() {
  updateFlagLabel->SetColor(Color::FromUnit(1, 0, 0, labelAlpha));
  for (int left = flagLockSeconds; left >= 1; --left) {
    updateFlagLabel->SetText(std::to_string(left));
    co_await Seconds(1);
  }
  updateFlagBtn->SetInteractable(true);
  updateFlagLabel->SetText("Update");
  updateFlagLabel->SetColor(Color::FromUnit(1, 1, 1, labelAlpha));
}

}  // namespace craterwind::social
