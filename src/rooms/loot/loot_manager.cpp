#include "rooms/loot/loot_manager.h"

#include <utility>

#include "battle_protocol/vocabulary.h"
#include "engine/core/text.h"
#include "engine/device/audio.h"
#include "items/model/item_texts.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/synced_config.h"

namespace craterwind::rooms {
namespace {

using battle_protocol::GameMode;

constexpr int exitSeconds = 8;
// As many finds as keep to one row on wide plates: a battle gives four at most. More take the
// narrow ones, which eight fill.
constexpr std::size_t mostRoomyRewards = 6;
constexpr int defeat = 0;
constexpr int victory = 1;

struct RewardKeys {
  std::string kind, id, quantity, bound;
  std::string energyLevel{};  // only drops have one
};

items::Item ReadReward(const session::SyncedConfig& config, const net::Json& result,
                       const RewardKeys& keys) {
  items::Item item = items::LootItem(config, static_cast<items::Kind>(result.Int(keys.kind)),
                                     result.Int(keys.id), result.Int(keys.quantity));
  item.Bound = result.Int(keys.bound);
  if (!keys.energyLevel.empty()) item.EnergyLvl = result.Int(keys.energyLevel);
  return item;
}

}  // namespace

void RewardList::LoadStart(const items::Item& item) {
  equipmentSLotReward->LoadStart(item);
  itemName->SetText(std::string(items::ItemName(item)));
}

void LootManager::OnStart() {
  Service<Audio>().StopMusic();
  Service<session::MenuHub>().AlreadyBagdata = false;
  auto& link = Service<session::NetworkClient>();
  link.On("DisplayRewardArena", this, &LootManager::LoadStart);
  LootLock->unanswered.Connect(this, &LootManager::Unanswered);
  LootLock->Ask(resultEvent);
}

// The screen leaves the player no other way on than the next scene, which only the backend sends:
// what it waits for is asked for again once the give-up has been read, unless it came meanwhile.
void LootManager::Unanswered() {
  After(session::RequestLock::gaveUpSeconds, [this, event = LootLock->Asked()] {
    if (LootLock->Held() || (event == resultEvent && resulted)) return;
    LootLock->Ask(event);
  });
}

void LootManager::LoadStart(const net::Json& result) {
  resulted = true;
  LootLock->ReleaseFor(resultEvent);
  // Before anything is read: without the countdown a faulty result would keep the player here.
  if (!std::exchange(countingDown, true)) Start(ExitLobby());
  // A key of our own: a party meets in its room again, a lone fighter goes to the town. Without
  // it, or garbled, the town is said, as it was.
  const net::Json* toRoom = result.Find("toRoom");
  const bool backToRoom = toRoom != nullptr && toRoom->AsBool().value_or(false);
  Wheretxt->SetText(backToRoom ? "Back to your room in" : "Back to town in");

  const auto mode = static_cast<GameMode>(result.Int("gameMode"));
  const int victoryClaim = result.Int("VictoryClaim");
  const bool gained = mode == GameMode::Arena || mode == GameMode::Adventure;
  const Gains gains = gained ? ReadGains(result) : Gains{};

  Rewards->Show(gained);
  if (gained) ShowGains(gains);
  ShowOutcome(victoryClaim);
}

void LootManager::ShowOutcome(int victoryClaim) {
  Victory->Show(victoryClaim == victory);
  Defeat->Show(victoryClaim == defeat);
  undecided->Show(victoryClaim != victory && victoryClaim != defeat);
  // A result asked for again is answered again, frames apart over a socket: it sounds once.
  if (undecided->Shown() || std::exchange(outcomeSounded, true)) return;
  Service<Audio>().Play(Victory->Shown() ? "ui/victory" : "ui/defeat");
}

LootManager::Gains LootManager::ReadGains(const net::Json& result) const {
  Gains gains{.gold = result.Int("MyGoldGain"), .experience = result.Int("MyExpGain")};
  const auto add = [&](const RewardKeys& keys) {
    gains.rewards.push_back(ReadReward(Service<session::SyncedConfig>(), result, keys));
  };
  if (result.Bool("isReward")) add({"RewardType", "RewardId", "RewardQty", "RewardBound"});
  const int listed = result.Bool("isDungeons") ? result.Int("Rewardnumber") : 0;
  for (int index = 0; index < listed; ++index) {
    const std::string i = std::to_string(index);
    add({"tc_" + i, "id_" + i, "qty_" + i, "bound_" + i});
  }
  for (const std::string n : {"", "2"}) {
    if (!result.Bool("isDrops" + n)) continue;
    add({"DropTc" + n, "DropId" + n, "DropQty" + n, "DropBound" + n, "DropELevel" + n});
  }
  return gains;
}

void LootManager::ShowGains(const Gains& gains) {
  Goldtxt->SetText(Grouped(gains.gold));
  Exptxt->SetText(Grouped(gains.experience));
  rewardPos->Clear();
  const Parameters look = gains.rewards.size() <= mostRoomyRewards
                              ? Parameters{}
                              : Parameters{{"width", "142"}, {"fontSize", "17"}};
  for (const items::Item& item : gains.rewards) {
    rewardPos->Append<RewardList>("rooms/reward", look).LoadStart(item);
  }
}

Routine LootManager::ExitLobby() {
  countdown->Show();
  for (int count = exitSeconds - 1; count >= 0; --count) {
    Timertxt->SetText(std::to_string(count));
    co_await Seconds(1);
  }
  LootLock->Ask("ExitLobby");
  // Its "0" says nothing more once the way on waits: the lock's word, due now, takes its place.
  co_await Seconds(session::RequestLock::quietSeconds);
  countdown->Hide();
}

}  // namespace craterwind::rooms
