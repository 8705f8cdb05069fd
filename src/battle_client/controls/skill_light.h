// The cool-down on the button of a weapon's or a mount's special.
#pragma once

#include "engine/core/text.h"
#include "engine/draw/foreshow.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::battle_client {

class SkillLight final : public Behaviour {
 public:
  // Its count is empty until the special is first used, and then ticks every second.
  void OnCreate() override { skillCount->NameTypeAhead(Foreshow::countCharacters); }
  void SetPicture(std::string_view picture) { skillImg->SetPicture(picture); }
  // Names ahead (Foreshow) that picture where the special's own shows, as another weapon's, on
  // its button pressed and let go.
  void NamePictureAhead(std::string_view picture) {
    const std::string shown = skillImg->PictureName();
    skillImg->SetPicture(picture);
    if (auto* button = GetObject().Find<ui::Button>()) {
      button->RehearseLooks();
    } else {
      static_cast<ui::Widget&>(*skillImg).NameAhead();
    }
    skillImg->SetPicture(shown);
  }
  void Lock() { Paint(1, {}); }
  void Beep(float seconds, float whole) { Paint(1 / whole * seconds, Shortest(seconds)); }
  void Clear() { Paint(0, {}); }

 private:
  void Paint(float fill, std::string count) {
    skillCover->SetFill(fill);
    skillCount->SetText(std::move(count));
  }

  Bound<ui::Image> skillImg{this, "skillImg"};
  Bound<ui::Image> skillCover{this, "skillCover"};
  Bound<ui::Text> skillCount{this, "skillCount"};
};

}  // namespace craterwind::battle_client
