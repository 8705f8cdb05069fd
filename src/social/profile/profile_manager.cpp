#include "social/profile/profile_manager.h"

#include <utility>

#include "avatar/catalogue.h"
#include "avatar/char_manager_pose.h"
#include "avatar/icons.h"
#include "items/model/stats.h"
#include "items/widgets/stat_rows.h"
#include "session/hub/menu_hub.h"
#include "session/hub/shared_notice.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/player_records.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"
#include "session/web_requests.h"

namespace craterwind::social {
namespace {

using items::Kind;

constexpr std::pair<Kind, std::string_view> holderIds[] = {
    {Kind::Weapon, "profileWeapon"},
    {Kind::Helmet, "profileHelmet"},
    {Kind::Armour, "profileArmour"},
    {Kind::Cape, "profileCape"},
    {Kind::Ring, "profileRing"},
    {Kind::Earring, "profileEar"},
    {Kind::Necklace, "profileNeck"},
    {Kind::LongWeapon, "profileLong"},
    {Kind::WeddingRing, "profileWedding"},
    {Kind::Hair, "profileHair"},
    {Kind::Eyes, "profileEye"},
};

// Hair and eyes have no entries in the quality table: the profile frames them alike.
constexpr int fashionQuality = 4;

// Screen units to the world unit: a rider needs more room.
constexpr float unitOnFoot = 96;
constexpr float unitMounted = 68;
// Longer than the gap between the two clicks of a double click.
constexpr double doubleClickSeconds = 0.4;

}  // namespace

void ProfileManager::OnCreate() {
  for (const auto& [kind, id] : holderIds) {
    auto& slot = GetObject().Part<items::EquipmentSlot>(id);
    holders.emplace_back(kind, slot);
    slot.clicked.Connect(this, [this, &slot, kind = kind] {
      // The card is the bag's, and there is a bag only in the menu.
      if (!Service<session::MenuHub>().control) return;
      card->LoadStart(slot.GetItem(),
                      {.isInShop = true, .ElementActivated = outfit.ElementActivated(kind)});
    });
  }
  closeProfileBtn->clicked.Connect(this, &ProfileManager::ClosedProfile);
  AddBtn->clicked.Connect(this, &ProfileManager::AddFriend);
  DellBtn->clicked.Connect(this, &ProfileManager::DellFriend);
  PartnerBtn->clicked.Connect(this, &ProfileManager::OpenPartner);
  switchBtn->clicked.Connect(this, &ProfileManager::SwitchStat);
  ProposeBtn->clicked.Connect(this, [this] { openPropose.Emit(); });
  profileAgain->asked.Connect(this, &ProfileManager::OpenProfile);
  // A wedding or a divorce is told by a notice, and the card that shows one of the two would go
  // on calling them single, or married, and offering to propose or not: it is asked for again.
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    friendAsked = false;
    proposalAsked = false;
    // A refusal from the backend answers the oldest request while nothing asked before was out,
    // and a success from it only a proposal; another screen's, or one that the client raised
    // itself, leaves the request out.
    const auto& notice = Service<session::SharedNotice>();
    TakeAsked([&notice](const Asked& oldest) {
      return notice.Refuses(oldest.number) || (oldest.proposal && notice.FromBackend() &&
                                               notice.Color() == session::NoticeColor::Success);
    });
    AskAgainIfShown();
  });
  // Told of the other's doing, a yes or a divorce answers nothing here.
  Service<session::SharedNotice>().news.Connect(this, &ProfileManager::AskAgainIfShown);
  // The own guild changed by another's doing, a kick or an officer's acceptance or rank change:
  // the own card, open meanwhile, is asked for again, as it would show the guild before.
  for (const char* event : {"CloseGuildData", "GuildPlate"}) {
    Service<session::NetworkClient>().On(event, this, [this] {
      if (ProfilePnl->Shown() && shown && shown->_id == cid && IsOwn()) {
        Start(GetProfile(cid, ++loading));
      }
    });
  }
  // A friend's refusal after the give-up, once the card is closed, says nothing over the town.
  // A proposal's success is a notice too, and answers its debt as its refusal would.
  BlockPanel->unanswered.Connect(this, [this] {
    const bool proposal = std::exchange(proposalAsked, false);
    if (std::exchange(friendAsked, false)) {
      Service<session::SharedNotice>().Owed(*BlockPanel, *ProfilePnl, proposal);
    }
  });
}

bool ProfileManager::IsOwn() const { return cid == Service<session::UserAccountManager>().Cid; }

void ProfileManager::OpenProfile() {
  WeaponSwitch = Kind::Weapon;
  swapped = -1;
  ProfilePnl->Show();
  // The same character again keeps its buttons in view, shown as not yet usable until its reply
  // comes: taken away, they left a player who tapped where one had been with nothing to show for
  // it. Another character's are not known yet.
  const bool again = shown && shown->_id == cid;
  for (ui::Button* button : {&*AddBtn, &*DellBtn, &*ProposeBtn, &*PartnerBtn}) {
    button->SetInteractable(false);
    if (!again) button->Hide();
  }
  StatusOnline->Hide();
  StatusOffline->Hide();
  profileAgain->Hide();
  // Until its reply comes, or for a character that does not exist, the card shows nobody rather
  // than whoever it showed before; the lock says that it waits, and gives up with a word. Its
  // wait is for the card, and a friend request still out, as one lost with a dropped link, is
  // owed no refusal at this wait's give-up.
  friendAsked = false;
  proposalAsked = false;
  BlockPanel->HoldForWeb();
  if (!again) {
    Blank();
    // A refusal still owed is of the character shown before.
    Service<session::SharedNotice>().GoneOn(*BlockPanel);
  }
  Start(GetProfile(cid, ++loading));
}

void ProfileManager::Blank() {
  shown.reset();
  outfit = {};
  for (ui::Text* text :
       {&*nameTxt, &*levelTxt, &*OnlineText, &*infoLevel, &*infoGuild, &*infoPartner}) {
    text->SetText("");
  }
  plate->Hide();
  guildTxt->Hide();
  ShieldImg->SetPicture("");
  charman1->Clear();
  for (const auto& [kind, slot] : holders) slot->LoadEmpty();
  MountPos->LoadEmpty();
  totalRows->Clear();
  switchBtn->SetInteractable(false);
}

Routine ProfileManager::GetProfile(std::string wanted, int ticket) {
  net::WebRequest request =
      session::DataRequest(GetRuntime(), "/profile/info",
                           {session::WebPassword(GetRuntime()),
                            {"cid", wanted},
                            {"myCid", Service<session::UserAccountManager>().Cid}});
  co_await request.Wait();
  // Another profile was asked for meanwhile: this one would show it under the wrong buttons.
  if (ticket != loading) co_return;
  if (!request.HasReply()) {
    BlockPanel->GiveUpNow();
    // The card shows nobody, or buttons not yet usable: it offers to ask again.
    profileAgain->Offer();
    co_return;
  }
  CharacterData character = request.Reply<CharacterData>();
  BlockPanel->Release();
  ListData(std::move(character));
}

void ProfileManager::ListData(CharacterData character) {
  if (character.code != 0) {
    // Nobody to act on, nor to ask for again at this notice.
    shown.reset();
    for (ui::Button* button : {&*AddBtn, &*DellBtn, &*ProposeBtn, &*PartnerBtn}) button->Hide();
    Service<session::SharedNotice>().ErrorProfile("There is no such player",
                                                  session::NoticeColor::Refusal);
    return;
  }
  shown = std::move(character);
  const CharacterData& data = *shown;
  for (ui::Button* button : {&*AddBtn, &*DellBtn, &*ProposeBtn, &*PartnerBtn}) {
    button->SetInteractable(true);
  }
  plate->Show();
  nameTxt->SetText(data.charName);
  guildTxt->Show(!data.guildName.empty());
  guildTxt->SetText(
      fmt::format("{}  {}", data.guildName, AtOr(session::GuildPosName, data.guildPosition)));
  levelTxt->SetText(std::to_string(data.level));
  ShieldImg->SetPicture(avatar::LevelShieldIcon(data.level));

  const bool online = data.Online == 1;
  StatusOnline->Show(online);
  StatusOffline->Show(!online);
  OnlineText->SetText(online ? "Online" : "Offline");

  infoLevel->SetText(fmt::format("Level {}", data.level));
  infoGuild->SetText(data.guildName.empty() ? "No guild" : data.guildName);
  infoPartner->SetText(data.partnerId.empty() ? "Single" : "Married to " + data.partnername);
  PartnerBtn->Show(!data.partnerId.empty());
  PartnerText->SetText(data.partnername);
  ProposeBtn->Show(data.partnerId.empty() && !IsOwn());
  AddBtn->Show(!IsOwn() && !data.isFriend);
  DellBtn->Show(!IsOwn() && data.isFriend);

  outfit = OutfitOf(data);
  // The reply carries no qualities: they come from the synced table, for the icons and for the
  // totals alike, as the bag has them.
  const auto& config = Service<session::SyncedConfig>();
  for (const auto& [kind, slot] : holders) {
    items::Item& piece = outfit[kind];
    piece.Quality = items::IsFashion(kind)
                        ? fashionQuality
                        : items::ItemQuality(config, kind, piece.EquipmenId,
                                             items::quality::Profile, items::defaultQuality);
  }
  // An id without a mount, from a peer or an older table, rides nothing.
  if (!avatar::Design(GetRuntime().GetAssets(), "mounts", outfit.MountId)) outfit.MountId = 0;
  LoadCharacter();
  LoadIcons();
  totalStat();
}

void ProfileManager::AskAgainIfShown() {
  if (ProfilePnl->Shown() && shown && shown->_id == cid) Start(GetProfile(cid, ++loading));
}

void ProfileManager::LoadIcons() {
  for (const auto& [kind, slot] : holders) {
    items::Item piece = outfit[kind];
    if (!piece.Worn()) {
      slot->LoadEmpty();
      continue;
    }
    piece.Gender = shown->gender;
    slot->LoadStart(piece);
  }
  outfit.MountId > 0 ? MountPos->LoadMount(outfit.MountId, outfit.MountLevel)
                     : MountPos->LoadEmpty();
}

void ProfileManager::LoadCharacter() {
  charman1->unit = outfit.MountId > 0 ? unitMounted : unitOnFoot;
  avatar::ShowFigure(charman1->GetObject(), LookOf(*shown, WeaponSwitch), outfit.MountId);
}

void ProfileManager::totalStat() {
  items::ShowTotals(
      *totalRows,
      items::TotalStats(Service<session::SyncedConfig>(), shown->level, outfit, WeaponSwitch),
      items::Digits::Grouped);
  switchBtn->SetLabel(WeaponSwitch == Kind::Weapon ? "Primary" : "Long range");
  switchBtn->SetInteractable(WeaponSwitch == Kind::LongWeapon || shown->longId.EquipmenId > 0);
}

// With no long-range weapon the view stays on the primary one, and the totals are the same.
void ProfileManager::SwitchStat() {
  if (!shown) return;
  if (WeaponSwitch == Kind::LongWeapon) {
    WeaponSwitch = Kind::Weapon;
  } else if (shown->longId.EquipmenId > 0) {
    WeaponSwitch = Kind::LongWeapon;
  }
  LoadCharacter();
  totalStat();
}

void ProfileManager::ShowFigure(bool show) { charman1->Show(show); }

void ProfileManager::OpenPartner() {
  if (!shown || shown->partnerId.empty()) return;
  cid = shown->partnerId;
  OpenProfile();
}

void ProfileManager::FriendRequest(std::string_view event) {
  // The answer swaps the buttons under the pointer a frame or two after the tap, so the second
  // click of a double click would undo the first.
  if (IsOwn() || GetRuntime().Now() - swapped < doubleClickSeconds) return;
  friendAsked = true;
  asked.push_back({.cid = cid, .connection = Service<session::NetworkClient>().Connections()});
  BlockPanel->Ask(event, session::ProposalData{.charId = cid});
  asked.back().number = BlockPanel->AskedNumber();
}

void ProfileManager::SendProposal() {
  if (IsOwn()) return;
  friendAsked = proposalAsked = true;
  asked.push_back({.cid = cid,
                   .proposal = true,
                   .connection = Service<session::NetworkClient>().Connections()});
  BlockPanel->Ask("SendProposal", session::ProposalData{.charId = cid});
  asked.back().number = BlockPanel->AskedNumber();
}

std::optional<ProfileManager::Asked> ProfileManager::TakeAsked(
    const std::function<bool(const Asked&)>& answers) {
  const int connection = Service<session::NetworkClient>().Connections();
  std::erase_if(asked, [connection](const Asked& each) { return each.connection != connection; });
  if (asked.empty() || (answers && !answers(asked.front()))) return std::nullopt;
  Asked oldest = std::move(asked.front());
  asked.pop_front();
  return oldest;
}

void ProfileManager::AddFriend() { FriendRequest("AddFriend"); }

void ProfileManager::DellFriend() { FriendRequest("DellFriend"); }

void ProfileManager::SuccessAdd() { FriendAnswered(true); }

void ProfileManager::SuccessDell() { FriendAnswered(false); }

void ProfileManager::FriendAnswered(bool added) {
  Service<session::SharedNotice>().Answered(*BlockPanel);
  const std::optional<Asked> answered = TakeAsked();
  // The lock may be the wait for another character's card by now, or for a request asked after
  // this one, whose own answer is still to come.
  if (asked.empty() && std::exchange(friendAsked, false)) BlockPanel->Release();
  if (!answered || !shown || shown->_id != answered->cid) return;
  AddBtn->Show(!added);
  DellBtn->Show(added);
  swapped = GetRuntime().Now();
}

}  // namespace craterwind::social
