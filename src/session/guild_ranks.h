// Who in a guild may do what: the one set of rank rules, which the guild screens use to offer a
// tool and the backend to allow it. Ranks are the numbers of GuildPosName, 3 (Recruit) to 10 (the
// leader); 0 is no guild.
#pragma once

#include <string_view>

namespace craterwind::session::guild {

inline constexpr int recruit = 3;
inline constexpr int veteran = 4;
inline constexpr int captain = 5;
inline constexpr int major = 6;
inline constexpr int colonel = 7;
inline constexpr int majorGeneral = 8;
inline constexpr int lieutenantGeneral = 9;
inline constexpr int leader = 10;
inline constexpr int highestLevel = 5;         // the guild and each facility
inline constexpr int mostDonated = 1'000'000;  // gems given to the treasury at once

// A guild id is a decimal integer above 0; "0", like an empty id, is none.
constexpr bool IsGuild(std::string_view gid) { return !gid.empty() && gid != "0"; }

// Promoting, demoting, kicking, and handing over for the leader.
constexpr bool MayManage(int own) { return own >= majorGeneral && own <= leader; }
constexpr bool MayPromote(int own, int target) {
  return MayManage(own) && target >= recruit && target < own && target <= majorGeneral;
}
constexpr bool MayDemote(int own, int target) {
  return MayManage(own) && target < own && target >= veteran;
}
constexpr bool MayKick(int own, int target) {
  return MayManage(own) && target >= recruit && target < own;
}
constexpr bool MayHandOver(int own, int target) {
  return own == leader && target >= recruit && target <= lieutenantGeneral;
}
// Seeing, accepting and rejecting applicants.
constexpr bool MayAccept(int own) { return own >= colonel && own <= leader; }
// Upgrading the facilities and changing the flag.
constexpr bool MayRunHall(int own) { return MayManage(own); }
// Opening an attack on a land and buying its war's caravans from the treasury.
constexpr bool MayDeclareWar(int own) { return MayManage(own); }
constexpr bool MayResign(int own) { return own >= veteran && own <= lieutenantGeneral; }
// The leader hands the guild over first, unless nobody else is left in it.
constexpr bool MayQuit(int own, int members) { return own != leader || members <= 1; }

// How many may hold each rank at once; 0 is no limit.
constexpr int Seats(int rank) {
  switch (rank) {
    case lieutenantGeneral:
      return 1;
    case majorGeneral:
      return 2;
    case colonel:
      return 3;
    case major:
      return 4;
    case captain:
      return 6;
    default:
      return 0;
  }
}

// The words typed to confirm.
inline constexpr std::string_view leadershipWord = "LEADERSHIP";
inline constexpr std::string_view resignWord = "RESIGN";
inline constexpr std::string_view quitWord = "QUIT";

}  // namespace craterwind::session::guild
