#include "social/war/conquest_manager.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/guild_name.h"
#include "session/guild_ranks.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "social/boards/rank_manager.h"

namespace craterwind::social {
namespace {

using net::Json;

// The owners' colours, one a land; a guild of several lands takes that of its last.
constexpr std::array<const char*, landCount + 1> ColorText = {
    "#FFF3D9", "#FFC23C", "#63C24A", "#B36BD6", "#2E9BDB", "#E8883A",
    "#D65A8E", "#F0503C", "#3FC2B0", "#7C8CE0", "#9A5B34"};

// The colour of each owner guild, by id, for the whole run.
std::map<std::string, std::string>& MapColor() {
  static std::map<std::string, std::string> colours;
  return colours;
}

struct LandData {
  int landId = 0;
  CRATERWIND_KEYS(landId);
};

// A pin names the guild that holds its land in green, and an unheld land in grey.
constexpr Color heldLand = Color::Rgb(0x64FF00);
constexpr Color freeLand = Color::Rgb(0x878787);

// A reply's list is drawn this far.
constexpr int mostRooms = 1000;
constexpr int mostGuilds = 100;

}  // namespace

void PinManager::OnCreate() { atkBtn->clicked.Connect(this, &PinManager::AttackConquest); }

void PinManager::LoadStart() {
  clanNameTxt->SetText(clanName);
  cityNameTxt->SetText(cityName);
  flagManager->Hide();
  skullIcon->Hide();
  clanNameTxt->SetColor(heldLand);
  if (clanId != 0) {
    flagManager->Show();
    flagManager->LoadStart(bgId, iconId);
  } else {
    clanNameTxt->SetColor(freeLand);
    skullIcon->Show();
  }
  enemNameTxt->SetText(onAttack ? "vs " + enemyName : "");
  OfferAttack();
}

// A land under attack, or the guild's own, is attacked by nobody, and a guild attacks one land at
// a time. Only an officer may open an attack; the others see the map as it stands. A map drawn for
// a guild that the player has left since tells the lands and the attack of that one: it offers
// nothing until the map asked for anew comes.
void PinManager::OfferAttack() {
  const auto& account = Service<session::UserAccountManager>();
  const bool ownMap = ParseInt(account.MyGuildId).value_or(0) == guildId;
  atkBtn->Show(ownMap && !onAttack && !(guildId > 0 && guildId == clanId) && !guildAttacking &&
               session::guild::MayDeclareWar(account.MyGuildRank));
}

void PinManager::AttackConquest() {
  if (conquestManager) conquestManager->AttackLand(landId);
}

void ConquestManager::OnCreate() {
  for (int land = 1; land <= landCount; ++land) {
    pinManager[land] = &GetObject().Part<PinManager>(fmt::format("pin{}", land));
    TopMap[land] = &GetObject().Part<ui::Image>(fmt::format("TopMap{}", land));
  }
  // The page buttons are the pager's own; the layout binds none of them.
  roomPager->drawRow = [this](ui::Widget& rows, int index) { DrawRoom(rows, index); };
  // A list that the last room has left reads as none, as the arena's does, not as the page it was.
  roomPager->sayEmpty = true;
  for (const auto& [id, action] : {std::pair{"closeConquestBtn", &ConquestManager::CloseConquest},
                                   {"confirmAttackBtn", &ConquestManager::EmitAttackLand},
                                   {"cancelAttackBtn", &ConquestManager::CloseAttackLand},
                                   {"openWarRoomBtn", &ConquestManager::OpenWarRoom},
                                   {"closeWarRoomBtn", &ConquestManager::CloseWarRoom},
                                   {"openRankBtn", &ConquestManager::OpenRankCaravan},
                                   {"openLogBtn", &ConquestManager::OpenLog},
                                   {"closeLogBtn", &ConquestManager::CloseLog}}) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  }
  GetObject().Part<ui::Button>("closeRankBtn").clicked.Connect(this, [this] { RankObj->Hide(); });
  GetObject().Part<ui::Button>("closeAdvisorBtn").clicked.Connect(this, [this] {
    MiliAdvisor->Hide();
  });
  // The war rooms that a give-up leaves without a list offer to ask again where its rows would
  // stand.
  roomsAgain->emptyWord = noRooms;
  BlockPanel->unanswered.Connect(this, [this] {
    if (BlockPanel->Asked() == "WarRoom" && WarRoomPanel->Shown() && rooms.empty()) {
      roomsAgain->Offer();
    }
  });
  roomsAgain->asked.Connect(this, &ConquestManager::OpenWarRoom);
  WarTime->SetText("War Time: " + Service<session::SyncedConfig>().EventTime[6]);

  auto& link = Service<session::NetworkClient>();
  link.On("Conquest", this, &ConquestManager::ConquestData);
  link.On("WarRoom", this, &ConquestManager::WarRoomData);
  link.On("RankCaravan", this, &ConquestManager::RankCaravan);
  link.On("LandLog", this, &ConquestManager::LandLogData);
  // A refusal may come of another guild's attack, opened meanwhile: the map is asked for again, so
  // that it shows the lands as they stand.
  link.On("ConquestError", this, [this](const Json& data) {
    xStartError(data.Text("Error"));
    Service<session::NetworkClient>().Emit("Conquest");
  });
  link.On("ConquestMilitary", this, [this](const Json& data) {
    if (BlockPanel->Answered({"AttackLand"}) && Awaited()) ShowAdvisor(data.Text("MiliText"));
  });
  // A rank that another officer gives or takes, or a kick, finds the map as it stands: it offers
  // the attacks by the new rank, which the session keeps by then, and an attack's confirmation
  // that the rank does not allow closes, as the backend would refuse it.
  for (const char* event : {"GuildPlate", "CloseGuildData"}) {
    link.On(event, this, [this] {
      for (int land = 1; land <= landCount; ++land) {
        if (pinManager[land]->landId != 0) pinManager[land]->OfferAttack();
      }
      if (!session::guild::MayDeclareWar(Service<session::UserAccountManager>().MyGuildRank)) {
        ConfirmPanel->Hide();
      }
    });
  }
  // A guild left or joined under the map has other lands, another price of an attack and its own
  // attack under way: the map is asked for again, or an officer of the new guild would be offered
  // nothing until he opened it anew.
  // It is asked for again, too, at an attack that another officer of the guild, or of the guild
  // that it falls on, opens meanwhile: the land would seem free, with no way into its war room.
  for (const char* event :
       {"CreateGuild", "CloseGuildSearch", "CloseGuildData", "QuitGuildData", "LandsChanged"}) {
    link.On(event, this, [this] {
      if (ConquestPanel->Shown()) Service<session::NetworkClient>().Emit("Conquest");
    });
  }
  // The war rooms, open over the map, would list a room that has lapsed or whose war has ended,
  // to join in vain, and not one opened since.
  link.On("LandsChanged", this, [this] {
    if (WarRoomPanel->Shown()) Service<session::NetworkClient>().Emit("WarRoom");
  });
  // The shared supplies take the revive offer that answers a join; a refusal is ConquestError.
  supplies->Joins(*BlockPanel, *WarRoomPanel, "GoAttack");
  Service<session::MenuHub>().Menu().Offer(session::HubButton::Conquest, this, ConquestPanel,
                                           [this] { OpenConquest(); });
}

void ConquestManager::OpenConquest() {
  ConquestPanel->Show();
  BlockPanel->Ask("Conquest");
}

// The whole reply is read before the map changes.
void ConquestManager::ConquestData(const Json& data) {
  struct Land {
    int owner = 0, attacker = 0, bgId = 0, iconId = 0;
    bool onAttack = false;
    std::string name, enemy, city;
  };
  std::array<Land, landCount + 1> lands;
  for (int land = 1; land <= landCount; ++land) {
    const std::string at = fmt::format("L{}_", land);
    Land& read = lands[land];
    read.owner = data.Int(at + "ownerGid");
    read.attacker = data.Int(at + "attackGid");
    read.name =
        read.owner != 0 ? data.Text(at + "guildName") : std::string(session::unoccupiedLand);
    read.bgId = read.owner != 0 ? data.Int(at + "bgId") : 0;
    read.iconId = read.owner != 0 ? data.Int(at + "iconId") : 0;
    read.enemy = read.attacker != 0 ? data.Text(at + "enemyName") : "";
    read.city = "(" + data.Text(at + "landName") + " Region)";
    read.onAttack = data.Bool(at + "onAttack");
  }
  const int clanLand = std::clamp(data.Int("ClanLand"), 0, landCount);
  const int ownGuild = data.Int("GuildId");
  const bool atWar = data.Bool("isConquest");
  const bool caravan = data.Bool("isCaravan");
  // Marks the land that the guild has won; one of no land marks nothing.
  const int victory = data.Bool("isOccupied") ? data.Int("Olid") : 0;
  const bool attacking = ownGuild > 0 && std::ranges::any_of(lands, [&](const Land& land) {
                           return land.attacker == ownGuild;
                         });
  // A late map still tells how the lands stand, but leaves the wait for what was asked since.
  BlockPanel->Answered({"Conquest"});
  myClanLand = clanLand;
  guildId = ownGuild;
  ConquestNoti->Show(atWar);
  CaravanNoti->Show(caravan);
  for (int land = 1; land <= landCount; ++land) {
    const Land& read = lands[land];
    TopMap[land]->Hide();
    PinManager& pin = *pinManager[land];
    pin.conquestManager = this;
    pin.clanName = read.name;
    pin.clanId = read.owner;
    pin.cityName = read.city;
    pin.bgId = read.bgId;
    pin.iconId = read.iconId;
    pin.enemyName = read.enemy;
    pin.guildId = guildId;
    pin.attackGid = read.attacker;
    pin.guildAttacking = attacking;
    pin.landId = land;
    pin.onAttack = read.onAttack;
    pin.LoadStart();
    if (read.owner > 0) MapColor()[std::to_string(read.owner)] = ColorText[land];
  }
  for (int land = 1; land <= landCount; ++land) {
    const int owner = pinManager[land]->clanId;
    if (owner <= 0) continue;
    TopMap[land]->Show();
    TopMap[land]->SetPicture("social/war/land_glow?fill=" + MapColor()[std::to_string(owner)]);
  }
  if (victory >= 1 && victory <= landCount)
    pinManager[victory]->VictoryPos->Append("social/war/victory");
}

void ConquestManager::AttackLand(int landId) {
  if (landId < 1 || landId > landCount) return;
  LandId = landId;
  const PinManager& pin = *pinManager[landId];
  confirmLandTxt->SetText(pin.cityName);
  confirmOwnerTxt->SetText(pin.clanName);
  confirmFlag->Show(pin.clanId != 0);
  confirmSkull->Show(pin.clanId == 0);
  confirmFlag->LoadStart(pin.bgId, pin.iconId);
  wealthTxt->SetText(Grouped(AtOr(Service<session::SyncedConfig>().LandPayment, myClanLand)));
  ConfirmPanel->Show();
}

// Its answer is the advisor's word, or a refusal's notice.
void ConquestManager::EmitAttackLand() {
  ConfirmPanel->Hide();
  BlockPanel->Ask("AttackLand", LandData{.landId = LandId});
}

void ConquestManager::OpenWarRoom() {
  roomsAgain->Hide();
  BlockPanel->Ask("WarRoom");
  WarRoomPanel->Show();
}

// An answer after the lock gave up finds the player gone on to something else: once the map is
// closed it opens nothing over the town.
bool ConquestManager::Awaited() const { return BlockPanel->Awaits(*ConquestPanel); }

// A list given up on that comes once the player has asked something else draws nothing: the rooms
// asked for since, or another page, are waited for.
void ConquestManager::WarRoomData(const Json& data) {
  std::vector<WarRoomRow> read;
  const int count = std::clamp(data.Int("maxGd"), 0, mostRooms);
  for (int row = 1; row <= count; ++row) {
    read.push_back(ReadWarRoom(data, row, data.Int("Mode_" + std::to_string(row))));
  }
  if (!BlockPanel->Answered({"WarRoom"})) return;
  rooms = std::move(read);
  roomsAgain->Hide();
  noRooms->Show(rooms.empty());
  roomPager->SetCount(static_cast<int>(rooms.size()));
  supplies->Listed(rooms, battle_protocol::GameMode::LandWar);
}

void ConquestManager::DrawRoom(ui::Widget& rows, int index) {
  const WarRoomRow& room = At(rooms, index);
  AddWarRoom(rows, room, battle_protocol::GameMode::LandWar, *supplies, this,
             [this, lobby = room.lobbyId, land = room.lid] { onJoinWar(lobby, land); });
}

void ConquestManager::onJoinWar(const std::string& lobby, int landId) {
  BlockPanel->Ask("GoAttack", warland{.lobbyId = lobby, .landId = landId});
}

void ConquestManager::OpenRankCaravan() { BlockPanel->Ask("RankCaravan"); }

void ConquestManager::RankCaravan(const Json& data) {
  const int count = std::clamp(data.Int("MaxData"), 0, mostGuilds);
  std::vector<ClanList> guilds;
  for (int row = 0; row < count; ++row) {
    const std::string i = std::to_string(row);
    guilds.push_back({.gid = data.Text("Gid_" + i),
                      .guildName = data.Text("GuildName_" + i),
                      .glevel = data.Int("GLevel_" + i),
                      .wealthpoints = data.Int("Treasure_" + i),
                      .Member = data.Int("Member_" + i),
                      .iconId = data.Int("IconId_" + i),
                      .bgId = data.Int("BgId_" + i),
                      .Leadername = data.Text("Leadername_" + i),
                      .LeaderId = data.Text("LeaderId_" + i)});
  }
  if (!BlockPanel->Answered({"RankCaravan"}) || !Awaited()) return;
  RankObj->Show();
  ClanListPos->Clear();
  for (std::size_t at = 0; at < guilds.size(); ++at) {
    auto& row = ClanListPos->Append<CRankListManager>("social/boards/guild_row");
    row.guild = guilds[at];
    row.rank = static_cast<int>(at) + 1;
    row.points = guilds[at].wealthpoints;
    row.pointsPicture = "ui/icons/wealth";
    row.LoadStart();
  }
}

void ConquestManager::OpenLog() {
  LogPanel->Show();
  BlockPanel->Ask("LandLog");
}

void ConquestManager::LandLogData(const Json& data) {
  // "log": the land-war log records, the newest first.
  std::vector<Loglist> log;
  for (const Json& line : data.At("log").Items()) {
    log.push_back({.ltype = line.Int("ltype"),
                   .attackId = line.Text("attackId"),
                   .attackName = line.Text("attackName"),
                   .ownerId = line.Text("ownerId"),
                   .ownerName = line.Text("ownerName"),
                   .landId = line.Int("landId")});
  }
  if (!BlockPanel->Answered({"LandLog"})) return;
  LogListPos->Clear();
  noLogTxt->Show(log.empty());
  for (const Loglist& entry : log) {
    auto& row = LogListPos->Append<LogList>("social/log_row");
    row.entry = entry;
    row.LoadStart();
  }
}

void ConquestManager::ShowAdvisor(const std::string& text) {
  MiliText->SetText(text);
  MiliAdvisor->Show();
}

// A refusal of a request given up on says nothing over what the player has asked since.
void ConquestManager::xStartError(const std::string& text) {
  if (BlockPanel->Answered({"Conquest", "AttackLand", "GoAttack"}))
    ErrorTextData->Flash(text, 2.5F);
}

}  // namespace craterwind::social
