// The screen on which a new player names a character and picks its gender.
#pragma once

#include "engine/ui/input_field.h"
#include "session/hub/request_lock.h"

namespace craterwind::session {

class CreateCharMan : public Behaviour {
 private:
  void OnCreate() override;
  void OnStart() override;
  void LoadGirl();
  void LoadBoy();
  void ChooseGender(int gender);
  void CreateAccount();
  void NameError();
  void GiveUp();

  Bound<ui::InputField> CharName{this, "nameField"};
  Bound<ui::Text> ErrorText{this, "errorText"};
  Bound<ui::Button> CreateBtn{this, "createBtn"};
  Bound<ui::Toggle> GirlBtn{this, "girlBtn"};
  Bound<ui::Toggle> BoyBtn{this, "boyBtn"};
  Bound<RequestLock> BlockPanel{this, "blockPanel"};
  Bound<Object> CharPose{this, "preview"};
  int GenderType = 0;
};

}  // namespace craterwind::session
