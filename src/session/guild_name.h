// The founding dialog's rule for a guild's name, which the backend holds a name to as well, so
// that a refusal reads the same from either side.
#pragma once

#include <string_view>

#include "engine/core/text.h"

namespace craterwind::session {

// What the backend names the holder of a land that no guild holds.
inline constexpr std::string_view unoccupiedLand = "[Unoccupied]";

// In UTF-16 units, as the dialog counts them.
inline constexpr int shortestGuildName = 5;

// What to tell the player; empty for a name that may be sent.
inline std::string_view GuildNameProblem(std::string_view name) {
  if (name.empty()) return "Guild Name Required!";
  if (Utf16Length(name) < shortestGuildName) return "Atleast 5 Characters!";
  return {};
}

}  // namespace craterwind::session
