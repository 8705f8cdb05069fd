#include "socket_modes/turn/game_manager.h"

#include <algorithm>
#include <cmath>

#include "avatar/char_manager.h"
#include "avatar/look_reader.h"
#include "battle_protocol/turn_events.h"
#include "engine/physics/body.h"
#include "engine/scene/world.h"
#include "session/network_client.h"
#include "socket_modes/fighter/collision_destroy.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager.h"

namespace craterwind::socket_modes {
namespace {

namespace event = battle_protocol::turn_event;
using net::Json;

constexpr int countdownFrom = 14;
constexpr int amberFrom = 10, amberTo = 6, redFrom = 5;
constexpr Vec2 deadPlace{0, -25};
constexpr float placeSlack = 0.5f;
constexpr float deathDelay = 1.2f;
constexpr float lootDelay = 4.25f;
constexpr float turnDelay = 1;
constexpr int turnBattle = 1;
constexpr int slotCount = 6;

bool IsSlot(std::string_view tag) {
  return tag.size() == 2 && tag[0] == 'P' && tag[1] >= '1' && tag[1] <= '6';
}

std::string Slot(std::string tag) {
  if (!IsSlot(tag)) Fail("\"{}\" names no slot", tag);
  return tag;
}

}  // namespace

void GameManager::OnCreate() {
  TimerObj->Hide();
  for (int n = 1; n <= slotCount; ++n) {
    Alive["P" + std::to_string(n)] = 0;
    Alive["TP" + std::to_string(n)] = 0;
  }
  BlockPanel->Show();
  auto& link = Service<session::NetworkClient>();
  link.On(std::string(event::seat), this, &GameManager::Seat);
  link.On(std::string(event::shot), this, &GameManager::Shot);
  link.On(std::string(event::start), this, [this](const Json&) { StartLobbyGame(); });
  link.On(std::string(event::order), this, [this](const Json& data) {
    const int number = data.Int("PlayerNum");
    AsignTurn(number, Slot(data.Text("Tag")));
  });
  link.On(std::string(event::round), this, [this](const Json& data) {
    const int round = data.Int("roundt");
    updateRound(round, data.Int("turnt"));
  });
  link.On(std::string(event::wind), this, [this](const Json& data) {
    const float wind = data.Float("wind");
    const int direction = data.Int("wdirect");
    const float previous = data.Float("pwind");
    windMill(wind, direction, previous, data.Int("pwdirect"));
  });
  link.On(std::string(event::turn), this, [this](const Json& data) {
    const std::string tag = Slot(data.Text("tag"));
    WhoTurnNow(tag, data.Bool("MyTurn"));
  });
  link.On(std::string(event::timesOut), this,
          [this](const Json& data) { TimesOut(Slot(data.Text("playerTag"))); });
  link.On(std::string(event::hit), this, [this](const Json& data) {
    const int damage = data.Int("P1"), critical = data.Int("CP1"), ice = data.Int("iP1");
    const int dead = data.Int("DeadP1"), skill = data.Int("SkillWeapon");
    const int turns = data.Int("AffectedTurn");
    Hitz(damage, critical, ice, dead, Slot(data.Text("TagPlayer")), skill, turns);
  });
  link.On(std::string(event::ice), this, [this](const Json& data) {
    const int ice = data.Int("P1");
    IceHitz(ice, Slot(data.Text("hitTag")));
  });
  link.On(std::string(event::move), this, [this](const Json& data) {
    const std::string tag = Slot(data.Text("tagdead"));
    const float x = data.Float("xx"), y = data.Float("yy");
    if (!std::isfinite(x) || !std::isfinite(y)) Fail("the place is not a number");
    UpdatePositionTag(tag, x, y);
  });
  link.On(std::string(event::end), this,
          [this](const Json& data) { EndGame(data.Int("VictoryTeam")); });
}

// A fighter of the backend's seat: named "Player" + its socket id, tagged with its slot.
void GameManager::Seat(const Json& data) {
  const std::string tag = Slot(data.Text("tag"));
  const std::string id = data.Text("id");
  const std::string name = data.Text("name");
  const int team = data.Int("team");
  const avatar::Look look = avatar::ReadLook(data.At("look"));
  const int hp = data.Int("HP");
  if (team != 1 && team != 2) Fail("\"team\" is out of range");
  if (cplayerman.contains(tag)) return;

  const int slot = tag[1] - '1';
  const Vec2 place{-12.0f + 3.0f * static_cast<float>(slot % 3) + (team == 2 ? 18.0f : 0.0f), 2};
  Object& made = GetRuntime().GetWorld().Instantiate("socket_modes/fighter", {.position = place},
                                                     {{"BattleType", std::to_string(turnBattle)},
                                                      {"teamMember", std::to_string(team)},
                                                      {"WholeHp", std::to_string(std::max(hp, 1))},
                                                      {"cart", team == 2 ? "#2E9BDB" : "#F0503C"}});
  made.name = "Player" + (id.empty() ? tag : id);
  made.tag = tag;
  if (team == 2) made.scale.x = -made.scale.x;
  if (const Ref<Object> hull = made.FindId("hull")) hull->tag = tag;
  if (const Ref<Object> label = made.FindId("CharNameTMP")) label->Get<ui::Text>().SetText(name);
  made.Get<session::NetworkIdentity>().SetControllerID(id);
  auto& builder = made.Get<avatar::CharManagerDm>();
  builder.CharName = name;
  builder.IStart(0, look, 12);
  made.Get<HpLife>().PlayerOn(turnBattle);
  made.Get<HitBomb>().RadarOn();
  cplayerman[tag] = &made;
  if (auto* fighter = made.Find<PlayerManager>(); fighter && fighter->IsControlling()) {
    myPlayerManager = fighter;
    myTag = tag;
    fighter->LockPlayer();
  }
  CheckPlayerIn(tag);
  KeepSeatLook(tag, look, name, team);
  Addface(FaceTemplate, tag);
}

// A projectile that the backend launched; every client reports where its copy lands.
void GameManager::Shot(const Json& data) {
  const std::string id = data.Text("id");
  const Vec2 from{data.Float("x"), data.Float("y")};
  const Vec2 speed{data.Float("speedX"), data.Float("speedY")};
  if (!std::isfinite(from.x + from.y + speed.x + speed.y)) Fail("the shot is not a number");
  Object& shot = GetRuntime().GetWorld().Instantiate("socket_modes/turn_shot", {.position = from});
  shot.Get<session::NetworkIdentity>().SetControllerID(id);
  shot.Get<Body>().SetVelocity(speed);
  if (speed.x < 0) shot.scale.x = -shot.scale.x;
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
  banner->SetText("Battle begins");
  DisableControl();
  OpeningPan();
}

void GameManager::CheckPlayerIn(const std::string& _player) { Alive["T" + _player] = 1; }

void GameManager::WhoTurnNow(const std::string& tag, bool MyTurn) {
  CurrentPlayerTag = tag;
  gameStart = true;
  for (const auto& [slot, object] : cplayerman) {
    if (PlayerManager* fighter = Fighter(slot)) fighter->ItsTurnOff();
  }
  PlayerManager* acting = Fighter(tag);
  if (acting != nullptr) acting->ItsTurnOn();
  FollowTurn(tag);
  banner->SetText(MyTurn ? "Your turn" : fmt::format("{}'s turn", tag));
  if (acting == nullptr || !acting->IsControlling() || !MyTurn) return;
  After(turnDelay, [this] {
    if (!myPlayerManager || CurrentPlayerTag != myTag) return;
    EnableControl();
    myPlayerManager->SpReset();
    myPlayerManager->UnLockPlayer();
    StartTimer();
  });
}

void GameManager::updateRound(int roundt, int turnt) {
  CurrentRound = roundt;
  Currentturn = turnt;
  rountext->SetText(fmt::format("Round {} · Turn {}", roundt, turnt));
}

void GameManager::windMill(float wind, int wdirect, float /*pwind*/, int /*pwdirect*/) {
  windShown = wdirect == 1 ? wind : -wind;
  // A broken event's wind is beyond any int: it shows as the strongest that a turn has.
  constexpr float strongest = 999;
  const int shown =
      std::isfinite(wind) ? static_cast<int>(std::clamp(wind, -strongest, strongest)) : 0;
  windText->SetText(fmt::format("Wind {} {}", wdirect == 1 ? ">" : "<", shown));
}

void GameManager::StartTimer() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Show();
  TimerObj->Show();
  TimerIe.Stop();
  TimerIe = Start(Countdown());
}

Routine GameManager::Countdown() {
  timerOn = true;
  int value = countdownFrom;
  ShowCountdown(value);
  for (;;) {
    co_await Seconds(1);
    if (value <= 0) {
      // A countdown that runs out ends the turn like a pass: a later fall must not pass again.
      timerOn = false;
      passOut();
      co_return;
    }
    ShowCountdown(--value);
  }
}

void GameManager::ShowCountdown(int value) {
  constexpr std::uint8_t alpha = 155;
  Color colour{255, 255, 255, alpha};
  if (value <= amberFrom && value >= amberTo) colour = {255, 195, 0, alpha};
  if (value <= redFrom) colour = {255, 0, 0, alpha};
  Timertxt->SetColor(colour);
  Timertxt->SetText(std::to_string(value));
}

void GameManager::StopTimer() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Hide();
  TimerObj->Hide();
  if (timerOn) {
    TimerIe.Stop();
    timerOn = false;
  }
}

void GameManager::PassTimer() {
  if (!timerOn) return;
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Hide();
  TimerObj->Hide();
  TimerIe.Stop();
  timerOn = false;
  passOut();
}

void GameManager::passOut() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Hide();
  TimerObj->Hide();
  Timertxt->SetText("");
  DisableControl();
  if (!myPlayerManager) return;
  myPlayerManager->StopMovingx();
  myPlayerManager->LockPlayer();
  myPlayerManager->DummyShooting();
}

void GameManager::TimesOut(const std::string& playerTag) {
  if (playerTag != myTag) return;
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass")) pass->Hide();
  TimerObj->Hide();
  Timertxt->SetText("");
  DisableControl();
  if (IsAlive(playerTag) && myPlayerManager) {
    myPlayerManager->StopMovingx();
    myPlayerManager->LockPlayer();
  }
  StopTimer();
}

void GameManager::DisableControl() {
  if (myPlayerManager) myPlayerManager->DisableMoveBtnB1();
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass"))
    pass->Get<ui::Button>().SetInteractable(false);
}

void GameManager::EnableControl() {
  if (const Ref<Object> pass = HudObject(GetRuntime(), "Pass"))
    pass->Get<ui::Button>().SetInteractable(true);
  if (myPlayerManager) myPlayerManager->EnableMoveBtnB1();
}

void GameManager::Fell() {
  if (timerOn) PassTimer();
}

void GameManager::Hitz(int P1, int CP1, int iP1, int DeadP1, const std::string& TagPlayer,
                       int /*SkillWeapon*/, int /*AffectedTurn*/) {
  PlayerManager* fighter = Fighter(TagPlayer);
  if (fighter == nullptr) return;
  Object& object = fighter->GetObject();
  object.Get<HpLife>().HpDamagex(P1, CP1, turnBattle);
  fighter->LockConstrainHitz();
  if (iP1 == 2) fighter->IceGrow(3);
  if (DeadP1 == 1) {
    Alive[TagPlayer] = 1;
    fighter->PlayByDead();
    Ref<Object> dead = &object;
    After(deathDelay, [this, dead, TagPlayer] {
      if (dead) Imdead(*dead, TagPlayer);
    });
  } else if (P1 > 0) {
    fighter->PlayByHurt();
  }
}

void GameManager::IceHitz(int P1, const std::string& hitTag) {
  if (P1 != 1) return;
  if (PlayerManager* fighter = Fighter(hitTag)) fighter->IceGrow(1);
}

void GameManager::UpdatePositionTag(const std::string& tagdead, float xx, float yy) {
  if (!IsAlive(tagdead) || tagdead == myTag) return;
  PlayerManager* fighter = Fighter(tagdead);
  if (fighter == nullptr) return;
  fighter->AnimPlayer(1);
  fighter->NormalizedWeapon();
  Object& object = fighter->GetObject();
  const Vec2 at = object.position;
  if (std::abs(at.x - xx) > placeSlack || std::abs(at.y - yy) > placeSlack) {
    object.position = {xx, yy};
  }
}

void GameManager::AlreadyDeadCheck(const std::string& tagdead) {
  if (!IsAlive(tagdead)) return;
  Alive[tagdead] = 1;
  if (PlayerManager* fighter = Fighter(tagdead)) Imdead(fighter->GetObject(), tagdead);
}

// The marker "t_" + name exists only once the fighter played its death; without it the rest holds.
void GameManager::Imdead(Object& PlayerDead, const std::string& Deadtag) {
  World& world = GetRuntime().GetWorld();
  if (const Ref<Object> marker = world.FindByName("t_" + PlayerDead.name))
    marker->position = deadPlace;
  const Vec2 at = PlayerDead.WorldPosition();
  world.Instantiate("socket_modes/blood2", {.position = at + Vec2{0, 0.75f}});
  InviDead(Deadtag);
}

void GameManager::InviDead(const std::string& TagInvi) {
  if (PlayerManager* fighter = Fighter(TagInvi)) {
    fighter->AlphaPlayer(0);
    fighter->GetObject().position = deadPlace;
  }
}

void GameManager::EndGame(int VictoryTeam) {
  StopTimer();
  DisableControl();
  const int own = myPlayerManager ? (myTag < "P4" ? 1 : 2) : 0;
  banner->SetText(VictoryTeam == 3 ? "Draw" : VictoryTeam == own ? "Victory" : "Defeat");
  After(lootDelay, [this] { Service<session::NetworkClient>().Emit("LootGame"); });
}

void GameManager::UpdateHP(float bar, float hp) {
  HpImage->SetSilently(bar);
  HpText->SetText(fmt::format("HP {}", static_cast<int>(hp)));
}

void GameManager::UpdateSP(float bar, float sp) {
  SpImage->SetSilently(bar);
  SpText->SetText(fmt::format("SP {}", static_cast<int>(sp)));
}

void GameManager::OnLateFrame() { ShowFaces(); }

}  // namespace craterwind::socket_modes
