// The guild city's manager, on the object named "GameManagerRO" and tagged "GameManager": the
// place's name and portals, the defence zone's shield, the attack gate and its list of guilds, the
// hits, deaths and revives of fighters, the towers, and the own fighter's HP and SP. Everything
// happens on the backend's word (battle_protocol/city_events.h); the fighters and the portals of
// its fighters call it directly.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "net/json.h"
#include "session/hub/request_lock.h"
#include "socket_modes/city/city_parts.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/mode_hud.h"

namespace craterwind::socket_modes {

class PlayerManagerRO;
class CameraSimpleRO;

class GameManagerRO : public Behaviour, public ModeHud {
 public:
  static constexpr int towerSlots = 7;
  // What every fighter here is given as its mode.
  static constexpr int cityMode = static_cast<int>(BattleType::City);

  // Entry points of the backend's city messages.
  void StartNow(const std::string& tag);
  void StartLobbyGame(const std::string& PlaceNamex);
  void AssignName();
  void FollowMainChar();
  void ShoItem();
  void AttackGuildListData(const net::Json& E);
  void onJoinPortal(int gotoLobby, int gotoZone, const std::string& toScene);
  void Hitz(const std::string& hitname, int hitdmg, int crt, float hpwhole, float hpleft,
            int SkillWeapon, float AffectedTime, int AffectedSp, int dead, int revive,
            int revivePayment);
  void BHitz(const std::string& hitname, int hitdmg, int crt, float hpwhole, float hpleft);
  void relivePlayer(const std::string& hitname, int wholeHp);
  void ImDeadHitz(const std::string& SuicideTag);
  void SuicideHitz(const std::string& SuicideTag);
  void ConstrainPlayer(const std::string& playerTag);
  void UpdateTower(int countryid, int towerid, float CityTowerHP, float CityTowerCHP, int levelT);
  void windMill(float wind, int wdirect, float pwind, int pwdirect);
  void ResetBomb();
  void DisableControl();
  void EnableControl();
  void DisableMoveControl();
  void EnableMoveControl();
  void MyTickSound();

  // From the scene's controls.
  void ImRevive();
  void ShowGMenu();
  void HideGMenu();
  void GuildChoose(int guildid);
  void StartGuildAttack();
  void EnableShoot();

  // From the portals of the fighters.
  void StartPortal(int placeid);
  // The own fighter has stepped out of the portal that it asked from.
  void LeftPortal() { portalStoodIn.reset(); }
  void ShowAttackButton();
  void HideAttackButton();
  void ShieldUp() { Shield(zone.ShieldUp(), "ShieldUp"); }
  void ShieldDown() { Shield(zone.ShieldDown(), "ShieldDown"); }
  void IntruderUp() { Shield(zone.IntruderUp(), {}); }
  void IntruderDown() { Shield(zone.IntruderDown(), {}); }

  // From the fighters and their HP bars.
  void UpdateSP(float spbar, float spremain) override;
  void UpdateHP(float hpbar, float hpremain) override;
  void DisableShoot();
  void ShotFired() override;
  void Adopt(Object& fighter) override { MyPlayer = &fighter; }
  void DragCancel(bool cancel) override;

  Ref<Object> MyPlayer;
  std::string OwnerId;
  int isThisMyCity = 0;
  std::string charName;
  std::string myTag;
  bool spawtimerOn = false;
  bool portalOnce = false;
  bool ownFallen = false;  // from the backend's deadly hit on the own fighter to its revive
  int spawnTimer = 10;
  int spawnStart = 0;
  DefenceZone zone;
  GuildAttackList guilds;
  std::array<int, 3> ItemId{};

 private:
  void OnCreate() override;
  void OnStart() override;
  void Listen();

  // The backend's events whose work is more than one call, each read whole first.
  void Spawn(const net::Json& data);
  void Move(const net::Json& data);
  void Shot(const net::Json& data);
  void Left(const net::Json& data);
  void Refused(const net::Json& data);

  void Shield(std::optional<bool> shown, std::string_view log);
  Routine SettleShield(bool up);
  // Holds the city and sends a request; one that leaves the city covers it "On the way".
  void Ask(std::string_view request, const net::Json& data = {}, bool leaves = false);
  // No answer came: the city is the player's again, and what the request stood for is offered
  // again. A way out that comes later is still taken, for the backend has let the fighter go.
  void Unanswered();
  // The own volley is over, landed or refused.
  void VolleyOver();
  // Lights each control as a press would find it: walking, firing and the options wait for the
  // own volley, and the fallen neither move, aim nor set out from the attack gate.
  void ShowControls() const;
  Routine SpawnCountdown();
  Routine ImDeadHitzDelay(std::string tag);
  Routine SuicideDelay(std::string tag);
  void ImDeadPortal();
  void Fall(Object& fighter) const;
  Ref<Object> Fighter(const std::string& hitname) const;
  PlayerManagerRO* Own() const;
  void ControlsInteractable(std::initializer_list<std::string_view> ids, bool on) const;

  Ref<PlayerManagerRO> myPlayerManager;
  bool alreadyassign = false;
  RoutineHandle SpawnIE;
  RoutineHandle SettleIE;
  std::string PlaceName;

  Bound<Object> Defence1{this, "Defence1"};
  Bound<Object> TimerObj{this, "TimerObj"};
  Bound<Object> BlockPanel{this, "BlockPanel"};
  // Until the answer of the last request; `asked` names it.
  Bound<session::RequestLock> CityLock{this, "CityLock"};
  std::string asked;
  // The place of the portal that the own fighter stands in, asked for as it walked in.
  std::optional<int> portalStoodIn;
  Bound<Object> SpawnCanvas{this, "SpawnCanvas"};
  Bound<ui::Text> SpawnText{this, "SpawnText"};
  Bound<ui::Text> SpawnPayText{this, "SpawnPayText"};
  Bound<ui::Text> SpawnWhere{this, "SpawnWhere"};
  Bound<ui::Button> ReviveButton{this, "ReviveButton"};
  Bound<Object> GuildAttackMenu{this, "GuildAttackMenu"};
  Bound<ui::Dropdown> m_Dropdown{this, "m_Dropdown"};
  Bound<ui::Button> AttackButton{this, "AttackButton"};
  Bound<ui::Button> CloseAttackMenu{this, "CloseAttackMenu"};
  Bound<ui::Button> PortalButton{this, "PortalButton"};
  Bound<ui::Slider> SpImage{this, "SpImage"};
  Bound<ui::Slider> HpImage{this, "HpImage"};
  Bound<ui::Text> HpText{this, "HpText"};
  Bound<ui::Text> SpText{this, "SpText"};
  Bound<ui::Text> PlaceNameText{this, "PlaceName"};
  Bound<ui::Text> tmpName{this, "tmpName"};
  Bound<ui::Image> ShotFill{this, "ShotFill"};
  Bound<Object> WindManager{this, "WindManager"};
  Bound<Object> FriendPortal_1{this, "FriendPortal_1"};
  Bound<Object> FriendPortal_2{this, "FriendPortal_2"};
  Bound<Object> EnemyPortal_1{this, "EnemyPortal_1"};
  Bound<Object> EnemyPortal_2{this, "EnemyPortal_2"};
  Bound<Object> cam{this, "MainCamera"};
  Bound<Object> ScopeCamera{this, "ScopeCamera"};
  Bound<ui::Viewport> radar{this, "radar"};
};

}  // namespace craterwind::socket_modes
