// The block panel of a screen that has asked the backend and waits for its answer.
//
//   <Panel id="BlockPanel" style="block" hidden="true"><RequestLock/></Panel>
//
//   Bound<session::RequestLock> BlockPanel{this, "BlockPanel"};
//   void AddFriend() { BlockPanel->Hold(); link.Emit("AddFriend", ProposalData{cid}); }
//   void SuccessAdd() { BlockPanel->Release(); ... }
//
// The lock lets go on the screen's own answer, on any shared notice (every refusal is one), and
// at the latest after giveUpSeconds, so that no lost or unexpected answer leaves a screen blocked.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::session {

class RequestLock : public Behaviour {
 public:
  static constexpr float giveUpSeconds = 10;

  // Shows the panel, and starts the time-out again.
  void Hold();
  void Release();
  bool Held() const { return Shown(); }

 private:
  void OnCreate() override;

  RoutineHandle timeOut;
};

}  // namespace craterwind::session
