#include "session/characters/create_char_man.h"

#include "avatar/char_manager_pose.h"
#include "session/character_name.h"
#include "session/network_client.h"

namespace craterwind::session {
namespace {

// A new fighter as the backend makes it (the patterns NewGirl and NewBoy of its character table):
// the preview shows what the player will wear on arrival, on foot, with the helmet put away.
struct Starter {
  int eyes, hair, color, armor, weapon, weaponType;
};
constexpr Starter girl{.eyes = 2, .hair = 37, .color = 3, .armor = 2, .weapon = 2, .weaponType = 4};
constexpr Starter boy{.eyes = 1, .hair = 20, .color = 4, .armor = 1, .weapon = 8, .weaponType = 5};

avatar::Look LookOf(const Starter& starter, int gender) {
  return {.GenderId = gender,
          .EyeId = starter.eyes,
          .HeadId = starter.hair,
          .Hair_ItemId = starter.color,
          .CupId = starter.armor,
          .CharacterId = starter.armor,
          .CapaId = 1,
          .Capa_ItemId = starter.color,
          .GunId = starter.weapon,
          .WeaponType = starter.weaponType,
          .HideCup = 1,
          .WeaponLevel = 0};
}

}  // namespace

void CreateCharMan::OnCreate() {
  GirlBtn->changed.Connect(this, [this](bool) { LoadGirl(); });
  BoyBtn->changed.Connect(this, [this](bool) { LoadBoy(); });
  CreateBtn->clicked.Connect(this, &CreateCharMan::CreateAccount);
  Service<NetworkClient>().On("NameNotAvailble", this, &CreateCharMan::NameError);
  BlockPanel->unanswered.Connect(this, &CreateCharMan::GiveUp);
}

void CreateCharMan::OnStart() {
  LoadGirl();
  CharName->Focus();
}

void CreateCharMan::LoadGirl() { ChooseGender(avatar::female); }
void CreateCharMan::LoadBoy() { ChooseGender(avatar::male); }

void CreateCharMan::ChooseGender(int gender) {
  GenderType = gender;
  GirlBtn->SetSilently(gender == avatar::female);
  BoyBtn->SetSilently(gender == avatar::male);
  avatar::ShowFigure(*CharPose, LookOf(gender == avatar::female ? girl : boy, gender),
                     avatar::noMount);
}

void CreateCharMan::CreateAccount() {
  const std::string_view problem = NameProblem(CharName->GetText());
  ErrorText->SetText(std::string(problem));
  if (!problem.empty()) return;
  CreateBtn->SetInteractable(false);
  // Sent again after a give-up, the backend answers it as the first, so it stays one character.
  BlockPanel->Ask("CreateCharacter",
                  CharMandata{.cname = CharName->GetText(), .cgender = GenderType});
}

void CreateCharMan::NameError() {
  CreateBtn->SetInteractable(true);
  ErrorText->SetText("Name Is Not Available!");
  BlockPanel->Release();
}

// The form's own line says it, under the name that may be sent again, in place of the lock's word.
void CreateCharMan::GiveUp() {
  BlockPanel->Release();
  CreateBtn->SetInteractable(true);
  ErrorText->SetText("No Answer! Try Again");
}

}  // namespace craterwind::session
