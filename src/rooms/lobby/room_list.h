// The paged list of the rooms of one mode.
#pragma once

#include "engine/ui/paged_rows.h"
#include "rooms/lobby/room_state.h"
#include "rooms/modes.h"

namespace craterwind::rooms {

class RoomList : public Behaviour {
 public:
  Signal<const std::string&> chosen;  // with the room's id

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
  Bound<ui::PagedRows> pager{this, "roomPager"};

  std::vector<RoomRow> rooms;
};

}  // namespace craterwind::rooms
