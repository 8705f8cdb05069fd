/*
 * Builds the profile record of a character and answers "/profile/info" with it. One helper writes
 * the shared part, with identity, partner, guild, worn pieces and mount, into an object that its
 * caller supplies. A profile request starts that object with its result code, then adds what
 * depends on the viewer and the pet. Other features get the shared part alone, in an object of its
 * own. Nothing is kept between calls, so each record shows the character as it stands at that
 * moment.
 */
#include "practice/social/profiles.h"

#include "practice/items/items.h"
#include "practice/social/social_world.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;
using net::Json;

// Values of "code" in the reply. With unknownCharacter the reply holds no other key.
constexpr int found = 0;
constexpr int unknownCharacter = 1;

// One worn piece ("ItemJson"). Whether its element is activated is the client's to work out.
Json ItemJson(const Item& piece) {
  Json json = Json::Object({{"Equip", piece.Equip},
                            {"ItemId", piece.ItemId},
                            {"TypeClass", Number(piece.TypeClass)},
                            {"EquipmenId", piece.EquipmenId},
                            {"Quantity", piece.Quantity},
                            {"level", piece.level},
                            {"levelExp", static_cast<int>(piece.levelExp)},
                            {"EnergyLvl", piece.EnergyLvl},
                            {"EnergyExp", piece.EnergyExp}});
  // The keys count from 1 and the list from 0: "Synthesis1" and "SynthesisValue1" come from entry
  // 0. The code goes out as text, the value as it is stored.
  for (int n = 1; n <= items::synthesisLines; ++n) {
    const items::SynthesisLine line = AtOr(piece.Synthesis, n - 1);
    json.Set(fmt::format("Synthesis{}", n), std::to_string(line.code));
    json.Set(fmt::format("SynthesisValue{}", n), line.value);
  }
  return json.Set("Element", piece.Element)
      .Set("ElementLevel", piece.ElementLevel)
      .Set("Bound", piece.Bound);
}

}  // namespace

Profiles::Profiles(Backend& backend) : Feature(backend) { Route("/profile/info", &Profiles::Info); }

Json Profiles::Describe(Character& character) const {
  Json json = Json::Object();
  DescribeInto(json, character);
  return json;
}

void Profiles::DescribeInto(Json& json, Character& character) const {
  // An unmarried character has an empty partnerCid. When no partner is found, both partner keys
  // are still sent, as empty strings.
  const Character* partner = backend.world.LookAtCharacter(character.partnerCid);
  // BagOf may stock the bag, so even a character that is only described has to be passed as
  // non-const.
  const items::Outfit& worn = backend.Get<Items>().BagOf(character).worn;
  for (const auto& [key, value] : std::initializer_list<std::pair<std::string_view, Json>>{
           {"_id", character.Cid()},
           {"charName", character.name},
           {"gender", character.look.gender},
           {"level", character.level},
           {"partnerId", partner != nullptr ? partner->Cid() : ""},
           {"partnername", partner != nullptr ? partner->name : ""},
           {"hideCup", character.look.HideCup},
           {"hideCape", character.look.HideCape},
           {"guildName", character.guildName},
           {"guildId", character.guildId},
           {"guildPosition", character.guildPos},
           {"unixTime", backend.Now().time_since_epoch().count()},
           {"Online", IsOnline(backend, character) ? 1 : 0}}) {
    json.Set(key, value);
  }
  // The helmet and cape are sent even when hideCup or hideCape is set: the flags go beside the
  // pieces and leave none out.
  for (const auto& [key, kind] : {std::pair{"eyeId", Kind::Eyes},
                                  {"headId", Kind::Hair},
                                  {"dressId", Kind::Armour},
                                  {"gunId", Kind::Weapon},
                                  {"longId", Kind::LongWeapon},
                                  {"weddingId", Kind::WeddingRing},
                                  {"cupId", Kind::Helmet},
                                  {"capaId", Kind::Cape},
                                  {"ringId", Kind::Ring},
                                  {"earingId", Kind::Earring},
                                  {"necklaceId", Kind::Necklace}}) {
    json.Set(key, ItemJson(worn[kind]));
  }
  // Unlock is derived from the id: a MountId of 0 gives 0, one of 3 gives 1. The mount object is
  // sent in both cases.
  json.Set("mountId", worn.MountId)
      .Set("mount", Json::Object({{"Unlock", worn.MountId > 0 ? 1 : 0},
                                  {"Level", worn.MountLevel},
                                  {"Exp", 0},
                                  {"Skill1", 0},
                                  {"Skill2", 0},
                                  {"Skill3", 0}}));
}

// Any caller may read any profile: the request carries no more than the shared password. The one
// shown is reached, as its bag is stocked the first time that it is shown; the viewer is only read.
Json Profiles::Info(const net::HttpRequest& request) {
  Character* shown = backend.world.FindCharacter(request.Field("cid"));
  if (shown == nullptr) return Json::Object({{"code", unknownCharacter}});
  const Character* viewer = backend.world.LookAtCharacter(request.Field("myCid"));
  // Friendship is read from the viewer's own list. A myCid that finds nobody still gets the
  // profile, with isFriend false.
  const bool isFriend = viewer != nullptr && viewer->data.Peek<FriendList>().Has(*shown);
  Json reply = Json::Object({{"code", found}});
  DescribeInto(reply, *shown);
  // Ours, after the record's own keys: the pet taken along, whose stats count in the totals.
  const items::Outfit& worn = backend.Get<Items>().BagOf(*shown).worn;
  return reply.Set("isFriend", isFriend).Set("petId", worn.PetId).Set("petLevel", worn.PetLevel);
}

}  // namespace craterwind::practice
