// The newcomer's steps. One that no feature teaches is skipped, so nobody waits for a screen that
// is not there.
#pragma once

#include <set>

#include "practice/feature.h"

namespace craterwind::practice {

class Tutorial : public Feature {
 public:
  enum Step { Dungeon, Shop, Equip, Arena, Done };

  explicit Tutorial(Backend& backend) : Feature(backend) {}

  // From the constructor of the feature that will call Complete for it.
  void Teach(Step step) { taught.insert(step); }

  int StepOf(const Character& character) const {
    const auto next = taught.lower_bound(character.tutorial);
    return next == taught.end() ? Done : *next;
  }

  // Nothing unless that is the character's step.
  void Complete(Character& character, Step step) const {
    if (StepOf(character) != step) return;
    character.tutorial = step + 1;
    if (Player* player = backend.FindPlayer(character)) {
      player->Emit("TutorialEmit", net::Json::Object({{"tutorial", StepOf(character)}}));
    }
  }

 private:
  std::set<int> taught;
};

}  // namespace craterwind::practice
