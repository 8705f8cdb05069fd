#include "socket_modes/city/game_manager_ro.h"

#include <cmath>
#include <limits>

#include "avatar/char_manager.h"
#include "avatar/look_reader.h"
#include "battle_protocol/city_events.h"
#include "engine/device/audio.h"
#include "engine/draw/camera.h"
#include "engine/physics/body.h"
#include "engine/scene/world.h"
#include "fighter_presentation/battle_items.h"
#include "fighter_presentation/camera/limit_map.h"
#include "fighter_presentation/wind_gauge.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "session/user_account_manager.h"
#include "socket_modes/city/bunkers.h"
#include "socket_modes/city/camera_simple_ro.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/fighter/hit_bomb.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager_ro.h"

namespace craterwind::socket_modes {
namespace {

namespace event = battle_protocol::city_event;
using net::Json;

constexpr int ownCity = 1, anotherPlace = 2;
constexpr float ownCameraX = 0, visitingCameraX = 40;
constexpr Color ownPlaceColour{30, 132, 255, 200};
constexpr Color enemyPlaceColour{255, 30, 30, 200};
constexpr int defenders = 1, intruders = 2;
constexpr std::string_view fireRequest = "fireBulletRO";

Vec2 ReadPlace(const Json& data) {
  const Vec2 at{data.Float("x"), data.Float("y")};
  if (!WithinReach(at)) Fail("the place is beyond the field");
  return at;
}

}  // namespace

void GameManagerRO::OnCreate() {
  // The city is fought in, as a battle is; the town's music comes back with the town.
  Service<Audio>().PlayMusic("music/battle");
  radar->camera = ScopeCamera->Get<Camera>();
  Defence1->Hide();
  TimerObj->Hide();
  Listen();
  CityLock->unanswered.Connect(this, &GameManagerRO::Unanswered);
  ReviveButton->clicked.Connect(this, &GameManagerRO::ImRevive);
  PortalButton->clicked.Connect(this, &GameManagerRO::ShowGMenu);
  CloseAttackMenu->clicked.Connect(this, &GameManagerRO::HideGMenu);
  AttackButton->clicked.Connect(this, &GameManagerRO::StartGuildAttack);
  m_Dropdown->changed.Connect(this, [this](int index) { GuildChoose(index); });
}

void GameManagerRO::OnStart() {
  PortalButton->Hide();
  GuildAttackMenu->Hide();
  SpawnCanvas->Hide();
  BlockPanel->Show();
  // The city is calm: its gauge still finds the weather, which would blow with it.
  if (auto* gauge = WindManager->Find<fighter_presentation::WindGauge>()) {
    gauge->AssignWindManager();
    gauge->AssignWind(0, 0);
  }
  for (const char* shown : {"Bomb", "Triden", "Double"}) {
    if (const Ref<Object> found = HudObject(GetRuntime(), shown)) found->Show();
  }
  for (const char* unused : {"Jump", "JumpBtn", "Boost", "cityRow", "itemRow", "skillSlot",
                             "TridenDark", "DoubleDark", "Pass"}) {
    if (const Ref<Object> found = HudObject(GetRuntime(), unused)) found->Hide();
  }
  // With the jump gone nothing holds the arrows, so they turn the barrel that the aim buttons draw.
  if (const Ref<Object> up = HudObject(GetRuntime(), "Button3")) {
    up->Get<ui::Button>().SetKeys({"Up", "I"});
  }
  if (const Ref<Object> down = HudObject(GetRuntime(), "Button4")) {
    down->Get<ui::Button>().SetKeys({"Down", "K"});
  }
}

void GameManagerRO::Listen() {
  auto& link = Service<session::NetworkClient>();
  link.On(std::string(event::spawn), this, &GameManagerRO::Spawn);
  link.On(std::string(event::move), this, &GameManagerRO::Move);
  link.On(std::string(event::shot), this, &GameManagerRO::Shot);
  link.On(std::string(event::leave), this, &GameManagerRO::Left);
  link.On(std::string(event::refused), this, &GameManagerRO::Refused);
  link.On(std::string(event::place), this, [this](const Json& data) {
    const std::string tag = data.Text("tag");
    const std::string place = data.Text("PlaceName");
    const int kind = data.Int("isThisMyCity");
    std::string owner = data.Text("OwnerId");
    std::string name = data.Text("charName");
    const int shield = data.Int("shield");
    if (kind < 0 || kind > anotherPlace) Fail("\"isThisMyCity\" is out of range");
    if (shield != 0 && shield != 1) Fail("\"shield\" is neither 0 nor 1");
    OwnerId = std::move(owner);
    isThisMyCity = kind;
    charName = std::move(name);
    StartNow(tag);
    StartLobbyGame(place);
    AssignName();
    FollowMainChar();
    ShoItem();
    SettleIE.Stop();
    SettleIE = Start(SettleShield(shield == 1));
  });
  link.On(std::string(event::ready), this, [this](const Json&) { VolleyOver(); });
  link.On(std::string(event::hit), this, [this](const Json& data) {
    const std::string name = data.Text("hitname");
    const int damage = data.Int("hitdmg"), critical = data.Int("crt");
    const float whole = data.Float("hpwhole"), left = data.Float("hpleft");
    const int skill = data.Int("SkillWeapon");
    const float time = data.Float("AffectedTime");
    const int sp = data.Int("AffectedSp"), dead = data.Int("dead"), revive = data.Int("revive");
    const int payment = data.Int("revivePayment");
    Hitz(name, damage, critical, whole, left, skill, time, sp, dead, revive, payment);
  });
  link.On(std::string(event::towerHit), this, [this](const Json& data) {
    const std::string name = data.Text("hitname");
    const int damage = data.Int("hitdmg"), critical = data.Int("crt");
    const float whole = data.Float("hpwhole");
    BHitz(name, damage, critical, whole, data.Float("hpleft"));
  });
  link.On(std::string(event::tower), this, [this](const Json& data) {
    const int owner = data.Int("countryid"), id = data.Int("towerid");
    const float whole = data.Float("CityTowerHP"), left = data.Float("CityTowerCHP");
    UpdateTower(owner, id, whole, left, data.Int("levelT"));
  });
  link.On(std::string(event::revive), this, [this](const Json& data) {
    const std::string name = data.Text("hitname");
    relivePlayer(name, data.Int("wholeHp"));
  });
  link.On(std::string(event::portal), this, [this](const Json& data) {
    const int lobby = data.Int("gotoLobby"), zone = data.Int("gotoZone");
    onJoinPortal(lobby, zone, data.Text("toScene"));
  });
  link.On("AttackGuildListData", this, &GameManagerRO::AttackGuildListData);
}

// A fighter of the city, named "Player" + its socket id. The own one is tagged "Player".
void GameManagerRO::Spawn(const Json& data) {
  const std::string id = data.Text("id");
  const std::string name = data.Text("name");
  const avatar::Look look = avatar::ReadLook(data.At("look"));
  const std::string guild = data.Text("guild");
  const int team = data.Int("team");
  const float hp = data.Float("HP"), left = data.Float("hpLeft");
  const Vec2 at = ReadPlace(data);
  const bool facingRight = data.Bool("facingRight");
  if (team != defenders && team != intruders) Fail("\"team\" is out of range");
  if (!(hp > 0) || !(left >= 0) || left > hp) Fail("the HP are out of range");
  if (id.empty() || GetRuntime().GetWorld().FindByName("Player" + id)) return;

  Object& made =
      GetRuntime().GetWorld().Instantiate("socket_modes/city_fighter", {.position = at},
                                          {{"BattleType", std::to_string(cityMode)},
                                           {"teamMember", std::to_string(team)},
                                           {"cart", team == defenders ? "#2E9BDB" : "#F0503C"}});
  made.name = "Player" + id;
  auto& identity = made.Get<session::NetworkIdentity>();
  identity.SetControllerID(id);
  made.tag = identity.IsControlling() ? "Player" : "Fighter";
  // Shots burst on fighters as the other modes' shots do on their slots.
  if (const Ref<Object> hull = made.FindId("hull")) hull->tag = team == defenders ? "P1" : "P4";
  if (const Ref<Object> label = made.FindId("CharNameTMP")) label->Get<ui::Text>().SetText(name);
  auto& builder = made.Get<avatar::CharManagerDm>();
  builder.CharName = name;
  builder.IStart(0, look, 12);
  auto& life = made.Get<HpLife>();
  life.WholeHp = hp;
  life.CurrentHp = left;
  life.PlayerOn(cityMode);
  // The bar's set-up tells the HUD the whole HP; one that comes wounded from another city has less.
  if (identity.IsControlling()) UpdateHP(life.HpPercent, life.CurrentHp);
  made.Get<PlayerManagerRO>().FlipPlayer(facingRight);
  auto& marker = made.Get<HitBomb>();
  marker.BattleType = cityMode;
  marker.GuildId = guild;
  marker.RadarOn();
  if (left <= 0) Fall(made);
  // The members of a guild all come down at one place: the own fighter is drawn over those who
  // stand where it stands, as the drawing follows the order of the scene.
  if (!identity.IsControlling()) {
    if (const Ref<Object> own = GetRuntime().GetWorld().FindByTag("Player")) {
      own->SetSiblingIndex(std::numeric_limits<int>::max());
    }
  }
}

void GameManagerRO::Move(const Json& data) {
  const std::string id = data.Text("id");
  const Vec2 at = ReadPlace(data);
  const bool facingRight = data.Bool("facingRight");
  const float tilt = data.Float("tankRotation"), barrel = data.Float("barrelRotation");
  if (!std::isfinite(tilt) || !std::isfinite(barrel)) Fail("the angles are not numbers");
  const Ref<Object> fighter = Fighter(id);
  if (!fighter || id == OwnerId) return;
  fighter->position = at;
  fighter->angle = tilt;
  auto& simple = fighter->Get<PlayerManagerRO>();
  simple.FlipPlayer(facingRight);
  simple.SetRotation(barrel);
}

// A projectile that the backend launched; every client reports where its copy lands.
void GameManagerRO::Shot(const Json& data) {
  const std::string id = data.Text("id");
  const std::string owner = data.Text("owner");
  const Vec2 from = ReadPlace(data);
  const Vec2 speed{data.Float("speedX"), data.Float("speedY")};
  if (!std::isfinite(speed.x) || !std::isfinite(speed.y)) Fail("the speed is not a number");
  Object& shot = GetRuntime().GetWorld().Instantiate("socket_modes/city/shot", {.position = from});
  shot.Get<session::NetworkIdentity>().SetControllerID(id);
  shot.Get<Body>().SetVelocity(speed);
  if (speed.x < 0) shot.scale.x = -shot.scale.x;
  // The own volley is launched: the backend has taken it, and its landing frees the fire.
  if (owner == OwnerId && asked == fireRequest) CityLock->Release();
}

void GameManagerRO::Left(const Json& data) {
  const std::string id = data.Text("id");
  const int fallen = data.Int("fallen");
  if (id == OwnerId) return;
  if (fallen == 1) return SuicideHitz(id);
  if (const Ref<Object> fighter = Fighter(id)) fighter->Destroy();
}

// Nothing changed: the screen stops waiting. A refused revive of the fallen leaves the countdown
// to run again; one who stands has nothing to count down to.
void GameManagerRO::Refused(const Json& data) {
  const std::string request = data.Text("request");
  BlockPanel->Hide();
  CityLock->Release();
  if (request == "ImRevive") {
    portalOnce = false;
    if (!ownFallen) return;
    SpawnIE.Stop();
    SpawnIE = Start(SpawnCountdown());
  } else if (request == "fireBulletRO") {
    VolleyOver();
  }
}

// One who fell while its volley flew stays still until it stands again: its revive frees it.
void GameManagerRO::VolleyOver() {
  PlayerManagerRO* own = Own();
  if (own != nullptr) own->BulletReset();
  if (ownFallen) return ShowControls();
  if (own != nullptr) own->UnLockPlayer();
  EnableShoot();
  ShowControls();
}

Ref<Object> GameManagerRO::Fighter(const std::string& hitname) const {
  return GetRuntime().GetWorld().FindByName("Player" + hitname);
}

PlayerManagerRO* GameManagerRO::Own() const { return myPlayerManager.Get(); }

void GameManagerRO::StartNow(const std::string& tag) {
  if (std::exchange(alreadyassign, true)) return;
  const Ref<Object> own = GetRuntime().GetWorld().FindByTag(tag);
  if (own) myPlayerManager = own->Find<PlayerManagerRO>();
  myTag = tag;
}

void GameManagerRO::StartLobbyGame(const std::string& PlaceNamex) {
  BlockPanel->Hide();
  PlaceName = PlaceNamex;
  PlaceNameText->SetText(PlaceNamex);
  const bool own = isThisMyCity == ownCity;
  const bool friendly = own || isThisMyCity == anotherPlace;
  FriendPortal_1->Show(friendly);
  FriendPortal_2->Show(friendly);
  EnemyPortal_1->Show(!friendly);
  EnemyPortal_2->Show(!friendly);
  PlaceNameText->SetColor(friendly ? ownPlaceColour : enemyPlaceColour);
  // One fallen at home is already in its city: the wait starts it over where it came down.
  SpawnWhere->SetText(own ? "Stand up again here, or wait to start over where you came in."
                          : "Stand up again here, or wait to go back to your city.");
  cam->position.x = own ? ownCameraX : visitingCameraX;
}

void GameManagerRO::FollowMainChar() {
  const Ref<Object> own = GetRuntime().GetWorld().FindByTag(myTag);
  if (!own) return;
  if (auto* camera = cam->Find<CameraSimpleRO>()) {
    camera->StartGap(isThisMyCity == ownCity ? 1 : 2, *own);
  }
}

void GameManagerRO::AssignName() { tmpName->SetText(charName); }

void GameManagerRO::ShoItem() {
  for (int slot = 1; slot <= static_cast<int>(ItemId.size()); ++slot) {
    const Ref<Object> found = HudObject(GetRuntime(), fmt::format("Slot_Battle{}", slot));
    auto* item = found ? found->Find<fighter_presentation::BattleItems>() : nullptr;
    if (item == nullptr) continue;
    item->ItemId = ItemId.at(static_cast<std::size_t>(slot - 1));
    item->LoadStart();
  }
}

void GameManagerRO::Ask(std::string_view request, const Json& data, bool leaves) {
  asked = request;
  if (leaves) BlockPanel->Show();
  CityLock->Ask(request, data);
}

void GameManagerRO::Unanswered() {
  BlockPanel->Hide();
  if (asked == "ImRevive" || asked == "gotoCityDead") portalOnce = false;
  if (asked == "gotoPortal") {
    // A portal asks as the fighter walks in: one who still stands in it asks again once the word
    // has been read, rather than stepping out and back in.
    After(session::RequestLock::gaveUpSeconds, [this] {
      if (portalStoodIn && !ownFallen && !CityLock->Held()) StartPortal(*portalStoodIn);
    });
  }
  // A volley that nobody launched leaves the fire to the player again; one that comes late still
  // flies, and its end frees the fire as ever.
  if (asked == fireRequest) return VolleyOver();
  if (!ownFallen) return;
  if (asked == "ImRevive") {
    SpawnIE.Stop();
    SpawnIE = Start(SpawnCountdown());
  } else if (asked == "gotoCityDead") {
    // The fallen have no other way out: they ask again once the word has been read.
    After(session::RequestLock::gaveUpSeconds, [this] {
      if (ownFallen) ImDeadPortal();
    });
  }
}

void GameManagerRO::ShowGMenu() { Ask("AttackGuildList"); }

void GameManagerRO::AttackGuildListData(const Json& E) {
  // Before the list is read: a garbled one is refused, and must not keep the city waiting. One
  // that comes after the give-up is kept, but opens nothing over what the player went on to.
  const bool awaited = CityLock->Awaits(*GuildAttackMenu);
  CityLock->Release();
  guilds.Rebuild(E);
  m_Dropdown->SetOptions(guilds.Options());
  m_Dropdown->Set(0);
  GuildChoose(0);
  if (awaited) GuildAttackMenu->Show();
}

// Set out waits for a guild: with "Choose Guild" on show it would only close the list, sending
// nothing, as if the player had gone nowhere.
void GameManagerRO::GuildChoose(int guildid) {
  guilds.Choose(guildid);
  AttackButton->SetInteractable(guilds.Chosen() != nullptr);
}

void GameManagerRO::StartGuildAttack() {
  GuildAttackMenu->Hide();
  const GuildAttackList::Entry* chosen = guilds.Chosen();
  if (chosen == nullptr) return;
  Ask("GotoEnemyGuild", Json::Object({{"placeidx", chosen->id}, {"CityName", chosen->name}}), true);
}

void GameManagerRO::HideGMenu() { GuildAttackMenu->Hide(); }

void GameManagerRO::StartPortal(int placeid) {
  portalStoodIn = placeid;
  Ask("gotoPortal", Json::Object({{"placeidx", placeid}, {"CityName", ""}}), true);
}

// Every city has its gate, but one sets out only from one's own: in another guild's city the
// button would open a list whose every choice the backend refuses.
void GameManagerRO::ShowAttackButton() {
  if (isThisMyCity == ownCity) PortalButton->Show();
}

void GameManagerRO::HideAttackButton() {
  PortalButton->Hide();
  GuildAttackMenu->Hide();
}

void GameManagerRO::onJoinPortal(int gotoLobby, int gotoZone, const std::string& toScene) {
  auto& session = Service<session::UserAccountManager>();
  session.GotoLobby = gotoLobby;
  session.LobbyZONE = gotoZone;
  if (Service<session::SceneFlow>().GoTo(toScene)) {
    Service<session::NetworkClient>().ClearAll();
  } else {
    // Not taken, as the scene is none of the client's: the city waits for it no more.
    BlockPanel->Hide();
    CityLock->Release();
  }
}

// Those already here are counted in the zone as their copies' triggers find them, in no order of
// their coming: the counts alone would raise a shield that stayed down as a defender came in over
// an intruder, and keep down one that stood as an intruder came in under it. Once they are
// counted, the backend's word of it holds, and the counts go on from there.
Routine GameManagerRO::SettleShield(bool up) {
  co_await NextFrame();
  co_await NextFrame();
  Defence1->Show(up);
}

void GameManagerRO::Shield(std::optional<bool> shown, std::string_view log) {
  if (!log.empty()) Log().Info(" {} NumberOfDefender{}", log, zone.NumberOfDefender);
  if (shown) Defence1->Show(*shown);
}

void GameManagerRO::BHitz(const std::string& hitname, int hitdmg, int crt, float hpwhole,
                          float hpleft) {
  if (const Ref<Object> tower = Fighter(hitname)) {
    if (auto* life = tower->Find<BunkerLife>()) life->HpDamagex(hitdmg, crt, hpwhole, hpleft);
  }
}

void GameManagerRO::UpdateTower(int countryid, int towerid, float CityTowerHP, float CityTowerCHP,
                                int levelT) {
  if (towerid < 1 || towerid > towerSlots) return;
  const Ref<Object> tower = Fighter(fmt::format("T{}", towerid));
  if (auto* flag = tower ? tower->Find<BunkerManager>() : nullptr) {
    flag->FlagOn(countryid, CityTowerHP, CityTowerCHP, levelT);
  }
}

void GameManagerRO::windMill(float wind, int wdirect, float /*pwind*/, int /*pwdirect*/) {
  Log().Info("  windMill  ");
  if (auto* gauge = WindManager->Find<fighter_presentation::WindGauge>()) {
    gauge->AssignWind(wind, wdirect);
  }
}

void GameManagerRO::ResetBomb() {
  auto& session = Service<session::UserAccountManager>();
  session.BombaActive = false;
  session.Nexturn = false;
  session.reBombCount = 0;
  session.BombCount = 0;
}

void GameManagerRO::ControlsInteractable(std::initializer_list<std::string_view> ids,
                                         bool on) const {
  for (const std::string_view id : ids) {
    if (const Ref<Object> found = HudObject(GetRuntime(), id)) {
      found->Get<ui::Button>().SetInteractable(on);
    }
  }
}

void GameManagerRO::DisableControl() {
  ControlsInteractable({"JumpBtn", "Button2", "Button1", "Button5", "Triden", "Double", "Bomb"},
                       false);
}

void GameManagerRO::EnableControl() {
  ControlsInteractable({"JumpBtn", "Button2", "Button1", "Button5", "Triden", "Double", "Bomb"},
                       true);
}

void GameManagerRO::DisableMoveControl() {
  ControlsInteractable({"JumpBtn", "Button2", "Button1"}, false);
}

void GameManagerRO::EnableMoveControl() {
  ControlsInteractable({"JumpBtn", "Button2", "Button1"}, true);
}

void GameManagerRO::EnableShoot() {
  ShotFill->Hide();
  ControlsInteractable({"Button5"}, true);
  if (PlayerManagerRO* own = Own()) own->LockShoot();
}

void GameManagerRO::DisableShoot() { Log().Info("Disable shoot"); }

// The fighter has sent its volley: the city waits for its launch, as for any other request.
void GameManagerRO::ShotFired() {
  DisableShoot();
  ShowControls();
  asked = fireRequest;
  CityLock->Hold();
}

void GameManagerRO::ShowControls() const {
  const PlayerManagerRO* own = Own();
  const bool waiting = ownFallen || (own != nullptr && own->lockPlayer);
  ControlsInteractable({"JumpBtn", "Button2", "Button1", "Button5", "Triden", "Double", "Bomb"},
                       !waiting);
  ControlsInteractable({"Button3", "Button4"}, !ownFallen);
  PortalButton->SetInteractable(!ownFallen);
}

void GameManagerRO::DragCancel(bool cancel) {
  if (auto* bounds = cam->Find<fighter_presentation::LimitMap>()) bounds->DragCancel = cancel;
}

void GameManagerRO::UpdateHP(float hpbar, float hpremain) {
  HpImage->SetSilently(hpbar);
  HpText->SetText(fmt::format("HP {}", hpremain));
}

void GameManagerRO::UpdateSP(float spbar, float spremain) {
  SpImage->SetSilently(spbar);
  SpText->SetText(fmt::format("SP {}", spremain));
}

}  // namespace craterwind::socket_modes
