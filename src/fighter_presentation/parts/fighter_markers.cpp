/*
 * Maps pairs of on and off messages to showing and hiding parts of the fighter. ShowLoad picks the
 * cart and keeps its animator in canim; RollCaravan later passes stances to that animator, and
 * does nothing while canim is null.
 */
#include "fighter_presentation/parts/fighter_markers.h"

namespace craterwind::fighter_presentation {

using battle_protocol::Load;
using battle_protocol::Stance;

template <class On, class Off>
void FighterMarkers::Toggle(std::string_view markerId) {
  // Looked up once, when the handlers are set up; both lambdas hold the same reference.
  const Ref<Object> marker = GetObject().Part(markerId);
  port.On<On>([marker] { marker->Show(); });
  port.On<Off>([marker] { marker->Hide(); });
}

void FighterMarkers::OnCreate() {
  Toggle<message::StunEffect, message::UnStunEffect>("StunObj");
  Toggle<message::PoisonEffect, message::UnPoisonEffect>("PoisonObj");
  Toggle<message::SleepEffect, message::UnSleepEffect>("SleepObj");
  Toggle<message::DarkEffect, message::UnDarkEffect>("DarkObj");
  Toggle<message::BurnEffect, message::UnBurnEffect>("BurnObj");
  Toggle<message::TargetEffect, message::UnTargetEffect>("TargetObj");
  Toggle<message::ConfuseEffect, message::UnConfuseEffect>("ConfuseObj");
  Toggle<message::GetScroll, message::OffScroll>("Scroll");

  port.On<message::ShowGeneralIcon>(
      [this](message::ShowGeneralIcon icon) { GeneralIcon->Show(icon.showing); });
  port.On<message::SetProcess>([this] { ShowProcess(true); });
  port.On<message::UnProcess>([this] { ShowProcess(false); });
  // GetScroll has two handlers: Toggle shows the scroll, and this one ends the process.
  port.On<message::GetScroll>([this] { ShowProcess(false); });

  port.On<message::ObSpawnCaravan>(
      [this](message::ObSpawnCaravan load) { ShowLoad(load.caravan); });
  port.On<message::ObUnSpawnCaravan>([this] { ShowLoad(Load::None); });
  port.On<message::SetState>([this](const message::SetState& state) { RollCaravan(state); });
}

void FighterMarkers::ShowLoad(Load load) {
  if (canim) canim->Hide();
  // Cleared before the lookup, so that None or an unknown load leaves no old animator for
  // RollCaravan to drive.
  canim = nullptr;
  if (load == Load::None) return;
  // A load numbered 2 is the object with the id caravan2.
  const Ref<Object> cart = GetObject().FindId(fmt::format("caravan{}", static_cast<int>(load)));
  if (!cart) return WarnUnknown("caravan", load);
  cart->Show();
  canim = cart->Get<Animator>();
}

void FighterMarkers::ShowProcess(bool running) {
  processAnim->Show(running);
  processAnim->Play(running ? "Process" : "Idle");
}

void FighterMarkers::RollCaravan(const message::SetState& state) const {
  // Other stances, such as a jump, leave the cart in its last state.
  if (canim && (state.states == Stance::Stand || state.states == Stance::Walk)) {
    canim->SetInteger("State", static_cast<int>(state.states));
  }
}

}  // namespace craterwind::fighter_presentation
