/*
 * Builds the arena lobby's cards, one per mode, and routes a click either to the room list or
 * straight into a new room. The backend's switches, which come through the player's own spawn or
 * an event of their own, decide which cards can be used. The chosen mode is kept in ArenaModeId,
 * which later decides whether the room shows a reward tier. Tutorial hands are shown only while
 * the tutorial is at its arena step.
 */
#include "rooms/lobby/game_menu.h"

#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"

namespace craterwind::rooms {
namespace {

constexpr int firstMode = 1;
// The modes that the backend switches; those up to lastEvent say so on their card.
constexpr int firstEvent = 3;
constexpr int lastEvent = 7;
constexpr int lastMode = 9;
constexpr int firstTieredMode = 4;
constexpr float startCheckSeconds = 5;

constexpr int cardHandIndex = 6;
constexpr int listHandIndex = 7;

constexpr Color openColor = palette::leaf;
constexpr Color closedColor = palette::red;

}  // namespace

void GameMenu::OnCreate() {
  RoomLobby::OnCreate();
  for (const auto& [id, mode] : Modes::Of(GetRuntime()).All(RoomType::Arena)) {
    // A mode with a single seat has nobody to join, so its card skips the list and creates the
    // room directly.
    const auto choose = mode.seats == 1 ? &GameMenu::CreateRoomDirectly : &GameMenu::OpenMenuRoom;
    ModeMenu[id] = AddCard(*cards, id, std::bind_front(choose, this, id));
  }
  // The tutorial manager shares these two hands through fixed places in its own list. The lookup
  // throws if the catalogue has no mode 1.
  cardHand = ModeMenu.at(firstMode)->Part("cardHand");
  At(Menu().tutorManager->tHand, cardHandIndex) = cardHand;
  At(Menu().tutorManager->tHand, listHandIndex) = listHand;

  Menu().Offer(session::HubButton::Arena, this, modeMenu, [this] { OpenArenaMode(); });
  auto& shopButton = GetObject().Part<ui::Button>("lobbyShopBtn");
  shopButton.Show();
  shopButton.clicked.Connect(this, [this] { OpenShop(); });
  Service<session::MenuHub>().ownSpawn.Connect(this, &GameMenu::UpdateArenaMode);
  Service<session::NetworkClient>().On("UpdateArenaMode", this, &GameMenu::UpdateArenaMode);
}

void GameMenu::OpenArenaMode() {
  modeMenu->Show();
  cardHand->Show(InTutorial());
}

void GameMenu::OpenMenuRoom(int mode) {
  ArenaModeId = mode;
  OpenList();
  listHand->Show(InTutorial());
}

void GameMenu::CreateRoomDirectly(int mode) {
  ArenaModeId = mode;
  CreateRoom({.roomname = "None", .roompass = "", .hadpass = 0, .arenaModez = mode});
}

// Every switch is read before any card changes.
void GameMenu::UpdateArenaMode(const net::Json& switches) {
  // Indexed by the mode's own number, hence ten places for modes up to 9; places 0 to 2 stay
  // unused.
  std::array<bool, lastMode + 1> opened{};
  for (int mode = firstEvent; mode <= lastMode; ++mode) {
    opened.at(mode) = switches.Bool(fmt::format("ArenaMode{}", mode));
  }
  for (int mode = firstEvent; mode <= lastMode; ++mode) {
    const bool open = opened.at(mode);
    // Throws if a mode from 3 to 9 has no card, so the catalogue must hold them all.
    Object& card = *ModeMenu.at(mode);
    // Modes 8 and 9 vanish when closed, while 3 to 7 stay in view, disabled and labelled.
    if (mode > lastEvent) {
      card.Show(open);
      continue;
    }
    card.Get<ui::Button>().SetInteractable(open);
    auto& isOpenTxt = card.Part<ui::Text>("isOpenTxt");
    isOpenTxt.SetText(open ? "Open" : "Event Closed");
    isOpenTxt.SetColor(open ? openColor : closedColor);
    isOpenTxt.Show();
  }
}

void GameMenu::OnRoomOpened() { roomHand->Show(InTutorial()); }

void GameMenu::OnFirstState(const net::Json& room) {
  if (ArenaModeId >= firstTieredMode) ArenaRoom->ShowRewardTier(room.Int("ArenaWin"));
}

void GameMenu::OpenShop() {
  Menu().Open(session::HubButton::Shop);
  // The panel may be missing even after Open, so it is tested before use.
  if (Ref<Object> shop = Menu().CurrentPanel) Menu().BringForward(*shop);
}

void GameMenu::CheckJoinCity() {
  Service<session::UserAccountManager>().UseCity = 1;
  Ask("JoinCityWhere");
}

void GameMenu::onCheckGame() {
  // Stops an earlier round of asking, so that repeated calls do not multiply the requests.
  CheckArenaGame.Stop();
  CheckArenaGame = Start(CheckGameStart());
}

Routine GameMenu::CheckGameStart() {
  for (;;) {
    // The pause comes first: the first question goes out five seconds after the start.
    co_await Seconds(startCheckSeconds);
    Service<session::NetworkClient>().Emit("onCheckFight");
  }
}

bool GameMenu::InTutorial() const {
  return Menu().tutorManager->tutorNumb == session::tutorial_step::arena;
}

void ArenaManager::OnCreateRoom() { Service<session::NetworkClient>().Emit(arenaEvents.create); }

}  // namespace craterwind::rooms
