/*
 * Fills the hub's corner from one UserInfo, through the same small methods that can redraw the
 * face, the frame or the name alone.
 */
#include "session/hub/user_info_manager.h"

#include <algorithm>
#include <array>

#include "avatar/char_manager_pose.h"
#include "avatar/icons.h"

namespace craterwind::session {

void UserInfoManager::LoadStart(const UserInfo& user) {
  UserPanel->Show();
  ShieldImg->SetPicture(avatar::LevelShieldIcon(user.levelValue));
  ShowFace(user.look);
  ShowFrame(user.FrameId);
  LevelChar->SetText(std::to_string(user.levelValue));
  ShowName(user.nameValue);
  // A backend may ask for no more experience at the last level.
  const int needed = std::max(user.LevelMaxExp, 1);
  // As floats, since whole numbers would give 0 until the bar is full: 50 of 200 is 0.25. With 0
  // of 0, the divisor of 1 gives an empty bar, while the text still reads "0 / 0".
  ExpImage->SetSilently(static_cast<float>(user.LevelExp) / static_cast<float>(needed));
  ExpText->SetText(fmt::format("{} / {}", user.LevelExp, user.LevelMaxExp));
}

void UserInfoManager::ShowFace(const avatar::Look& look) const {
  avatar::ShowPortrait(*FaceTrans, look);
}

void UserInfoManager::ShowFrame(int frameId) const {
  constexpr std::array rings{"session/hub/ring", "session/hub/ring?main=#DDE6F5&gems=inline",
                             "session/hub/ring?main=gold&gems=inline"};
  // The plain ring is also the fallback for an id outside 0 to 2.
  FrameImg->SetPicture(AtOr(rings, frameId, rings.front()));
}

}  // namespace craterwind::session
