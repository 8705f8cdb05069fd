#include "socket_modes/turn/game_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "avatar/char_manager.h"
#include "avatar/look_reader.h"
#include "battle_protocol/turn_events.h"
#include "engine/device/audio.h"
#include "engine/physics/body.h"
#include "engine/scene/world.h"
#include "fighter_presentation/battle_items.h"
#include "session/network_client.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager.h"

namespace craterwind::socket_modes {
namespace {

namespace event = battle_protocol::turn_event;
using net::Json;

constexpr std::string_view MyTurnClip = "battle/horn";
constexpr std::string_view CeaseFireClip = "battle/cease_fire";
constexpr float lootDelay = 4.25f;
constexpr std::string_view lootRequest = "LootGame";
constexpr float turnDelay = 1;
constexpr int slotCount = 6;
// Far above any fighter's (a newcomer has 300), and still a whole number of the HUD's.
constexpr float mostSp = 1'000'000;
constexpr float dropHeight = 0.5f;  // above the backend's place on the ground, to settle on it
using battle_protocol::IceStage;
// The order in which a turn's start counts the statuses down.
constexpr std::array<Status, 5> countedStatuses{Status::Freeze, Status::Poison, Status::Stun,
                                                Status::Sleep, Status::Dark};

std::string Slot(std::string tag) {
  if (!GameManager::IsSlot(tag)) Fail("\"{}\" names no slot", tag);
  return tag;
}

}  // namespace

bool GameManager::IsSlot(std::string_view tag) {
  return tag.size() == 2 && tag[0] == 'P' && tag[1] >= '1' && tag[1] <= '6';
}

void GameManager::OnCreate() {
  // The battle's music, as a real-time battle has; the town's comes back with the town.
  Service<Audio>().PlayMusic("music/battle");
  TimerObj->Hide();
  for (int n = 1; n <= slotCount; ++n) {
    Alive["P" + std::to_string(n)] = 0;
    Alive["TP" + std::to_string(n)] = 0;
  }
  BlockPanel->Show();
  // The city's skills, Boost and the jump of the free modes have no place in turns; "Pass" shows
  // with the own countdown.
  for (const char* unused : {"cityRow", "Boost", "JumpBtn", "Pass"}) {
    if (const Ref<Object> control = HudObject(GetRuntime(), unused)) control->Hide();
  }
  // Leaving gives the seat up; the backend sends the player back to the town.
  leaveBtn->clicked.Connect(this, [this] {
    SayWhatLeavingCosts();
    QuitPanel->Show();
  });
  cancelQuitBtn->clicked.Connect(this, [this] { QuitPanel->Hide(); });
  confirmQuitBtn->clicked.Connect(this, [this] {
    QuitPanel->Hide();
    LeaveLock->Ask(event::leave);
  });
  LeaveLock->unanswered.Connect(this, &GameManager::Unanswered);
  Listen();
}

void GameManager::Listen() {
  auto& link = Service<session::NetworkClient>();
  link.On(event::seat, this, &GameManager::Seat);
  link.On(event::shot, this, &GameManager::Shot);
  link.On(event::start, this, [this](const Json&) { StartLobbyGame(); });
  link.On(event::order, this, [this](const Json& data) {
    const int number = data.Int("PlayerNum");
    AsignTurn(number, Slot(data.Text("Tag")));
  });
  link.On(event::round, this, [this](const Json& data) {
    const int round = data.Int("roundt");
    updateRound(round, data.Int("turnt"));
  });
  link.On(event::wind, this, [this](const Json& data) {
    const float wind = data.Float("wind");
    const int direction = data.Int("wdirect");
    const float previous = data.Float("pwind");
    windMill(wind, direction, previous, data.Int("pwdirect"));
  });
  link.On(event::turn, this, [this](const Json& data) {
    const std::string tag = Slot(data.Text("tag"));
    WhoTurnNow(tag, data.Bool("MyTurn"));
  });
  link.On(event::timesOut, this,
          [this](const Json& data) { TimesOut(Slot(data.Text("playerTag"))); });
  link.On(event::hit, this, [this](const Json& data) {
    const int damage = data.Int("P1"), critical = data.Int("CP1"), ice = data.Int("iP1");
    const int dead = data.Int("DeadP1"), skill = data.Int("SkillWeapon");
    const int turns = data.Int("AffectedTurn");
    Hitz(damage, critical, ice, dead, Slot(data.Text("TagPlayer")), skill, turns);
  });
  link.On(event::ice, this, [this](const Json& data) {
    const int ice = data.Int("P1");
    IceHitz(ice, Slot(data.Text("hitTag")));
  });
  link.On(event::move, this, [this](const Json& data) {
    const std::string tag = Slot(data.Text("tagdead"));
    const float x = data.Float("xx"), y = data.Float("yy");
    if (!WithinReach({x, y})) Fail("the place is beyond the field");
    UpdatePositionTag(tag, x, y);
  });
  link.On(event::end, this, [this](const Json& data) { EndGame(data.Int("VictoryTeam")); });
  link.On(event::left, this, [this](const Json& data) { SeatLeft(Slot(data.Text("tag"))); });
  link.On(event::skill, this, [this](const Json& data) {
    const std::string tag = Slot(data.Text("Tagz"));
    const int skillId = data.Int("SkillId");
    if (skillId <= 0 || skillId >= skill::iconCount) Fail("{} is no skill", skillId);
    AnimateSkill(tag, skillId);
  });
  link.On(event::heal, this, [this](const Json& data) {
    const int heal = data.Int("HpHeal");
    Healz(heal, data.Text("TagHeal"));
  });
  link.On(event::invisible, this,
          [this](const Json& data) { Invithis(Slot(data.Text("TagInvi"))); });
}

// A fighter of the backend's seat: named "Player" + its socket id, tagged with its slot.
void GameManager::Seat(const Json& data) {
  const std::string tag = Slot(data.Text("tag"));
  const std::string id = data.Text("id");
  const std::string name = data.Text("name");
  const int team = data.Int("team");
  const avatar::Look look = avatar::ReadLook(data.At("look"));
  const int hp = data.Int("HP");
  const Vec2 place = Vec2{data.Float("x"), data.Float("y")} + Vec2{0, dropHeight};
  if (!WithinReach(place)) Fail("the seat is beyond the field");
  const float sp = data.Float("SP");
  const int weaponId = data.Int("weaponId");
  std::string prices;
  for (const Json& price : data.At("ItemSP").Items()) {
    const std::optional<float> value = price.AsFloat();
    if (!value || *value < 0) Fail("\"ItemSP\" holds no price");
    prices += fmt::format("{} ", *value);
  }
  std::array<int, battle_item::slotCount> items{};
  for (int slot = 1; slot <= battle_item::slotCount; ++slot) {
    items.at(static_cast<std::size_t>(slot - 1)) = data.Int(fmt::format("ItemId{}", slot));
  }
  if (team != 1 && team != 2) Fail("\"team\" is out of range");
  if (!(sp > 0) || sp > mostSp) Fail("\"SP\" is out of range");
  if (cplayerman.contains(tag)) return;
  // The seat's look names its weapon's family, which decides how the fighter holds it; the
  // family-less weapons are held as the first family is.
  const int family = look.WeaponType >= 1 && look.WeaponType <= 5 ? look.WeaponType : 1;

  Object& made = GetRuntime().GetWorld().Instantiate("socket_modes/fighter", {.position = place},
                                                     {{"BattleType", std::to_string(turnBattle)},
                                                      {"teamMember", std::to_string(team)},
                                                      {"WholeHp", std::to_string(std::max(hp, 1))},
                                                      {"WholeSP", fmt::format("{}", sp)},
                                                      {"weaponId", std::to_string(weaponId)},
                                                      {"WeaponType", std::to_string(family)},
                                                      {"BattleItemSP", prices},
                                                      {"cart", team == 2 ? "#2E9BDB" : "#F0503C"}});
  made.name = "Player" + (id.empty() ? tag : id);
  made.tag = tag;
  if (const Ref<Object> hull = made.FindId("hull")) hull->tag = tag;
  if (const Ref<Object> label = made.FindId("CharNameTMP")) label->Get<ui::Text>().SetText(name);
  made.Get<session::NetworkIdentity>().SetControllerID(id);
  auto& builder = made.Get<avatar::CharManagerDm>();
  builder.CharName = name;
  builder.IStart(0, look, 12);
  made.Get<HpLife>().PlayerOn(turnBattle);
  made.Get<HitBomb>().RadarOn();
  // The blue seats face the red ones. The fighter must know it, not only its picture: its aim,
  // its read-out and the side that its shot asks for follow that.
  auto& fighter = made.Get<PlayerManager>();
  if (team == 2) fighter.FlipPlayer(false);
  cplayerman[tag] = &made;
  names[tag] = name;
  if (fighter.IsControlling()) {
    myPlayerManager = &fighter;
    myTag = tag;
    fighter.LockPlayer();
    ItemId1 = items[0];
    ItemId2 = items[1];
    ItemId3 = items[2];
    ShoItem();
  }
  CheckPlayerIn(tag);
  KeepSeatLook(tag, look, name, team);
  Addface(FaceTemplate, tag);
  StackPlates(CurrentPlayerTag);
}

void GameManager::ShoItem() {
  const std::array<int, battle_item::slotCount> ids{ItemId1, ItemId2, ItemId3};
  for (int slot = 1; slot <= battle_item::slotCount; ++slot) {
    const Ref<Object> holder = HudObject(GetRuntime(), fmt::format("Slot_Battle{}", slot));
    if (!holder) continue;
    auto& item = holder->Get<fighter_presentation::BattleItems>();
    item.ItemId = ids.at(static_cast<std::size_t>(slot - 1));
    item.LoadStart();
  }
}

// A projectile that the backend launched; every client reports where its copy lands.
void GameManager::Shot(const Json& data) {
  const std::string id = data.Text("id");
  const Vec2 from{data.Float("x"), data.Float("y")};
  const Vec2 speed{data.Float("speedX"), data.Float("speedY")};
  if (!WithinReach(from) || !std::isfinite(speed.x + speed.y)) Fail("the shot is out of range");
  Object& shot = GetRuntime().GetWorld().Instantiate("socket_modes/turn_shot", {.position = from});
  shot.Get<session::NetworkIdentity>().SetControllerID(id);
  shot.Get<Body>().SetVelocity(speed);
  if (speed.x < 0) shot.scale.x = -shot.scale.x;
  if (std::exchange(awaitingLaunch, false)) TurnLock->Release();
}

// The own volley waits for the backend to launch it, which it does at once; on a stalled backend
// the battle says so, and gives up with a word. The backend's clock passes the turn either way.
void GameManager::ShotFired() {
  DisableControl();
  if (over || LeaveLock->Held()) return;
  awaitingLaunch = true;
  TurnLock->Hold();
}

PlayerManager* GameManager::Fighter(const std::string& tag) const {
  const auto found = cplayerman.find(tag);
  if (found == cplayerman.end() || !found->second) return nullptr;
  return found->second->Find<PlayerManager>();
}

bool GameManager::IsAlive(const std::string& tag) const {
  const auto found = Alive.find(tag);
  return found != Alive.end() && found->second == 0;
}

void GameManager::StartLobbyGame() {
  BlockPanel->Hide();
  SayWhatLeavingCosts();
  banner->SetText("Battle begins");
  DisableControl();
  OpeningPan();
}

void GameManager::CheckPlayerIn(const std::string& _player) { Alive["T" + _player] = 1; }

void GameManager::WhoTurnNow(const std::string& tag, bool MyTurn) {
  ++turnsGiven;
  awaitingLaunch = false;
  TurnLock->Release();
  // The icons of the skills that the last turn used go with it.
  if (gameStart) {
    if (PlayerManager* last = Fighter(CurrentPlayerTag)) last->ClearSkill();
  }
  CurrentPlayerTag = tag;
  gameStart = true;
  for (const auto& [slot, object] : cplayerman) {
    PlayerManager* fighter = Fighter(slot);
    if (fighter == nullptr) continue;
    fighter->ItsTurnOff();
    if (IsAlive(slot)) fighter->AnimPlayer2(1);
  }
  PlayerManager* acting = Fighter(tag);
  if (acting != nullptr) {
    acting->ItsTurnOn();
    CountDownEffects(*acting);
  }
  FollowTurn(tag);
  // A seat whose player has left passes its turn at once.
  banner->SetText(MyTurn                    ? "Your turn"
                  : leftSeats.contains(tag) ? fmt::format("{} has left", NameOf(tag))
                                            : fmt::format("{}'s turn", NameOf(tag)));
  if (acting == nullptr || !acting->IsControlling() || !MyTurn) return;
  // Ice holds the own fighter through the whole turn: no controls, no countdown.
  if (acting->Freeze != 0) return;
  Service<Audio>().Play(MyTurnClip);
  After(turnDelay, [this] {
    // An end that came within the delay leaves the turn unplayed, and so does a fall: its
    // countdown's pass would reach the table in the next fighter's turn.
    if (!myPlayerManager || CurrentPlayerTag != myTag || over) return;
    if (fellOnce || !IsAlive(myTag)) return;
    EnableControl();
    myPlayerManager->SpReset();
    myPlayerManager->UnLockPlayer();
    StartTimer();
  });
}

std::string GameManager::NameOf(const std::string& tag) const {
  const auto named = names.find(tag);
  return named != names.end() ? named->second : tag;
}

// What lasts a number of the fighter's own turns loses one as its turn begins.
void GameManager::CountDownEffects(PlayerManager& fighter) {
  for (const Status status : countedStatuses) {
    float& turns = fighter.StatusTurns(status);
    if (turns > 0 && --turns <= 0) fighter.StatusOffB1(status);
  }
  // Outside the turn battle the shield counts seconds, so only a raised one counts here.
  if (fighter.state.onShieldraw && fighter.ShieldTime > 0 && --fighter.ShieldTime <= 0) {
    fighter.StopOnSHieldActivatedB1();
  }
  if (fighter.Freeze > 0) {
    --fighter.Freeze;
    if (fighter.Freeze == 0) fighter.IceGrow(IceStage::Melted);
    if (fighter.Freeze == 1) fighter.IceGrow(IceStage::Cracked);
  }
  if (fighter.state.InviStatus > 0 && --fighter.state.InviStatus == 0) fighter.AlphaPlayer(1);
  if (fighter.state.JumpTimer > 0 && --fighter.state.JumpTimer == 0) fighter.OnJumActive(true);
}

void GameManager::updateRound(int roundt, int turnt) {
  CurrentRound = roundt;
  Currentturn = turnt;
  rountext->SetText(fmt::format("Round {} · Turn {}", roundt, turnt));
}

void GameManager::windMill(float wind, int wdirect, float /*pwind*/, int /*pwdirect*/) {
  WindController->AssignWind(wind, wdirect);
}

void GameManager::EndGame(int VictoryTeam) {
  // A repeated end would ask for the loot twice.
  if (std::exchange(over, true)) return;
  awaitingLaunch = false;
  TurnLock->Release();
  Service<Audio>().Play(CeaseFireClip);
  // The outcome is paid for: there is nothing left to give up.
  leaveBtn->GetObject().Hide();
  QuitPanel->Hide();
  StopTimer();
  DisableControl();
  // The turns are over: no mark nor face says any more whose it is.
  if (PlayerManager* acting = Fighter(CurrentPlayerTag)) acting->ItsTurnOff();
  GlowTheTurn("");
  const int own = myPlayerManager ? (myTag < "P4" ? 1 : 2) : 0;
  // The word shows large over the field; the banner above says no more.
  banner->SetText("");
  leftWord->SetText("");
  Object& outcome = VictoryTeam == 3     ? *OutcomeDrawn
                    : VictoryTeam == own ? *OutcomeWon
                                         : *OutcomeLost;
  outcome.Show();
  After(lootDelay, [this] { LeaveLock->Ask(lootRequest); });
}

// While the table gathers a leaver gives up its seat, with no turn to pass nor reward to lose
// yet; once the battle runs its turns pass, unpaid.
void GameManager::SayWhatLeavingCosts() {
  const bool gathering = BlockPanel->Shown();
  quitAsk->SetText(gathering ? "Leave the table?" : "Leave the battle?");
  quitWhy->SetText(gathering ? "The battle will begin without you."
                             : "Your turns will pass, and you will get no reward.");
  cancelQuitBtn->SetLabel(gathering ? "Stay" : "Fight on");
}

// The outcome leaves the player no other way out than the loot: it is asked for again once the
// give-up has been read. A door's give-up before the end offers the door again, as it stands.
void GameManager::Unanswered() {
  if (!over || LeaveLock->Asked() != lootRequest) return;
  After(session::RequestLock::gaveUpSeconds, [this] {
    if (!LeaveLock->Held()) LeaveLock->Ask(lootRequest);
  });
}

void GameManager::UpdateHP(float bar, float hp) {
  HpImage->SetSilently(bar);
  HpText->SetText(fmt::format("HP {}", static_cast<int>(hp)));
}

void GameManager::UpdateSP(float bar, float sp) {
  SpImage->SetSilently(bar);
  SpText->SetText(fmt::format("SP {}", static_cast<int>(sp)));
}

void GameManager::OnLateFrame() {
  ShowFaces();
  KeepPlatesFromUnderTheChat();
}

}  // namespace craterwind::socket_modes
