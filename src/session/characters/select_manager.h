// The screen on which a player with several characters chooses one.
#pragma once

#include <string>

#include "avatar/look.h"
#include "engine/ui/button.h"
#include "net/json.h"
#include "session/hub/request_lock.h"

namespace craterwind::session {

// One row of "SelectionChar".
struct CharacterRow {
  int id = 0;
  std::string name;
  int level = 0;
  int mount = 0;
  int petId = 0;
  avatar::Look look;
};

// The template "session/character_slot".
class SlotCharacter : public Behaviour {
 public:
  int AccountId = 0;  // the character's id, in spite of the name
  Bound<ui::Button> SelectBtn{this, "selectBtn"};

  void loadStart(const CharacterRow& row);
  void SelectThis() { SetSelected(true); }
  void UnSelectThis() { SetSelected(false); }

 private:
  void SetSelected(bool selected);

  Bound<Object> Focus{this, "focus"};
  Bound<Object> CharPose{this, "pose"};
  Bound<ui::Text> nameText{this, "nameText"};
  Bound<ui::Text> levelText{this, "levelText"};
};

class SelectManager : public Behaviour {
 private:
  void OnCreate() override;
  void OnStart() override;
  void ShowCharacters(const net::Json& data);
  void AccountIdx(SlotCharacter& slot);
  void UnBlock();
  void AskForList();
  void LetsGoIn();
  void GiveUp();

  Bound<ui::Widget> ContentTrans{this, "slots"};
  Bound<RequestLock> BlockPanel{this, "blockPanel"};
  Bound<ui::Button> LetsGoBtn{this, "letsGoBtn"};
  Ref<SlotCharacter> CurrentSelected;
  int AccountId = 0;
  bool AlreadyGo = false;
};

}  // namespace craterwind::session
