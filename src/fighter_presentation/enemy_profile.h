// What a beast's body tells its fighter: how large it is, where its shots start, and how it sounds.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace craterwind::fighter_presentation {

// The templates "monsters/beast/0" to "monsters/beast/13".
inline constexpr int beastKinds = 14;

// <EnemyProfile bulk="2 2.4" voice="snarl"/>, beside the body's animator on a client.
class EnemyProfile final : public Behaviour {
 public:
  Bound<Object> BulletSpawn{this, "BulletSpawn"};
  Vec2 bulk;  // width and height above its feet, without tail and wings

 private:
  void Read(Attributes& xml) override;
  void OnAnimationEvent(std::string_view event) override;

  std::string voice;
};

// Replaces the body under a beast's "monPos". Null, and no body, for an unknown kind.
EnemyProfile* Embody(Object& fighter, int kind);

}  // namespace craterwind::fighter_presentation
