// Other players' invitations: popups that join their room when accepted, and expire by themselves.
#pragma once

#include "engine/ui/text.h"
#include "net/json.h"
#include "rooms/modes.h"

namespace craterwind::rooms {

class Invitations;

// What an invitation says, read whole before a popup is made for it.
struct Invite {
  RoomType roomType{};
  std::string roomId;
  int modeType = 1;
  std::string charName;
  int level = 0;
  int gender = 0;
  std::string password;

  static Invite Read(const net::Json& data);
};

// One popup.
class Invitation : public Behaviour {
 public:
  void LoadStart(Invitations& owner, const Invite& invite);

 private:
  void Accept();
  void Decline() { GetObject().Destroy(); }
  Routine TimerIe();

  Bound<ui::Text> TimerText{this, "TimerText"};
  Ref<Invitations> invitations;
  RoomType roomType{};
  std::string roomId;
  std::string password;
};

// On the widget under which the popups stack.
class Invitations : public Behaviour {
 public:
  void Accept(RoomType roomType, const std::string& rid, const std::string& pass);
  void DeclineAll() { GetObject().DestroyChildren(); }

 private:
  void OnCreate() override;
  void OnFrame() override;
  bool Wanted(const std::string& gid) const;
  void InviteShow(const net::Json& data);

  Bound<Object> arenaLobby{this, "arenaLobby"};
  Bound<Object> dungeonLobby{this, "dungeonLobby"};
};

}  // namespace craterwind::rooms
