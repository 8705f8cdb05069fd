/*
 * Brings one client into a practice scene and keeps a copy of what the backend hears, by event
 * name. The constructor subscribes, loads the scene and lets the fighter settle; the test then
 * drives the client and reads the record.
 */
#include "tests/socket_modes/stage.h"

#include "engine/scene/world.h"

namespace craterwind::test {

Stage::Stage(std::string_view scene) : ada(game.NewPlayer("Adaline")) {
  for (const char* event :
       {"fireBullet", "fireBulletRO", "fireBulletRT", "SkillEmit", "SkillEmitRo", "SkillEmitRo2",
        "SkillEmitRo2Stop", "SkillEmitRoStop", "SkillEmitRSkillStop", "SoloHealEmit",
        "SoloInviEmit", "ImDeadB2", "turnOffPara", "updatePositionTurn", "updatePositionRO",
        "updatePosition", "collisionDestroy", "collisionDestroyRO"}) {
    // Before the load, so that what is sent during it or the landing is recorded too.
    Listen(event);
  }
  ada.GetRuntime().GetWorld().Load(scene);
  ada.WaitForScene(scene);
  ada.Wait(1.5f);  // to land on the wheels, or under the parachute
}

void Stage::Listen(const std::string& event) {
  game.Backend().On(event, this, [this, event](practice::Player&, const net::Json& data) {
    heard[event].push_back(data);
  });
}

// Waits only while the event is wholly unheard; an earlier message comes back at once, so
// HoldFor's pause after the release matters. The next message of that event may invalidate the
// reference.
const net::Json& Stage::Last(const std::string& event) {
  const auto& all = heard[event];
  constexpr float wireTime = 1;
  if (all.empty()) ada.WaitUntil([&] { return !all.empty(); }, wireTime);
  return all.back();
}

socket_modes::SocketStage& Stage::Field() const {
  return ada.GetRuntime().GetWorld().FindByTag("GameManager")->Get<socket_modes::SocketStage>();
}

socket_modes::PlayerManager& Stage::Fighter() const {
  return Own().Get<socket_modes::PlayerManager>();
}

socket_modes::PlayerManagerRO& Stage::Simple() const {
  return Own().Get<socket_modes::PlayerManagerRO>();
}

void Stage::HoldFor(std::string_view control, float seconds) {
  ada.Hold(control);
  ada.Wait(seconds);
  ada.Release();
  constexpr float wireTime = 0.1f;
  ada.Wait(wireTime);
}

}  // namespace craterwind::test
