/*
 * Moves the middle beam according to who stands in the zones. Each fighter's TagWarPresence
 * reports entering and leaving its own side's zone, TagWar keeps a count per side, and Tick turns
 * the counts into a direction. EndRound closes the zones every few rounds, and the next BeginRound
 * opens them again.
 */
#include "battle_rules/referee/tag_war.h"

#include <algorithm>
#include <utility>

#include "battle_rules/referee/gameplay_manager.h"
#include "engine/physics/body.h"
#include "net/multiplayer/network_manager.h"

namespace craterwind::battle_rules {
namespace {

constexpr float beamSpeed = 1.5f;  // units a second
constexpr int roundTagReset = 2;

}  // namespace

void TagWar::Attach(Ref<Object> middleBeam, Ref<Object> zones) {
  beamNob = std::move(middleBeam);
  TagCollider = std::move(zones);
}

void TagWar::TagWarEnter(bool isRight) { ++(isRight ? TagWarRight : TagWarLeft); }

void TagWar::TagWarExit(bool isRight) {
  int& count = isRight ? TagWarRight : TagWarLeft;
  // EndRound zeroes the counts while fighters may still be inside; their later exits must not push
  // a count below zero.
  count = std::max(count - 1, 0);
}

void TagWar::Tick() {
  if (!isBeamNob) return;
  if (!curentBeamUpdated) {
    // Numbers give no advantage: three on the left against one on the right yields 1 - 1 = 0.
    // While the zones are closed the last direction holds and the beam keeps moving.
    BDirection = (TagWarLeft > 0 ? 1.0f : 0.0f) - (TagWarRight > 0 ? 1.0f : 0.0f);
  }
  beamNob->position.x += beamSpeed * net::NetworkManager::tickSeconds * BDirection;
}

void TagWar::EndRound() {
  // Counting from 0, two round ends pass and the third closes the zones.
  if (++roundTagTimer <= roundTagReset) return;
  curentBeamUpdated = true;
  TagCollider->Hide();
  TagWarLeft = TagWarRight = 0;
}

void TagWar::BeginRound() {
  if (!std::exchange(curentBeamUpdated, false)) return;
  TagCollider->Show();
  roundTagTimer = 0;
}

void TagWarPresence::Join(GameplayManager& battle, int ownTeam) {
  referee = battle;
  isRight = ownTeam != redTeam;
}

void TagWarPresence::Withdraw() {
  // Must run while `referee` is still set, or the exit would go unreported.
  SetInside(false);
  referee = nullptr;
}

void TagWarPresence::OnTriggerEnter(Collider& other) {
  if (IsOwnZone(other)) SetInside(true);
}

void TagWarPresence::OnTriggerExit(Collider& other) {
  if (IsOwnZone(other)) SetInside(false);
}

bool TagWarPresence::IsOwnZone(const Collider& zone) const {
  return zone.Tag() == (isRight ? "RightColider" : "LeftColider");
}

void TagWarPresence::SetInside(bool inside) {
  // Repeated triggers change nothing, so a fighter counts once at most.
  if (!referee || std::exchange(isTagWarInside, inside) == inside) return;
  if (inside) {
    referee->tagWar.TagWarEnter(isRight);
  } else {
    referee->tagWar.TagWarExit(isRight);
  }
}

}  // namespace craterwind::battle_rules
