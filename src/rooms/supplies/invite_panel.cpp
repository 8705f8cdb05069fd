#include "rooms/supplies/invite_panel.h"

#include "rooms/lobby/room_lobby.h"
#include "rooms/supplies/player_badge.h"
#include "session/hub/menu_hub.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "session/web_requests.h"

namespace craterwind::rooms {
namespace {

using session::UserAccountManager;

net::WebRequest Post(Runtime& runtime, std::string_view path, net::Form::value_type field) {
  return session::DataRequest(runtime, path, {std::move(field), session::WebPassword(runtime)});
}

void AddRows(ui::Widget& list, const std::vector<CListData>& players, const std::string& except) {
  for (const CListData& player : players) {
    if (player._id != except) list.Append<InviteList>("rooms/invite_row").LoadStart(player);
  }
}

}  // namespace

void InviteList::OnCreate() {
  InviteBtn->clicked.Connect(this, &InviteList::Invite);
  profileBtn->clicked.Connect(this, &InviteList::CheckProfile);
}

void InviteList::LoadStart(const CListData& player) {
  cid = player._id;
  Object& row = GetObject();
  FillPlayerBadge(row, player.charName, player.level, player.gender);
  row.Part<ui::Text>("GuildTxt").SetText(player.guildName);
  row.Part<ui::Text>("PosTxt").SetText(
      std::string(AtOr(session::GuildPosName, player.guildPosition)));
  row.Part("OnlineObj").Show(player.Online == 1);
  row.Part("OfflineObj").Show(player.Online != 1);
}

void InviteList::Invite() {
  InviteBtn->SetInteractable(false);
  Service<session::NetworkClient>().Emit("InvitePlayer", ProposalData{.charId = cid});
}

void InviteList::CheckProfile() { Service<session::MenuHub>().OpenProfile(cid); }

void InvitePanel::OnCreate() {
  for (const Ref<Object>& lobby : {Ref<Object>(arenaLobby), Ref<Object>(dungeonLobby)}) {
    lobby->Part<ui::Button>("InviteItemPanel").clicked.Connect(this, &InvitePanel::OpenInvite);
    lobby->Get<RoomLobby>().roomClosed.Connect(this, &InvitePanel::CloseInvite);
  }
  friendsTab->changed.Connect(this, [this](bool) { OpenInvite(); });
  guildTab->changed.Connect(this, [this](bool) { OpenClanInvite(); });
  GetObject().Part<ui::Button>("closeInvite").clicked.Connect(this, &InvitePanel::CloseInvite);
  // The friends' list waits for the partner's answer first: the lock may give up before either
  // request does.
  inviteAgain->emptyWord = nobody;
  inviteAgain->Follow(*InviteBlock,
                      [this] { return &(friendsTab->IsOn() ? *MyListPos : *ClanPos).GetObject(); });
  inviteAgain->asked.Connect(this, [this] {
    if (friendsTab->IsOn()) return OpenInvite();
    OpenClanInvite();
  });
}

void InvitePanel::CloseInvite() {
  request.Stop();
  InviteBlock->Release();
  Hide();
}

void InvitePanel::OpenInvite() {
  ShowTab(true);
  MyListPos->Clear();
  request = Start(ListFriends());
}

void InvitePanel::OpenClanInvite() {
  ShowTab(false);
  request = Start(ClanList());
}

void InvitePanel::ShowTab(bool friends) {
  // An answer to an earlier opening would add its rows to those of this one.
  request.Stop();
  friendsTab->SetSilently(friends);
  guildTab->SetSilently(!friends);
  MyListPos->Show(friends);
  ClanPos->Show(!friends);
  nobody->Hide();
  inviteAgain->Hide();
  Show();
  // Until the list comes the lock says that it waits, and gives up with a word.
  InviteBlock->HoldForWeb();
}

void InvitePanel::Listed(ui::Widget& list, bool came) {
  if (!came) {
    InviteBlock->GiveUpNow();
    inviteAgain->Offer(list.GetObject());
    return;
  }
  InviteBlock->Release();
  inviteAgain->Answered(list.GetObject());
  nobody->Show(list.GetObject().Children().empty());
}

Routine InvitePanel::ListFriends() {
  co_await PartnerList();
  co_await AmaList();
}

// Asked for even when the sign-in named no partner: a wedding or a divorce since then shows at
// once, and the partner's id is kept up to date from the answer.
Routine InvitePanel::PartnerList() {
  onlinePartner.reset();
  auto& session = Service<UserAccountManager>();
  // The field is called "pid", yet the backend wants the character's id.
  net::WebRequest partner = Post(GetRuntime(), "/player/partner", {"pid", session.Cid});
  co_await partner.Wait();
  if (!partner.HasReply()) co_return;
  const auto player = partner.Reply<CListData>();
  session.PartnerCid = player._id;
  if (player._id.empty() || player.Online != 1) co_return;
  onlinePartner = player;
}

Routine InvitePanel::AmaList() {
  const auto& session = Service<UserAccountManager>();
  net::WebRequest friends = Post(GetRuntime(), "/invite/mylist", {"cid", session.Cid});
  co_await friends.Wait();
  // The partner's row waits for the friends': alone, it would pass for a list without them.
  if (friends.HasList()) {
    if (onlinePartner) {
      auto& row = MyListPos->Append<InviteList>("rooms/invite_row");
      row.LoadStart(*onlinePartner);
      row.GetObject().Part("partnerMark").Show();
    }
    AddRows(*MyListPos, friends.List<CListData>(), session.PartnerCid);
  }
  Listed(*MyListPos, friends.HasList());
}

Routine InvitePanel::ClanList() {
  const auto& session = Service<UserAccountManager>();
  net::WebRequest members = Post(GetRuntime(), "/invite/clan", {"gid", session.MyGuildId});
  co_await members.Wait();
  if (members.HasList()) {
    ClanPos->Clear();
    AddRows(*ClanPos, members.List<CListData>(), session.Cid);
  }
  Listed(*ClanPos, members.HasList());
}

}  // namespace craterwind::rooms
