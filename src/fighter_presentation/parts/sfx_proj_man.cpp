/*
 * Turns a fighter's presentation events into sounds and the animations that go with them. The
 * walking and stopping messages share one clock, but each keeps its own time of last voice. Every
 * sound passes through Play, which hands over this object, the same one that StopSuund gives to
 * Stop.
 */
#include "fighter_presentation/parts/sfx_proj_man.h"

#include "common/pose_code.h"
#include "engine/device/audio.h"

namespace craterwind::fighter_presentation {
namespace {

// The clock counts whole seconds, and starts far enough on for the first voices to sound.
constexpr int clockStart = 6;
constexpr int lapstimeSound = 3;

}  // namespace

void SfxProjMan::OnCreate() {
  motor.On<battle_protocol::motor::EchoManWalkSound>(this, &SfxProjMan::EchoManWalkSound);
  motor.On<battle_protocol::motor::EchoStopWalkSound>(this, &SfxProjMan::EchoStopWalkSound);
}

void SfxProjMan::SetVoice(int variant, int gender) {
  genderId = gender;
  // The gender is kept even when the variant is refused; the former variant, 0 at first, then
  // stays.
  if (variant < 0 || variant >= voiceVariants) return WarnUnknown("voice", variant);
  dnaVoice = variant;
}

void SfxProjMan::Say(std::string_view voice) const {
  if (!View().Rig().PlayerFighter) return;
  Play(
      fmt::format("voice/{}_{}_{}", voice, genderId == avatar::male ? "male" : "female", dnaVoice));
}

void SfxProjMan::Talk(std::string_view voice) const {
  Say(voice);
  View().manim.PlayFromStart("Talk");
}

void SfxProjMan::WeaponSound(int weaponType) const {
  if (weaponType == common::bowType) return Play("weapon_bow");
  Play(weaponType == common::wandType ? "weapon_magic" : "weapon_swing");
}

void SfxProjMan::StopSuund() const {
  Log().Info("Souns Stop");
  Service<Audio>().Stop(*this);
}

void SfxProjMan::EchoManWalkSound() {
  if (View().isEnemy) return;
  // Without a turn to speak, the fighter only plays its animation.
  if (TakeTurn(HiyaGo)) return hiyaVoiceCall();
  View().manim.Play("Enrage");
}

void SfxProjMan::EchoStopWalkSound() {
  if (!TakeTurn(HiyaStop)) return View().manim.Play("Normal");
  StopHiyaCall();
  View().manim.PlayFromStart("Ltalk");
}

bool SfxProjMan::TakeTurn(int& lastSaid) const {
  if (!View().Rig().PlayerFighter) return false;
  // Time is cut to whole seconds: a voice at 6 bars 7, 8 and 9, and the next may sound at 10.
  const int now = clockStart + static_cast<int>(GetRuntime().Now() - startedAt);
  if (now - lastSaid <= lapstimeSound) return false;
  lastSaid = now;
  return true;
}

void SfxProjMan::Play(std::string_view sound) const {
  Service<Audio>().Play(fmt::format("fighter/{}", sound), 1, this);
}

}  // namespace craterwind::fighter_presentation
