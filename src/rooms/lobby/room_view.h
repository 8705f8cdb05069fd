// The three-slot room. It decides nothing: it draws the backend's state, and reports presses.
#pragma once

#include "rooms/lobby/lobby_events.h"
#include "rooms/lobby/slot_view.h"
#include "rooms/modes.h"

namespace craterwind::rooms {

class RoomView : public Behaviour {
 public:
  using Request = LobbyEvents::Name LobbyEvents::*;
  Signal<Request, const net::Json&> requested;
  // Once the player has said yes to leaving.
  Signal<> leavePressed;

  // Empty, and with nothing to press, until the first state.
  void Open(const Mode& mode, bool withInvitations);
  // The tiers to which the next win and the next loss lead.
  void ShowRewardTier(int arenaWin);
  void Draw(const RoomState& room, const Rights& rights);

 private:
  void OnCreate() override;
  SlotView& Slot(int number) const;
  void Bind(ui::Button& button, Request request, int slotid = 0);
  void DrawControls(const Rights& rights);
  void DrawTimer(RoomStatus status);
  void ShowRewardInfo();
  Routine StartTimerx();

  Bound<ui::Widget> vista{this, "roomVista"};
  Bound<ui::Image> ArenaLogoPosRoom{this, "ArenaLogoPosRoom"};
  Bound<ui::Text> title{this, "roomTitle"};
  Bound<ui::Text> RoomIDDATA{this, "RoomIDDATA"};
  Bound<ui::Image> RewardIconArena{this, "RewardIconArena"};
  Bound<Object> prize{this, "prize"};
  Bound<Object> TrewardObj{this, "TrewardObj"};
  Bound<ui::Image> TLevelBgWin{this, "TLevelBgWin"};
  Bound<ui::Image> TLevelBgLose{this, "TLevelBgLose"};
  Bound<Object> BattleItemPanel{this, "BattleItemPanel"};
  Bound<Object> InviteItemPanel{this, "InviteItemPanel"};
  Bound<Object> TimerBox{this, "TimerBox"};
  Bound<ui::Text> Timer1{this, "Timer1"};
  Bound<ui::Text> startHint{this, "startHint"};
  Bound<ui::Button> StartFight{this, "StartFight"};
  Bound<ui::Button> CancelStart{this, "CancelStart"};
  Bound<ui::Button> ReadyFight{this, "ReadyFight"};
  Bound<ui::Button> CancelReadyFight{this, "CancelReadyFight"};
  Bound<ui::Button> CloseRoomBtn{this, "CloseRoomBtn"};
  Bound<Object> LeaveAsk{this, "LeaveAsk"};
  Bound<ui::Button> rewardInfoBtn{this, "rewardInfoBtn"};
  Bound<Object> RewardInfo{this, "RewardInfo"};
  Bound<ui::Text> prizeInfo{this, "prizeInfo"};
  Bound<Object> tierInfo{this, "tierInfo"};
  Bound<Object> plainInfo{this, "plainInfo"};
  Bound<ui::Button> closeRewardInfoBtn{this, "closeRewardInfoBtn"};
  Bound<ui::Button> stayInRoomBtn{this, "stayInRoomBtn"};
  Bound<ui::Button> leaveRoomBtn{this, "leaveRoomBtn"};

  std::string roomIdPerma;
  bool invites = false;
  RoutineHandle TimerIE;
};

}  // namespace craterwind::rooms
