// The paged list of the rooms of one mode.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/paged_rows.h"
#include "rooms/lobby/room_state.h"
#include "rooms/modes.h"
#include "session/hub/ask_again.h"

namespace craterwind::rooms {

class RoomList : public Behaviour {
 public:
  Signal<const std::string&> chosen;  // with the room's id
  Signal<> askedAgain;

  // After a give-up: a list that no answer has filled yet offers to ask again where its rows
  // would stand, rather than standing blank.
  void OfferAgain();

  // On its first page, and empty until the first reply.
  void Open(const Mode& mode);
  void UpdateRoomList(const net::Json& reply);

 private:
  void OnCreate() override;
  void AddRow(ui::Widget& rows, const RoomRow& room);

  Bound<ui::Widget> vista{this, "listVista"};
  Bound<ui::Image> ArenaLogoPos{this, "ArenaLogoPos"};
  Bound<ui::Text> title{this, "listTitle"};
  Bound<ui::Text> blurb{this, "listBlurb"};
  Bound<Object> noRooms{this, "noRooms"};
  Bound<session::AskAgain> again{this, "roomsAgain"};
  Bound<ui::PagedRows> pager{this, "roomPager"};

  std::vector<RoomRow> rooms;
  bool answered = false;  // since it opened
};

}  // namespace craterwind::rooms
