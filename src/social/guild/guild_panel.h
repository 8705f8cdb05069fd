// What the own guild's panel shares between its files: tabs, texts and the records its requests
// carry. Not for other screens.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/error.h"
#include "net/record.h"
#include "session/guild_ranks.h"
#include "session/names.h"

namespace craterwind::social::guild_panel {

namespace rank = session::guild;

inline constexpr int membersTab = 0;
inline constexpr int donationsTab = 3;
inline constexpr int applicantsTab = 4;
inline constexpr int settingsTab = 5;

inline Color Online() { return Color::FromUnit(0.078431375f, 1, 0.078431375f); }
inline Color Offline() { return Color::FromUnit(1, 0, 0); }
inline constexpr float labelAlpha = 0.78431374f;

// The names of the flag's choices, as the two drop-downs offer them.
inline constexpr std::string_view backgrounds[] = {"Scarlet", "Royal", "Forest", "Violet", "Amber"};
inline constexpr std::string_view icons[] = {"Star", "Gem", "Orb", "Cross", "Flame"};
// The facility tab's texts by facility: guild, store, training ground, smithy.
inline constexpr std::string_view facilityNames[] = {"Guild", "Store", "Training Ground", "Smithy"};

// What the member, kick, leader and quit events carry.
struct GuildCharge {
  std::string CharId;
  CRATERWIND_KEYS(CharId);
};
struct ClanWord {
  std::string magicWord, cid;
  CRATERWIND_KEYS(magicWord, cid);
};
struct ApplyData {
  std::string cidg;
  CRATERWIND_KEYS(cidg);
};
// The notice and the description, each sent as one.
struct GuildNoti {
  std::string NotificationMsg;
  CRATERWIND_KEYS(NotificationMsg);
};
// The rank titles, the leader's first.
struct GuildDataTitle {
  std::string LeaderName, ViceLeaderName, ChampionName, KnightrName, WarlordName, WarriorrName,
      VeteranName, RecruitName;
  CRATERWIND_KEYS(LeaderName, ViceLeaderName, ChampionName, KnightrName, WarlordName, WarriorrName,
                  VeteranName, RecruitName);
};
struct DonateInfo {
  int gems = 0, DataUps = 0;
  CRATERWIND_KEYS(gems, DataUps);
};

inline std::string Title(int position) {
  return std::string(AtOr(session::GuildPosName, position));
}
inline constexpr std::string_view noNotice = "No notice yet.";
inline std::string Lv(int level) { return fmt::format("Lv.{}", level); }

// One member of "GetMember", read whole before anything is drawn.
struct MemberRow {
  std::string name, id, status, title;
  int contribution = 0, level = 0, statusInt = 0, position = 0;
};

}  // namespace craterwind::social::guild_panel
