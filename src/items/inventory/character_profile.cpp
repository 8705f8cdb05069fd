/*
 * Shows a character from a kept copy of its inventory: the worn pieces in their slots, the posed
 * figure and the stat totals. Load stores the copy first, because the helpers it then calls read
 * it, and SwitchStat later redraws from that same copy. Battle items take another path: they
 * arrive from the hub and the network, and Load does not touch them.
 */
#include "items/inventory/character_profile.h"

#include "avatar/char_manager_pose.h"
#include "avatar/icons.h"
#include "battle_protocol/vocabulary.h"
#include "engine/scene/assets.h"
#include "items/widgets/stat_rows.h"
#include "session/hub/menu_hub.h"
#include "session/names.h"
#include "session/network_client.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

// Tells which object holds each kind. Mounts are not here, as LoadHolders fills MountPos from
// MountId.
constexpr std::pair<Kind, std::string_view> holderIds[] = {
    {Kind::Weapon, "WeaponPos"}, {Kind::Helmet, "HelmitPos"},   {Kind::Armour, "ArmorPos"},
    {Kind::Cape, "CapaPos"},     {Kind::Ring, "RingPos"},       {Kind::Earring, "EarPos"},
    {Kind::Necklace, "NeckPos"}, {Kind::LongWeapon, "LongPos"}, {Kind::WeddingRing, "WeddingPos"},
    {Kind::Frame, "FramePos"},   {Kind::Hair, "HairPos"},       {Kind::Eyes, "EyePos"},
};

// Screen units to the world unit: a rider needs more room, and a pet beside the figure more
// still, or it stands under the column of slots on the left.
constexpr float unitOnFoot = 96;
constexpr float unitMounted = 68;
constexpr float unitOnFootWithPet = 78;
constexpr float unitMountedWithPet = 56;

}  // namespace

void CharacterProfile::OnCreate() {
  for (const auto& [kind, id] : holderIds) {
    auto& slot = GetObject().Part<EquipmentSlot>(id);
    holders.emplace_back(kind, slot);
    slot.clicked.Connect(this, [this, &slot] { clicked.Emit(slot.GetItem()); });
    slot.doubleClicked.Connect(this, [this, &slot] { doubleClicked.Emit(slot.GetItem()); });
  }
  switchBtn->clicked.Connect(this, &CharacterProfile::SwitchStat);
  statTab->changed.Connect(this, [this](bool) { OpenStat(); });
  battleTab->changed.Connect(this, [this](bool) { OpenBattleItem(); });

  // A spawn sets each battle slot, while BItemChange replaces one.
  Service<session::MenuHub>().ownSpawn.Connect(this, [this](const net::Json& spawn) {
    for (int slot = 1; slot <= battle_protocol::itemSlotCount; ++slot) {
      ShowBattleItem(slot, spawn.Int(fmt::format("Equipment{}", slot)));
    }
  });
  Service<session::NetworkClient>().On("BItemChange", this, [this](const net::Json& data) {
    ShowBattleItem(data.Int("Slot"), data.Int("NewItem"));
  });
}

void CharacterProfile::Load(const Inventory& newInventory) {
  inventory = newInventory;
  nameTxt->SetText(inventory.charname);
  guildTxt->Show(!inventory.GuildName.empty());
  guildTxt->SetText(
      fmt::format("{}  {}", inventory.GuildName, AtOr(session::GuildPosName, inventory.GuildPos)));
  levelTxt->SetText(std::to_string(inventory.level));
  levelShield->SetPicture(avatar::LevelShieldIcon(inventory.level));
  LoadHolders();
  LoadCharacter();
  totalStat();
}

void CharacterProfile::ShowKnown(const std::string& name, int level) {
  nameTxt->SetText(name);
  guildTxt->Hide();
  levelTxt->SetText(level > 0 ? std::to_string(level) : "");
  levelShield->SetPicture(avatar::LevelShieldIcon(level));
}

void CharacterProfile::LoadHolders() {
  for (const auto& [kind, slot] : holders) {
    Item piece = inventory.worn[kind];
    // The piece is a copy, so the gender lent to the eyes for drawing does not reach the
    // inventory.
    if (kind == Kind::Eyes) piece.Gender = inventory.gender;
    piece.Worn() ? slot->LoadStart(piece) : slot->LoadEmpty();
  }
  const Outfit& worn = inventory.worn;
  worn.MountId > 0 ? MountPos->LoadMount(worn.MountId, worn.MountLevel) : MountPos->LoadEmpty();
}

void CharacterProfile::LoadCharacter() {
  avatar::Look look;
  inventory.Dress(look, WeaponSwitch);
  const int mount = inventory.worn.MountId;
  const int pet = inventory.worn.PetId;
  // Skips the rebuild when the figure would come out the same, as after a reload that altered only
  // the bag. posed starts empty and so differs from any tuple, which makes the first call draw.
  if (posed == std::tuple(look, mount, pet)) return;
  posed = {look, mount, pet};
  // A mount with a pet gives 56, a mount alone 68, a pet alone 78 and neither 96.
  CharacterEquip->unit = mount > 0 ? (pet > 0 ? unitMountedWithPet : unitMounted)
                                   : (pet > 0 ? unitOnFootWithPet : unitOnFoot);
  avatar::ShowFigure(CharacterEquip->GetObject(), look, mount, pet);
}

void CharacterProfile::totalStat() {
  ShowTotals(*totalRows, TotalStats(Service<session::SyncedConfig>(), inventory.level,
                                    inventory.worn, WeaponSwitch));
  switchBtn->SetLabel(WeaponSwitch == Kind::Weapon ? "Primary" : "Long range");
  // Stays usable while the long weapon is chosen, even if its slot is empty: WeaponSwitch outlives
  // a Load, and a player who took that weapon off must still get back to the primary.
  switchBtn->SetInteractable(WeaponSwitch == Kind::LongWeapon ||
                             inventory.worn[Kind::LongWeapon].Occupied());
}

void CharacterProfile::SwitchStat() {
  WeaponSwitch = WeaponSwitch == Kind::Weapon ? Kind::LongWeapon : Kind::Weapon;
  LoadCharacter();
  totalStat();
}

// The handlers of both tabs ignore the toggle's new value and end here, so a tap on the open tab
// turns it back on and one panel stays visible.
void CharacterProfile::ShowSide(bool stats) {
  statTab->SetSilently(stats);
  battleTab->SetSilently(!stats);
  StatPanel->Show(stats);
  BattlePanel->Show(!stats);
}

void CharacterProfile::ShowBattleItem(int slot, int id) {
  // The slot may come straight from a message, and only 1 to itemSlotCount are filled from a
  // spawn.
  if (slot < 1 || slot > battle_protocol::itemSlotCount) return;
  const std::string picture = fmt::format("fighter/skill/item_{}", id);
  BattlePanel->Part<ui::Image>(fmt::format("battleItem{}", slot))
      .SetPicture(GetRuntime().GetAssets().HasPicture(picture) ? picture : "");
}

}  // namespace craterwind::items
