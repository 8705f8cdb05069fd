// The way into the profile from anywhere: it answers MenuHub::OpenProfile, and takes the friend
// and proposal events, in every scene. The profile's screen is made when first needed and lies
// over all scenes from then on, above the chat.
#pragma once

#include <functional>

#include "net/json.h"
#include "social/profile/profile_manager.h"
#include "social/profile/proposals.h"

namespace craterwind::social {

// A service.
class Profiles : public Tracked {
 public:
  explicit Profiles(Runtime& runtime);

  void Open(const std::string& cid);
  ProfileManager& Profile();
  Proposals& Answers();

  // Told of "SuccessAdd" and "SuccessDell" in the menu, so that the friend list is asked for anew.
  std::function<void()> friendsChanged;

 private:
  void MakeScreen();
  void FriendsChanged();
  void ProposalReach(const net::Json& event);

  Runtime& runtime;
  Ref<Object> screen;
};

}  // namespace craterwind::social
