// The turn battle's manager: six fighters in "P1" to "P6", turns with a countdown, hits, deaths
// and the end, all on the backend's word (the events of battle_protocol/turn_events.h). It keeps
// which slots are in and alive, times the own turn and shows the own fighter's HP and SP.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "fighter_presentation/camera/following_camera.h"
#include "fighter_presentation/hud/icon_face.h"
#include "net/json.h"
#include "session/hub/request_lock.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/mode_hud.h"
#include "socket_modes/turn/camera_controller.h"
#include "socket_modes/turn/wind_controll.h"

namespace craterwind::socket_modes {

class PlayerManager;

class GameManager : public Behaviour, public ModeHud {
 public:
  // Whether a tag names one of the six seats' fighters, "P1" to "P6".
  static bool IsSlot(std::string_view tag);
  // Entry points of the backend's turn messages.
  void StartLobbyGame();
  void CheckPlayerIn(const std::string& _player);
  void WhoTurnNow(const std::string& tag, bool MyTurn);
  void AsignTurn(int PlayerNum, const std::string& Tag);
  void updateRound(int roundt, int turnt);
  void windMill(float wind, int wdirect, float pwind, int pwdirect);
  void Hitz(int P1, int CP1, int iP1, int DeadP1, const std::string& TagPlayer, int SkillWeapon,
            int AffectedTurn);
  void IceHitz(int P1, const std::string& hitTag);
  void Healz(int HpHeal, const std::string& TagHeal);
  void Invithis(const std::string& TagInvi);
  void AnimateSkill(const std::string& Tagz, int SkillId);
  void ShoItem();
  void UpdatePositionTag(const std::string& tagdead, float xx, float yy);
  void AlreadyDeadCheck(const std::string& tagdead);
  void Imdead(Object& PlayerDead, const std::string& Deadtag);
  void InviDead(const std::string& TagInvi);
  void TimesOut(const std::string& playerTag);
  void EndGame(int VictoryTeam);
  // The seat's player has left the battle: its fighter stands on, and passes its turns.
  void SeatLeft(const std::string& tag);

  void StartTimer();
  void StopTimer();
  void PassTimer();
  void passOut();
  void EnableControl();
  void DisableControl();

  // What the fighters ask of their mode.
  void UpdateSP(float bar, float sp) override;
  void UpdateHP(float bar, float hp) override;
  void ShotStarted() override { StopTimer(); }
  void ShotFired() override;
  void PassTurn() override { PassTimer(); }
  void Fell() override;

  // A slot's fighter has entered and has not died.
  bool IsAlive(const std::string& tag) const;

  bool timerOn = false;
  std::string CurrentPlayerTag;
  std::string myTag;
  int CurrentRound = 0;
  int Currentturn = 0;
  int ItemId1 = 0, ItemId2 = 0, ItemId3 = 0;

  // The look of the battle (turn_look.cpp): its map, the faces, the radar and the camera.
  // Shows the face of slot `taggy`, built from the template, in its holder.
  void Addface(std::string_view faceTemplate, const std::string& taggy);
  std::vector<std::string> BattleMap;  // the map templates, by map id
  std::string FaceTemplate = "socket_modes/turn_face";

 private:
  static constexpr int turnBattle = static_cast<int>(BattleType::Turn);

  void OnCreate() override;
  // The table's events from the backend.
  void Listen();
  void OnLateFrame() override;
  // At a give-up of the lock of the ways out.
  void Unanswered();
  // The door's question, by whether the table still gathers.
  void SayWhatLeavingCosts();

  // The look of the battle (turn_look.cpp).
  void Read(Attributes& xml) override;
  void OnStart() override;
  void LoadBattleMap();
  void KeepSeatLook(const std::string& tag, const avatar::Look& look, const std::string& name,
                    int team);
  void OpeningPan();
  void FollowTurn(const std::string& tag);  // an empty tag stops the following
  void GlowTheTurn(const std::string& tag);
  void StackPlates(const std::string& turnTag);
  void ShowFaces();
  void KeepPlatesFromUnderTheChat();
  Ref<Object> chat;
  std::map<std::string, fighter_presentation::Face, std::less<>> seatFaces;
  std::map<std::string, Ref<fighter_presentation::IconFace>, std::less<>> faces;
  Bound<Object> BattleMapPos{this, "BattleMapPos"};
  Bound<CameraController> cam{this, "MainCamera"};
  Bound<fighter_presentation::CameraScope> ScopeCam{this, "ScopeCamera"};
  Bound<ui::Viewport> radar{this, "radar"};

  // The backend's events, each read whole before anything changes.
  void Seat(const net::Json& data);
  void Shot(const net::Json& data);

  PlayerManager* Fighter(const std::string& tag) const;
  void CountDownEffects(PlayerManager& fighter);
  // A hit ends invisibility.
  void Reappear(PlayerManager& fighter);
  void ShowCountdown(int value);

  std::map<std::string, int, std::less<>> Alive;  // "P"+n: 1 dead; "TP"+n: 1 entered
  std::map<std::string, Ref<Object>, std::less<>> cplayerman;
  std::map<std::string, std::string, std::less<>> names;  // as the seats gave them
  std::set<std::string, std::less<>> leftSeats;           // whose players have left
  std::string NameOf(const std::string& tag) const;
  Ref<PlayerManager> myPlayerManager;
  bool gameStart = false;
  bool over = false;      // the backend has told the outcome
  bool fellOnce = false;  // the own fighter's fall has been told
  RoutineHandle TimerIe;
  Routine Countdown();

  Bound<ui::Slider> SpImage{this, "SpImage"};
  Bound<ui::Text> SpText{this, "SpText"};
  Bound<ui::Slider> HpImage{this, "HpImage"};
  Bound<ui::Text> HpText{this, "HpText"};
  Bound<ui::Text> Timertxt{this, "Timertxt"};
  Bound<Object> TimerObj{this, "TimerObj"};
  Bound<Object> BlockPanel{this, "BlockPanel"};
  Bound<ui::Text> rountext{this, "rountext"};
  Bound<WindControll> WindController{this, "WindManager"};
  Bound<ui::Button> leaveBtn{this, "leaveBtn"};
  Bound<Object> QuitPanel{this, "QuitPanel"};
  Bound<ui::Button> cancelQuitBtn{this, "cancelQuitBtn"};
  Bound<ui::Button> confirmQuitBtn{this, "confirmQuitBtn"};
  Bound<ui::Text> quitAsk{this, "quitAsk"};
  Bound<ui::Text> quitWhy{this, "quitWhy"};
  Bound<session::RequestLock> LeaveLock{this, "LeaveLock"};
  Bound<session::RequestLock> TurnLock{this, "TurnLock"};
  // The own shot waits for its launch; a pass, for the next turn.
  bool awaitingLaunch = false;
  int turnsGiven = 0;
  Bound<ui::Text> banner{this, "banner"};
  Bound<ui::Text> leftWord{this, "leftWord"};
  RoutineHandle leftWordFades;
  Bound<Object> OutcomeWon{this, "OutcomeWon"};
  Bound<Object> OutcomeLost{this, "OutcomeLost"};
  Bound<Object> OutcomeDrawn{this, "OutcomeDrawn"};
};

}  // namespace craterwind::socket_modes
