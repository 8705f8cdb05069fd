// One of a room's three podiums, with its occupant and the owner's buttons for it.
#pragma once

#include <optional>

#include "avatar/char_manager_pose.h"
#include "engine/ui/button.h"
#include "rooms/lobby/room_state.h"

namespace craterwind::rooms {

class SlotView : public Behaviour {
 public:
  Bound<ui::Button> openBtn{this, "openBtn"};
  Bound<ui::Button> closeBtn{this, "closeBtn"};
  Bound<ui::Button> kickBtn{this, "kickBtn"};

  // Forgets the last room's occupant.
  void Reset();
  void Draw(const SlotState& slot, bool isOwners, const Rights& rights);

 private:
  void OnCreate() override;
  void Seat(const Occupant& occupant);
  void Pose(bool ready);

  Bound<avatar::CharManagerPose> Player{this, "Player"};
  Bound<ui::Button> profileBtn{this, "profileBtn"};
  Bound<Object> owner{this, "owner"};
  Bound<Object> Ready{this, "Ready"};
  Bound<Object> OpenWin{this, "OpenWin"};
  Bound<Object> CloseWin{this, "CloseWin"};

  std::optional<Occupant> built;
  bool alreadyanim = false;  // the ready pose has been struck
};

}  // namespace craterwind::rooms
