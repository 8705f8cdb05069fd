#include "rooms/lobby/room_lobby.h"

#include <utility>

#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"

namespace craterwind::rooms {
namespace {

using net::Json;
using session::NetworkClient;

constexpr float pollSeconds = 5;

}  // namespace

void RoomLobby::OnCreate() {
  // Until the town has taken the player in.
  BlockPanel->HoldQuietly();
  BlockPanel->unanswered.Connect(this, [this] {
    listAwaited = false;
    ArenaMain->OfferAgain();
  });
  ConnectViews();
  ListenForRooms();
  ListenForRefusals();
  Service<session::MenuHub>().ownSpawn.Connect(this, [this](const Json& spawn) {
    if (spawn.Text(events.resumeKey) == "0") return;
    resumeRoom(spawn.Int("arenaMode"));
    Service<NetworkClient>().Emit("UpdateMoney");
  });
}

void RoomLobby::ConnectViews() {
  const auto onClick = [this](const char* id, std::function<void()> action) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, std::move(action));
  };
  onClick("closeButtonArenaMode", [this] { CloseArenaMode(); });
  onClick("closeButtonArena", [this] { CloseMenuRoom(); });
  onClick("roomChatBtn", [this] { Menu().ShowChat(); });
  onClick("createRoomBtn", [this] { ConfirmRoom->ConfirmCreateRoom(); });

  ArenaMain->chosen.Connect(this, [this](const std::string& id) { onJoinRoom(id, ""); });
  ArenaMain->askedAgain.Connect(this, &RoomLobby::AskListAgain);
  ConfirmRoom->confirmed.Connect(this, [this] { CreateRoom(ConfirmRoom->Request(ArenaModeId)); });
  PasswordPanel->submitted.Connect(this,
                                   [this](const RoomIdentiy& room) { Ask(events.join, room); });
  ArenaRoom->leavePressed.Connect(this, &RoomLobby::closeRoom);
  ArenaRoom->requested.Connect(
      this, [this](RoomView::Request request, const Json& data) { Ask(events.*request, data); });
}

void RoomLobby::ListenForRooms() {
  auto& link = Service<NetworkClient>();
  link.On("UnblockPanel", this, &RoomLobby::StartCountryGame);
  link.On(events.list, this, [this](const Json& list) {
    if (!TakeList()) return;
    ArenaMain->UpdateRoomList(list);
    if (std::exchange(listAwaited, false)) BlockPanel->Release();
  });
  link.On(events.askPassword, this, &RoomLobby::onOpenPassword);
  link.On(events.entered, this, &RoomLobby::OnCreateRoomComplete);
  link.On(events.roomState, this, &RoomLobby::RoomStateCame);
  link.On(events.left, this, &RoomLobby::closeRoomX);
  link.On(events.kicked, this, &RoomLobby::kickRoom);
  // An invitation can take the player from any view of this lobby into a room of the other.
  const LobbyEvents& other = type == RoomType::Arena ? dungeonEvents : arenaEvents;
  link.On(other.entered, this, &RoomLobby::CloseViews);
}

void RoomLobby::ListenForRefusals() {
  auto& link = Service<NetworkClient>();
  link.On(events.full, this, &RoomLobby::onFullRoom);
  link.On(events.notAvailable, this, &RoomLobby::onRoomNotAvailable);
  link.On(events.wrongPassword, this, &RoomLobby::onWrongPass);

  const auto ifAsked = [&](const char* event, void (RoomLobby::*action)()) {
    link.On(event, this, [this, action] {
      if (Service<LobbyTurns>().lastAsker == type) (this->*action)();
    });
  };
  ifAsked("NotQualify", &RoomLobby::NotQualify);
  ifAsked("NotEnoughPlayer", &RoomLobby::NotEnoughPlayer);
  ifAsked("NoRoom", &RoomLobby::NoRoom);
}

Object& RoomLobby::AddCard(ui::Widget& parent, int mode, std::function<void()> choose) {
  const Mode& shown = Modes::Of(GetRuntime()).Find(type, mode);
  Object& card = parent.Append(
      "rooms/mode_card", {{"title", shown.name}, {"blurb", shown.blurb}, {"logo", shown.logo}});
  card.Part("cardVista").Instantiate("rooms/vista", shown.vista);
  card.Get<ui::Button>().clicked.Connect(this, std::move(choose));

  const auto& config = Service<session::SyncedConfig>();
  const int level = AtOr(type == RoomType::Arena ? config.ArenaReq : config.DungeonReq, mode);
  card.Part<ui::Text>("RequiredTxt").SetText(fmt::format("Level Required: {}", level));
  Service<session::MenuHub>().ownSpawn.Connect(&card, [&card, level](const Json& spawn) {
    card.Part("tooHigh").Show(spawn.Int("level") < level);
  });
  return card;
}

void RoomLobby::OpenList() {
  CloseViews();
  ArenaMain->Open(CurrentMode());
  BlockPanel->Hold();
  listAwaited = true;
  if (owedOn != Service<NetworkClient>().Connections()) listsOwed = 0;
  staleLists = listsOwed;
  poll = Start(UpdateArena());
}

// The list asked for now is this opening's, as the polls that went out under it are.
void RoomLobby::AskListAgain() {
  BlockPanel->Hold();
  listAwaited = true;
  poll = Start(UpdateArena());
}

void RoomLobby::CreateRoom(const RoomData& request) {
  ConfirmRoom->Hide();
  Ask(events.create, request);
}

void RoomLobby::onJoinRoom(const std::string& rid, const std::string& pass) {
  Ask(events.join,
      RoomIdentiy{.roomid = rid, .password = pass, .passwordIn = pass.empty() ? "0" : "1"});
}

// A join given up on may be answered once the player has asked for something else, as a room of
// their own: its question, as its refusals, opens nothing over that, and leaves its wait alone.
void RoomLobby::onOpenPassword(const Json& data) {
  const std::string room = data.Text("roomid");
  if (BlockPanel->Asked() != events.join) return;
  BlockPanel->Release();
  PasswordPanel->Open(room);
}

void RoomLobby::OnCreateRoomComplete(const Json& room) {
  OpenRoom(room.Int("arenaMode"));
  UpdateRoom(room, false);
  BlockPanel->Release();
}

void RoomLobby::resumeRoom(int mode) {
  OpenRoom(mode);
  Menu().soundManagerBg->PlaySound(session::MenuMusic::Mode);
  Ask(events.pollRoom);
}

void RoomLobby::OpenRoom(int mode) {
  CloseViews();
  ArenaModeId = mode;
  alreadyLogo = false;
  ArenaRoom->Open(CurrentMode(), !IsSoloArena());
  OnRoomOpened();
  poll = Start(UpdateRoomArena());
}

// Every state is the room as it stands, and is drawn; but only the answer to a request of the room
// lets go, or a tap again before that answer would send the request twice.
void RoomLobby::RoomStateCame(const Json& reply) {
  const Json* unasked = reply.Find("Unasked");
  const bool news = unasked != nullptr && unasked->AsInt().value_or(0) != 0;
  const bool polled = !news && TakePoll();
  UpdateRoom(reply, !news && !polled);
}

void RoomLobby::UpdateRoom(const Json& reply, bool answers) {
  // The answer to a poll may cross the news that the player is out.
  if (!ArenaRoom->Shown()) return;
  // Read before anything is drawn: a faulty state changes nothing, and the next one still shows
  // the room's logo and tier.
  const RoomState room = ReadRoomState(reply);
  if (!alreadyLogo) {
    OnFirstState(reply);
    alreadyLogo = true;
  }
  if (answers) AnsweredInRoom();
  const Rights rights = RightsOf(room, Service<session::UserAccountManager>().Pid);
  ArenaRoom->Draw(room, rights);
  if (!rights.seated) closeRoom();
}

void RoomLobby::closeRoom() { Ask(events.leave); }

void RoomLobby::closeRoomX() {
  Menu().CloseClip();
  BackToList();
}

void RoomLobby::kickRoom() {
  BackToList();
  StartError("You have been kicked!");
}

void RoomLobby::BackToList() {
  BlockPanel->Release();
  if (!IsSoloArena() && ArenaModeId > 0) return OpenList();
  if (!IsSoloArena()) return BackToTown();
  CloseViews();
  OpenModes();
}

void RoomLobby::CloseMenuRoom() {
  Menu().CloseClip();
  CloseViews();
  OpenModes();
}

void RoomLobby::NoRoom() {
  // A poll that crossed the player's way out, a leave or a kick, is answered once the room has
  // closed: nothing that the player asked is refused, and the list shown since waits for its own.
  if (TakePoll() && !ArenaRoom->Shown()) return;
  if (ArenaRoom->Shown()) BackToTown();
  Refuse("Room Not Found");
}

void RoomLobby::RefuseJoin(const char* notice) {
  if (BlockPanel->Asked() == events.join) Refuse(notice);
}

void RoomLobby::Refuse(const char* notice) {
  PasswordPanel->Hide();
  BlockPanel->Release();
  StartError(notice);
}

void RoomLobby::BackToTown() {
  CloseViews();
  Menu().soundManagerBg->PlaySound(session::MenuMusic::Town);
  OnBackInTown();
}

void RoomLobby::CloseViews() {
  poll.Stop();
  if (std::exchange(listAwaited, false)) BlockPanel->Release();
  modeMenu->Hide();
  ArenaMain->Hide();
  ConfirmRoom->Hide();
  PasswordPanel->Hide();
  if (!ArenaRoom->Shown()) return;
  ArenaRoom->Hide();
  roomClosed.Emit();
}

Routine RoomLobby::UpdateArena() {
  for (;;) {
    AskForList();
    co_await Seconds(pollSeconds);
  }
}

Routine RoomLobby::UpdateRoomArena() {
  for (;;) {
    co_await Seconds(pollSeconds);
    PollRoom();
  }
}

void RoomLobby::Ask(LobbyEvents::Name event, const Json& data) {
  Service<LobbyTurns>().lastAsker = type;
  listAwaited = false;
  BlockPanel->Ask(event, data);
}

void RoomLobby::AskForList() {
  auto& link = Service<NetworkClient>();
  // A link that dropped lost what it carried, answers included.
  if (owedOn != link.Connections()) listsOwed = staleLists = 0;
  owedOn = link.Connections();
  ++listsOwed;
  // Not through Ask: no refusal answers it, and it must not claim the other lobby's.
  link.Emit(events.list, ArenaData{.arenaModID = ArenaModeId});
}

bool RoomLobby::TakeList() {
  if (owedOn != Service<NetworkClient>().Connections()) listsOwed = staleLists = 0;
  if (listsOwed > 0) --listsOwed;
  if (staleLists == 0) return true;
  --staleLists;
  return false;
}

void RoomLobby::PollRoom() {
  if (OutInRoom() != 0) return;
  auto& link = Service<NetworkClient>();
  // A link that dropped lost what it carried, answers included.
  if (pollsOn != link.Connections()) pollsOut = 0;
  pollsOn = link.Connections();
  ++pollsOut;
  Service<LobbyTurns>().lastAsker = type;
  link.Emit(events.pollRoom);
}

bool RoomLobby::TakePoll() {
  if (pollsOn != Service<NetworkClient>().Connections()) pollsOut = 0;
  if (pollsOut == 0) return false;
  --pollsOut;
  return true;
}

bool RoomLobby::AnsweredInRoom() {
  return BlockPanel->Answered({events.pollRoom, events.openSlot, events.closeSlot, events.kickSlot,
                               events.ready, events.cancelReady, events.start, events.cancelStart});
}

std::int64_t RoomLobby::OutInRoom() const {
  return BlockPanel->OldestOut({events.pollRoom, events.openSlot, events.closeSlot, events.kickSlot,
                                events.ready, events.cancelReady, events.start,
                                events.cancelStart});
}

const Mode& RoomLobby::CurrentMode() const {
  return Modes::Of(GetRuntime()).Find(type, ArenaModeId);
}

session::MenuManagerControl& RoomLobby::Menu() const { return Service<session::MenuHub>().Menu(); }

}  // namespace craterwind::rooms
