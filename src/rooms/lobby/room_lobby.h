// What the arena and the dungeon lobby share: the way from the mode menu, through the list and its
// dialogs, into a room and out again. The backend owns the rooms; a lobby only asks and redraws.
#pragma once

#include "engine/ui/notice.h"
#include "rooms/lobby/room_dialogs.h"
#include "rooms/lobby/room_list.h"
#include "rooms/lobby/room_view.h"
#include "session/hub/menu_manager_control.h"
#include "session/hub/request_lock.h"

namespace craterwind::rooms {

// A service. Three refusals have no dungeon twin, and are meant for the lobby that asked last.
struct LobbyTurns {
  RoomType lastAsker = RoomType::Arena;
};

class RoomLobby : public Behaviour {
 public:
  void onJoinRoom(const std::string& rid, const std::string& pass);

  // However the player came out: the room's own dialogs must not outlive it.
  Signal<> roomClosed;

 protected:
  RoomLobby(RoomType type, const LobbyEvents& events) : type(type), events(events) {}

  void OnCreate() override;
  virtual void OnRoomOpened() {}
  virtual void OnFirstState(const net::Json& /*room*/) {}
  virtual void OnBackInTown() {}
  // The cards of the lobby's modes, one step back from a list or a room.
  virtual void OpenModes() = 0;

  Object& AddCard(ui::Widget& parent, int mode, std::function<void()> choose);
  void OpenList();
  void CreateRoom(const RoomData& request);
  void BackToTown();
  // Holds the lock and sends; the refusals that both lobbies hear are then this lobby's.
  void Ask(LobbyEvents::Name event, const net::Json& data = {});
  const Mode& CurrentMode() const;
  bool IsSoloArena() const { return type == RoomType::Arena && CurrentMode().seats == 1; }
  session::MenuManagerControl& Menu() const;

  Bound<Object> modeMenu{this, "modeMenu"};
  Bound<ui::Widget> cards{this, "cards"};
  Bound<CreateRoomDialog> ConfirmRoom{this, "ConfirmRoom"};
  Bound<RoomView> ArenaRoom{this, "ArenaRoom"};
  Bound<session::RequestLock> BlockPanel{this, "BlockPanel"};
  int ArenaModeId = 1;

 private:
  void ConnectViews();
  void ListenForRooms();
  void ListenForRefusals();

  void StartCountryGame() { BlockPanel->Release(); }
  void CloseArenaMode() { BackToTown(); }
  void CloseMenuRoom();
  void onOpenPassword(const net::Json& data);

  void OnCreateRoomComplete(const net::Json& room);
  void resumeRoom(int mode);
  void OpenRoom(int mode);
  // A state of the room: the answer to a request of the room, to a poll, or news of another
  // member's doing ("Unasked"), which the backend sends to the whole room. Only the first lets go.
  void RoomStateCame(const net::Json& reply);
  // Lets go of the lock if the state `answers` a request of the room.
  void UpdateRoom(const net::Json& reply, bool answers);
  void closeRoom();
  void closeRoomX();
  void kickRoom();
  // To the cards, for a mode that has no list, and to the town from the first lesson.
  void BackToList();

  void onFullRoom() { RefuseJoin("Full Room"); }
  void onRoomNotAvailable() { RefuseJoin("Room not available"); }
  void onWrongPass() { RefuseJoin("Invalid Password"); }
  void NotQualify() { Refuse("Not Qualify For Requirements"); }
  void NotEnoughPlayer() { StartError("Not Enough Player"); }
  void NoRoom();
  // Ends the wait for a room.
  void Refuse(const char* notice);
  // A join's refusal, that says nothing once the player has asked for something else since.
  void RefuseJoin(const char* notice);
  void StartError(const char* notice) { ErrorText->Flash(notice); }

  void CloseViews();
  Routine UpdateArena();
  Routine UpdateRoomArena();
  // As Ask, but holding nothing: the poll goes out under the player's taps, and its "NoRoom" is
  // still this lobby's. None goes out while a request of the room is out, whose answer brings the
  // room anyway: so every poll out was asked before what the lock waits for, and is answered first.
  void PollRoom();
  // Whether the next answer in the room, a state or "NoRoom", is a poll's.
  bool TakePoll();
  // The requests that a state of the room answers (or "NoRoom" refuses), asked through the lock.
  bool AnsweredInRoom();
  std::int64_t OutInRoom() const;
  void AskForList();
  void AskListAgain();
  // Whether a list answer is the open list's: the answer names no mode, but the link keeps the
  // order of what it carries, so the ones owed to an earlier opening come first.
  bool TakeList();

  Bound<RoomList> ArenaMain{this, "ArenaMain"};
  Bound<PasswordDialog> PasswordPanel{this, "PasswordPanel"};
  Bound<ui::Notice> ErrorText{this, "ErrorText"};

  RoomType type;
  const LobbyEvents& events;
  RoutineHandle poll;  // of the list or of the room, whichever is open
  // The lock holds for the first list of an opening, which the polls that follow do not; a
  // request asked meanwhile takes the lock over, and its answer alone lets go.
  bool listAwaited = false;
  // The list requests not yet answered, on the connection that they went out on, and how many of
  // them the open list found owed: those answers are another opening's, maybe of another mode.
  int listsOwed = 0;
  int owedOn = 0;
  int staleLists = 0;
  // The polls of the room not yet answered, on the connection that they went out on.
  int pollsOut = 0;
  int pollsOn = 0;
  bool alreadyLogo = false;
};

}  // namespace craterwind::rooms
