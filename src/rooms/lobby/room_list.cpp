#include "rooms/lobby/room_list.h"

#include <algorithm>

namespace craterwind::rooms {
namespace {

constexpr Color busyTint = Color::Rgb(0x646464);

}  // namespace

void RoomList::OnCreate() {
  prevBtn->clicked.Connect(this, &RoomList::prevPage);
  nextBtn->clicked.Connect(this, &RoomList::nextPage);
}

void RoomList::Open(const Mode& mode) {
  title->SetText(mode.name);
  blurb->SetText(mode.blurb);
  ArenaLogoPos->SetPicture(mode.logo);
  vista->Clear();
  vista->Append("rooms/vista", mode.vista);
  rooms.clear();
  currentpages = 1;
  Draw();
  noRooms->Hide();
  Show();
}

void RoomList::UpdateRoomList(const net::Json& reply) {
  rooms = ReadRoomList(reply);
  noRooms->Show(rooms.empty());
  Draw();
}

void RoomList::nextPage() {
  currentpages = std::min(Pages(), currentpages + 1);
  Draw();
}

void RoomList::prevPage() {
  currentpages = std::max(1, currentpages - 1);
  Draw();
}

int RoomList::Pages() const {
  return (static_cast<int>(rooms.size()) + datapagesCount - 1) / datapagesCount;
}

// When the list has shrunk, the page may lie beyond its end; it stays empty until the player turns
// back.
void RoomList::Draw() {
  nextBtn->SetInteractable(currentpages < Pages());
  prevBtn->SetInteractable(currentpages > 1);
  BoxBaseArena->Clear();
  const int first = datapagesCount * (currentpages - 1);
  for (int index = first; index < first + datapagesCount && InRange(rooms, index); ++index) {
    AddRow(At(rooms, index));
  }
}

void RoomList::AddRow(const RoomRow& room) {
  auto& button = BoxBaseArena->Append<ui::Button>("rooms/room_row");
  Object& row = button.GetObject();
  row.Part<ui::Text>("RoomName").SetText(room.name);
  row.Part<ui::Text>("RoomID").SetText(room.id);
  row.Part<ui::Text>("Slot").SetText(fmt::format("{}/{}", room.taken, room.usable));
  row.Part("Lock").Show(room.locked);
  if (room.busy) button.tint = busyTint;
  button.clicked.Connect(this, [this, id = room.id] { chosen.Emit(id); });
}

}  // namespace craterwind::rooms
