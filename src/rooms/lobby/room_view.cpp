#include "rooms/lobby/room_view.h"

#include <algorithm>

#include "avatar/icons.h"
#include "items/model/item.h"
#include "items/model/item_texts.h"
#include "session/hub/menu_hub.h"

namespace craterwind::rooms {
namespace {

constexpr int highestTier = 5;
constexpr int lastTimerSecond = 1000;

std::string TierPicture(int tier) { return fmt::format("items/level_shield/tier{}", tier); }

}  // namespace

void RoomView::OnCreate() {
  for (int number = 1; number <= slotCount; ++number) {
    Bind(*Slot(number).openBtn, &LobbyEvents::openSlot, number);
    Bind(*Slot(number).closeBtn, &LobbyEvents::closeSlot, number);
    Bind(*Slot(number).kickBtn, &LobbyEvents::kickSlot, number);
  }
  Bind(*ReadyFight, &LobbyEvents::ready);
  Bind(*CancelReadyFight, &LobbyEvents::cancelReady);
  Bind(*StartFight, &LobbyEvents::start);
  Bind(*CancelStart, &LobbyEvents::cancelStart);
  // Escape reaches the Leave button too, and one key must not throw away a gathered room.
  CloseRoomBtn->clicked.Connect(this, [this] { LeaveAsk->Show(); });
  stayInRoomBtn->clicked.Connect(this, [this] { LeaveAsk->Hide(); });
  rewardInfoBtn->clicked.Connect(this, &RoomView::ShowRewardInfo);
  closeRewardInfoBtn->clicked.Connect(this, [this] { RewardInfo->Hide(); });
  leaveRoomBtn->clicked.Connect(this, [this] {
    LeaveAsk->Hide();
    leavePressed.Emit();
  });
}

SlotView& RoomView::Slot(int number) const {
  return GetObject().Part<SlotView>(fmt::format("slot{}", number));
}

void RoomView::Bind(ui::Button& button, Request request, int slotid) {
  button.clicked.Connect(this, [this, request, slotid] {
    requested.Emit(request, slotid == 0 ? net::Json() : RoomSlot{roomIdPerma, slotid});
  });
}

void RoomView::Open(const Mode& mode, bool withInvitations) {
  invites = withInvitations;
  title->SetText(mode.name);
  ArenaLogoPosRoom->SetPicture(mode.logo);
  vista->Clear();
  Parameters backdrop = mode.vista;
  // Smaller props keep clear of the podiums.
  backdrop.insert(backdrop.end(), {{"propWidth", "14%"}, {"horizon", "86%"}});
  vista->Append("rooms/vista", backdrop);
  prize->Show(mode.prizeChest != 0);
  RewardIconArena->SetPicture(avatar::ItemIcon(
      GetRuntime().GetAssets(), {.kind = Number(items::Kind::Chest), .id = mode.prizeChest}));
  // The chests of the families look alike in a small tile: the words name the one it is.
  const std::string_view chest =
      items::ItemName({.TypeClass = items::Kind::Chest, .EquipmenId = mode.prizeChest});
  prizeInfo->SetText(chest.empty() ? std::string("Prize: every winner finds this chest.")
                                   : fmt::format("Prize: every winner finds a {}.", chest));
  TrewardObj->Hide();

  for (int number = 1; number <= slotCount; ++number) {
    Slot(number).Reset();
    Slot(number).Show(number <= mode.seats);
  }
  DrawControls({});
  DrawTimer(RoomStatus::Waiting);
  LeaveAsk->Hide();
  RewardInfo->Hide();
  Show();
}

void RoomView::ShowRewardTier(int arenaWin) {
  const int tier = std::clamp(arenaWin, 0, highestTier - 1) + 1;
  TLevelBgWin->SetPicture(TierPicture(tier));
  TLevelBgLose->SetPicture(TierPicture(tier - 1));
  TrewardObj->Show();
}

// The tiles say it in pictures; this says it in words, for what the room shows of them.
void RoomView::ShowRewardInfo() {
  prizeInfo->Show(prize->Shown());
  tierInfo->Show(TrewardObj->Shown());
  plainInfo->Show(!TrewardObj->Shown());
  RewardInfo->Show();
}

void RoomView::Draw(const RoomState& room, const Rights& rights) {
  roomIdPerma = room.id;
  RoomIDDATA->SetText("ROOM ID: " + room.id);
  for (int number = 1; number <= slotCount; ++number) {
    Slot(number).Draw(At(room.slots, number - 1), number == room.owner, rights);
  }
  DrawControls(rights);
  DrawTimer(room.status);
}

void RoomView::DrawControls(const Rights& rights) {
  BattleItemPanel->Show(rights.MayPrepare());
  InviteItemPanel->Show(rights.MayPrepare() && invites);
  CloseRoomBtn->SetInteractable(rights.MayLeave());
  if (!rights.MayLeave()) LeaveAsk->Hide();

  StartFight->Show(rights.owner && rights.waiting);
  StartFight->SetInteractable(rights.othersReady);
  CancelStart->Show(rights.owner && !rights.waiting);

  const bool member = rights.seated && !rights.owner;
  ReadyFight->Show(member && !rights.ready);
  CancelReadyFight->Show(member && rights.ready);
  CancelReadyFight->SetInteractable(rights.waiting);

  // A grey Start, or a ready mark with nothing after it, would not say what the room waits for.
  const bool ownerWaits = rights.owner && rights.waiting && !rights.othersReady;
  const bool memberWaits = member && rights.ready && rights.waiting;
  startHint->SetText(ownerWaits ? "Not everyone is ready yet" : "Waiting for the leader to start");
  startHint->Show(ownerWaits || memberWaits);
}

void RoomView::DrawTimer(RoomStatus status) {
  if (status == RoomStatus::Waiting) {
    TimerIE.Stop();
    TimerBox->Hide();
  } else if (status == RoomStatus::Starting && !TimerBox->Shown()) {
    TimerBox->Show();
    TimerIE = Start(StartTimerx());
  }
}

Routine RoomView::StartTimerx() {
  const auto& hub = Service<session::MenuHub>();
  hub.Menu().NotiStartClip();
  // Routines go on under a hidden panel, and a room that is gone must not tick.
  for (int second = 1; second <= lastTimerSecond && Shown(); ++second) {
    hub.Menu().ClockClip();
    Timer1->SetText(std::to_string(second));
    co_await Seconds(1);
  }
}

}  // namespace craterwind::rooms
