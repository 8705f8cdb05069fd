/*
 * Fills a Look from backend data whose field names vary with the message, using the names that the
 * caller's keys supply.
 */
#include "avatar/look_reader.h"

namespace craterwind::avatar {

Look ReadLook(const net::Json& data, const LookKeys& keys) {
  // A prefix "a_" and a suffix "2" would turn gunId into a_gunId2.
  const auto key = [&](const char* name) { return keys.prefix + name + keys.suffix; };
  const auto number = [&](const char* name) { return data.Int(key(name)); };
  // Members that are not listed, such as EyeBrowId and GunId2, keep the defaults of Look.
  return {.GenderId = number("gender"),
          .EyeId = number("eyeId"),
          .HeadId = number("headId"),
          .Hair_ItemId = number(keys.hairColor),
          .CupId = number("cupId"),
          .CharacterId = number("dressId"),
          .CapaId = number("capaId"),
          .Capa_ItemId = number(keys.capaColor),
          .GunId = number("gunId"),
          .WeaponEnergyLevel = number("energylevel"),
          .WeaponType = number(keys.weaponType),
          .HideCup = number(keys.hideCup),
          .HideCape = number(keys.hideCape),
          .WeaponLevel = number("weaponlevel"),
          .CnameX = data.Text(key("charname"))};
}

}  // namespace craterwind::avatar
