// Plays the states of a file under assets/animators/ on the objects below it; see docs/assets.md.
// It needs no graphics: clips move colliders on the battle server too.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

// <Animator states="avatar/figure"/>
class Animator : public Behaviour {
 public:
  float speed = 1;

  // Switches to another file of states and starts its first.
  void Load(std::string_view states);
  // Goes to that state; one that already plays goes on as it is. An unknown state only warns.
  void Play(std::string_view state);
  void PlayFromStart(std::string_view state);
  bool HasState(std::string_view state) const;
  const std::string& State() const;
  float StateLength() const;

  // Transitions are taken on the next frame, for as long as their condition holds.
  void SetInteger(std::string_view parameter, int value);
  int GetInteger(std::string_view parameter) const;

  // Poses the objects as they are `seconds` later, for still pictures.
  void Advance(float seconds);
};

}  // namespace craterwind::inline engine
