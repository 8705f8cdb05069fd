// Switches the markers of status effects and of the war maps, and the load that a fighter hauls.
#pragma once

#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

class FighterMarkers final : public FighterPart {
 public:
  // Puts away any other.
  void ShowLoad(battle_protocol::Load load);

 private:
  void OnCreate() override;
  // Messages are not counted: one `Off` hides the marker after any number of `On`.
  template <class On, class Off>
  void Toggle(std::string_view markerId);
  void ShowProcess(bool running);
  void RollCaravan(const message::SetState& state) const;

  Ref<Animator> canim;  // of the load that is shown
  Bound<Object> GeneralIcon{this, "GeneralIcon"};
  Bound<Animator> processAnim{this, "Process"};
};

}  // namespace craterwind::fighter_presentation
