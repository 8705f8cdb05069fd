// The fixed names of elements, mounts, pets, guild ranks, mail and monsters, and the bots' looks.
// Look them up with AtOr: the numbers come from the backend.
#pragma once

#include <array>

#include "avatar/look.h"
#include "session/item_names.h"

namespace craterwind::session {

// The position is the element's number: 0 is no element, 3 is Ice. Moving an entry would give the
// backend's numbers other names.
inline constexpr Texts<10> ElementName{"None",  "Lightning", "Fire", "Ice",   "Nature",
                                       "Water", "Wind",      "Dark", "Earth", "Sun"};
// By equipment class: the class that must carry the same element, and the text that says so.
inline constexpr std::array ElementActvatedClass{0, 2, 3, 4, 8, 6, 7, 9, 5, 1};
// Runs in step with ElementActvatedClass, so a change to one needs the same change to the other.
// For class 4 the class list gives 8, and the text here names the long range weapon; for class 8
// they give 5 and the ring. Followed from class to class, the requirements form one circle through
// all nine: 1, 2, 3, 4, 8, 5, 6, 7, 9 and back to 1. Entry 0 asks for nothing.
inline constexpr Texts<10> ElementActvated{"None",
                                           "Required Same Element With Helmit Equipment",
                                           "Required Same Element With Armor Equipment",
                                           "Required Same Element With Cape Equipment",
                                           "Required Same Element With Long Range Weapon",
                                           "Required Same Element With Earing Equipment",
                                           "Required Same Element With Necklace Equipment",
                                           "Required Same Element With Wedding Wedding Ring",
                                           "Required Same Element With Ring Equipment",
                                           "Required Same Element With Primary Weapon"};
// Picked by position, so the order is what gives a number its meaning: 1 is N.ATK, 5 is DMG, 6 is
// DMR and 11 is AGI. NONE holds place 0, and the real values count from 1.
inline constexpr Texts<12> SythesisValue{"NONE", "N.ATK", "S.ATK", "N.DEF", "S.DEF", "DMG",
                                         "DMR",  "LUCK",  "CRT",   "RES",   "HP",    "AGI"};

// By mount id, in spite of the names.
inline constexpr Texts<11> petname{"No Mount",     "Horse",       "War Horse",   "Emerald Dragon",
                                   "Topaz Dragon", "Fire Dragon", "Black Dragon"};
// Goes with petname by the same mount id, so 3 is the Emerald Dragon in both. Both lists have room
// for eleven but write out seven: ids 7 to 10 are within the size and have no text given. A new
// mount needs its entry at the same place in each.
inline constexpr Texts<11> petInfo{"",
                                   "A regular horse fit for battle",
                                   "Speed star Battle Horse",
                                   "Master Of xamouflage",
                                   "Anti Hole Dragon",
                                   "Flying FIre Dragon",
                                   "Black Shield Dragon"};
// Follows the mount ids of petname: the two horses, 1 and 2, share Dash, and the Emerald Dragon,
// 3, has Camouflage. The size is seven against the eleven of petname, so an id from 7 to 10 fits
// there but is out of range here.
inline constexpr Texts<7> MskillName{"",           "Dash",     "Dash", "Camouflage", "Fire Shield",
                                     "Super Wing", "Hard Skin"};
// Describes the skill at the same place in MskillName: 5 pairs Super Wing with the line about
// flying. Entry 0 is blank in both, for no mount.
inline constexpr Texts<7> MskillDesc{"",
                                     "Boost Run Faster",
                                     "Boost Run Faster",
                                     "Hide From Enemy",
                                     "Undestructable Land",
                                     "Fly Like Dragoon.Jump Higher",
                                     "Enhance Armor"};

// By pet species; 0 is none.
inline constexpr Texts<12> spetname{"",      "Jellybean", "Peep", "Whiskers", "Clover", "Rosebud",
                                    "Rusty", "Shellby",   "Hoot", "Boo",      "Cinder", "Puddle"};
// Shares its index with spetname and spetQuality: species 8 is Hoot, the wise owl, of quality 4. A
// new species needs an entry at the same place in all three. The two text lists state their size,
// but spetQuality takes its length from its values, so an entry forgotten there raises no error at
// its declaration.
inline constexpr Texts<12> spetInfo{"",
                                    "A wobbly lime slime that bounces wherever you go",
                                    "A fluffy chick with a crest like a little flame",
                                    "A grey kitten that naps in warm craters",
                                    "A white rabbit whose long ears hear every shell coming",
                                    "A walking sprout, red as a radish and twice as brave",
                                    "A clever fox kit that hides your spare arrows",
                                    "A patient turtle that never loses its way home",
                                    "A wise owl that watches the wind for you",
                                    "A shy little ghost that glows when it is happy",
                                    "A spark of living fire that keeps its friends warm",
                                    "A cheerful frog that wears a flower and loves the rain"};
// From 0 (plain) to 5, as the frames of item slots are.
inline constexpr std::array spetQuality{0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5};

// CListData::guildPosition points in here. Places 0 to 2 are blank and the ranks start at 3 with
// Recruit, up to 10, Great General. A record whose position stays at its default of 0 therefore
// gets an empty rank name.
inline constexpr Texts<11> GuildPosName{"",
                                        "",
                                        "",
                                        "Recruit",
                                        "Veteran",
                                        "Captain",
                                        "Major",
                                        "Colonel",
                                        "Major General",
                                        "Lieutenant General",
                                        "Great General"};

// By a mail's action type.
inline constexpr Texts<11> InboxName{"Personal Message",  "Auction Payment", "Auction Buy",
                                     "Auction Cancel",    "Auction Expired", "Wedding Ring",
                                     "System Gift",       "Caravan Gems",    "Caravan Treasure",
                                     "Caravan Blue Gems", "Dungeons"};
// In the order of MailKind, as InboxName is: AuctionCancel is 3 and finds the text about the
// cancelled item. MailKindOf lets through 0 to 10, so a new kind needs an entry in both lists
// along with a higher mailKindCount. The 10% is part of the fixed text and does not follow any
// rate set elsewhere.
inline constexpr Texts<11> InboxMsg{"",
                                    "Your item has been sold! -10% vat",
                                    "Congratulations!",
                                    "Your item cancel from auction",
                                    "Your item expired from auction",
                                    "Congrats! Couple Ring",
                                    "Equipment Gift",
                                    "Gems Reward",
                                    "Treasure Reward",
                                    "Blue Gems Reward",
                                    "Dungeons Reward"};

// By arena map.
inline constexpr std::array BeamTypeArena{0, 6, 5, 2, 8, 1, 9, 0, 0, 0, 0};

namespace MonData {
// By monster id.
inline constexpr Texts<30> name{"Dummy",    "Caterpillar", "Meat Bug", "Wasp",      "Bug Queen",
                                "Boar",     "Wolf",        "Wolf",     "Big Bear",  "Bat",
                                "Bat",      "Black Wolf",  "Warg",     "Nightmare", "Bandit",
                                "Bandit",   "Bandit",      "Bandit",   "Bandit",    "Bandit",
                                "Bandit",   "Bandit",      "General",  "Infantry",  "Captain",
                                "Infantry", "Captain",     "Infantry", "Major",     "Warlord"};
// By the id of a friendly unit.
inline constexpr Texts<2> fname{"Dummy", "Caravan"};
// By bandit id.
inline constexpr Texts<16> BotName{"",          "Flintlock",  "Marigold", "Tuskers",
                                   "Cobbles",   "Rumbler",    "Quillon",  "Thistle",
                                   "Brambles",  "Frostpeak",  "Longshot", "Kestrel",
                                   "Pikestaff", "Icewhistle", "Nightjar", "Boulderkin"};
}  // namespace MonData

// BanditsData fills these members by position, and all of them are int, so swapping two still
// compiles but gives each row another meaning. Read in this order, row 6 starts with HideCape 1,
// HcolorId 1, CapaId 3 and ends with Energy 4, Mount 2, Caravan 1.
struct BanditLook {
  int HideCape, HcolorId, CapaId, EyeId, HairId, CupId, ArmorId;
  int WeapId, WeapType, Gender, Energy, Mount, Caravan;
};

// What a bot's record says of its picture, the same for each who shows it; the cape's colour, the
// side's flag and whether the cape is hidden are each one's own.
inline avatar::Look LookOf(const BanditLook& bandit) {
  // Several members change their name on the way. For bandit 2, HairId 34 becomes HeadId, HcolorId
  // 3 becomes Hair_ItemId, ArmorId 5 becomes CharacterId and WeapId 1 becomes GunId. HideCape,
  // Mount and Caravan are not passed on, so a caller that needs them reads the record itself. The
  // initialisers must keep the order in which Look declares its members, or this does not compile.
  return {.GenderId = bandit.Gender,
          .EyeId = bandit.EyeId,
          .HeadId = bandit.HairId,
          .Hair_ItemId = bandit.HcolorId,
          .CupId = bandit.CupId,
          .CharacterId = bandit.ArmorId,
          .CapaId = bandit.CapaId,
          .GunId = bandit.WeapId,
          .WeaponEnergyLevel = bandit.Energy,
          .WeaponType = bandit.WeapType};
}

// By bandit id, from 1.
inline constexpr std::array<BanditLook, 16> BanditsData{{
    {},
    {1, 1, 1, 1, 2, 7, 7, 1, 2, 1, 2, 0, 0},
    {1, 3, 1, 1, 34, 5, 5, 1, 2, 2, 2, 0, 0},
    {1, 1, 1, 1, 2, 15, 15, 5, 3, 1, 2, 0, 0},
    {1, 1, 1, 1, 2, 21, 21, 6, 3, 1, 2, 0, 0},
    {1, 1, 3, 1, 2, 16, 16, 5, 3, 1, 4, 2, 0},
    {1, 1, 3, 1, 2, 7, 7, 1, 2, 1, 4, 2, 1},
    {1, 3, 1, 1, 34, 5, 5, 1, 2, 2, 2, 2, 0},
    {1, 1, 1, 1, 2, 15, 15, 5, 3, 1, 2, 2, 0},
    {1, 1, 1, 1, 20, 21, 21, 12, 2, 1, 4, 0, 0},
    {1, 1, 1, 1, 20, 36, 36, 1, 2, 1, 6, 2, 0},
    {1, 1, 1, 1, 20, 18, 18, 1, 2, 1, 3, 0, 0},
    {1, 1, 1, 1, 20, 39, 39, 8, 5, 1, 4, 0, 0},
    {1, 1, 1, 1, 20, 18, 18, 12, 2, 1, 4, 2, 0},
    {0, 1, 11, 1, 20, 76, 76, 7, 3, 1, 4, 2, 0},
    {0, 1, 40, 1, 20, 110, 110, 7, 3, 1, 6, 2, 0},
}};

}  // namespace craterwind::session
