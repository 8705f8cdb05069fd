// The turn battle's look, apart from its play: the map of the table, the faces of the six seats,
// the radar that the scope camera draws, and what the main camera shows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/text.h"
#include "engine/draw/camera.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/mode_hud.h"
#include "socket_modes/turn/game_manager.h"

namespace craterwind::socket_modes {
namespace {

using fighter_presentation::IconFace;
using fighter_presentation::LimitMap;

constexpr int redTeam = 1;
constexpr int facingLeft = 2;
constexpr float panDelay = 1;
constexpr float belowChat = 0.05f;
constexpr float nearChat = 3;  // more than half the widest plate
// The drawing order of plates among the labels.
constexpr int ownPlate = 1;
constexpr int plateOfTheTurn = 2;
constexpr float leftFaceAlpha = 0.45f;
constexpr float leftWordSeconds = 4;

}  // namespace

void GameManager::Read(Attributes& xml) {
  std::string maps;
  if (xml.Read("BattleMap", maps)) {
    BattleMap.clear();
    for (const std::string_view name : Split(maps)) BattleMap.emplace_back(name);
  }
  xml.Read("FaceTemplate", FaceTemplate);
}

void GameManager::OnStart() {
  LoadBattleMap();
  radar->camera = ScopeCam->GetObject().Get<Camera>();
  // What came while the scene loaded, held by the way in, now has its handlers and its ground.
  Service<session::NetworkClient>().SetPaused(false);
}

// The backend names the map of the table when a seat is taken; an id that names none loads the
// first, so that the battle can still be played.
void GameManager::LoadBattleMap() {
  if (BattleMap.empty()) return;
  BattleMapPos->DestroyChildren();
  const int id = Service<session::UserAccountManager>().ArenaMapId;
  const bool known = id >= 0 && id < static_cast<int>(BattleMap.size());
  if (!known) Log().Warn("No turn battle map has the id {}", id);
  Object& map = BattleMapPos->Instantiate(BattleMap.at(known ? static_cast<std::size_t>(id) : 0));
  if (const auto bounds = map.FindAllBelow<LimitMap>(); !bounds.empty()) {
    cam->TakeBounds(*bounds.front());
  }
  if (const Ref<Object> view = map.FindId("radarView")) ScopeCam->targetToFollow = view;
}

// What the faces need of a seat, and a mark over the own fighter's pin on the radar.
void GameManager::KeepSeatLook(const std::string& tag, const avatar::Look& look,
                               const std::string& name, int team) {
  seatFaces[tag] = {
      .look = look, .NameChar = name, .Facing = team == redTeam ? 1 : facingLeft, .Colorxx = team};
  const auto fighter = cplayerman.find(tag);
  if (tag != myTag || fighter == cplayerman.end() || !fighter->second) return;
  if (const Ref<Object> pins = fighter->second->FindId("RadarBase")) {
    pins->Instantiate("socket_modes/radar_own");
  }
}

// Holder n shows the face of slot "P" + n; a tag that names no slot puts its face under the first
// holder without showing it.
void GameManager::Addface(std::string_view faceTemplate, const std::string& taggy) {
  int holder = 1;
  for (int n = 1; n <= 6; ++n) {
    if (taggy == "P" + std::to_string(n)) holder = n;
  }
  const Ref<Object> place = HudObject(GetRuntime(), "IconTrans" + std::to_string(holder));
  if (!place) return Log().Warn("The HUD has no face holder {}", holder);
  if (taggy == "P" + std::to_string(holder)) place->Show();

  Ref<IconFace>& face = faces[taggy];
  if (face) face->GetObject().Destroy();
  Object& made = place->Instantiate(faceTemplate);
  made.tag = "F" + taggy;
  face = made.Get<IconFace>();
  const auto kept = seatFaces.find(taggy);
  face->LoadFace(kept != seatFaces.end() ? kept->second : fighter_presentation::Face{});
}

// The others see a leaver's face dimmed under the word "Left", and are told at once why its
// fighter, which still stands and may be struck, no longer acts.
void GameManager::SeatLeft(const std::string& tag) {
  if (tag == myTag || !leftSeats.insert(tag).second) return;
  const auto face = faces.find(tag);
  if (face != faces.end() && face->second) {
    Object& shown = face->second->GetObject();
    for (const char* dimmed : {"Portrait", "IconFrame"}) {
      if (const Ref<Object> part = shown.FindId(dimmed)) part->alpha = leftFaceAlpha;
    }
    if (const Ref<Object> mark = shown.FindId("LeftMark")) mark->Show();
  }
  if (over) return;
  // Said beside the banner, not in it, which may be telling the player that the turn is theirs.
  leftWord->SetText(fmt::format("{} left the battle", NameOf(tag)));
  leftWordFades.Stop();
  leftWordFades = After(leftWordSeconds, [this] { leftWord->SetText(""); });
}

void GameManager::AsignTurn(int PlayerNum, const std::string& Tag) {
  const auto face = faces.find(Tag);
  if (face != faces.end() && face->second) face->second->turnNumberValue(PlayerNum);
}

// The pan waits a second for the fighters to land, and runs from the first seat to the first
// enemy's.
void GameManager::OpeningPan() {
  After(panDelay, [this] {
    if (!gameStart) cam->RunStartCamera("P1", "P4");
  });
}

// The camera follows the fighter whose turn it is, and its face glows.
void GameManager::FollowTurn(const std::string& tag) {
  cam->StopStartCamera();
  const auto found = cplayerman.find(tag);
  cam->targetToFollow = found != cplayerman.end() ? found->second : Ref<Object>{};
  GlowTheTurn(tag);
  StackPlates(tag);
}

// The face of the seat whose turn it is glows; an empty tag leaves none glowing.
void GameManager::GlowTheTurn(const std::string& tag) {
  for (auto& [seat, face] : faces) {
    const Ref<Object> glow = face ? face->GetObject().FindId("TurnGlow") : Ref<Object>{};
    if (glow) glow->Show(seat == tag);
  }
}

// A fighter that walks up to a neighbour stands its plate on the neighbour's, and the later seat's
// was drawn over: the name and turn mark of the fighter whose turn it is go over every other, and
// the own plate over the rest.
void GameManager::StackPlates(const std::string& turnTag) {
  for (const auto& [tag, fighter] : cplayerman) {
    const Ref<Object> crown = fighter ? fighter->FindId("Canvas") : Ref<Object>{};
    auto* canvas = crown ? crown->Find<ui::Canvas>() : nullptr;
    if (canvas == nullptr) continue;
    canvas->order = tag == turnTag ? plateOfTheTurn : tag == myTag ? ownPlate : 0;
  }
}

// Each face shows its fighter's HP as its bar does, and a cross once the slot is dead.
void GameManager::ShowFaces() {
  for (auto& [tag, face] : faces) {
    if (!face) continue;
    const auto fighter = cplayerman.find(tag);
    if (fighter != cplayerman.end() && fighter->second) {
      if (const auto* life = fighter->second->Find<HpLife>()) face->HpDisplay(life->HpPercent);
    }
    if (!IsAlive(tag) && Alive.contains(tag)) face->EkisShow();
  }
}

// Where the camera can go no further, at the map's edge, a plate over a fighter would stand behind
// the small chat in the top-left corner, turn mark and skills first, or behind the Pass button in
// the top-right one while it shows. There it sinks just below them, over the fighter's head, until
// it would clear them again.
void GameManager::KeepPlatesFromUnderTheChat() {
  const Ref<Camera> camera = Camera::Main(GetRuntime());
  // The chat outlives the scene that it came with, so it is looked for where it is.
  if (!chat) chat = GetRuntime().GetWorld().FindByName("SmallChatView");
  std::vector<Rect> covers;  // in world units, y up
  for (const Ref<Object>& corner : {chat, HudObject(GetRuntime(), "Pass")}) {
    const auto* cover = corner && corner->Shown() ? corner->Find<ui::Widget>() : nullptr;
    if (!camera || cover == nullptr || cover->Box().Empty()) continue;
    const Rect box = cover->WindowBox();
    const Vec2 one = camera->WindowToWorld(box.min), other = camera->WindowToWorld(box.Max());
    covers.push_back({Vec2{std::min(one.x, other.x), std::min(one.y, other.y)},
                      Vec2{std::abs(other.x - one.x), std::abs(other.y - one.y)}});
  }
  for (const auto& [tag, fighter] : cplayerman) {
    const Ref<Object> crown = fighter ? fighter->FindId("Canvas") : Ref<Object>{};
    if (!crown || crown->Children().empty()) continue;
    auto* plate = crown->Children().front()->Find<ui::Widget>();
    const auto* canvas = crown->Find<ui::Canvas>();
    if (plate == nullptr || canvas == nullptr) continue;
    float sink = 0;
    const float x = crown->WorldPosition().x;
    for (const Rect& covered : covers) {
      // Measuring lays the texts out, so only a plate near a cover is measured.
      if (x + nearChat < covered.min.x || x - nearChat > covered.Max().x) continue;
      // Where it stands when it does not sink.
      const Vec2 size = plate->Measure({ui::unbounded, ui::unbounded}) / canvas->unit;
      const Rect overHead{crown->WorldPosition() - Vec2{size.x / 2, 0}, size};
      if (!overHead.Intersection(covered).Empty()) {
        sink = std::max(sink, overHead.Max().y - covered.min.y + belowChat);
      }
    }
    plate->layout.offset.y = sink * canvas->unit;
  }
}

}  // namespace craterwind::socket_modes
