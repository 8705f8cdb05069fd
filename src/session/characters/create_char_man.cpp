#include "session/characters/create_char_man.h"

#include "avatar/char_manager_pose.h"
#include "session/character_name.h"
#include "session/network_client.h"

namespace craterwind::session {
namespace {

// The previews show what a fighter may become, not what a new one wears.
struct Preview {
  int eyes, hair, color, armor, weapon, mount;
};
constexpr Preview girl{.eyes = 2, .hair = 37, .color = 3, .armor = 104, .weapon = 2, .mount = 4};
constexpr Preview boy{.eyes = 1, .hair = 20, .color = 4, .armor = 86, .weapon = 8, .mount = 5};

avatar::Look LookOf(const Preview& preview, int gender) {
  return {.GenderId = gender,
          .EyeId = preview.eyes,
          .HeadId = preview.hair,
          .Hair_ItemId = preview.color,
          .CupId = preview.armor,
          .CharacterId = preview.armor,
          .CapaId = 1,
          .Capa_ItemId = preview.color,
          .GunId = preview.weapon,
          .WeaponType = 1,
          .WeaponLevel = 0};
}

}  // namespace

void CreateCharMan::OnCreate() {
  GirlBtn->changed.Connect(this, [this](bool) { LoadGirl(); });
  BoyBtn->changed.Connect(this, [this](bool) { LoadBoy(); });
  CreateBtn->clicked.Connect(this, &CreateCharMan::CreateAccount);
  Service<NetworkClient>().On("NameNotAvailble", this, &CreateCharMan::NameError);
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
  const Preview& preview = gender == avatar::female ? girl : boy;
  avatar::ShowFigure(*CharPose, LookOf(preview, gender), preview.mount);
}

void CreateCharMan::CreateAccount() {
  const std::string_view problem = NameProblem(CharName->GetText());
  ErrorText->SetText(std::string(problem));
  if (!problem.empty()) return;
  CreateBtn->SetInteractable(false);
  BlockPanel->Show();
  Service<NetworkClient>().Emit("CreateCharacter",
                                CharMandata{.cname = CharName->GetText(), .cgender = GenderType});
}

void CreateCharMan::NameError() {
  CreateBtn->SetInteractable(true);
  ErrorText->SetText("Name Is Not Available!");
  BlockPanel->Hide();
}

}  // namespace craterwind::session
