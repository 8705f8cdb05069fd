/*
 * Runs the one chat window, which persists across scenes. A line from the server comes in through
 * Receive, goes to the pane of all lines and to the pane that its type names, then to the small
 * view and, for some types, to a banner. Sending goes the other way: the drop-down's value is the
 * channel, and the private target is kept in `NameTomsg` and `IdTomsg`. Tabs and drop-down are
 * kept in step through ChoosePane, and unread lines are counted in `UnreadMsg` for the menu's
 * badge.
 */
#include "social/chat/chat_manager.h"

#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "session/hub/player_switches.h"
#include "session/network_client.h"
#include "session/tiers.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"
#include "social/chat/chat_rows.h"

namespace craterwind::social {
namespace {

constexpr int rowsInAll = 50;
constexpr int rowsElsewhere = 20;
constexpr int countdownSeconds = 3;
constexpr float errorSeconds = 3;
constexpr Color waitColor{255, 0, 0, 200};
constexpr Color readyColor{255, 255, 255, 200};

// Listed one by one because the values have a gap: World is 5, after Guild at 3, so counting up
// would ask for a part of pane 4.
constexpr std::array panes{Pane::All,   Pane::Lobby,   Pane::Team,  Pane::Guild,
                           Pane::World, Pane::Private, Pane::System};
// By the drop-down's value.
constexpr std::array channelPanes{Pane::Lobby, Pane::Team, Pane::Guild, Pane::World, Pane::Private};

struct ChatInfo {
  std::string message;
  int messageType = 0;
  std::string messageTo;
  std::string messageId;
  CRATERWIND_KEYS(message, messageType, messageTo, messageId);
};

ui::Scroll& RowsOf(Object& panel, Pane pane) {
  return panel.Part<ui::Scroll>(fmt::format("pane{}", static_cast<int>(pane)));
}

ui::Toggle& TabOf(Object& panel, Pane pane) {
  return panel.Part<ui::Toggle>(fmt::format("Focusx{}", static_cast<int>(pane)));
}

}  // namespace

void ChatManager::OnCreate() {
  Ref<ChatWindow>& instance = Service<session::MenuHub>().chat;
  // A scene that brings its own chat finds the first one still alive. The newcomer goes before it
  // connects to anything, or each line would be handled twice.
  if (instance) {
    Hide();
    GetObject().Destroy();
    return;
  }
  instance = this;
  GetObject().Persist();

  auto& link = Service<session::NetworkClient>();
  link.On("SendChat", this, &ChatManager::Receive);
  link.On("ErrorChat", this, &ChatManager::ErrorChat);
  Service<session::Wallet>().changed.Connect(this, [this](bool) { ShowTrumpets(); });
  // The small view and the banners have one dock for menus and one for battles, so they are moved
  // after every scene load.
  GetRuntime().GetWorld().sceneLoaded.Connect(this, [this](Scene&) { Dock(); });
  BindControls();
  ChatContentSmall->ScrollToEnd();
  ShowPane(Pane::All);
}

void ChatManager::BindControls() {
  for (const auto& [id, action] : {std::pair{"SendBtn", &ChatManager::SendChat},
                                   {"closeChatBtn", &ChatManager::CloseChat},
                                   {"smallOpenBtn", &ChatManager::ShowChat},
                                   {"smallFoldBtn", &ChatManager::hideSmallChat},
                                   {"ShowChatBtn", &ChatManager::showSmallChat},
                                   {"personalBtn", &ChatManager::MessageOption},
                                   {"profileBtn", &ChatManager::ViewProfile},
                                   {"hideOptionBtn", &ChatManager::HideOption}}) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  }
  for (const Pane pane : panes) {
    TabOf(*ChatPanel, pane).clicked.Connect(this, [this, pane] { ChoosePane(pane); });
  }
  msgDrop->changed.Connect(this, &ChatManager::DropDownChange);
}

void ChatManager::ShowChat() {
  // Zeroed first, so that ShowUnread passes 0 to the badge.
  UnreadMsg = 0;
  ChatPanel->Show();
  MsgTmp->Focus();
  ShowUnread();
}

// A battle's loader folds the small view; back in a menu there is room for it again.
void ChatManager::CheckStat() {
  showSmallChat();
  ShowUnread();
}

void ChatManager::Dock() const {
  const bool town = !!Service<session::MenuHub>().control;
  GetObject().Part("smallChat").SetParent(&GetObject().Part(town ? "menuDock" : "battleDock"));
  GetObject().Part("banners").SetParent(&GetObject().Part(town ? "menuBanners" : "battleBanners"));
}

void ChatManager::FoldSmallChat(bool fold) {
  SmallChatView->Show(!fold);
  ShowChatBtn->Show(fold);
}

void ChatManager::ShowUnread() const {
  // Without a menu there is no badge to set; the count goes on in `UnreadMsg`, and CheckStat shows
  // it back in a menu.
  if (const auto& menu = Service<session::MenuHub>().control) {
    menu->alarmManager->Alarm(session::Badge::Chat, UnreadMsg);
  }
}

// A channel's tab also moves the drop-down, and the drop-down the tab.
void ChatManager::ChoosePane(Pane pane) {
  ShowPane(pane);
  const auto channel = std::ranges::find(channelPanes, pane);
  if (pane == Pane::Private) {
    PersonalMessage();
  } else if (channel != channelPanes.end()) {
    // The position in channelPanes is the drop-down's value: World is pane 5 but channel 3. All
    // and System are no channels and leave the drop-down as it is.
    ChangeDrop(static_cast<int>(channel - channelPanes.begin()));
  }
}

void ChatManager::ShowPane(Pane pane) {
  for (const Pane one : panes) {
    RowsOf(*ChatPanel, one).Show(one == pane);
    TabOf(*ChatPanel, one).SetSilently(one == pane);
  }
  RowsOf(*ChatPanel, pane).ScrollToEnd();
}

void ChatManager::DropDownChange(int channel) {
  msgDrop->tint = session::ChatColor(channel);
  ChoosePane(At(channelPanes, channel));
}

void ChatManager::ShowTrumpets() {
  constexpr int world = static_cast<int>(LineType::World);
  // Taken before the options are replaced, to be put back below unless World is selected, whose
  // caption carries the count.
  const std::string caption = msgDrop->Label();
  std::vector<std::string> options = msgDrop->Options();
  At(options, world) =
      fmt::format("Trumpet [{}]", Grouped(Service<session::Wallet>().Manager_Trumphet));
  msgDrop->SetOptions(std::move(options));
  // The caption may be the private target's name.
  if (msgDrop->Value() != world) msgDrop->SetLabel(caption);
}

void ChatManager::ChooseTarget(std::string name, std::string cid) {
  NameTomsg = std::move(name);
  IdTomsg = std::move(cid);
  // The caption must not name one character while the next line goes to another.
  if (msgDrop->Value() == static_cast<int>(LineType::Private)) msgDrop->SetLabel(NameTomsg);
}

void ChatManager::ShowOption(std::string name, std::string cid) {
  if (cid.empty()) return;
  // Kept apart from the target of private lines, which an incoming private line may change while
  // this menu is open. Both are copied before the moves below.
  optionName = name;
  optionCid = cid;
  ChooseTarget(std::move(name), std::move(cid));
  HiddenOption->Part<ui::Text>("optionName").SetText(optionName);
  HiddenOption->Part("profileBtn").Show(Service<session::MenuHub>().OffersProfiles());
  HiddenOption->Show();
}

void ChatManager::PersonalMessage() {
  HideOption();
  ChangeDrop(static_cast<int>(LineType::Private));
  if (!NameTomsg.empty()) msgDrop->SetLabel(NameTomsg);
  MsgTmp->SetText("");
  MsgTmp->Focus();
}

void ChatManager::MessageOption() {
  // Chosen again, since the target may have moved to another character after ShowOption set it.
  ChooseTarget(optionName, optionCid);
  PersonalMessage();
}

void ChatManager::ViewProfile() {
  HideOption();
  if (!optionCid.empty()) Service<session::MenuHub>().OpenProfile(optionCid);
}

void ChatManager::SendChat() {
  // An empty box sends nothing and starts no countdown.
  if (MsgTmp->GetText().empty()) return;
  Service<session::NetworkClient>().Emit("SendChat", ChatInfo{.message = MsgTmp->GetText(),
                                                              .messageType = msgDrop->Value(),
                                                              .messageTo = NameTomsg,
                                                              .messageId = IdTomsg});
  MsgTmp->SetText("");
  Start(Countdown());
}

Routine ChatManager::Countdown() {
  SendBtn->SetInteractable(false);
  SndLabel->SetColor(waitColor);
  // Shows 3, 2 and 1 for a second each, so the button rests for 3 s after every sent line.
  for (int left = countdownSeconds; left > 0; --left) {
    SndLabel->SetText(std::to_string(left));
    co_await Seconds(1);
  }
  SendBtn->SetInteractable(true);
  SndLabel->SetColor(readyColor);
  SndLabel->SetText("Send");
}

void ChatManager::Receive(const net::Json& data) {
  const int type = data.Int("dataType");
  data.At("dataOwnerCid");  // required, though unused
  // Types 0 to 8 pass. Any other is dropped here, before the cast, as RouteOf would throw on it.
  if (!InRange(lineRoutes, type)) return;
  DisplayeChat({.type = static_cast<LineType>(type),
                .message = data.Text("dataChat"),
                .ownerName = data.Text("dataOwner"),
                .ownerId = data.Text("dataOwnerId"),
                .time = data.Text("dataTime")});
}

void ChatManager::DisplayeChat(const ChatLine& line) {
  ++UnreadMsg;
  if (Service<session::UserAccountManager>().isLobby && !ChatPanel->Shown()) ShowUnread();

  AddToPane(Pane::All, line);
  // GuildOther names no pane, so of the panes it reaches only All.
  if (const std::optional<Pane> pane = RouteOf(line.type).pane) AddToPane(*pane, line);
  // The next private line then answers the last sender.
  if (line.type == LineType::Private) ChooseTarget(line.ownerName, line.ownerId);
  // Replies stay inside the chat panel: neither the small view nor a banner repeats them.
  if (line.type == LineType::Reply) return;

  AddSmallRow(*ChatContentSmall, line, rowsElsewhere);
  if (line.type == LineType::System) systemBanners->Add(line);
  // The switch governs only the trumpets of players; system lines are raised whatever it says.
  if (line.type == LineType::World &&
      session::IsSwitchedOn(Service<Settings>(), session::switches::trumpetBanners)) {
    trumpetBanners->Add(line);
  }
}

void ChatManager::AddToPane(Pane pane, const ChatLine& line) {
  const int limit = pane == Pane::All ? rowsInAll : rowsElsewhere;
  if (ui::Button* sender = AddPaneRow(RowsOf(*ChatPanel, pane), line, limit)) {
    // Name and id are copied into the handler, as `line` is a reference that need not outlast this
    // call, while the row can be clicked much later.
    sender->clicked.Connect(
        this, [this, name = line.ownerName, cid = line.ownerId] { ShowOption(name, cid); });
  }
}

void ChatManager::ErrorChat(const net::Json& data) {
  ErrorNote->Flash(data.Text("dataChat"), errorSeconds);
}

}  // namespace craterwind::social
