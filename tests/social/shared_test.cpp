/*
 * Checks two conversions by their returned values alone: a war log entry plus a land name becomes
 * three texts with three colour numbers, and a character's JSON reply becomes an outfit and then a
 * look. The second test feeds one reply through both OutfitOf and LookOf, so its later
 * expectations all trace back to that literal.
 */
#include <gmock/gmock.h>

#include "net/json.h"
#include "social/profile/character_data.h"
#include "social/shared/war_log_row.h"

namespace craterwind::social {
namespace {

TEST(WarLog, EachKindSaysWhoDidWhatWhere) {
  const Loglist entry{.attackName = "Sky Foxes", .ownerName = "Iron Bees", .landId = 3};
  struct Case {
    int ltype;
    std::array<std::string, 3> texts;
    std::array<int, 3> colors;
  };
  for (const auto& [ltype, texts, colors] : {
           // Kind 0 alone leaves out "Region" and gives its middle text colour 2; kind 3 puts the
           // owner first and the attacker last.
           Case{0, {"Sky Foxes", "attack", "Iron Bees (Marsh)"}, {1, 2, 4}},
           {1, {"Sky Foxes", "occupied", "Marsh Region"}, {1, 3, 4}},
           {2, {"Sky Foxes", "Conquered", "Iron Bees (Marsh Region)"}, {1, 3, 4}},
           {3, {"Iron Bees (Marsh Region)", "Defended", "Sky Foxes"}, {1, 3, 4}},
       }) {
    Loglist kind = entry;
    kind.ltype = ltype;
    const auto line = LogLineOf(kind, "Marsh");
    // This must stop the test on an empty result, because the next lines dereference it.
    ASSERT_TRUE(line) << ltype;
    EXPECT_EQ(line->texts, texts);
    EXPECT_EQ(line->colors, colors);
  }
  Loglist unknown = entry;
  unknown.ltype = 4;
  EXPECT_FALSE(LogLineOf(unknown, "Marsh"));
}

TEST(CharacterData, AReplyIsReadWholeWithDefaultsAndBadStatCodesDropTheirLine) {
  const auto character = net::FromJson<CharacterData>(*net::Json::Parse(R"({
      "code": 0, "level": 30, "gender": 2, "mountId": 6, "mount": {"Level": 4},
      "gunId": {"Equip": 1, "TypeClass": 8, "EquipmenId": 7, "EnergyLvl": 3,
                "Synthesis1": "3", "SynthesisValue1": 40, "Synthesis2": "12",
                "SynthesisValue2": 99, "Synthesis3": "x", "SynthesisValue3": 5},
      "longId": {"Equip": 1, "EquipmenId": 12, "EnergyLvl": 1},
      "cupId": {"EquipmenId": 4}})"));
  const items::Outfit outfit = OutfitOf(character);
  const items::Item& gun = outfit[items::Kind::Weapon];
  EXPECT_EQ(gun.TypeClass, items::Kind::Weapon) << "the field names the class";
  ASSERT_EQ(gun.Synthesis.size(), 5U);
  // The text "3" is read as the number 3. Codes "12" and "x" are refused together with their
  // values 99 and 5, yet their places stay, so later lines keep their index.
  EXPECT_EQ(gun.Synthesis[0], (items::SynthesisLine{.code = 3, .value = 40}));
  EXPECT_EQ(gun.Synthesis[1], items::SynthesisLine{});
  EXPECT_EQ(gun.Synthesis[2], items::SynthesisLine{});
  EXPECT_FALSE(outfit[items::Kind::Helmet].Worn()) << "an absent Equip is not worn";
  EXPECT_EQ(outfit.MountId, 6);
  EXPECT_EQ(outfit.MountLevel, 4);

  const avatar::Look primary = LookOf(character);
  EXPECT_EQ(std::tuple(primary.GunId, primary.WeaponEnergyLevel, primary.WeaponType),
            std::tuple(7, 3, 3));
  // Naming the long weapon takes id 12 and energy 1 from longId instead of 7 and 3 from gunId.
  const avatar::Look longRange = LookOf(character, items::Kind::LongWeapon);
  EXPECT_EQ(std::tuple(longRange.GunId, longRange.WeaponEnergyLevel, longRange.WeaponType),
            std::tuple(12, 1, 2));
  EXPECT_EQ(longRange.WeaponLevel, 30) << "the character's level, whatever is held";
}

}  // namespace
}  // namespace craterwind::social
