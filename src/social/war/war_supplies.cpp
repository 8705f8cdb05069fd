#include "social/war/war_supplies.h"

#include <algorithm>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "session/guild_ranks.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"

namespace craterwind::social {

using net::Json;

const std::string& LandNameOf(const session::SyncedConfig& config, int land) {
  static const std::string none;
  return land >= 0 && land < std::ssize(config.LandName) ? config.LandName[land] : none;
}

WarRoomRow ReadWarRoom(const Json& data, int row, int side) {
  const std::string i = std::to_string(row);
  return {.mode = side,
          .slot = data.Text((side == 2 ? "DefenderNumber_" : "AttakerNumber_") + i),
          .attackSlot = data.Text("MaxAttacker_" + i),
          .defSlot = data.Text("MaxDefender_" + i),
          .lid = data.Int("lid_" + i),
          .guildName = data.Text("GuildName_" + i),
          .enemyName = data.Text("GuildNameOp_" + i),
          .lobbyId = data.Text("lobbyId_" + i),
          .gid = data.Text("GID_" + i)};
}

void AddWarRoom(ui::Widget& rows, const WarRoomRow& room, battle_protocol::GameMode gameMode,
                WarSupplies& supplies, const Tracked* owner, std::function<void()> join) {
  const auto& config = rows.Service<session::SyncedConfig>();
  Object& row = rows.Append("social/war/room_row");
  row.Part<ui::Text>("guildName")
      .SetText(" (" + LandNameOf(config, room.lid) + ") " + room.guildName);
  row.Part<ui::Text>("oguildName").SetText(room.enemyName);
  row.Part("AttackSlot").Show(room.mode == 1);
  row.Part("DefSlot").Show(room.mode == 2);
  row.Part<ui::Text>("slotNum1").SetText(room.slot + "/" + room.attackSlot);
  row.Part<ui::Text>("slotNum2").SetText(room.slot + "/" + room.defSlot);
  // The side comes from the guild: a room is entered, and its caravans are seen and bought, only
  // from the row of the own guild's side. Any other row's buttons could only be refused, or would
  // open the caravans of the side that the player is on under the other side's row.
  const auto& account = rows.Service<session::UserAccountManager>();
  const bool ownSide = account.InGuild() && room.gid == account.MyGuildId;
  auto& joinBtn = row.Part<ui::Button>("joinBtn");
  auto& cannonBtn = row.Part<ui::Button>("cannonBtn");
  joinBtn.Show(ownSide);
  cannonBtn.Show(ownSide);
  joinBtn.clicked.Connect(owner, std::move(join));
  cannonBtn.clicked.Connect(owner, [panel = Ref(supplies), room, gameMode] {
    if (panel) panel->OpenCannon(room.lid, room.mode, room.lobbyId, gameMode);
  });
}

void WarSupplies::OnCreate() {
  auto& link = Service<session::NetworkClient>();
  link.On("OpenCannon", this, &WarSupplies::CheckCannon);
  // A purchase refused is answered with the panel as it stands after the notice.
  BlockPanel->replied = {"AddCannon"};
  // One tapped again after a give-up waits for the first's answer: both would be bought.
  BlockPanel->once = {"AddCannon"};
  link.On("ShowReAlive", this, [this](const Json& data) {
    JoinAnswered("ShowReAlive", [this, data] {
      OpenRevive(data.Int("Time"), data.Int("ReAlivePay"), data.Int("ReAlive"),
                 data.Int("MaxRevive"));
    });
  });
  // The refusals of a join, whichever screen asked.
  for (const auto& [event, text] :
       {std::pair{"NoLobby", "Lobby is Already Closed"}, std::pair{"FullLobby", "Lobby is Full"}}) {
    link.On(event, this, [this, event, text] {
      JoinAnswered(event, [this, text] { notice->Flash(text, noticeSeconds); });
    });
  }
  // A rank that another officer gives or takes, or a kick, finds the panel as it stands; a guild
  // left or joined has another treasury and other caravans, which are asked for.
  link.On("GuildPlate", this, [this](const Json& data) {
    OfferPurchases();
    FollowGuild(data.Text("GuildId"));
  });
  for (const char* event : {"CloseGuildData", "QuitGuildData"}) {
    link.On(event, this, [this] {
      OfferPurchases();
      FollowGuild("0");
    });
  }
  GetObject().Part<ui::Button>("closeCannonBtn").clicked.Connect(this, [this] {
    CannonPanel->Hide();
  });
  GetObject().Part<ui::Button>("buyCannonBtn").clicked.Connect(this, [this] { AddCannon(1); });
  GetObject().Part<ui::Button>("buyMedicBtn").clicked.Connect(this, [this] { AddCannon(2); });
  GetObject().Part<ui::Button>("reviveBtn").clicked.Connect(this, &WarSupplies::EmitRevive);
  // A paid revive is answered with the wallet, or refused with a notice, which lets go anyway. One
  // unanswered offers the revive again, which the backend pays for once.
  link.On("UpdateInfo", this, [this] {
    if (std::exchange(reviveAsked, false)) BlockPanel->Release();
  });
  BlockPanel->unanswered.Connect(this, [this] {
    if (std::exchange(reviveAsked, false)) ReviveObj->Show();
  });
  GetObject().Part<ui::Button>("closeReviveBtn").clicked.Connect(this, [this] {
    ReviveObj->Hide();
  });
}

void WarSupplies::Joins(session::RequestLock& lock, Object& rooms, std::string event) {
  joins.push_back({.lock = lock, .rooms = rooms, .event = std::move(event)});
}

void WarSupplies::JoinAnswered(std::string_view event, const std::function<void()>& show) {
  const Join* oldest = nullptr;
  std::int64_t first = 0;
  for (const Join& join : joins) {
    const std::int64_t asked = join.lock ? join.lock->OldestOut({join.event}) : 0;
    if (asked != 0 && (first == 0 || asked < first)) {
      oldest = &join;
      first = asked;
    }
  }
  const std::int64_t caravans =
      event == "NoLobby" ? BlockPanel->OldestOut({"OpenCannon", "AddCannon"}) : 0;
  if (caravans != 0 && (first == 0 || caravans < first)) {
    const bool awaited = BlockPanel->Awaits(*CannonPanel);
    if (BlockPanel->Answered({"OpenCannon", "AddCannon"}) && awaited) show();
    return;
  }
  // One that nothing asked is out for, as after a link dropped, is no late one.
  if (oldest == nullptr) return show();
  const bool awaited = !oldest->rooms || oldest->lock->Awaits(*oldest->rooms);
  if (oldest->lock->Answered({oldest->event}) && awaited) show();
}

void WarSupplies::OpenCannon(int landId, int mode, const std::string& lobbyId,
                             battle_protocol::GameMode gameMode) {
  reviveAsked = false;
  currentGameMode = gameMode;
  BlockPanel->Ask("OpenCannon", landCannon{.lid = landId,
                                           .mode = mode,
                                           .lobbyId = lobbyId,
                                           .dtype = 0,
                                           .gameMode = static_cast<int>(gameMode)});
}

void WarSupplies::AddCannon(int dtype) {
  reviveAsked = false;
  BlockPanel->Ask(
      "AddCannon",
      landCannon{
          .lid = currentLid, .mode = currentMode, .lobbyId = currentLobbyId, .dtype = dtype});
}

void WarSupplies::CheckCannon(const Json& data) {
  const auto& config = Service<session::SyncedConfig>();
  // An answer after the give-up finds the player gone on: the panel, over everything, stays shut.
  // Nor does it open once another room's caravans are asked for since: the lock waits for those.
  const bool awaited = BlockPanel->Awaits(*CannonPanel);
  if (!BlockPanel->Answered({"OpenCannon", "AddCannon"})) return;
  // All of it is read before any of it is shown.
  const int landId = data.Int("landId");
  const std::string sides = LandNameOf(config, landId) + " (" + data.Text("ownerName") + ") vs " +
                            data.Text("attakerName");
  const int wealth = data.Int("Wealth");
  const int modeId = data.Int("modeId");
  std::string lobbyId = data.Text("lobbyId");
  // Five marks of each kind: a larger maximum marks only those.
  const int cannons = data.Int("CannonNumb");
  const int medics = data.Int("MedicNumb");
  const int cannonMarks = std::min(data.Int("maxCannon"), marks);
  const int medicMarks = std::min(data.Int("maxMedic"), marks);
  if (!awaited) return;

  shownGuild = Service<session::UserAccountManager>().MyGuildId;
  CannonLandNameTxt->SetText(sides);
  ClanWealthTxt->SetText(Grouped(wealth));
  currentLid = landId;
  currentMode = modeId;
  currentLobbyId = std::move(lobbyId);
  // A side's caravans rise a tier each, whichever their kind: the tiers already bought are faded,
  // so that the first bright price in either column is what the next caravan costs.
  const int bought = std::clamp(cannons, 0, marks) + std::clamp(medics, 0, marks);
  for (int tier = 2; tier <= 4; ++tier) {
    GetObject()
        .Part<ui::Text>(fmt::format("CannonPayTxt{}", tier))
        .SetText(Grouped(AtOr(config.CannonPay, tier + 1)));
    GetObject()
        .Part<ui::Text>(fmt::format("MedicPayTxt{}", tier))
        .SetText(Grouped(AtOr(config.MedicPay, tier + 1)));
    const float alpha = tier - 2 < bought ? boughtTierAlpha : 1;
    GetObject().Part(fmt::format("CannonTier{}", tier)).alpha = alpha;
    GetObject().Part(fmt::format("MedicTier{}", tier)).alpha = alpha;
  }
  // With every tier bought, neither button would buy anything: the backend refuses a fourth.
  for (const char* buy : {"buyCannonBtn", "buyMedicBtn"}) {
    GetObject().Part<ui::Button>(buy).SetInteractable(bought < shownTiers);
  }
  OfferPurchases();
  for (int mark = 0; mark < cannonMarks; ++mark) {
    GetObject().Part(fmt::format("CannonCheck{}", mark)).Show(mark < cannons);
  }
  for (int mark = 0; mark < medicMarks; ++mark) {
    GetObject().Part(fmt::format("MedicCheck{}", mark)).Show(mark < medics);
  }
  CannonPanel->Show();
}

void WarSupplies::Listed(const std::vector<WarRoomRow>& rooms, battle_protocol::GameMode gameMode) {
  if (!CannonPanel->Shown() || gameMode != currentGameMode) return;
  if (std::ranges::none_of(
          rooms, [&](const WarRoomRow& room) { return room.lobbyId == currentLobbyId; })) {
    CannonPanel->Hide();
  }
}

// The treasury pays, so only an officer is offered the buy buttons; the others see what the side
// has.
void WarSupplies::OfferPurchases() {
  const bool buys =
      session::guild::MayDeclareWar(Service<session::UserAccountManager>().MyGuildRank);
  for (const char* buy : {"buyCannonBtn", "buyMedicBtn"}) GetObject().Part(buy).Show(buys);
}

void WarSupplies::FollowGuild(const std::string& guild) {
  if (!CannonPanel->Shown() || guild == shownGuild) return;
  shownGuild = guild;
  OpenCannon(currentLid, currentMode, currentLobbyId, currentGameMode);
}

// The offer answers a join, which a screen's own lock waits for: this panel's lock may wait for a
// room's caravans asked since, and keeps that wait.
void WarSupplies::OpenRevive(int timeLeft, int price, int reAlive, int maxRevive) {
  ReviveObj->Show();
  RevivePay->SetText(Grouped(price));
  ReviveText->SetText(
      fmt::format("You cant Enter in War till penalty death time is over : {}seconds", timeLeft));
  ReviveMaxText->SetText(fmt::format("{}/{}", reAlive, maxRevive));
}

void WarSupplies::EmitRevive() {
  ReviveObj->Hide();
  reviveAsked = true;
  BlockPanel->Ask("EmitRevive");
}

}  // namespace craterwind::social
