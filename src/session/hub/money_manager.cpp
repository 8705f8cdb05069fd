/*
 * Keeps five currency texts in step with the wallet. The wallet's changed signal drives LoadStart,
 * which compares each amount with the one remembered in counters and either writes it outright or
 * starts CountUp to run the text towards it. Each call ends by starting one Blink of the whole
 * panel.
 */
#include "session/hub/money_manager.h"

#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "session/wallet.h"

namespace craterwind::session {
namespace {

constexpr float countSeconds = 0.5f;
constexpr float blinkSeconds = 0.1f;

struct Currency {
  int Wallet::* amount;
  const char* textId;
  const char* sound;
};

constexpr std::array<Currency, 5> currencies{{
    {&Wallet::Manager_Polygon, "GemPolyGon", "ui/gem"},
    {&Wallet::ContriPoints, "GuildContri", "ui/gem"},
    {&Wallet::Manager_Gem, "GemsTMP", "ui/gem"},
    {&Wallet::Energy, "EnergyTmp", "ui/gem"},
    {&Wallet::Manager_Coin, "CoinsTMP", "ui/coin"},
}};

}  // namespace

void MoneyManager::OnCreate() { Service<Wallet>().changed.Connect(this, &MoneyManager::LoadStart); }

void MoneyManager::LoadStart(bool isAnim) {
  for (std::size_t i = 0; i < currencies.size(); ++i) {
    const int now = Service<Wallet>().*currencies[i].amount;
    // The new amount is remembered before its count ends: with 100 to 200 still running, a change
    // to 250 counts from 200.
    const int old = std::exchange(counters[i].old, now);
    if (isAnim && now == old) continue;

    // A count that is still running would end on a stale amount.
    counters[i].counting.Stop();
    auto& text = MoneyPanel->Part<ui::Text>(currencies[i].textId);
    if (isAnim) {
      Service<Audio>().Play(currencies[i].sound);
      counters[i].counting = Start(CountUp(text, old, now));
    } else {
      text.SetText(Grouped(now));
    }
  }
  Start(Blink());
}

// In doubles: a float cannot hold every amount, and the last one shown must be exact.
Routine MoneyManager::CountUp(Ref<ui::Text> text, int from, int to) const {
  for (float elapsed = 0; elapsed < countSeconds;) {
    elapsed += FrameSeconds();
    // The clamp makes the last step exactly 1, so a long frame cannot overshoot; 100 to 300 shows
    // 200 at 0.25 seconds.
    const double share = Clamp01(elapsed / countSeconds);
    text->SetText(Grouped(static_cast<std::int64_t>(from + (1.0 * to - from) * share)));
    co_await NextFrame();
  }
}

Routine MoneyManager::Blink() const {
  co_await Seconds(blinkSeconds);
  MoneyPanel->Hide();
  co_await Seconds(blinkSeconds);
  MoneyPanel->Show();
}

}  // namespace craterwind::session
