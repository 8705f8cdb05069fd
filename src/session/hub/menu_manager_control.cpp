/*
 * Builds the feature screens into the menu scene and connects the hub's buttons to them. Creation
 * registers this hub with MenuHub and queues one build step for each screen; a screen then claims
 * its button through Offer, which reveals it and ties its tap to the panel, the opening call and
 * the music. Panels opened from another feature are drawn in front by reordering the children of
 * `features`, and BringForward and PutBack work as a pair on that order.
 */
#include "session/hub/menu_manager_control.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/device/audio.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "session/hub/menu_hub.h"
#include "session/user_account_manager.h"

namespace craterwind::session {
namespace {

// By HubButton.
constexpr std::array buttonIds{
    "openSetting",   "openPReward", "openLReward",   "openSReward", "openReward",   "openConquest",
    "openGuildMode", "openRank",    "openList",      "openArena",   "openDungeons", "openShop",
    "openAuction",   "openMail",    "openInventory", "openMount",   "openGuild",    "openSmithy",
    "openPet",       "openTask",    "openTurns",     "openCity"};

// An empty result leaves the music that is playing as it is.
std::optional<MenuMusic> MusicOf(HubButton button) {
  switch (button) {
    case HubButton::Arena:
    case HubButton::Dungeons:
    case HubButton::GuildMode:
      return MenuMusic::Mode;
    case HubButton::Guild:
      return MenuMusic::Guild;
    default:
      return {};
  }
}

// The enum value is the index into buttonIds, from Setting at 0 to City at 21, so both lists must
// change together.
ui::Button& WidgetOf(Object& hub, HubButton button) {
  return hub.Part<ui::Button>(At(buttonIds, static_cast<int>(button)));
}

}  // namespace

void MenuManagerControl::OnCreate() {
  auto& hub = Service<MenuHub>();
  // Set before the screens are built, because they reach this hub through MenuHub::Menu() as they
  // are created.
  hub.control = this;
  // Together they are most of the town's build, so each is a step of its own.
  for (const std::string& screen : hub.Screens()) {
    GetRuntime().GetWorld().BuildLater(this, [this, screen] {
      GetRuntime().Guard(screen, [&] { features->Instantiate(screen); });
    });
  }

  const auto& session = Service<UserAccountManager>();
  auto& BetaTxt = GetObject().Part<ui::Text>("BetaTxt");
  BetaTxt.SetText(session.DemoText);
  // It hangs beside the player's own panel, which comes with the own spawn: alone before it, it
  // floated over the arriving town.
  hub.ownSpawn.Connect(this, [this](const net::Json&) {
    GetObject().Part("BetaTxt").Show(Service<UserAccountManager>().isDemo == "1");
  });
  GetObject().Part<ui::Button>("openChat").clicked.Connect(this, [this] { ShowChat(); });
}

void MenuManagerControl::Offer(HubButton button, const Tracked* owner, Ref<Object> panel,
                               std::function<void()> open) {
  ui::Button& widget = WidgetOf(GetObject(), button);
  widget.Show();
  widget.clicked.Connect(owner, [this, button, panel, open = std::move(open)] {
    // CurrentPanel changes before `open` runs, so the opening code already sees its own panel
    // there.
    if (panel) CurrentPanel = panel;
    open();
    if (const auto music = MusicOf(button)) soundManagerBg->PlaySound(*music);
  });
}

bool MenuManagerControl::Offers(HubButton button) const {
  return WidgetOf(GetObject(), button).Shown();
}

void MenuManagerControl::Open(HubButton button) { WidgetOf(GetObject(), button).clicked.Emit(); }

// Climbs from the panel until the parent is `features`; running out of parents means that the
// panel lies outside them.
Object* MenuManagerControl::FeatureOf(Object& panel) const {
  Object* feature = &panel;
  while (feature->Parent() != nullptr && feature->Parent() != &*features) {
    feature = feature->Parent();
  }
  return feature->Parent() == &*features ? feature : nullptr;
}

// Later children are drawn over earlier ones. With five features, one at index 1 moves to 4 and 1
// is returned; one already at 4 stays and gives -1, which PutBack ignores.
int MenuManagerControl::BringForward(Object& panel) {
  Object* feature = FeatureOf(panel);
  if (feature == nullptr) return -1;
  const auto& all = features->Children();
  const int place = static_cast<int>(std::ranges::find(all, feature) - all.begin());
  const int front = static_cast<int>(all.size()) - 1;
  if (place == front) return -1;
  feature->SetSiblingIndex(front);
  return place;
}

void MenuManagerControl::PutBack(Object& panel, int place) {
  Object* feature = FeatureOf(panel);
  if (feature != nullptr && place >= 0) feature->SetSiblingIndex(place);
}

void MenuManagerControl::ShowChat() const { Service<MenuHub>().chat->ShowChat(); }

void MenuManagerControl::Play(std::string_view sound) const { Service<Audio>().Play(sound); }

}  // namespace craterwind::session
