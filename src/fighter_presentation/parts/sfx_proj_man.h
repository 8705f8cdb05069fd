// A fighter's voice and the sounds of its body.
#pragma once

#include "battle_protocol/motor_port.h"
#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

class SfxProjMan final : public FighterPart {
 public:
  static constexpr int voiceVariants = 3;

  // Any gender but male is female.
  void SetVoice(int variant, int gender);
  // Starts the clock that spaces the walking voices.
  void TimerStart() { startedAt = GetRuntime().Now(); }

  // A fighter without a figure has no voice. The first four move its mouth.
  void hiyaVoiceCall() const { Talk("hiyah"); }
  void ShoutCall() const { Talk("shout"); }
  void damageVoiceCall() const { Talk("damage"); }
  void deadVoiceCall() const { Talk("died"); }
  void StopHiyaCall() const { Say("stop"); }
  void ShitsCall() const { Say("grumble"); }
  void SJumpCall() const { Say("jump"); }

  void DrawSound() const { Play("draw_weapon"); }
  void BodyFallSound() const { Play("body_fall"); }
  void WeaponSound(int weaponType) const;
  void StopSuund() const;

 private:
  void OnCreate() override;
  void EchoManWalkSound();
  void EchoStopWalkSound();
  // Whether enough time has passed since `lastSaid`, which then becomes now.
  bool TakeTurn(int& lastSaid) const;
  void Say(std::string_view voice) const;
  void Talk(std::string_view voice) const;
  void Play(std::string_view sound) const;

  net::Endpoint<battle_protocol::motor::Port> motor{this};
  int genderId = avatar::male;
  int dnaVoice = 0;
  double startedAt = 0;
  int HiyaGo = 0;
  int HiyaStop = 0;
};

}  // namespace craterwind::fighter_presentation
