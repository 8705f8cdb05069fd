// A row of the current room's member list, with or without ready marks.
#pragma once

#include "battle_server/room_details.h"
#include "engine/ui/button.h"

namespace craterwind::battle_server {

// A row must get its FirstInitialize before it is used, with a member who is still there, as the
// name is read from them at once.
class MemberEntry : public Behaviour {
 public:
  // Public because CurrentRoomMenu decides who sees it and connects its click.
  Bound<ui::Button> kickButton{this, "kickButton"};

  virtual void FirstInitialize(const Member& member, bool started);

 protected:
  Member MemberId;

 private:
  Bound<Object> startedIcon{this, "startedIcon"};
  Bound<ui::Text> name{this, "memberName"};
};

class ReadyMemberEntry : public MemberEntry {
 public:
  void FirstInitialize(const Member& member, bool started) override;

 private:
  void OnCreate() override;
  bool IsLocal() const;
  void SetLocalReady(bool wanted);
  void ShowMark(const Member& member, bool marked);

  Bound<Object> readyIcon{this, "readyIcon"};
  Bound<ui::Button> readyButton{this, "readyButton"};
  // The mark last reported for the local player, not the one last asked for; a click asks for its
  // opposite.
  bool ready = false;
  // While set, further requests from this row are dropped.
  bool awaitingReadyResponse = false;
};

}  // namespace craterwind::battle_server
