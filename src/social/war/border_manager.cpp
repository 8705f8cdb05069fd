#include "social/war/border_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/guild_ranks.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"

namespace craterwind::social {
namespace {

using net::Json;

struct ArenaData {
  int arenaModID = 0;
  CRATERWIND_KEYS(arenaModID);
};
struct selecland {
  int lid = 0;
  CRATERWIND_KEYS(lid);
};
struct LandGo {
  int landId = 0;
  CRATERWIND_KEYS(landId);
};

constexpr int attackSide = 1;
constexpr int defenceSide = 2;
constexpr int mostRooms = 1000;  // a reply's list is drawn this far

// Guild ids are numbers, whether they come as text or not; anything else is no guild.
int GuildNumber(std::string_view gid) { return ParseInt(gid).value_or(0); }

}  // namespace

void BorderManager::OnCreate() {
  // The page buttons are the pager's own; the layout binds none of them.
  roomPager->drawRow = [this](ui::Widget& rows, int index) { DrawRoom(rows, index); };
  // A side's list that its last raid has left reads as none, as the arena's does.
  roomPager->sayEmpty = true;
  const auto click = [this](std::string_view id, auto action) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  };
  click("closeBorderBtn", [this] { CloseBorderMode(); });
  click("attackSideBtn", [this] { OpenBorderRoom(attackSide); });
  click("defenceSideBtn", [this] { OpenBorderRoom(defenceSide); });
  click("closeArenaBtn", [this] { CloseBorderRoom(); });
  click("CreateBtn", [this] { landMenu->ShowGMenu(); });
  roomsAgain->asked.Connect(this, &BorderManager::AskListAgain);
  roomsAgain->emptyWord = noRooms->GetObject();
  // A side that a give-up leaves without a list offers to ask again where its rows would stand.
  BlockPanel->unanswered.Connect(this, [this] {
    listAwaited = false;
    if (ArenaMain->Shown() && !answered) roomsAgain->Offer();
    // The war table without its counts tells nothing: it offers to ask for them again.
    if (GuildModeMain->Shown() && !CaravanText->Shown()) tableAgain->Offer();
  });
  tableAgain->asked.Connect(this, [this] { OpenBorderMode(); });
  CaravanTime->SetText("Caravan Time: " + Service<session::SyncedConfig>().EventTime[7]);

  auto& link = Service<session::NetworkClient>();
  link.On("GetCaravanData", this, &BorderManager::GetCaravan);
  link.On("ModeList", this, &BorderManager::UpdateRoomList);
  // A rank that another officer gives or takes, or a kick, finds the side as it stands: it offers
  // a raid by the new rank, which the session keeps by then.
  for (const char* event : {"GuildPlate", "CloseGuildData"}) {
    link.On(event, this, [this] { OfferRaid(); });
  }
  // The war table counts the raids of the own guild and on its lands: a guild left or joined under
  // it asks for them again, or the other guild's would stand as the player's.
  for (const char* event : {"CloseGuildData", "CloseGuildSearch"}) {
    link.On(event, this, [this] {
      if (GuildModeMain->Shown()) OpenBorderMode();
    });
  }
  // The shared supplies take the answers to a join, and show the notice or the offer.
  supplies->Joins(*BlockPanel, *ArenaMain, "GoAttackLand");
  Service<session::MenuHub>().Menu().Offer(session::HubButton::GuildMode, this, GuildModeMain,
                                           [this] { OpenBorderMode(); });
}

// Until the counts come the lock says that the panel waits, and no figure stands there: words
// without their numbers, or the numbers of the last look, would pass for the counts.
void BorderManager::OpenBorderMode() {
  for (ui::Text* count : Counts()) count->Hide();
  GuildModeMain->Show();
  BlockPanel->Ask("GetCaravanData");
}

std::array<ui::Text*, 6> BorderManager::Counts() const {
  return {&*CaravanText, &*CaravanNoun, &*AtkText, &*AtkNoun, &*DefText, &*DefNoun};
}

void BorderManager::CloseBorderMode() {
  GuildModeMain->Hide();
  Service<session::MenuHub>().Menu().soundManagerBg->PlaySound(session::MenuMusic::Town);
}

void BorderManager::GetCaravan(const Json& data) {
  const int caravans = data.Int("Caravan");
  const int attacks = data.Int("Attack");
  const int defences = data.Int("Defend");
  // The lock may wait for a join by now, which this answer is not.
  BlockPanel->Answered({"GetCaravanData"});
  CaravanText->SetText(Grouped(caravans));
  AtkText->SetText(Grouped(attacks));
  DefText->SetText(Grouped(defences));
  // The words under each figure agree with it: one raid, two raids.
  const auto noun = [](int count) { return count == 1 ? "raid" : "raids"; };
  CaravanNoun->SetText(fmt::format("caravan {} on the road", noun(caravans)));
  AtkNoun->SetText(fmt::format("{} by your guild", noun(attacks)));
  DefNoun->SetText(fmt::format("{} on your lands", noun(defences)));
  for (ui::Text* count : Counts()) count->Show();
  tableAgain->Hide();
}

void BorderManager::OpenBorderRoom(int side) {
  const int chosen = side == defenceSide ? defenceSide : attackSide;
  // Back from the land menu to the raids that it lies over, which stand as they were.
  const bool again = ArenaMain->Shown() && chosen == GameModeId;
  GameModeId = chosen;
  ModeLogo->SetPicture(GameModeId == defenceSide ? "social/war/side_defence"
                                                 : "social/war/side_attack");
  arenaTitle->SetText(GameModeId == defenceSide ? "Hold your lands" : "Raid a caravan");
  GuildModeMain->Hide();
  ArenaMain->Show();
  OfferRaid();
  if (!again) {
    rooms.clear();
    roomPager->Reset();
    noRooms->Hide();
    roomsAgain->Hide();
    answered = false;
    // Until the first list comes the lock says that the side waits, and gives up with a word.
    if (owedOn != Service<session::NetworkClient>().Connections()) listsOwed = 0;
    staleLists = listsOwed;
    BlockPanel->Hold();
    listAwaited = true;
  }
  UpdateArenaMain.Stop();
  UpdateArenaMain = Start(Poll(GameModeId));
}

// Only the raiders' side has the button that opens one, and only its officers may.
void BorderManager::OfferRaid() {
  const bool opens =
      GameModeId == attackSide &&
      session::guild::MayDeclareWar(Service<session::UserAccountManager>().MyGuildRank);
  CreateBtn->Show(opens);
  noRooms->SetText(opens ? "No caravan is on the road. Open a raid on a land!"
                         : "No caravan is on the road.");
  landMenu->OfferRaid();
}

Routine BorderManager::Poll(int side) {
  onupdate = true;
  for (;;) {
    AskForList(side);
    co_await Seconds(pollSeconds);
  }
}

void BorderManager::AskForList(int side) {
  auto& link = Service<session::NetworkClient>();
  // What is not sent is owed no answer.
  if (!link.Connected()) return;
  // A link that dropped lost what it carried, answers included.
  if (owedOn != link.Connections()) listsOwed = staleLists = 0;
  owedOn = link.Connections();
  ++listsOwed;
  link.Emit("onShowLobbyMode", ArenaData{.arenaModID = side});
}

// The list asked for now is the side's, as the polls that went out under the give-up are; the
// poll keeps its beat.
void BorderManager::AskListAgain() {
  BlockPanel->Hold();
  listAwaited = true;
  AskForList(GameModeId);
}

bool BorderManager::TakeList() {
  if (owedOn != Service<session::NetworkClient>().Connections()) listsOwed = staleLists = 0;
  if (listsOwed > 0) --listsOwed;
  if (staleLists == 0) return true;
  --staleLists;
  return false;
}

void BorderManager::ListCame() {
  if (std::exchange(listAwaited, false) && BlockPanel->Held() && BlockPanel->Asked().empty()) {
    BlockPanel->Release();
  }
}

void BorderManager::CloseBorderRoom() {
  ListCame();
  ArenaMain->Hide();
  roomPager->Reset();
  rooms.clear();
  UpdateArenaMain.Stop();
  Service<session::MenuHub>().Menu().CloseClip();
  Service<session::MenuHub>().Menu().soundManagerBg->PlaySound(session::MenuMusic::Town);
}

// The whole page is read before the list changes. A poll answer that comes after the list was
// closed draws nothing, nor does one owed to the side shown before.
void BorderManager::UpdateRoomList(const Json& data) {
  if (!TakeList()) return;
  const int count = std::min(data.Int("maxGd"), mostRooms);
  std::vector<WarRoomRow> read;
  for (int row = 1; row <= count; ++row) read.push_back(ReadWarRoom(data, row, GameModeId));
  if (!ArenaMain->Shown()) return;
  rooms = std::move(read);
  answered = true;
  roomsAgain->Hide();
  noRooms->Show(rooms.empty());
  roomPager->SetCount(static_cast<int>(rooms.size()));
  supplies->Listed(rooms, battle_protocol::GameMode::LandCaravan);
  ListCame();
}

void BorderManager::DrawRoom(ui::Widget& rows, int index) {
  const WarRoomRow& room = At(rooms, index);
  AddWarRoom(rows, room, battle_protocol::GameMode::LandCaravan, *supplies, this,
             [this, lobby = room.lobbyId, land = room.lid] { onJoinWar(lobby, land); });
}

void BorderManager::onJoinWar(const std::string& lobby, int landId) {
  BlockPanel->Ask("GoAttackLand", warland{.lobbyId = lobby, .landId = landId});
}

void BorderLandMenu::OnCreate() {
  for (int land = 1; land <= landCount; ++land) {
    LandButton(land).clicked.Connect(this, [this, land] { SelectRegion(land); });
  }
  GetObject().Part<ui::Button>("attackLandBtn").clicked.Connect(this, [this] {
    StartGuildAttack();
  });
  GetObject().Part<ui::Button>("closeAttackMenuBtn").clicked.Connect(this, [this] {
    CloseAttackCreate();
  });
  BorderPrice->SetText(Grouped(Service<session::SyncedConfig>().BorderPay));
  auto& link = Service<session::NetworkClient>();
  link.On("AttackGuildListData", this, &BorderLandMenu::AttackGuildListData);
  link.On("AttackList", this, &BorderLandMenu::AttackList);
  link.On("NoAttackList", this, [this] {
    if (!AttackersCame()) return;
    AttackerPos->Clear();
    noAttackers->Show();
  });
  // The rows of the land before would stand for the land chosen: a button asks again instead.
  attackersAgain->emptyWord = noAttackers;
  AttackersBlock->unanswered.Connect(this, [this] {
    AttackerPos->Clear();
    attackersAgain->Offer(AttackerPos->GetObject());
  });
  attackersAgain->asked.Connect(this, [this] { GetAttackList(CurrentSellect); });
  link.On("CreatedAttack", this, &BorderLandMenu::CreatedAttack);
}

ui::Button& BorderLandMenu::LandButton(int land) const {
  return GetObject().Part<ui::Button>(fmt::format("landBtn{}", land));
}

void BorderLandMenu::Mark(int land, bool shown) const {
  if (land >= 1 && land <= landCount) LandButton(land).GetObject().Part("landPick").Show(shown);
}

void BorderLandMenu::ShowGMenu() {
  BlockPanel->Ask("AttackGuildList");
  Mark(CurrentSellect, false);
  CurrentSellect = 1;
}

// Ten buttons at most, and a land number that names no land draws an empty caption. A new list
// starts again from the first land, whoever owns it.
void BorderLandMenu::AttackGuildListData(const Json& data) {
  struct Land {
    std::string caption, name, guild;
    Owner owner = noOwner;
  };
  const auto& config = Service<session::SyncedConfig>();
  const int own = GuildNumber(Service<session::UserAccountManager>().MyGuildId);
  const int count = std::clamp(data.Int("Numlist"), 0, landCount);
  std::array<Land, landCount + 1> lands;
  for (int at = 1; at <= count; ++at) {
    const std::string i = std::to_string(at);
    const int land = data.Int("LandId" + i);
    const int owner = GuildNumber(data.Text("GuildId" + i));
    Land& read = lands[at];
    read.name = "(" + LandNameOf(config, land) + ")";
    read.guild = data.Text("GuildName" + i);
    read.caption = " " + read.name + " " + read.guild;
    read.owner = owner == 0 ? noOwner : owner == own ? ownGuild : otherGuild;
  }
  const int wealth = data.Int("Wealth");

  static constexpr std::array<const char*, 3> spriteColor = {"social/war/land_tile?fill=#B9AFA0",
                                                             "social/war/land_tile?fill=#F0503C",
                                                             "social/war/land_tile?fill=#63C24A"};
  // A list given up on that comes once the player has asked something else, as a join, opens
  // nothing over it.
  if (!BlockPanel->Answered({"AttackGuildList"})) return;
  ListofGuildName.clear();
  ListofGuildName[0] = "DefaultName";
  for (int at = 1; at <= count; ++at) {
    ListofGuildName[at] = lands[at].caption;
    ui::Button& button = LandButton(at);
    // The caption in two lines: the land, and who holds it.
    button.GetObject().Part<ui::Text>("landName").SetText(lands[at].name);
    button.GetObject().Part<ui::Text>("landCaption").SetText(lands[at].guild);
    button.GetObject().Part<ui::Image>("landBg").SetPicture(spriteColor[lands[at].owner]);
    button.SetInteractable(lands[at].owner == otherGuild);
  }
  Mark(CurrentSellect, false);
  CurrentSellect = 1;
  GuildAttackMenu->Show();
  clanWealth->SetText(Grouped(wealth));
  Mark(CurrentSellect, true);
  const auto chosen = ListofGuildName.find(CurrentSellect);
  title->SetText(chosen != ListofGuildName.end() ? chosen->second : "");
  GetAttackList(CurrentSellect);
}

void BorderLandMenu::SelectRegion(int lid) {
  if (lid < 1 || lid > landCount) return;
  Mark(CurrentSellect, false);
  CurrentSellect = lid;
  Mark(lid, true);
  const auto chosen = ListofGuildName.find(lid);
  title->SetText(chosen != ListofGuildName.end() ? chosen->second : "");
  GetAttackList(lid);
}

// Under the new land's name the rows or the word of the land before would pass for its own: the
// well stands empty, with the lock's word, until they come.
void BorderLandMenu::GetAttackList(int lid) {
  AttackerPos->Clear();
  noAttackers->Hide();
  attackersAgain->Hide();
  AttackersBlock->Ask("AttackerList", selecland{.lid = lid});
}

bool BorderLandMenu::AttackersCame() {
  if (!AttackersBlock->Answered({"AttackerList"})) return false;
  attackersAgain->Hide();
  return true;
}

// A garbled list is refused, but the screen waits for it no more.
void BorderLandMenu::AttackList(const Json& data) {
  if (!AttackersCame()) return;
  const int count = std::clamp(data.Int("maxGd"), 0, mostRooms);
  std::vector<std::string> names;
  for (int row = 1; row <= count; ++row) {
    names.push_back(data.Text("GuildNameOp_" + std::to_string(row)));
  }
  AttackerPos->Clear();
  noAttackers->Show(names.empty());
  for (const std::string& name : names) {
    AttackerPos->Append("social/war/attacker_row").Part<ui::Text>("guildNameTxt").SetText(name);
  }
}

void BorderLandMenu::StartGuildAttack() {
  if (CurrentSellect <= 0) return;
  Service<session::UserAccountManager>().UseCity = 2;
  BlockPanel->Ask("CreateAttack", LandGo{.landId = CurrentSellect});
}

// A raid given up on and asked again is answered twice: the first answer leaves the second its
// wait, and the menu in which it was asked. Only the last says what the advisor has to say, and
// only while the menu is shown or waited for: not over the town or what the player asked since.
void BorderLandMenu::CreatedAttack(const Json& data) {
  const bool awaited = BlockPanel->Awaits(*GuildAttackMenu);
  if (!BlockPanel->Answered({"CreateAttack"})) return;
  GuildAttackMenu->Hide();
  if (awaited) advisor->ShowAdvisor(data.Text("MiliText"));
}

// A rank that may open no raid closes the menu, back to the raids that it lies over: its order
// could only be refused. One already sent is still answered as it was asked.
void BorderLandMenu::OfferRaid() {
  if (!session::guild::MayDeclareWar(Service<session::UserAccountManager>().MyGuildRank)) {
    GuildAttackMenu->Hide();
  }
}

void BorderLandMenu::CloseAttackCreate() {
  border->OpenBorderRoom(attackSide);
  GuildAttackMenu->Hide();
}

}  // namespace craterwind::social
