#include "socket_modes/stage/socket_stage.h"

#include "avatar/char_manager.h"
#include "engine/device/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "fighter_presentation/battle_items.h"
#include "fighter_presentation/camera/following_camera.h"
#include "session/network_client.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/fighter/player_manager_ro.h"

namespace craterwind::socket_modes {
namespace {

constexpr float turnPause = 1.5f;  // seconds between a shot and the next turn
constexpr float cameraLead = 0.08f;
constexpr Vec2 ownPlace{-8, 2}, otherPlace{8, 2};
// A parachute falls at half a unit a second, so the simple fighters start nearer the ground.
constexpr float parachuteDrop = 3.2f;
constexpr std::size_t loggedLines = 3;

}  // namespace

void SocketStage::Read(Attributes& xml) {
  xml.Read("BattleType", battleType);
  if (battleType < 1 || battleType > 3) xml.RejectValue("BattleType");
  xml.Read("fighter", fighter);
  if (fighter != "full" && fighter != "city" && fighter != "scene") xml.RejectValue("fighter");
}

void SocketStage::OnStart() {
  // A battle's music, as the turn battle and the city have.
  Service<Audio>().PlayMusic("music/battle");
  ShowRowsOfMode();
  auto& link = Service<session::NetworkClient>();
  if (link.ClientID.empty()) link.ClientID = "stage";
  const Vec2 drop{0, fighter == "full" ? 0 : parachuteDrop};
  own = &Spawn(link.ClientID, ownPlace - drop, 1, "P1");
  other = &Spawn("visitor", otherPlace - drop, 2, "P4");
  other->scale.x = -other->scale.x;
  StockItems();
}

// One of each battle item, to try, where the backend answers each: in modes 2 and 3. At no turn
// table the turn battle's presses are dropped, so its invisibility would be spent for nothing.
void SocketStage::StockItems() const {
  if (fighter != "full" || battleType == 1) return;
  for (int slot = 1; slot <= battle_item::slotCount; ++slot) {
    const Ref<Object> holder = HudObject(GetRuntime(), fmt::format("Slot_Battle{}", slot));
    auto* item = holder ? holder->Find<fighter_presentation::BattleItems>() : nullptr;
    if (item == nullptr || item->ItemId != battle_item::empty) continue;
    item->ItemId = slot;  // the ice bomb, the heal and the invisibility
    item->LoadStart();
  }
}

Object& SocketStage::Spawn(const std::string& socketId, Vec2 place, int team,
                           const std::string& tag, int mountId) {
  const bool full = fighter == "full";
  Object& made = GetRuntime().GetWorld().Instantiate(
      full ? "socket_modes/fighter"
           : (fighter == "city" ? "socket_modes/city_fighter" : "socket_modes/scene_fighter"),
      {.position = place},
      {{"BattleType", std::to_string(battleType)},
       {"teamMember", std::to_string(team)},
       {"cart", team == 2 ? "#2E9BDB" : "#F0503C"}});
  made.name = "Player" + socketId;
  made.tag = tag;
  if (const Ref<Object> hull = made.FindId("hull")) hull->tag = tag;
  if (const Ref<Object> name = made.FindId("CharNameTMP")) {
    name->Get<ui::Text>().SetText(team == 1 ? "Adaline" : "Bram");
  }
  made.Get<session::NetworkIdentity>().SetControllerID(socketId);
  auto& builder = made.Get<avatar::CharManagerDm>();
  builder.CharName = team == 1 ? "Adaline" : "Bram";
  avatar::Look look;
  look.GenderId = team == 1 ? avatar::female : avatar::male;
  builder.IStart(mountId, look, 12);
  made.Get<HpLife>().PlayerOn(battleType);
  return made;
}

void SocketStage::ShowRowsOfMode() const {
  const bool turn = battleType == 1;
  const bool simple = fighter != "full";
  const auto show = [this](std::string_view name, bool shown) {
    if (const Ref<Object> found = HudObject(GetRuntime(), name)) found->Show(shown);
  };
  show("Jump", turn && !simple);
  show("JumpBtn", !turn && !simple);
  show("Boost", !turn && !simple);
  show("cityRow", battleType == 3 && !simple);
  show("itemRow", !simple);
  show("Bomb", (turn && !simple) || simple);
  for (const char* full : {"skillSlot", "TridenDark", "DoubleDark"}) show(full, !simple);
  show("Pass", false);
}

void SocketStage::UpdateSP(float bar, float sp) {
  SpImage->SetSilently(bar);
  SpText->SetText(fmt::format("SP {}", static_cast<int>(sp)));
}

void SocketStage::UpdateHP(float bar, float hp) {
  HpImage->SetSilently(bar);
  HpText->SetText(fmt::format("HP {}", static_cast<int>(hp)));
}

void SocketStage::ShotFired() {
  Note("shot fired");
  After(turnPause, [this] { NextTurn(); });
}

void SocketStage::PassTurn() {
  Note("passed");
  NextTurn();
}

void SocketStage::NextTurn() {
  if (!own) return;
  if (auto* full = own->Find<PlayerManager>()) {
    full->UnLockPlayer();
    if (full->Mode() == BattleType::Turn) {
      // The jump shot waits three turns, as the turn battle's manager counts them.
      int& jumpWait = full->state.JumpTimer;
      if (jumpWait > 0 && --jumpWait == 0) full->OnJumActive(true);
      full->ClearSkill();
      full->SpReset();
      full->EnableMoveBtnB1();
    }
  } else if (auto* simple = own->Find<PlayerManagerRO>()) {
    simple->UnLockPlayer();
    simple->BulletReset();
  }
}

void SocketStage::Note(std::string line) {
  heard.push_back(std::move(line));
  std::string shown;
  const std::size_t from = heard.size() > loggedLines ? heard.size() - loggedLines : 0;
  for (std::size_t index = from; index < heard.size(); ++index) {
    shown += (shown.empty() ? "" : " · ") + heard[index];
  }
  stageLog->SetText(shown);
}

// A follow camera of the mode's own, the real-time scene's, starts on the own fighter; its fighter
// sets it following again at each walk.
void SocketStage::Adopt(Object& fighter) {
  own = &fighter;
  if (auto* camera = MainCamera->Find<fighter_presentation::FollowingCamera>()) {
    camera->targetToFollow = fighter;
  }
}

void SocketStage::DragCancel(bool cancel) {
  if (auto* bounds = MainCamera->Find<fighter_presentation::LimitMap>())
    bounds->DragCancel = cancel;
}

// Without a follow camera of its own the field's camera goes along with the own fighter.
void SocketStage::OnLateFrame() {
  if (!own || MainCamera->Find<fighter_presentation::FollowingCamera>()) return;
  Vec2& at = MainCamera->position;
  at.x += (own->WorldPosition().x - at.x) * cameraLead;
}

}  // namespace craterwind::socket_modes
