/*
 * Paints a character's figure from the numbers in `look` and keeps its legs in step with its body.
 * OnCreate finds the animators, weapon pieces and tips that the weapon loaders and OnFrame use, so
 * it has to run before them. A loader turns its part of the look into a Design and paints the
 * pictures which that gives. The hair depends on the helmet as well, through `helmetShown`, so the
 * helmet's loaders end by painting the hair again.
 */
#include "avatar/player_data.h"

#include "avatar/catalogue.h"
#include "common/pose_code.h"
#include "engine/animation/animator.h"
#include "engine/draw/sprite.h"

namespace craterwind::avatar {
namespace {

namespace pose = common::pose;
using common::bowType;

constexpr int bigShieldWeapon = 4;
constexpr int weaponOrder = 20;  // over the head and its helmet
constexpr int maleHair = 9;
constexpr int femaleHair = 12;
constexpr int femaleEyes = 2;

bool HasGender(const Look& look) { return look.GenderId == male || look.GenderId == female; }

std::string WeaponPicture(const Design& weapon, std::string_view piece) {
  const std::string file = weapon.Get(piece);
  return file.empty() ? "" : weapon.Picture("avatar/weapon/" + file);
}

}  // namespace

void PlayerData::OnCreate() {
  Object& figure = GetObject();
  body = figure.Get<Animator>();
  legs = figure.Part<Animator>("legs");
  primaryWeapon = {figure.Part("Weapon"), figure.Part("ShieldHand")};
  secondaryWeapon = {figure.Part("Weapon2"), figure.Part("ShieldHand2")};
  ChargePos = figure.Part("Pointer");
  ChargePos2 = figure.Part("Pointer2");
}

void PlayerData::OnFrame() {
  legs->speed = body->speed;
  legs->Play(Gait());
}

// The legs follow "FState", so that they go on walking while the arms take aim. Menus and banners
// never set it, and there they follow the figure's own state.
std::string_view PlayerData::Gait() const {
  const std::string& state = body->State();
  if (state.starts_with("Dead") || state.starts_with("FDead")) return "Limp";
  if (mounted) return "Ride";
  const int footCode = body->GetInteger("FState");
  // The remainder drops onFoot and any multiple of it from the code, so walking gives the same
  // gait with or without that offset.
  switch ((footCode != 0 ? footCode : body->GetInteger("State")) % pose::onFoot) {
    case pose::walking:
      return "Walk";
    case pose::jumping:
      return "Jump";
    default:
      return "Stand";
  }
}

void PlayerData::SetMounted(bool isMounted) {
  mounted = isMounted;
  // The new gait starts here instead of waiting for the next OnFrame.
  legs->Play(Gait());
  legs->Advance(0);
}

void PlayerData::LoadChar() {
  if (isNetwork) look.GenderId = male;
  EyeLoad();
  HairLoad();
  CupLoad();
  ArmorLoad();
  PrimaryWeapon();
  // For the other uses the second weapon's pieces are never dressed here; PrimaryWeapon has
  // already hidden them through WeaponSwitch(true).
  if (weaponUse == WeaponUse::Evolved) SecondaryWeapon();
  CapaLoad();
  HideCupx();
  FlagLoad();
}

void PlayerData::Paint(std::string_view part, std::string_view picture) {
  GetObject().Part<Sprite>(part).SetPicture(picture);
}

void PlayerData::EyeLoad() {
  // The default is written back into `look`, so whoever reads it afterwards sees 2 and not 0.
  if (look.EyeId == 0 && look.GenderId == female) look.EyeId = femaleEyes;
  Assets& assets = GetRuntime().GetAssets();
  const Design eyes(assets, "eyes", look.EyeId);
  Paint("eyes", eyes.Picture("avatar/eyes", {"eye", "glint"}));
  Paint("brows", Design(assets, "brows", look.EyeBrowId).Picture());
  Paint("skull",
        fmt::format("avatar/head?female={}&mark={}", look.GenderId == female ? "inline" : "none",
                    eyes.Get("mark", "none")));
  if (IsMasking) GetObject().Part<Animator>("face").speed = 0;
}

void PlayerData::HairLoad() {
  // Without a known gender a HeadId of 0 stays 0, as there is no default to choose.
  if (look.HeadId == 0 && HasGender(look)) {
    look.HeadId = look.GenderId == female ? femaleHair : maleHair;
  }
  PaintHair();
}

// A helmet trims the hair by leaving pieces of it out, which costs no mask when it is drawn.
void PlayerData::PaintHair() {
  Assets& assets = GetRuntime().GetAssets();
  Design hair(assets, "hair", look.HeadId);
  hair.Dye("hair", look.Hair_ItemId);
  // "all" keeps every piece, "low" loses only the top, "none" loses both front and back, and any
  // other value leaves the fringe alone. A hidden helmet counts as "all", whatever its row says.
  const std::string leaves =
      helmetShown ? Design(assets, "helmets", look.CupId).Get("leaves", "all") : "all";
  if (leaves != "all") hair.Set("top", "none");
  const bool front = leaves != "none";
  const bool back = leaves == "all" || leaves == "low";
  Paint("hairFront", front ? hair.Picture("avatar/hair_front", {"fringe", "top"}) : "");
  Paint("hairBack", back ? hair.Picture("avatar/hair_back", {"back"}) : "");
}

void PlayerData::CupLoad() {
  const Design helmet(GetRuntime().GetAssets(), "helmets", look.CupId);
  Paint("CupPos", helmet.Picture("avatar/headgear", {"helmet"}));
  Paint("crest", helmet.Picture("avatar/headgear_back", {"crest"}));
  // What is left of the hair depends on CupId, so a new helmet needs new hair.
  PaintHair();
}

void PlayerData::ArmorLoad() {
  // An unset armour takes the number of the gender itself.
  if (look.CharacterId == 0 && HasGender(look)) look.CharacterId = look.GenderId;
  Assets& assets = GetRuntime().GetAssets();
  Design armour(assets, "armour", look.CharacterId);
  // The armour is all the body there is, so an unknown one has to leave the plain tunic.
  if (!armour) armour = Design(assets, "armour", 0);
  Paint("torso", armour.Picture("avatar/body", {"torso"}));
  const std::string sleeve = armour.Picture("avatar/arm", {"sleeve"});
  for (const char* arm : {"RightArm", "LeftArm"}) Paint(arm, sleeve);
  for (const char* hand : {"rightFist", "leftFist"}) Paint(hand, armour.Picture("avatar/hand"));
  for (const char* leg : {"nearLeg", "farLeg"}) Paint(leg, armour.Picture("avatar/leg"));
}

void PlayerData::PrimaryWeapon() {
  int level = look.WeaponEnergyLevel;
  // Only Evolved reads the level from the look; Ornate takes lastEvolution and Plain takes 0.
  if (weaponUse != WeaponUse::Evolved) level = weaponUse == WeaponUse::Ornate ? lastEvolution : 0;
  Arm(primaryWeapon, *ChargePos, look.GunId, level, look.WeaponType);
  // This weapon charges at its second piece. It has to follow Arm, which hangs the tip on the
  // first piece each time and so also undoes this when another weapon is taken up.
  if (look.GunId == bigShieldWeapon) {
    ChargePos->SetParent(primaryWeapon[1].Get());
    ChargePos->position = {};
  }
  WeaponSwitch(true);
}

void PlayerData::SecondaryWeapon() {
  Arm(secondaryWeapon, *ChargePos2, look.GunId2, look.WeaponEnergyLevel2, look.WeaponType2);
  // Dressed but out of sight until WeaponSwitch(false) brings them out.
  for (const Ref<Object>& piece : secondaryWeapon) piece->Hide();
}

void PlayerData::Arm(const std::array<Ref<Object>, 2>& held, Object& tip, int id, int level,
                     int type) {
  const Design weapon = WeaponDesign(GetRuntime().GetAssets(), id, level);
  // A column that the row lacks falls back to a neutral value: order 20, no turn, size 1 by 1, and
  // the tip at the piece's origin.
  Attributes row(weapon.Row());
  const auto& [first, second] = held;
  first->Get<Sprite>().SetPicture(WeaponPicture(weapon, "weapon"));
  first->Get<Sprite>().order = row.Get("order", weaponOrder);
  first->angle = row.Get("hold", 0.0f);
  first->scale = second->scale = row.Get("size", Vec2{1, 1});
  second->Get<Sprite>().SetPicture(WeaponPicture(weapon, "second"));
  // The second piece changes its parent with the weapon type, so it is set anew on every call, for
  // a bow and for the rest alike.
  second->SetParent(&GetObject().Part(type == bowType ? "GunPos2" : "ShieldHolder"));
  GetObject().Part("Quaver").Show(type == bowType);
  // As a child of the weapon the tip moves and turns with it, and its position counts from the
  // weapon's origin.
  tip.SetParent(first.Get());
  tip.position = row.Get("tip", Vec2{});
}

void PlayerData::WeaponSwitch(bool isPrimary) {
  for (const Ref<Object>& piece : primaryWeapon) piece->Show(isPrimary);
  for (const Ref<Object>& piece : secondaryWeapon) piece->Show(!isPrimary);
}

void PlayerData::CapaLoad() {
  Design cape(GetRuntime().GetAssets(), "capes", look.CapaId);
  const std::string picture = cape.Dye("main", look.Capa_ItemId).Picture("avatar/cloak", {"cape"});
  // A cape that spreads is painted as wings, any other as a cloak; the unused part gets an empty
  // picture so that the last cape does not linger there.
  const bool spreads = cape.Get("spreads") == "true";
  Paint("cape", spreads ? "" : picture);
  Paint("wings", spreads ? picture : "");
  GetObject().Part("CapaPos").Show(look.HideCape != 1);
}

void PlayerData::FlagLoad() {
  Paint("flag", Design(GetRuntime().GetAssets(), "flags", look.Flag).Picture("avatar/team_flag"));
}

void PlayerData::HideCupx() {
  // Any value but 0 and 1 leaves the helmet as it was.
  if (look.HideCup != 0 && look.HideCup != 1) return;
  helmetShown = look.HideCup == 0;
  GetObject().Part("CupPos").Show(helmetShown);
  // Hair that the helmet trimmed comes back when it is hidden, and goes again when it is shown.
  PaintHair();
}

void PlayerData::HideCapex() {
  if (look.HideCape != 0 && look.HideCape != 1) return;
  GetObject().Part("CapaPos").Show(look.HideCape == 0);
}

}  // namespace craterwind::avatar
