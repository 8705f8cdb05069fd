/*
 * Turns the referee's messages into calls on the world and on the parts of the battle screen; the
 * handlers hand the fields on at once and keep no state of the battle. Those that move, remove or
 * hide objects need no screen and are set first. The rest are set only if a screen is found,
 * grouped by the course of a battle: its opening, its rounds and its end.
 */
#include "battle_client/messages/referee_link.h"

#include "battle_client/camera/cameraman.h"
#include "battle_client/hud/fighter_status.h"
#include "battle_client/hud/notices.h"
#include "battle_client/hud/round_clock.h"
#include "battle_client/hud/tutorial.h"
#include "battle_client/hud/wind_controll_border.h"
#include "battle_client/join/battle_exits.h"
#include "battle_client/join/loading_cover.h"
#include "battle_client/messages/fighter_link.h"
#include "battle_protocol/tags.h"
#include "engine/scene/world.h"
#include "terrain/collision_destroy_manager.h"

namespace craterwind::battle_client {

using namespace battle_protocol::referee;

void RefereeLink::OnStartClient() {
  ListenForObjects();
  const Ref<GameManagerRT> screen = FindBattleScreen(GetRuntime());
  if (!screen) return;
  ListenForOpening(screen);
  ListenForPlay(screen);
  ListenForEnding(screen);
}

void RefereeLink::ListenForObjects() {
  // The two teleport messages are separate types with the same fields, so one generic lambda
  // serves both. A message whose ident is empty moves nothing.
  const auto teleport = [](const auto& m) {
    if (m.ident) m.ident->GetObject().SetWorldPosition({m.position.x, m.position.y});
  };
  port.On<ObserversTeleport>([=](const ObserversTeleport& m) { teleport(m); });
  port.On<BulletTeleport>([=](const BulletTeleport& m) { teleport(m); });
  port.On<DestroyPlayerLocal>([this](const DestroyPlayerLocal& m) {
    // Goes through FindPlayerFighter, so an id that matches some other object's name destroys
    // nothing.
    if (const Ref<Object> fighter = FindPlayerFighter(GetRuntime(), m.cid)) fighter->Destroy();
  });
  port.On<BeamDeactivate>([this] {
    // Looked up anew for each message, and hidden rather than destroyed, so the object stays in
    // the world.
    const Ref<Object> beam = GetRuntime().GetWorld().FindByTag(battle_protocol::tag::beamMiddle);
    if (beam) beam->Hide();
  });
}

// Although screen comes as a reference, [=] copies the Ref behind it, so the handlers stay valid
// after OnStartClient has returned. The same holds for the two methods below.
void RefereeLink::ListenForOpening(const Ref<GameManagerRT>& screen) {
  // In a war, lifting the cover also opens the briefing, unless the war is already over.
  // BlackOffTarget has the same effect.
  port.On<BlackOff>([=] { screen->cover->HideLoadingScreen(); });
  port.On<BlackOffTarget>([=] { screen->cover->HideLoadingScreen(); });
  port.On<StartCam>([=] { screen->cameraman->StartCam(); });
  port.On<StartCam2>([=] { screen->cameraman->StartCam2(); });
  port.On<StartCamSelf>([=] { screen->cameraman->StartCam2(); });
  port.On<LandName>([=](const LandName& m) { screen->notices->LandName(m.OwnerName, m.landName); });
  port.On<GameCountDown>([=](const GameCountDown& m) { screen->clock->CountdownFeed(m.timeLeft); });
  port.On<GameStart>([=] { screen->clock->GameStart(); });
}

void RefereeLink::ListenForPlay(const Ref<GameManagerRT>& screen) {
  port.On<ShowRoundTimer>([=] { screen->clock->ShowRoundTimer(); });
  port.On<TimerStart>(
      [=](const TimerStart& m) { screen->clock->TimerStart(m.Round, m.gameCountDown); });
  port.On<TimerBeep>([=](const TimerBeep& m) { screen->clock->TimerBeep(m.gameCountDown); });
  port.On<AssignWind>(
      [=](const AssignWind& m) { screen->WindController->AssignWind(m.windForce, m.windDirect); });
  port.On<ShowTutorial>([=](const ShowTutorial& m) { screen->tutorial->ShowTutorial(m.tutorial); });
  port.On<ExplosionCallObs>([=](const ExplosionCallObs& m) {
    const terrain::Blast blast{m.WeaponId, m.wlevel, m.itemId, m.isWeaponEffect};
    screen->CollsMan->DamageRAW({m.posx, m.posy}, blast, false);
  });
  // A battle joined under way: what the others saw happen, set as it stands.
  port.On<CraterTarget>([=](const CraterTarget& m) {
    // Earlier craters go through the same call as live explosions, so the ground of a late joiner
    // is worked out in the same way.
    const terrain::Blast blast{m.WeaponId, m.wlevel, m.itemId, m.isWeaponEffect};
    screen->CollsMan->DamageRAW({m.posx, m.posy}, blast, false);
  });
  port.On<RoundTarget>([=](const RoundTarget& m) {
    // This one message does the work of TimerStart, ShowRoundTimer and AssignWind for a player who
    // missed them, except that the wind goes to SetWind.
    screen->clock->TimerStart(m.Round, m.gameCountDown);
    screen->clock->ShowRoundTimer();
    screen->WindController->SetWind(m.windForce, m.windDirect);
  });
}

void RefereeLink::ListenForEnding(const Ref<GameManagerRT>& screen) {
  // Reaches the status display alone; the fighter itself is removed by DestroyPlayerLocal, which
  // names it by cid and not by tag.
  port.On<PlayerQuit>([=](const PlayerQuit& m) { screen->status->PlayerQuit(m.tag); });
  port.On<LeavingWar>([=] { screen->exits->LeavingWar(); });
  port.On<ObsWarOver>([=](const ObsWarOver& m) { screen->notices->ObsWarOver(m.code); });
  port.On<GameOver>([=] { screen->exits->GameOver(); });
  // This also ends the ready countdown's claim to the panel, so a late number cannot bring it up
  // over the closing words.
  port.On<BlackOn>([=] { screen->cover->bLoadingScreen(); });
}

}  // namespace craterwind::battle_client
