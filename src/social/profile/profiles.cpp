/*
 * Routes openings of a profile and the backend's friend and proposal events to one screen,
 * whatever scene is loaded. The constructor hooks the menu hub and the link; what follows reaches
 * the screen through Profile() or Answers(), which make it on first use and reuse it later.
 */
#include "social/profile/profiles.h"

#include "engine/scene/world.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/player_records.h"
#include "session/user_account_manager.h"

namespace craterwind::social {

Profiles::Profiles(Runtime& runtime) : runtime(runtime) {
  runtime.Service<session::MenuHub>().profileOpener = [this](const std::string& cid) { Open(cid); };
  auto& link = runtime.Service<session::NetworkClient>();
  link.On("SuccessAdd", this, [this] {
    FriendsChanged();
    Profile().SuccessAdd();
  });
  link.On("SuccessDell", this, [this] {
    FriendsChanged();
    Profile().SuccessDell();
  });
  link.On("ProposalReach", this, &Profiles::ProposalReach);
  // Whatever the scene that comes next, it does not open on an old profile.
  runtime.GetWorld().sceneLoaded.Connect(this, [this](Scene&) {
    // Both calls below would make the screen just to close it, so a scene load before its first
    // use stops here.
    if (!screen) return;
    Profile().ClosedProfile();
    Answers().Leave();
  });
}

void Profiles::FriendsChanged() {
  if (runtime.Service<session::UserAccountManager>().isLobby && friendsChanged) friendsChanged();
}

void Profiles::MakeScreen() {
  if (screen) return;
  screen = runtime.GetWorld().Instantiate("social/profile/screen");
  screen->Persist();
}

ProfileManager& Profiles::Profile() {
  MakeScreen();
  return screen->Part<ProfileManager>("profile");
}

Proposals& Profiles::Answers() {
  MakeScreen();
  return screen->Part<Proposals>("proposals");
}

void Profiles::Open(const std::string& cid) {
  if (cid.empty()) return;
  ProfileManager& profile = Profile();
  // OpenProfile takes no argument and loads whatever cid holds, so this is set first.
  profile.cid = cid;
  profile.OpenProfile();
}

// Away from the menu the proposal cannot be answered, and the proposer is told so at once.
void Profiles::ProposalReach(const net::Json& event) {
  // Checked before Answers(), so that a proposal turned away makes no screen.
  if (runtime.Service<session::UserAccountManager>().isLobby) {
    Answers().ProposalReach(event);
    return;
  }
  runtime.Service<session::NetworkClient>().Emit(
      "RequiredLobby", session::ProposalData{.charId = event.Text("cid")});
}

}  // namespace craterwind::social
