#include "rooms/supplies/invitation.h"

#include "rooms/lobby/room_lobby.h"
#include "rooms/supplies/player_badge.h"
#include "session/hub/menu_hub.h"
#include "session/hub/player_switches.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"

namespace craterwind::rooms {
namespace {

constexpr int firstCount = 15;
// More would run off the screen; the oldest makes way.
constexpr std::size_t mostPopups = 3;

}  // namespace

Invite Invite::Read(const net::Json& data) {
  Invite invite{.roomType = static_cast<RoomType>(data.Int("roomType")),
                .roomId = data.Text("roomId")};
  const bool known = invite.roomType == RoomType::Arena || invite.roomType == RoomType::Dungeon;
  if (known) invite.modeType = data.Int("modeType");
  invite.charName = data.Text("charName");
  invite.level = data.Int("level");
  invite.gender = data.Int("gender");
  // Verbatim: a password may hold quotes.
  if (data.Int("hadPass") == 1) invite.password = data.At("password").Verbatim();
  return invite;
}

void Invitation::LoadStart(Invitations& owner, const Invite& invite) {
  Start(TimerIe());
  Object& popup = GetObject();
  invitations = owner;
  popup.Part<ui::Button>("declineBtn").clicked.Connect(this, &Invitation::Decline);
  popup.Part<ui::Button>("declineAllBtn").clicked.Connect(&owner, &Invitations::DeclineAll);

  roomType = invite.roomType;
  roomId = invite.roomId;
  password = invite.password;
  const Mode& mode = Modes::Of(GetRuntime()).Find(roomType, invite.modeType);
  popup.Part<ui::Image>("LogoPos").SetPicture(mode.logo);
  popup.Part<ui::Text>("modeName").SetText(mode.name);
  FillPlayerBadge(popup, invite.charName, invite.level, invite.gender);
  popup.Part<ui::Button>("acceptBtn").clicked.Connect(this, &Invitation::Accept);
}

void Invitation::Accept() {
  invitations->Accept(roomType, roomId, password);
  GetObject().Destroy();
}

Routine Invitation::TimerIe() {
  for (int count = firstCount; count > 1;) {
    TimerText->SetText(std::to_string(count));
    co_await Seconds(1);
    // A card kept out of sight keeps its time.
    if (GetObject().Shown()) --count;
  }
  GetObject().Destroy();
}

void Invitations::OnCreate() {
  Service<session::NetworkClient>().On("InvitePlayer", this, [this](const net::Json& data) {
    if (Service<session::UserAccountManager>().isLobby && Wanted(data.Text("gid"))) {
      InviteShow(data);
    }
  });
}

// The welcome note is read first: the cards would lie over it, and one tap would meet both. They
// wait out of sight until the note is closed.
void Invitations::OnFrame() {
  const Ref<session::MenuManagerControl>& menu = Service<session::MenuHub>().control;
  const bool held = menu && menu->tutorManager->WelcomeShown();
  for (Object* popup : GetObject().Children()) {
    if (popup->Shown() == held) popup->Show(!held);
  }
}

bool Invitations::Wanted(const std::string& gid) const {
  // Two without a guild share the "0" of none, and are no guild mates: a stranger's invitation
  // would otherwise pass as one from the own guild, whatever the switch for everyone else says.
  const auto& account = Service<session::UserAccountManager>();
  const bool ownGuild = account.InGuild() && gid == account.MyGuildId;
  return session::IsSwitchedOn(Service<Settings>(), ownGuild ? session::switches::guildInvites
                                                             : session::switches::otherInvites);
}

void Invitations::InviteShow(const net::Json& data) {
  const Invite invite = Invite::Read(data);
  const auto& popups = GetObject().Children();
  if (popups.size() >= mostPopups) popups[popups.size() - mostPopups]->Destroy();
  Service<session::MenuHub>().Menu().NotiStartClip();
  GetObject().Instantiate("rooms/invitation").Get<Invitation>().LoadStart(*this, invite);
}

void Invitations::Accept(RoomType roomType, const std::string& rid, const std::string& pass) {
  if (roomType == RoomType::Arena) arenaLobby->Get<RoomLobby>().onJoinRoom(rid, pass);
  if (roomType == RoomType::Dungeon) dungeonLobby->Get<RoomLobby>().onJoinRoom(rid, pass);
  if (const Ref<Object> panel = Service<session::MenuHub>().Menu().CurrentPanel) panel->Hide();
}

}  // namespace craterwind::rooms
