/*
 * Turns six backend events into the avatars walking about the camp. A spawn payload is read into
 * an Arrival, from which one walker object is built, dressed and turned to face its way. That
 * object is then reached by two keys: movement finds it by the session id registered with
 * Presence, changes of dress by the cid that it bears as its name. An event that finds no object
 * is dropped, so a spawn has to come before what changes it.
 */
#include "socket_modes/camp/camp_events.h"

#include "avatar/item_kind.h"
#include "avatar/look_reader.h"
#include "engine/scene/world.h"
#include "net/record.h"
#include "session/hub/menu_hub.h"
#include "session/names.h"
#include "session/presence/presence.h"
#include "socket_modes/camp/player_manager_mp.h"

namespace craterwind::socket_modes {
namespace {

using avatar::ItemKind;

constexpr int petCount = static_cast<int>(session::spetname.size());

avatar::Look ReadWalker(const net::Json& data) {
  avatar::Look look = avatar::ReadLook(data);
  look.GunId2 = data.Int("gunId2");
  look.WeaponType2 = data.Int("weaponType2");
  return look;
}

Vec2 ReadPosition(const net::Json& data) {
  const net::Json& position = data.At("position");
  return {position.Float("x"), position.Float("y")};
}

// Valid ids run from 0 to count - 1: with a count of 5, 4 passes while 5 and -1 fail, so an id
// that passes can index the table that the count came from.
int ReadId(const net::Json& data, std::string_view key, int count) {
  const int id = data.Int(key);
  if (id < 0 || id >= count) Fail("\"{}\" is out of range", key);
  return id;
}

int ReadMount(const net::Json& data, std::string_view key) {
  return ReadId(data, key, static_cast<int>(session::petname.size()));
}

// All of it is read before anything is built, so a bad payload leaves no half-made avatar.
struct Arrival {
  explicit Arrival(const net::Json& data)
      : id(data.Text("id")),
        cid(data.Text("cid")),
        guildName(data.Text("guildName")),
        guildPos(data.Text("GuildPos")),
        position(ReadPosition(data)),
        look(ReadWalker(data)),
        level(data.Int("level")),
        mount(ReadMount(data, "mount")),
        petId(ReadId(data, "petId", petCount)),
        facingRight(data.Bool("facingRight")) {
    // Required of every spawn, though only the own one uses any of them.
    for (const char* key : {"username", "roomId", "droomId", "arenaMode"}) data.At(key);
  }

  // Members are initialised in this declared order, whatever the order of the constructor's list.
  std::string id, cid, guildName, guildPos;
  Vec2 position;
  avatar::Look look;
  int level, mount, petId;
  bool facingRight;
};

}  // namespace

void CampEvents::OnCreate() {
  auto& link = Service<session::NetworkClient>();
  link.On("spawn", this, &CampEvents::Spawn);
  link.On("updatePosition", this, &CampEvents::UpdatePosition);
  link.On("UpdateFellow", this, &CampEvents::UpdateFellow);
  link.On("UpdateFellowM", this, &CampEvents::UpdateFellowM);
  link.On("UpdateFellowHideCape", this, &CampEvents::UpdateFellowHideCape);
  link.On("UpdateFellowHideCup", this, &CampEvents::UpdateFellowHideCup);
}

void CampEvents::Spawn(const net::Json& data) {
  const Arrival arrival(data);
  Object& object = GetRuntime().GetWorld().Instantiate("camp/walker", {arrival.position});
  // FindFellow looks the object up by this name; without it no change of dress would reach the
  // avatar.
  object.name = arrival.cid;
  auto& identity = object.Get<session::NetworkIdentity>();
  Service<session::Presence>().Register(arrival.id, identity);

  auto& figure = object.Get<avatar::CharManager>();
  figure.cid = arrival.cid;
  figure.CharName = arrival.look.CnameX;
  figure.GuildName = arrival.guildName;
  figure.PosName = arrival.guildPos;
  figure.IStart(arrival.mount, arrival.look, arrival.level, arrival.petId);

  auto& walker = object.Get<PlayerManagerMP>();
  walker.facingRight = arrival.facingRight;
  walker.FlipPlayer(arrival.facingRight);
  // Comes last, so that the hub is handed a figure already started. It gets the raw payload too,
  // as Arrival checks the room and user fields without keeping them.
  if (identity.IsControlling()) Service<session::MenuHub>().TakeOwnSpawn(data, figure);
}

void CampEvents::UpdatePosition(const net::Json& data) {
  const Ref<session::NetworkIdentity> identity = Service<session::Presence>().Find(data.Text("id"));
  if (!identity) return;
  data.Int("enumState");  // required, though unused
  const bool facing = data.Bool("facingRight");
  const Vec2 goal = ReadPosition(data);
  // The rotation is set at once, while the place is only a goal handed to the walker. Each field
  // has been read by the time anything is changed.
  identity->GetObject().angle = data.Float("tankRotation");
  identity->GetObject().Get<PlayerManagerMP>().StarWalkingAuto(goal, facing);
}

void CampEvents::UpdateFellow(const net::Json& data) {
  avatar::CharManager* fellow = FindFellow(data);
  if (fellow == nullptr) return;
  // The case below edits a copy, so a read that fails halfway leaves the avatar dressed as it was.
  // Fields that the case doesn't touch, such as HideCape, carry over into Redress.
  avatar::Look look = fellow->playerData->look;
  const int eid = data.Int("eid");
  switch (static_cast<ItemKind>(data.Int("class"))) {
    case ItemKind::Weapon:
      look.WeaponEnergyLevel = data.Int("elevel");
      look.GunId = eid;
      // The type is looked up by the item's id, not taken from the payload, so the two can't
      // disagree.
      look.WeaponType = At(session::WeaponAtype, eid);
      break;
    case ItemKind::Helmet:
      look.CupId = eid;
      break;
    case ItemKind::Armour:
      look.CharacterId = eid;
      break;
    case ItemKind::Cape:
      // A cape is dyed as hair is. A backend that leaves the colour out keeps the one shown.
      net::Fill(look.Capa_ItemId, data.Find("color"));
      look.CapaId = eid;
      break;
    case ItemKind::LongWeapon:
      look.GunId2 = eid;
      look.WeaponType2 = At(session::WeaponAtype, eid);
      break;
    case ItemKind::Hair:
      // Hair has to come with its colour, unlike the cape above.
      look.Hair_ItemId = data.Int("color");
      look.HeadId = eid;
      break;
    case ItemKind::Eyes:
      look.EyeId = eid;
      break;
    default:
      // Any other class of item leaves without a redress.
      return;
  }
  fellow->Redress(look);
}

void CampEvents::UpdateFellowM(const net::Json& data) {
  if (avatar::CharManager* fellow = FindFellow(data)) fellow->ReUpdateMount(ReadMount(data, "mid"));
}

void CampEvents::UpdateFellowHideCape(const net::Json& data) {
  if (avatar::CharManager* fellow = FindFellow(data)) {
    // Written straight into the stored look, so a later UpdateFellow, which starts from that look,
    // keeps the choice.
    fellow->playerData->look.HideCape = data.Int("HideCape");
    fellow->playerData->HideCapex();
  }
}

void CampEvents::UpdateFellowHideCup(const net::Json& data) {
  if (avatar::CharManager* fellow = FindFellow(data)) {
    // The payload's key has a capital U, unlike the event and the field; keys are matched by case.
    fellow->playerData->look.HideCup = data.Int("HideCUp");
    fellow->playerData->HideCupx();
  }
}

// Null if no root object bears that cid, or if the one that does has no CharManager; callers test
// for it before they read further.
avatar::CharManager* CampEvents::FindFellow(const net::Json& data) const {
  const Ref<Object> object = GetRuntime().GetWorld().FindRoot(data.Text("cid"));
  return object ? object->Find<avatar::CharManager>() : nullptr;
}

}  // namespace craterwind::socket_modes
