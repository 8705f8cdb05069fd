/*
 * Assembles an avatar from templates: a rider's figure, the mount under it and a pet beside it.
 * Build makes the figure and fills a FighterRig with references to its parts, and Seat adds those
 * of the mount. ReUpdateMount uses the same Seat to swap mounts under a living rider. The figure
 * hangs below the mount in the object tree, so it must be moved out to Tempora before its mount is
 * destroyed.
 */
#include "avatar/avatar_builder.h"

#include "avatar/catalogue.h"
#include "avatar/name_plate.h"
#include "engine/draw/sprite.h"

namespace craterwind::avatar {
namespace {

// Along x; negative is behind, as the avatar faces right.
constexpr float petBesideWalker = -1.4f;
constexpr float petBesideRider = -2.15f;  // clear of the mount's tail

// An empty design, as from an unknown id, gives the carrier, so that a figure on foot also has an
// object with the parts Seat looks up.
Object& InstantiateMount(Object& anchor, const Design& design) {
  if (!design) return anchor.Instantiate("avatar/mount/carrier");
  Object& mount = anchor.Instantiate("avatar/mount/" + design.Get("breed"));
  for (Sprite* piece : mount.Part("body").FindAllBelow<Sprite>()) {
    piece->SetPicture(design.Picture(piece->PictureName(), {"barding"}));
  }
  return mount;
}

}  // namespace

NamePlate* AvatarBuilder::Plate() const {
  const std::vector<NamePlate*> plates = GetObject().FindAllBelow<NamePlate>();
  return plates.empty() ? nullptr : plates.front();
}

// The figure of an earlier build needs no removal of its own: it sits below the old mount, which
// HangMount destroys.
void AvatarBuilder::Build(int mountId, const Look& look, bool isNetwork) {
  Object& figure = Tempora().Instantiate("avatar/figure");
  playerData = figure.Get<PlayerData>();
  playerData->look = look;
  playerData->isNetwork = isNetwork;
  playerData->LoadChar();

  // The whole rig is replaced, so the mount's references are empty until Seat fills them.
  rig = {.playerData = playerData,
         .PlayerFighter = figure,
         .sortingGroup = figure.Get<SortingGroup>(),
         .panim = figure.Get<Animator>(),
         .manim = figure.Part<Animator>("face"),
         .Torso = figure.Part("UBody"),
         .FirePos = figure.Part("FirePos"),
         .Head = figure.Part("skull"),
         .WeaponHand = figure.Part("WeaponHand"),
         .WeaponArm = figure.Part("GunPos"),
         .ShieldArm = figure.Part("ShieldHolder"),
         .ChargePos = playerData->ChargePos,
         .ChargePos2 = playerData->ChargePos2};
  Seat(mountId);
}

Object& AvatarBuilder::HangMount(int mountId) {
  PetLocation().DestroyChildren();
  const Design design(GetRuntime().GetAssets(), "mounts", mountId);
  Object& mount = InstantiateMount(PetLocation(), design);
  // Records noMount for an id without a design, which is what Seat tests.
  rig.mountId = design ? mountId : noMount;
  rig.anim = mount.Get<Animator>();
  rig.mountSoundManager = mount.Get<MountSoundManager>();
  rig.Wings = mount.Part("Wings");
  return mount;
}

// The figure must be off the old mount, which goes.
void AvatarBuilder::Seat(int mountId) {
  Object& mount = HangMount(mountId);
  const bool mounted = rig.mountId != noMount;
  rig.PlayerFighter->SetParent(&mount.Part("PlayerLoc"));
  rig.barrelPivot = mount.Part(mounted ? "Player" : "URotaion");
  rig.FirePos->position = FirePoint(mounted);
  playerData->SetMounted(mounted);
  sPetLocation().position.x = mounted ? petBesideRider : petBesideWalker;
}

void AvatarBuilder::ReUpdateMount(int mountId) {
  if (!rig.PlayerFighter || rig.PlayerFighter->Doomed()) return;
  rig.PlayerFighter->SetParent(&Tempora());
  Seat(mountId);
  rigged.Emit(rig);
}

void AvatarBuilder::ChangePet(int petId) {
  // The old pet goes first, so an id without a design, as DeletePet relies on for 0, leaves none.
  sPetLocation().DestroyChildren();
  const Design design(GetRuntime().GetAssets(), "pets", petId);
  if (!design) return;
  Object& pet = sPetLocation().Instantiate("avatar/pet");
  pet.Part<Sprite>("pet").SetPicture(design.Picture());
  pet.Get<Animator>().Play(design.Get("moves"));
}

void AvatarBuilder::WritePlate(int level) const {
  NamePlate* plate = Plate();
  if (plate == nullptr) return;
  plate->SetNames(CharName, GuildName, PosName);
  plate->SetLevel(level);
}

void AvatarBuilder::viewProfile() {
  if (!cid.empty()) Service<AvatarRequests>().viewProfile.Emit(cid);
}

}  // namespace craterwind::avatar
