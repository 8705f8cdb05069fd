// A fighter's portrait, with its name, its bars and a cross for when it has fallen.
#pragma once

#include <string>

#include "avatar/look.h"
#include "engine/ui/slider.h"

namespace craterwind::fighter_presentation {

struct Face {
  avatar::Look look{};
  std::string NameChar{};
  int FrameId = 0;
  int Facing = 1;   // 2 looks to the left
  int Colorxx = 1;  // of the name tag: 1 red, 2 blue, 3 green, 4 yellow
};

// The template "battle_client/face". A tap opens the character's profile.
class IconFace final : public Behaviour {
 public:
  std::string cid;  // empty for a bot

  void LoadFace(const Face& face);
  void ReLoadFrame(int frameId);
  void HpDisplay(float hpPercent) { Slidea->Set(hpPercent); }
  void HpHeal(float hpPercent) { HpDisplay(hpPercent); }
  void HpDamagez(float hpPercent, bool isDied);
  void SpDisplay(float spPercent) { SlideSp->Set(spPercent); }
  void turnNumberValue(int value) { TurnNumber->SetText(std::to_string(value)); }
  void EkisShow();
  // The cross of a fall, hidden until then, as it pops in from `least` to `most` of its size.
  void NameAhead(float least, float most);

 private:
  void OnCreate() override;
  void viewProfile();

  Bound<Object> SpawnR{this, "SpawnR"};
  Bound<ui::Image> IconFrame{this, "IconFrame"};
  Bound<ui::Slider> Slidea{this, "Slidea"};
  Bound<ui::Slider> SlideSp{this, "SlideSp"};
  Bound<Object> Ekis{this, "Ekis"};
  Bound<ui::Text> NameTag{this, "NameTag"};
  Bound<ui::Text> TurnNumber{this, "TurnNumber"};
};

}  // namespace craterwind::fighter_presentation
