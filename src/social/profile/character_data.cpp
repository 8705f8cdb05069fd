/*
 * Converts a character's reply into the two forms that the profile draws from. OutfitOf runs each
 * worn piece through ItemOf, and LineOf filters its synthesis lines; the result feeds the icons
 * and the totals. LookOf reads the reply directly instead, so a switch of weapon needs only a new
 * look and not a new outfit. Nothing here keeps state, and qualities are left for the caller to
 * fill in.
 */
#include "social/profile/character_data.h"

#include <array>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/item_names.h"

namespace craterwind::social {
namespace {

using items::Kind;

constexpr int lastStatCode = 11;

// Text that is no number counts as 0 and gives an empty line, as does a code past the last one:
// "12" with value 30 yields nothing, while "3" with value 30 yields code 3, value 30.
items::SynthesisLine LineOf(const std::string& code, int value) {
  const int stat = ParseInt(code).value_or(0);
  if (stat <= 0 || stat > lastStatCode) return {};
  return {.code = stat, .value = value};
}

int HoldOf(int weaponId) { return AtOr(session::WeaponAtype, weaponId); }

}  // namespace

// The kind comes from the caller and the piece's own TypeClass is ignored. Quality and Gender are
// not set, so the profile assigns both before it draws an icon.
items::Item ItemOf(const ItemJson& piece, Kind kind) {
  items::Item item{.TypeClass = kind,
                   .EquipmenId = piece.EquipmenId,
                   .Quantity = piece.Quantity,
                   .Bound = piece.Bound,
                   .ItemId = piece.ItemId,
                   .Equip = piece.Equip,
                   .level = piece.level,
                   .levelExp = static_cast<float>(piece.levelExp),
                   .EnergyLvl = piece.EnergyLvl,
                   .EnergyExp = piece.EnergyExp,
                   .Element = piece.Element,
                   .ElementLevel = piece.ElementLevel};
  for (const auto& [code, value] : {std::pair{&piece.Synthesis1, piece.SynthesisValue1},
                                    {&piece.Synthesis2, piece.SynthesisValue2},
                                    {&piece.Synthesis3, piece.SynthesisValue3},
                                    {&piece.Synthesis4, piece.SynthesisValue4},
                                    {&piece.Synthesis5, piece.SynthesisValue5}}) {
    // An empty line is pushed too, so there are five entries and each keeps its position.
    item.Synthesis.push_back(LineOf(*code, value));
  }
  return item;
}

// A piece that is not worn still gets its entry, so a reader has to check the item before drawing
// it.
items::Outfit OutfitOf(const CharacterData& character) {
  items::Outfit outfit;
  for (const auto& [piece, kind] : {std::pair{&character.gunId, Kind::Weapon},
                                    {&character.cupId, Kind::Helmet},
                                    {&character.dressId, Kind::Armour},
                                    {&character.capaId, Kind::Cape},
                                    {&character.ringId, Kind::Ring},
                                    {&character.earingId, Kind::Earring},
                                    {&character.necklaceId, Kind::Necklace},
                                    {&character.longId, Kind::LongWeapon},
                                    {&character.weddingId, Kind::WeddingRing},
                                    {&character.headId, Kind::Hair},
                                    {&character.eyeId, Kind::Eyes}}) {
    outfit[kind] = ItemOf(*piece, kind);
  }
  // Without a mount the id and level keep their defaults, whatever level the reply carries; the
  // pet below follows the same rule.
  if (character.mountId > 0) {
    outfit.MountId = character.mountId;
    outfit.MountLevel = character.mount.Level;
  }
  if (character.petId > 0) {
    outfit.PetId = character.petId;
    outfit.PetLevel = character.petLevel;
  }
  return outfit;
}

avatar::Look LookOf(const CharacterData& character, Kind inHand) {
  // Any kind other than LongWeapon falls back to the primary weapon. GunId, its energy level and
  // its hold follow this choice, while GunId2 is the long-range weapon either way.
  const ItemJson& held = inHand == Kind::LongWeapon ? character.longId : character.gunId;
  return {.GenderId = character.gender,
          .EyeId = character.eyeId.EquipmenId,
          .HeadId = character.headId.EquipmenId,
          .Hair_ItemId = character.headId.ItemId,
          .CupId = character.cupId.EquipmenId,
          .CharacterId = character.dressId.EquipmenId,
          .CapaId = character.capaId.EquipmenId,
          .Capa_ItemId = character.capaId.ItemId,
          .GunId = held.EquipmenId,
          .WeaponEnergyLevel = held.EnergyLvl,
          .WeaponType = HoldOf(held.EquipmenId),
          .GunId2 = character.longId.EquipmenId,
          .WeaponType2 = HoldOf(character.longId.EquipmenId),
          .HideCup = character.hideCup,
          .HideCape = character.hideCape,
          .WeaponLevel = character.level,
          .CnameX = character.charName};
}

}  // namespace craterwind::social
