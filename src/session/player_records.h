// The records about other players that several screens send and read: the rows of the friend,
// guild-mate and search lists, and the payload that names one character.
#pragma once

#include <string>

#include "net/record.h"

namespace craterwind::session {

// One row of "/player/mylist", "/player/clan", "/player/search" and "/player/partner".
struct CListData {
  std::string _id;  // the character id
  std::string charName;
  int gender = 1;
  int level = 0;
  int Online = 0;  // 1 online
  std::string guildName;
  std::string guildId;
  int guildPosition = 0;  // into GuildPosName
  CRATERWIND_KEYS(_id, charName, gender, level, Online, guildName, guildId, guildPosition);
};

// Of the friend, proposal and invitation events.
struct ProposalData {
  std::string charId;
  CRATERWIND_KEYS(charId);
};

}  // namespace craterwind::session
