/*
 * Ends objects by timers, keeps one of them through scene loads, and runs a shield's bar down
 * before it reports to the backend.
 */
#include "battle_client/props/lifetimes.h"

#include "engine/animation/animator.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "session/network_client.h"

namespace craterwind::battle_client {

void DestroyObject::Read(Attributes& xml) { xml.Read("delayx", delayx); }

void DestroyObject::OnCreate() {
  After(delayx, [this] { GetObject().Destroy(); });
}

void DestroySmoke::Read(Attributes& xml) { xml.Read("delay", delay); }

void DestroySmoke::OnStart() {
  After(GetObject().Get<Animator>().StateLength() + delay, [this] { GetObject().Destroy(); });
}

void DontDestroyI::OnCreate() {
  // The persistent roots are searched before this object joins them, as it would otherwise find
  // itself there and go.
  const auto keeps = [](const Object* root) { return root->Find<DontDestroyI>() != nullptr; };
  const bool taken = std::ranges::any_of(GetRuntime().GetWorld().PersistentScene().Roots(), keeps);
  taken ? GetObject().Destroy() : GetObject().Persist();
}

void BShieldManager::Read(Attributes& xml) {
  xml.Read("sid", sid);
  xml.Read("ShieldTime", ShieldTime);
}

// The bar stands empty for one whole step before the shield ends.
Routine BShieldManager::ShieldTimer() {
  constexpr float step = 0.5f;
  constexpr int shieldSkill = 2;
  float left = ShieldTime;
  // With a ShieldTime of 10 the bar is set 21 times, at 10, 9.5 and so on down to 0, and the
  // message goes out after 10.5 seconds.
  do {
    HealthLsider->Set(left / ShieldTime);
    co_await Seconds(step);
    left -= step;
  } while (left >= 0);
  const auto stop = net::Json::Object({{"SkillId", shieldSkill}, {"ShieldIdx", sid}});
  Service<session::NetworkClient>().Emit("SkillEmitRoStop", stop);
}

}  // namespace craterwind::battle_client
