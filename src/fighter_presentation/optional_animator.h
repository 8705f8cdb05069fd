// An animator that a fighter may lack: a beast has no face, and a player's figure is only built
// when the backend has answered, which can be after the first messages. Without one, nothing plays.
#pragma once

#include <optional>
#include <string_view>

#include "engine/animation/animator.h"

namespace craterwind::fighter_presentation {

class OptionalAnimator {
 public:
  OptionalAnimator() = default;
  explicit OptionalAnimator(Ref<Animator> animator) : animator(std::move(animator)) {}

  void Play(std::string_view state) const {
    if (animator) animator->Play(state);
  }
  void PlayFromStart(std::string_view state) const {
    if (animator) animator->PlayFromStart(state);
  }
  void SetInteger(std::string_view parameter, std::optional<int> value) const {
    if (animator && value) animator->SetInteger(parameter, *value);
  }

 private:
  Ref<Animator> animator;
};

}  // namespace craterwind::fighter_presentation
