// The hub's corner with the own portrait, name, level and experience.
#pragma once

#include <string>

#include "avatar/look.h"
#include "engine/ui/slider.h"

namespace craterwind::session {

struct UserInfo {
  avatar::Look look;
  int FrameId = 0;
  std::string nameValue;
  int levelValue = 0;
  // Counted against LevelMaxExp for the bar, so it is the progress within the level.
  int LevelExp = 0;
  // May be 0: the bar then divides by 1, but the text shows it as it is.
  int LevelMaxExp = 0;
};

// Keeps no copy of the UserInfo: a later change shows only once LoadStart or the method for that
// part is called again.
class UserInfoManager : public Behaviour {
 public:
  void LoadStart(const UserInfo& user);
  void ShowFace(const avatar::Look& look) const;
  // 0 is the plain ring.
  void ShowFrame(int frameId) const;
  void ShowName(std::string name) const { NameChar->SetText(std::move(name)); }

 private:
  Bound<Object> UserPanel{this, "UserPanel"};
  Bound<Object> FaceTrans{this, "FaceTrans"};
  Bound<ui::Image> FrameImg{this, "FrameImg"};
  Bound<ui::Image> ShieldImg{this, "ShieldImg"};
  Bound<ui::Text> LevelChar{this, "LevelChar"};
  Bound<ui::Text> NameChar{this, "NameChar"};
  Bound<ui::Text> ExpText{this, "ExpText"};
  Bound<ui::Slider> ExpImage{this, "ExpImage"};
};

}  // namespace craterwind::session
