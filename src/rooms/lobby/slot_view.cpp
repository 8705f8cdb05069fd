/*
 * Draws one slot of the room and the avatar seated in it. Each state is drawn over the last, but
 * the avatar is built anew only when its look differs from the one last built, which is remembered
 * until a reset.
 */
#include "rooms/lobby/slot_view.h"

#include <utility>

#include "common/pose_code.h"

namespace craterwind::rooms {

void SlotView::OnCreate() {
  profileBtn->clicked.Connect(this, [this] { Player->viewProfile(); });
}

void SlotView::Reset() {
  built.reset();
  Draw({.status = SlotStatus::Open, .playerId = {}, .occupant = {}}, false, {});
}

void SlotView::Draw(const SlotState& slot, bool isOwners, const Rights& rights) {
  const bool open = slot.status == SlotStatus::Open;
  const bool closed = slot.status == SlotStatus::Closed;
  OpenWin->Show(open);
  CloseWin->Show(closed);
  owner->Show(isOwners);
  Ready->Show(slot.ready);

  openBtn->Show(closed);
  openBtn->SetInteractable(rights.MayArrangeSlots());
  closeBtn->Show(open);
  closeBtn->SetInteractable(rights.MayArrangeSlots());
  kickBtn->Show(slot.Taken() && !isOwners && rights.MayArrangeSlots());

  Player->Show(slot.Taken());
  profileBtn->Show(slot.Taken());
  if (!slot.Taken()) return;
  if (!built || slot.occupant.LooksUnlike(*built)) Seat(slot.occupant);
  // Must follow Seat, which clears alreadyanim, so that a newly built avatar of a ready player
  // still takes the ready pose.
  Pose(slot.ready);
}

void SlotView::Seat(const Occupant& occupant) {
  built = occupant;
  alreadyanim = false;
  Player->cid = occupant.cid;
  Player->CharName = occupant.look.CnameX;
  Player->GuildName = occupant.guildName;
  Player->PosName = occupant.posName;
  Player->IStart(occupant.mount, occupant.look, occupant.level);
}

// The ready pose starts only on the change to ready, so a repeated state does not restart it; the
// standing one is asked for on every unready draw.
void SlotView::Pose(bool ready) {
  const bool wasReady = std::exchange(alreadyanim, ready);
  if (!ready) {
    Player->Driver().AnimPlayer(common::pose::standing);
  } else if (!wasReady) {
    Player->Driver().AnimPlayerRear(common::pose::proud);
  }
}

}  // namespace craterwind::rooms
