/*
 * Builds the avatars of the town and of battles. Both builders write the name plate, build the
 * rig, finish their own additions and only then emit rigged, so listeners receive a rig that is
 * ready to use. The plate may be absent, and its decorations are then skipped.
 */
#include "avatar/char_manager.h"

#include "avatar/name_plate.h"

namespace craterwind::avatar {
namespace {

// Numbered as in battle messages, which this layer does not include.
constexpr int redTeam = 1;
constexpr int blueTeam = 2;

// Any number other than the two teams gets the green, which is also less opaque.
Color TeamColor(int teamId) {
  if (teamId == redTeam) return {255, 30, 30, 200};
  if (teamId == blueTeam) return {30, 132, 255, 200};
  return {100, 255, 50, 150};
}

}  // namespace

const FighterRig& CharManager::IStart(int mountId, const Look& look, int level, int petId) {
  WritePlate(level);
  if (NamePlate* plate = Plate()) {
    plate->ShowGender(look.GenderId);
    plate->ShowLevelShield(level);
  }
  ChangePet(petId);
  Build(mountId, look);
  rigged.Emit(rig);
  return rig;
}

void CharManager::Redress(const Look& look) {
  playerData->look = look;
  // Reloads the figure in place without a new Build, and the same rig is then announced again.
  playerData->LoadChar();
  rigged.Emit(rig);
}

const FighterRig& CharManagerDm::IStart(int mountId, const Look& look, int level,
                                        FighterRole role) {
  WritePlate(level);
  Build(mountId, look, role.isNetwork);
  DressPlate(level, role);
  // Written before the emit, so that listeners find the battle type already set.
  rig.mountSoundManager->BattleType = BattleType;
  rigged.Emit(rig);
  return rig;
}

void CharManagerDm::DressPlate(int level, FighterRole role) const {
  NamePlate* plate = Plate();
  if (plate == nullptr) return;
  // A bot gets the shield even when it is a network copy, though its gender is then not shown.
  if (role.isBot || (!role.isNetwork && !role.isEnemyFighter)) plate->ShowLevelShield(level);
  plate->SetNameColor(TeamColor(TeamId));
  if (!role.isNetwork) plate->ShowGender(playerData->look.GenderId);
}

void CharManagerDm::LoadProfile(int tagNumber, std::string charId) {
  Service<AvatarRequests>().GetMe.Emit({tagNumber, std::move(charId)});
}

}  // namespace craterwind::avatar
