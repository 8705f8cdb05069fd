/*
 * Fills the dungeon lobby with one card per dungeon and decides where a click leads. The
 * tutorial's step, read afresh from the tutorial manager, switches between the usual way through
 * the room list and a short cut that creates the tutorial room at once.
 */
#include "rooms/lobby/dungeons.h"

namespace craterwind::rooms {

void Dungeons::OnCreate() {
  RoomLobby::OnCreate();
  for (const auto& [id, dungeon] : Modes::Of(GetRuntime()).All(RoomType::Dungeon)) {
    const bool lesson = id == tutorialDungeon;
    Object& card = AddCard(lesson ? *firstLesson : *cards, id,
                           std::bind_front(&Dungeons::OpenMenuRoom, this, id));
    card.Part("cardHand").Show(lesson);
  }
  Menu().Offer(session::HubButton::Dungeons, this, modeMenu, [this] { OpenMenuAdventure(); });
}

void Dungeons::OpenMenuAdventure() {
  firstLesson->Show(InTutorial());
  modeMenu->Show();
}

void Dungeons::OpenMenuRoom(int dungeon) {
  if (InTutorial()) {
    ArenaModeId = tutorialDungeon;
    // Request reads the dialog's fields without opening it, so a newcomer sees neither list nor
    // dialog.
    CreateRoom(ConfirmRoom->Request(tutorialDungeon));
  } else {
    ArenaModeId = dungeon;
    // Outside the tutorial, the tutorial's own card opens no list.
    if (dungeon > tutorialDungeon) OpenList();
  }
}

void Dungeons::OnRoomOpened() { tHand->Show(ArenaModeId == tutorialDungeon); }

void Dungeons::OnBackInTown() { Menu().tutorManager->ShowStage(); }

bool Dungeons::InTutorial() const {
  return Menu().tutorManager->tutorNumb == session::tutorial_step::dungeon;
}

}  // namespace craterwind::rooms
