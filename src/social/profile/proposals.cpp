/*
 * Runs the two proposal panels over the profile's figure: one sends a proposal to the character
 * shown, the other answers one that has come in. Each panel has a flag, and the figure, hidden by
 * either, comes back only when both are closed. A typed word gates sending and accepting, but not
 * rejecting. ProposalReach keeps the proposer in acceptCid, and AcceptProposal, RejectProposal and
 * Leave address their reply to it.
 */
#include "social/profile/proposals.h"

#include <utility>

#include "avatar/icons.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "session/player_records.h"
#include "session/user_account_manager.h"

namespace craterwind::social {

void Proposals::OnCreate() {
  // The first entry names std::pair so that the bare braces after it take the same type.
  for (const auto& [id, action] : {std::pair{"sendProposalBtn", &Proposals::SendPropose},
                                   {"closeProposalBtn", &Proposals::ClosedProposal},
                                   {"acceptProposalBtn", &Proposals::AcceptProposal},
                                   {"rejectProposalBtn", &Proposals::RejectProposal}}) {
    GetObject().Part<ui::Button>(id).clicked.Connect(this, action);
  }
  profile->openPropose.Connect(this, &Proposals::Propose);
}

void Proposals::Propose() {
  if (!Service<session::UserAccountManager>().isLobby) {
    Service<session::SharedNotice>().ErrorProfile("You Must Be in Main Lobby",
                                                  session::NoticeColor::Refusal);
    return;
  }
  const CharacterData* shown = profile->Shown();
  // Before a profile has loaded there is nobody to propose to, and no panel opens.
  if (shown == nullptr) return;
  ProposalImg->SetPicture(profile->ShieldPicture());
  ProposalNameText->SetText(shown->charName);
  ProposalLevelText->SetText(std::to_string(shown->level));
  ProposalInput->SetText("");
  ProposeError->SetText("");
  ProposalPanel->Show();
  ProposalInput->Focus();
  profile->ShowFigure(false);
  isProposalOpen = true;
}

void Proposals::SendPropose() {
  if (!TypedWordMatches(ProposalInput->GetText(), proposeWord)) {
    ProposeError->SetText("Type the Word: XAKZSRPP");
    return;
  }
  ClosedProposal();
  profile->SendProposal();
}

void Proposals::ClosedProposal() {
  ProposalPanel->Hide();
  isProposalOpen = false;
  // With the answer panel still open the figure stays hidden; closing that panel shows it.
  if (!isAlreadyOpen) profile->ShowFigure(true);
}

void Proposals::ProposalReach(const net::Json& event) {
  if (isAlreadyOpen) return;
  // Read whole before anything shows.
  std::string proposer = event.Text("cid");
  const int level = event.Int("level");
  std::string name = event.Text("charName");
  isAlreadyOpen = true;
  ProposalRespondPanel->Show();
  profile->ShowFigure(false);
  acceptCid = std::move(proposer);
  AcceptnameText->SetText(std::move(name));
  AcceptlevelText->SetText(std::to_string(level));
  AcceptShieldImg->SetPicture(avatar::LevelShieldIcon(level));
  // The word is typed for this proposal: one left from an earlier one would let a single tap, or
  // the Return key, say yes to a proposer whom the player has not yet read.
  ProAcceptInput->SetText("");
  AcceptError->SetText("");
}

void Proposals::AcceptProposal() {
  if (!TypedWordMatches(ProAcceptInput->GetText(), acceptWord)) {
    AcceptError->SetText("Type the word : QVCDLETM0");
    return;
  }
  // A yes leaves no proposal of one's own to send: it could only be refused.
  if (isProposalOpen) ClosedProposal();
  // If ClosedProposal ran just now it left the figure hidden, as isAlreadyOpen was still true;
  // this call brings it back.
  profile->ShowFigure(true);
  isAlreadyOpen = false;
  ProposalRespondPanel->Hide();
  Service<session::NetworkClient>().Emit("AcceptProposal",
                                         session::ProposalData{.charId = acceptCid});
}

void Proposals::RejectProposal() {
  isAlreadyOpen = false;
  ProposalRespondPanel->Hide();
  Service<session::NetworkClient>().Emit("RejectProposal",
                                         session::ProposalData{.charId = acceptCid});
  // Unlike a yes, a no keeps the player's own proposal open, and the figure hidden with it.
  if (!isProposalOpen) profile->ShowFigure(true);
}

void Proposals::Leave() {
  if (isProposalOpen) ClosedProposal();
  // Clears the flag and tests its old value in one step: with no proposal on screen no reply goes
  // out, and a second Leave sends nothing.
  if (!std::exchange(isAlreadyOpen, false)) return;
  ProposalRespondPanel->Hide();
  profile->ShowFigure(true);
  Service<session::NetworkClient>().Emit("RequiredLobby",
                                         session::ProposalData{.charId = acceptCid});
}

}  // namespace craterwind::social
