#include "battle_client/camera/cameraman.h"

#include <array>

#include "battle_client/hud/notices.h"
#include "battle_client/shots/shot_foresight.h"
#include "engine/draw/camera.h"
#include "engine/scene/world.h"
#include "fighter_presentation/fighter_view.h"

namespace craterwind::battle_client {
namespace {

constexpr float lyingSeconds = 2;
constexpr float mourningSeconds = 2;
constexpr Vec2 deathEffectOffset{0, 0.75f};
constexpr std::array DeathType{"battle_client/death_player", "battle_client/death_bandit",
                               "battle_client/death_beast"};

}  // namespace

void Cameraman::OnCreate() { minimap->camera = smallCam; }

// After the player's fall the camera follows an ally, who may leave the battle: it then follows
// another, where it would otherwise stand still over the place that the leaver left.
void Cameraman::OnFrame() {
  if (cam->gameStart && !cam->player && MyPlayer && !MyPlayer->Active()) FollowOther();
}

// The backend's answer may be later than the referee's order to start the camera.
void Cameraman::SetMyPlayer(Object& fighter) {
  MyPlayer = fighter;
  if (!cam->player) cam->player = MyPlayer;
}

void Cameraman::StartCam() {
  BlockPanel->Hide();
  ForeseeMinimap();
  cam->GetObject().position.x = 0;
  cam->player = MyPlayer;
  cam->teamID = screen->TeamId;
  const bool blue = screen->TeamId == battle_protocol::blueTeam;
  cam->RunStartCamera(blue ? "Cam2" : "Cam1", blue ? "Cam1" : "Cam2", screen->MyTag());
}

void Cameraman::StartCam2() {
  BlockPanel->Hide();
  ForeseeMinimap();
  cam->player = MyPlayer;
  StartNow();
}

void Cameraman::ForeseeMinimap() {
  if (!(smallCam->size > 0)) return;
  ForeseeInset(GetRuntime(), minimap->WindowBox().size.y / (2 * smallCam->size));
}

void Cameraman::StartNow() {
  cam->StopStartCamera();
  cam->teamID = screen->TeamId;
  cam->gameStart = true;
}

void Cameraman::DeadCall(Object& fighter, Ref<Object> figure, int diedType) {
  TellUnseenDeath(fighter);
  Start(DeadTimer(fighter, std::move(figure), diedType));
}

// A fall beyond the screen's edge would otherwise pass unnoticed but for a crossed-out face, and
// one to a beam or off the field, even in view, has no shot to tell why the fighter is gone. The
// own fall has its panel.
void Cameraman::TellUnseenDeath(Object& fighter) const {
  const Ref<Camera> camera = Camera::Main(GetRuntime());
  if (!camera || MyPlayer == Ref(fighter)) return;
  const Rect view = camera->View();
  const Vec2 at = fighter.WorldPosition();
  const auto* felled = fighter.Find<fighter_presentation::FighterView>();
  if (view.Contains(at) && (felled == nullptr || !felled->diedToHazard)) return;
  // Beasts have no name plate, and their falls are no news.
  const Ref<Object> plate = fighter.FindId("CharNameTMP");
  const auto* name = plate ? plate->Find<ui::Text>() : nullptr;
  if (name == nullptr || name->GetText().empty()) return;
  screen->notices->Fallen(name->GetText(), at.y < view.min.y);
}

// The fighter's player may leave during the wait.
Routine Cameraman::DeadTimer(Ref<Object> fighter, Ref<Object> figure, int diedType) {
  const bool followed = cam->player == fighter;
  co_await Seconds(lyingSeconds);
  if (figure) figure->Destroy();
  if (fighter) {
    ShowDeath(fighter->WorldPosition() + deathEffectOffset, diedType);
    fighter->Hide();
  }
  if (!followed && cam->player != fighter) co_return;
  co_await Seconds(mourningSeconds);
  FollowOther();
}

void Cameraman::ShowDeath(Vec2 at, int diedType) {
  if (!InRange(DeathType, diedType)) return Log().Warn("There is no death of type {}", diedType);
  GetRuntime().GetWorld().Instantiate(At(DeathType, diedType), {at});
}

void Cameraman::FollowOther() {
  for (const Ref<Object>& ally : myAlly) {
    if (!ally || !ally->Active()) continue;
    cam->player = ally;
    cam->gameStart = true;
  }
}

}  // namespace craterwind::battle_client
