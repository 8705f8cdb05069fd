/*
 * Shows the rooms of one mode, page by page. Open clears what the previous mode left and waits for
 * an answer; UpdateRoomList stores the reply and gives the pager its count, and the pager calls
 * back into AddRow for a row by its index in rooms.
 */
#include "rooms/lobby/room_list.h"

namespace craterwind::rooms {
namespace {

constexpr Color busyTint = Color::Rgb(0x646464);

}  // namespace

void RoomList::OnCreate() {
  pager->drawRow = [this](ui::Widget& rows, int index) { AddRow(rows, At(rooms, index)); };
  // Between the arrows of a list without rooms there stood nothing, or a page that was gone.
  pager->sayEmpty = true;
  again->asked.Connect(this, [this] { askedAgain.Emit(); });
}

void RoomList::Open(const Mode& mode) {
  title->SetText(mode.name);
  blurb->SetText(mode.blurb);
  ArenaLogoPos->SetPicture(mode.logo);
  vista->Clear();
  vista->Append("rooms/vista", mode.vista);
  rooms.clear();
  pager->Reset();
  noRooms->Hide();
  again->Hide();
  // Until a reply sets this, OfferAgain may offer to ask once more.
  answered = false;
  Show();
}

void RoomList::OfferAgain() {
  if (Shown() && !answered) again->Offer();
}

void RoomList::UpdateRoomList(const net::Json& reply) {
  rooms = ReadRoomList(reply);
  answered = true;
  again->Hide();
  // Only a reply can show this notice, so a list still waiting does not claim to be empty.
  noRooms->Show(rooms.empty());
  pager->SetCount(static_cast<int>(rooms.size()));
}

void RoomList::AddRow(ui::Widget& rows, const RoomRow& room) {
  auto& button = rows.Append<ui::Button>("rooms/room_row");
  Object& row = button.GetObject();
  row.Part<ui::Text>("RoomName").SetText(room.name);
  row.Part<ui::Text>("RoomID").SetText(room.id);
  row.Part<ui::Text>("Slot").SetText(fmt::format("{}/{}", room.taken, room.usable));
  row.Part("Lock").Show(room.locked);
  if (room.busy) button.tint = busyTint;
  // The id is copied, because the next reply replaces rooms and would leave a reference dangling.
  button.clicked.Connect(this, [this, id = room.id] { chosen.Emit(id); });
}

}  // namespace craterwind::rooms
