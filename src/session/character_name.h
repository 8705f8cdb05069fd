// The client's rule for a character's name, at creation and at a change.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/text.h"
#include "net/record.h"

namespace craterwind::session {

// The payload of "CreateCharacter" and "ChangeName".
struct CharMandata {
  std::string cname;
  int cgender = 0;
  CRATERWIND_KEYS(cname, cgender);
};

// In UTF-16 units; the backend holds a name to the same bounds.
inline constexpr int shortestCharacterName = 6;
inline constexpr int longestCharacterName = 14;

// What to tell the player; empty for a name that may be sent.
inline std::string_view NameProblem(std::string_view name) {
  const int length = Utf16Length(name);
  if (length == 0) return "Enter Name!";
  if (length < shortestCharacterName) return "Atleast 6 Characters  ";
  if (length > longestCharacterName) return "14 Characters Only";
  return {};
}

}  // namespace craterwind::session
