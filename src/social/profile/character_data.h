// A character as "/profile/info" and the podiums of the boards send it, and what the client makes
// of it: the outfit whose totals and icons the profile shows, and the look of its posed figure.
#pragma once

#include <cstdint>
#include <string>

#include "avatar/look.h"
#include "items/model/outfit.h"
#include "net/record.h"

namespace craterwind::social {

// One worn piece.
struct ItemJson {
  int Equip = 0;   // 1 while worn
  int ItemId = 0;  // the colour of hair and capes
  int TypeClass = 0;
  int EquipmenId = 0;
  int Quantity = 0;
  int level = 0;
  int levelExp = 0;
  int EnergyLvl = 0;
  int EnergyExp = 0;
  std::string Synthesis1 = "0", Synthesis2 = "0", Synthesis3 = "0", Synthesis4 = "0",
              Synthesis5 = "0";  // the stat code of each line, "0" for none
  int SynthesisValue1 = 0, SynthesisValue2 = 0, SynthesisValue3 = 0, SynthesisValue4 = 0,
      SynthesisValue5 = 0;
  int Element = 0;
  int ElementLevel = 0;
  int Bound = 0;
  bool ElementActivated = false;
  CRATERWIND_KEYS(Equip, ItemId, TypeClass, EquipmenId, Quantity, level, levelExp, EnergyLvl,
                  EnergyExp, Synthesis1, SynthesisValue1, Synthesis2, SynthesisValue2, Synthesis3,
                  SynthesisValue3, Synthesis4, SynthesisValue4, Synthesis5, SynthesisValue5,
                  Element, ElementLevel, Bound, ElementActivated);
};

struct MountJson {
  int Unlock = 0;
  int Level = 0;
  int Exp = 0;
  int Skill1 = 0, Skill2 = 0, Skill3 = 0;
  CRATERWIND_KEYS(Unlock, Level, Exp, Skill1, Skill2, Skill3);
};

// The profile's reply. A medalist of a board is the same without "code", "longId" and
// "isFriend", which then keep their defaults.
struct CharacterData {
  int code = 0;  // 0 for a character that exists
  std::string _id;
  std::string charName;
  int gender = avatar::male;
  int level = 0;
  std::string partnerId;  // empty when unmarried
  std::string partnername;
  int hideCup = 0, hideCape = 0;
  std::string guildName;
  std::string guildId;
  int guildPosition = 0;
  std::int64_t unixTime = 0;  // seconds since 1970, which pass 32 bits in 2038
  int Online = 0;
  ItemJson eyeId, headId, dressId, gunId, longId, weddingId, cupId, capaId, ringId, earingId,
      necklaceId;
  int mountId = 0;
  MountJson mount;
  bool isFriend = false;
  // Ours, after the reply's own keys: the pet taken along counts in the totals, as in the bag.
  int petId = 0;
  int petLevel = 0;
  CRATERWIND_KEYS(code, _id, charName, gender, level, partnerId, partnername, hideCup, hideCape,
                  guildName, guildId, guildPosition, unixTime, Online, eyeId, headId, dressId,
                  gunId, longId, weddingId, cupId, capaId, ringId, earingId, necklaceId, mountId,
                  mount, isFriend, petId, petLevel);
};

// A stat code outside 0 to 11 drops its line. A kind that the reply gets wrong is put right: the
// piece is in the class of its field.
items::Item ItemOf(const ItemJson& piece, items::Kind kind);
items::Outfit OutfitOf(const CharacterData& character);
// The posed figure holds the weapon of `inHand`; flags and accessories stay off.
avatar::Look LookOf(const CharacterData& character, items::Kind inHand = items::Kind::Weapon);

}  // namespace craterwind::social
