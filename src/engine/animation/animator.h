// Plays the states of a file under assets/animators/ on the objects below it; see docs/assets.md.
// It needs no graphics: clips move colliders on the battle server too.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

class AnimationSet;
class Puppet;
struct AnimationState;

// <Animator states="avatar/figure" speed="1"/>
class Animator : public Behaviour {
 public:
  Animator();
  ~Animator() override;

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

  // Looks for its targets again, after objects below it have been added or replaced. It does so by
  // itself on each change of state.
  void Rebind();

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnFrame() override;

  void Begin(const AnimationState& state, bool blend);
  void TakeTransition();
  void Progress(float seconds);
  bool Announce(float from, float to);

  std::string file;
  const AnimationSet* set = nullptr;
  const AnimationState* current = nullptr;
  std::unique_ptr<Puppet> puppet;
  std::map<std::string, int, std::less<>> parameters;
  float time = 0;
  float blendLeft = 0;
  bool posed = false;  // before its first pose there is nothing to fade from
  int beginnings = 0;  // tells a pass over the events that a handler has changed the state
};

}  // namespace craterwind::inline engine
