#include "session/characters/select_manager.h"

#include "avatar/char_manager_pose.h"
#include "session/network_client.h"

namespace craterwind::session {
namespace {

struct CharacterSelecA {
  int CharID = 0;
  CRATERWIND_KEYS(CharID);
};

CharacterRow ReadRow(const net::Json& data, int row) {
  const auto number = [&](std::string_view key) { return data.Int(fmt::format("{}{}", key, row)); };
  number("Country_");  // required, though unused
  return {.id = number("Id_"),
          .name = data.Text(fmt::format("Name_{}", row)),
          .level = number("Level_"),
          .mount = number("Mount_"),
          .petId = number("PetId_"),
          .look = {.GenderId = number("Gender_"),
                   .EyeId = number("eyeId_"),
                   .HeadId = number("hairId_"),
                   .Hair_ItemId = number("hairColor_"),
                   .CupId = number("cupId_"),
                   .CharacterId = number("dressId_"),
                   .CapaId = number("capaId_"),
                   .Capa_ItemId = number("capaColor_"),
                   .GunId = number("gunId_"),
                   .WeaponType = number("Wtype_")}};
}

}  // namespace

void SlotCharacter::loadStart(const CharacterRow& row) {
  AccountId = row.id;
  nameText->SetText(row.name);
  levelText->SetText(fmt::format("Level {}", row.level));
  avatar::ShowFigure(*CharPose, row.look, row.mount, row.petId);
}

void SlotCharacter::SetSelected(bool selected) {
  SelectBtn->SetInteractable(!selected);
  Focus->Show(selected);
}

void SelectManager::OnCreate() {
  LetsGoBtn->clicked.Connect(this, &SelectManager::LetsGoIn);
  BlockPanel->unanswered.Connect(this, [this] {
    if (AlreadyGo) return GiveUp();
    AskForList();
  });
  Service<NetworkClient>().On("SelectionChar", this, &SelectManager::ShowCharacters);
}

void SelectManager::OnStart() {
  LetsGoBtn->SetInteractable(false);
  AskForList();
}

// The screen has nothing to show or choose without its list, so a list that does not come is
// asked for again.
void SelectManager::AskForList() { BlockPanel->Ask("SelectCharacter"); }

void SelectManager::UnBlock() { BlockPanel->Release(); }

void SelectManager::ShowCharacters(const net::Json& data) {
  // Every row is read before the list changes.
  const int count = data.Int("ListMax");
  std::vector<CharacterRow> rows;
  for (int i = 0; i < count; ++i) rows.push_back(ReadRow(data, i));
  ContentTrans->Clear();
  for (const CharacterRow& row : rows) {
    auto& slot = ContentTrans->Append<SlotCharacter>("session/character_slot");
    slot.loadStart(row);
    slot.SelectBtn->clicked.Connect(this, [this, slot = Ref(slot)] { AccountIdx(*slot); });
  }
  UnBlock();
}

void SelectManager::AccountIdx(SlotCharacter& slot) {
  if (CurrentSelected) CurrentSelected->UnSelectThis();
  slot.SelectThis();
  CurrentSelected = slot;
  AccountId = slot.AccountId;
  LetsGoBtn->SetInteractable(AccountId != 0 && !AlreadyGo);
}

void SelectManager::LetsGoIn() {
  // Whoever calls it, nothing goes out without a chosen character, nor a second time.
  if (AccountId == 0 || AlreadyGo) return;
  AlreadyGo = true;
  LetsGoBtn->SetInteractable(false);
  // Sent again after a give-up, the backend answers it with the character it took the first time.
  BlockPanel->Ask("signInSelect", CharacterSelecA{AccountId});
}

void SelectManager::GiveUp() {
  BlockPanel->Release();
  AlreadyGo = false;
  LetsGoBtn->SetInteractable(AccountId != 0);
}

}  // namespace craterwind::session
