#include "practice/social/marriage.h"

#include <algorithm>

#include <fmt/format.h>

#include "practice/features/whereabouts.h"
#include "practice/items/items.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"

namespace craterwind::practice {
namespace {

using net::Json;

// The wallet field that proposals and divorces are paid from.
constexpr Currency fee = &Wallet::gem;

bool Married(const Character& character) { return !character.partnerCid.empty(); }

// Proposals are made and answered on the town's screens, which say so to one who tries elsewhere.
constexpr std::string_view onlyInTown = "You Must Be in Main Lobby";

}  // namespace

Marriage::Marriage(Backend& backend) : Feature(backend) {
  On("SendProposal", &Marriage::Propose);
  On("AcceptProposal", &Marriage::Accept);
  On("RejectProposal", &Marriage::Reject);
  On("RequiredLobby", &Marriage::Away);
  On("SendDivorce", &Marriage::Divorce);
  backend.left.Connect(this, [this](Player& player) { Withdraw(player.character); });
  backend.RefuseUnsaved("AcceptProposal", [this](net::SocketPeer& peer) {
    if (beforeYes.settle != this->backend.Settles()) return;
    beforeYes.settle = -1;
    waiting = std::move(beforeYes.waiting);
    answering = std::move(beforeYes.answering);
    const Player* player = this->backend.FindPlayer(peer);
    const auto proposal = std::ranges::find_if(waiting, [&](const auto& entry) {
      return player != nullptr && entry.second == player->character.id;
    });
    const Character* proposer =
        proposal != waiting.end()
            ? this->backend.world.FindCharacter(std::to_string(proposal->first))
            : nullptr;
    if (proposer == nullptr) return;
    peer.Emit("ProposalReach", Json::Object({{"cid", proposer->Cid()},
                                             {"level", proposer->level},
                                             {"charName", proposer->name}}));
  });
}

void Marriage::Tell(const Character& character, std::string_view text, bool success) const {
  Player* player = backend.FindPlayer(character);
  if (player == nullptr) return;
  player->Tell(text, success ? session::NoticeColor::Success : session::NoticeColor::Refusal);
}

void Marriage::Propose(Player& player, const Json& data) {
  Character& self = player.character;
  // The same proposal sent twice at once reaches once, and is answered again.
  if (repeated.Again(player, "SendProposal", data)) {
    return player.Hearten("Your proposal is on its way");
  }
  if (AwayFromTown(backend, self)) return player.Refuse(onlyInTown);
  Character* other = backend.world.FindCharacter(CharIdOf(data));
  Player* beloved = other != nullptr ? backend.FindPlayer(*other) : nullptr;
  if (other == &self) return player.Refuse("You cannot propose to yourself");
  if (beloved == nullptr) {
    // The townsfolk are about, but nobody plays them to answer.
    const bool about = other != nullptr && IsOnline(backend, *other);
    return player.Refuse(about ? "That player cannot answer proposals" : "That player is offline");
  }
  if (Married(self)) return player.Refuse("You are already married");
  if (Married(*other)) return player.Refuse("That player is already married");
  // Its client would show the proposal where no yes can be taken.
  if (AwayFromTown(backend, *other)) {
    return player.Refuse(other->name + " must be in the main lobby to answer");
  }
  if (const auto mine = waiting.find(self.id); mine != waiting.end()) {
    // The copy of the proposal just sent, in this read or a later one, is on its way as that is.
    if (mine->second == other->id && repeated.Copy(player, "SendProposal", data)) {
      return player.Hearten("Your proposal is on its way");
    }
    return player.Refuse("You are waiting for an answer already");
  }
  // Crossed proposals: the other's is on its way to this one's screen, to be answered there.
  if (const auto theirs = waiting.find(other->id);
      theirs != waiting.end() && theirs->second == self.id) {
    return player.Refuse("That player has proposed to you already");
  }
  if (answering.contains(other->id) ||
      std::ranges::any_of(waiting, [&](const auto& entry) { return entry.second == other->id; })) {
    return player.Refuse("That player is answering another proposal");
  }
  if (self.wallet.*fee < backend.Table("economy").Int("proposalPay")) {
    return player.Refuse(tooFewGems);
  }
  waiting[self.id] = other->id;
  repeated.Done(player, "SendProposal", data);
  beloved->Emit(
      "ProposalReach",
      Json::Object({{"cid", self.Cid()}, {"level", self.level}, {"charName", self.name}}));
  player.Hearten("Your proposal is on its way");
}

Character* Marriage::ProposerOf(Player& player, const Json& data) {
  // Whatever it names, the answer takes the proposal off the screen.
  answering.erase(player.character.id);
  Character* proposer = backend.world.FindCharacter(CharIdOf(data));
  if (proposer == nullptr) return nullptr;
  const auto found = waiting.find(proposer->id);
  return found != waiting.end() && found->second == player.character.id ? proposer : nullptr;
}

void Marriage::Accept(Player& player, const Json& data) {
  Character& self = player.character;
  // The same yes sent twice, in one read or a later one, weds once, and is answered again while
  // the two are wed.
  if (const Character* named = backend.world.FindCharacter(CharIdOf(data));
      named != nullptr && self.partnerCid == named->Cid() &&
      repeated.Copy(player, "AcceptProposal", data)) {
    const Character* partner = backend.world.FindCharacter(self.partnerCid);
    return player.Hearten("You are now married to " + (partner ? partner->name : ""));
  }
  beforeYes = {.settle = backend.Settles() + 1, .waiting = waiting, .answering = answering};
  Character* proposer = ProposerOf(player, data);
  if (proposer == nullptr) return player.Refuse("That proposal is no longer open");
  waiting.erase(proposer->id);
  // Both are wedded in the town. The answer panel has closed on a yes that cannot wed them, so the
  // proposal is spent, and its proposer is told, or would wait for an answer that cannot come.
  if (AwayFromTown(backend, self)) {
    Tell(*proposer, self.name + " must be in the main lobby to answer", false);
    return player.Refuse(onlyInTown);
  }
  if (AwayFromTown(backend, *proposer)) {
    Tell(*proposer, "You left the main lobby, and your proposal has lapsed", false);
    return player.Refuse(proposer->name + " must be in the main lobby to wed");
  }
  if (Married(self) || Married(*proposer)) return player.Refuse("One of you is married already");
  if (!proposer->Pay(fee, backend.Table("economy").Int("proposalPay"))) {
    Tell(*proposer, tooFewGems, false);
    return player.Refuse("The proposal could not be paid for");
  }
  if (Player* payer = backend.FindPlayer(*proposer)) payer->SendWallet();
  self.partnerCid = proposer->Cid();
  proposer->partnerCid = self.Cid();
  for (Character* spouse : {&self, proposer}) {
    backend.Get<Mail>().Send(
        *spouse, MailKind::WeddingRing,
        {.item = backend.Get<Items>().Make(items::Kind::WeddingRing, weddingRingId)});
  }
  repeated.Done(player, "AcceptProposal", data);
  player.Hearten("You are now married to " + proposer->name);
  Tell(*proposer, self.name + " said yes!", true);
  Lapse(self, "has married");
  Lapse(*proposer, "has married");
}

// Ends every open proposal from or to that character; whoever waited on one is told why.
void Marriage::Lapse(const Character& character, std::string_view because) {
  std::erase_if(waiting, [&](const auto& entry) {
    const auto [proposer, proposedTo] = entry;
    // Still on the screen of the one proposed to, which shows no other until it is answered.
    if (proposer == character.id) answering.insert(proposedTo);
    if (proposedTo != character.id) return proposer == character.id;
    // Told so, or the proposer would wait for an answer that cannot come.
    if (const Character* waiter = backend.world.FindCharacter(std::to_string(proposer))) {
      Tell(*waiter, fmt::format("{} {}, and your proposal has lapsed", character.name, because),
           false);
    }
    return true;
  });
}

void Marriage::Reject(Player& player, const Json& data) {
  Character* proposer = ProposerOf(player, data);
  if (proposer == nullptr) {
    // The copy of the no just said, in this read or a later one, declines nothing more.
    if (repeated.Copy(player, "RejectProposal", data)) {
      return player.Hearten("You declined the proposal");
    }
    return player.Refuse("That proposal is no longer open");
  }
  waiting.erase(proposer->id);
  repeated.Done(player, "RejectProposal", data);
  Tell(*proposer, player.character.name + " declined your proposal", false);
  player.Hearten("You declined the proposal");
}

void Marriage::Away(Player& player, const Json& data) {
  Character* proposer = ProposerOf(player, data);
  if (proposer == nullptr) return;
  waiting.erase(proposer->id);
  Tell(*proposer, player.character.name + " must be in the main lobby to answer", false);
}

void Marriage::Divorce(Player& player) {
  Character& self = player.character;
  Character* partner = backend.world.FindCharacter(self.partnerCid);
  if (partner == nullptr) {
    // The copy of the divorce just paid, in this read or a later one, is answered again.
    if (divorced.Copy(player, "SendDivorce", {})) return player.Hearten("You are divorced");
    return player.Refuse("You are not married");
  }
  if (!self.Pay(fee, backend.Table("economy").Int("divorcePay"))) {
    return player.Refuse(tooFewGems);
  }
  player.SendWallet();
  self.partnerCid.clear();
  if (partner->partnerCid == self.Cid()) partner->partnerCid.clear();
  divorced.Done(player, "SendDivorce", {});
  player.Hearten("You are divorced");
  Tell(*partner, self.name + " has divorced you", false);
}

void Marriage::Withdraw(const Character& character) {
  answering.erase(character.id);
  Lapse(character, "has left");
}

}  // namespace craterwind::practice
