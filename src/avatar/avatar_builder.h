// Puts a figure on a mount, with a pet beside it and a name plate: what all avatars share.
#pragma once

#include <string>

#include "avatar/fighter_rig.h"
#include "avatar/look.h"
#include "engine/core/signal.h"

namespace craterwind::avatar {

class NamePlate;

// The payload of "GetMe".
struct charLocator {
  int tag = 0;
  std::string idChar;
};

// A service: what avatars ask of the features above them.
struct AvatarRequests {
  Signal<const std::string&> viewProfile;  // with the character id
  Signal<const charLocator&> GetMe;
};

// Its object needs an <Include template="avatar/stand"/> below it, and may have an
// <Include template="avatar/name_plate"/>. The avatar stands on the stand's origin, facing right,
// 2.6 units tall on foot and 3.4 mounted; scale or mirror the stand as you like.
class AvatarBuilder : public Behaviour {
 public:
  // Write these before building.
  std::string cid, CharName, GuildName, PosName;

  Ref<PlayerData> playerData;
  // After every build and every change of mount: the old mount's references are empty by then.
  Signal<const FighterRig&> rigged;

  const FighterRig& Rig() const { return rig; }
  // Null without one.
  NamePlate* Plate() const;

  // Swaps the mount under the live rider. An unknown id is no mount.
  void ReUpdateMount(int mountId);
  void ChangePet(int petId);
  void DeletePet() { ChangePet(0); }
  void viewProfile();

 protected:
  // Replaces the mount and the rider, without announcing it.
  void Build(int mountId, const Look& look, bool isNetwork = false);
  // Replaces the mount, and with it any rider.
  Object& HangMount(int mountId);
  void WritePlate(int level) const;

  FighterRig rig;

 private:
  void Seat(int mountId);
  Object& PetLocation() const { return GetObject().Part("MounthLoc"); }
  Object& sPetLocation() const { return GetObject().Part("sPetLocation"); }
  // Where the rider waits while there is no mount.
  Object& Tempora() const { return GetObject().Part("Tempora"); }
};

}  // namespace craterwind::avatar
