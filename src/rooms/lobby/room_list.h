// The paged list of the rooms of one mode.
#pragma once

#include "engine/ui/button.h"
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
  static constexpr int datapagesCount = 6;

  void OnCreate() override;
  void nextPage();
  void prevPage();
  int Pages() const;
  void Draw();
  void AddRow(const RoomRow& room);

  Bound<ui::Widget> BoxBaseArena{this, "BoxBaseArena"};
  Bound<ui::Widget> vista{this, "listVista"};
  Bound<ui::Image> ArenaLogoPos{this, "ArenaLogoPos"};
  Bound<ui::Text> title{this, "listTitle"};
  Bound<ui::Text> blurb{this, "listBlurb"};
  Bound<Object> noRooms{this, "noRooms"};
  Bound<ui::Button> prevBtn{this, "prevBtn"};
  Bound<ui::Button> nextBtn{this, "nextBtn"};

  std::vector<RoomRow> rooms;
  int currentpages = 1;
};

}  // namespace craterwind::rooms
