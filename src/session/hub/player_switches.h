// The four on/off settings of the player.
#pragma once

#include <string_view>

#include "engine/device/settings.h"

namespace craterwind::session {

// Their keys in the stored settings.
namespace switches {
inline constexpr std::string_view guildInvites = "InviteG";
inline constexpr std::string_view otherInvites = "InviteNG";
inline constexpr std::string_view vibration = "Vibrate";
inline constexpr std::string_view trumpetBanners = "Trumpet";
}  // namespace switches

// Off is stored as 1, so that a missing key means on.
inline bool IsSwitchedOn(const Settings& settings, std::string_view key) {
  return settings.GetInt(key) != 1;
}

inline void StoreSwitch(Settings& settings, std::string_view key, bool on) {
  settings.SetInt(key, on ? 0 : 1);
}

}  // namespace craterwind::session
