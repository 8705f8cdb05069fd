// The way into the menu for every feature. The hub knows none of them: a feature names its screen
// when it is installed, and the screen claims its button when a menu scene builds it.
//
//   void Install(Runtime& runtime) { runtime.Service<MenuHub>().AddScreen("items/bag"); }
//
//   void EquipmentManager::OnCreate() {
//     auto& hub = Service<session::MenuHub>();
//     hub.Menu().Offer(HubButton::Inventory, this, InventoryPanel, [this] { Open(); });
//     hub.ownSpawn.Connect(this, [this](const net::Json& spawn) { ... });
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "avatar/char_manager.h"
#include "engine/core/signal.h"
#include "net/json.h"
#include "session/hub/chat_window.h"
#include "session/hub/menu_manager_control.h"

namespace craterwind::session {

// A service.
class MenuHub : public Tracked {
 public:
  explicit MenuHub(Runtime& runtime);

  // Every menu scene builds that template, in this order, in a stack that covers the window and
  // lies over the hub. Give it a <Stack> root that holds the behaviour and its hidden panels.
  void AddScreen(std::string templateName) { screens.push_back(std::move(templateName)); }
  const std::vector<std::string>& Screens() const { return screens; }

  // The hub of the open menu scene; empty in any other.
  Ref<MenuManagerControl> control;
  MenuManagerControl& Menu() const { return *control; }
  // From the first menu scene until the log-out; empty in a battle that comes before any.
  Ref<ChatWindow> chat;

  // The own character's "spawn", with its payload, once the session fields, the tutorial step and
  // ownAvatar are set. Screens hear it in the order in which they were added.
  Signal<const net::Json&> ownSpawn;
  Ref<avatar::CharManager> ownAvatar;
  void TakeOwnSpawn(const net::Json& spawn, avatar::CharManager& avatar);
  // Shows a new look on the own avatar and in the hub's portrait.
  void Redress(const avatar::Look& look) const;
  // Shows a new guild and rank on the own name plate; empty texts for none. The backend tells the
  // others with a new "spawn", but sends none to the player itself.
  void ShowOwnGuild(const std::string& guild, const std::string& position) const;

  // False when the bag must be asked for again: whoever gives or takes an item clears it.
  bool AlreadyBagdata = false;

  // The one way to open a character's profile, in any scene: the town, chat, rooms, battle faces,
  // the bag and the boards all come here. Nothing happens, and nothing offers it, until the
  // feature that shows profiles has set profileOpener.
  void OpenProfile(const std::string& cid) const {
    if (profileOpener) profileOpener(cid);
  }
  bool OffersProfiles() const { return static_cast<bool>(profileOpener); }
  std::function<void(const std::string& cid)> profileOpener;
  // A guild's profile view, from the boards' rows; the same, set by the feature that shows guilds.
  void OpenGuild(const std::string& gid) const {
    if (guildOpener) guildOpener(gid);
  }
  bool OffersGuilds() const { return static_cast<bool>(guildOpener); }
  std::function<void(const std::string& gid)> guildOpener;

 private:
  void UserInfox(const net::Json& spawn) const;

  Runtime& runtime;
  std::vector<std::string> screens;
};

}  // namespace craterwind::session
