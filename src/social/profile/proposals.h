// Marriage proposals: the panel on which the player proposes to the character of the profile,
// and the one on which a proposal to the player is answered. Each asks for a typed word first.
#pragma once

#include <string>

#include "engine/ui/input_field.h"
#include "net/json.h"
#include "social/profile/profile_manager.h"

namespace craterwind::social {

inline constexpr std::string_view proposeWord = "XAKZSRPP";
inline constexpr std::string_view acceptWord = "QVCDLETM0";

// Exactly, letter case included.
constexpr bool TypedWordMatches(std::string_view typed, std::string_view word) {
  return typed == word;
}

class Proposals : public Behaviour {
 public:
  // The proposer of the proposal on screen.
  std::string acceptCid;

  void Propose();
  void SendPropose();
  void ClosedProposal();
  // A second proposal while one is on screen is ignored.
  void ProposalReach(const net::Json& event);
  void AcceptProposal();
  void RejectProposal();
  // On leaving the scene: a proposal on screen lapses, and its proposer is told, as if it had
  // reached the player away from the lobby.
  void Leave();

 private:
  void OnCreate() override;

  Bound<ProfileManager> profile{this, "profile"};
  Bound<Object> ProposalPanel{this, "ProposalPanel"};
  Bound<ui::Image> ProposalImg{this, "ProposalImg"};
  Bound<ui::Text> ProposalNameText{this, "ProposalNameText"};
  Bound<ui::Text> ProposalLevelText{this, "ProposalLevelText"};
  Bound<ui::InputField> ProposalInput{this, "ProposalInput"};
  Bound<ui::Text> ProposeError{this, "ProposeError"};
  Bound<Object> ProposalRespondPanel{this, "ProposalRespondPanel"};
  Bound<ui::Image> AcceptShieldImg{this, "AcceptShieldImg"};
  Bound<ui::Text> AcceptnameText{this, "AcceptnameText"};
  Bound<ui::Text> AcceptlevelText{this, "AcceptlevelText"};
  Bound<ui::InputField> ProAcceptInput{this, "ProAcceptInput"};
  Bound<ui::Text> AcceptError{this, "AcceptError"};

  bool isAlreadyOpen = false;  // the answer panel
  bool isProposalOpen = false;
};

}  // namespace craterwind::social
