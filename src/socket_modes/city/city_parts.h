// Two plain parts of the city's manager: the defence zone's counts, which decide when its shield
// shows, and the guild-attack list, whose entry 0 is "Choose Guild".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/json.h"

namespace craterwind::socket_modes {

// Counted on every client from every fighter copy that enters or leaves the zone. Each change
// says whether the shield shows now, or nothing for no change.
class DefenceZone {
 public:
  int NumberOfDefenderReq = 1;
  int NumberOfDefender = 0;
  int NumberOfIntruder = 0;

  std::optional<bool> ShieldUp();
  std::optional<bool> ShieldDown();
  std::optional<bool> IntruderUp();
  std::optional<bool> IntruderDown();
};

class GuildAttackList {
 public:
  struct Entry {
    int id = 0;
    std::string name;
  };

  // From "AttackGuildListData": "Numlist", then "GuildName" + i and "GuildId" + i from 1. Read
  // whole before anything changes; the choice goes back to entry 0, so that the attack button
  // never sends an entry of the list before.
  void Rebuild(const net::Json& data);
  // The options that the drop-down shows.
  std::vector<std::string> Options() const;
  void Choose(int index) { Guildx = index; }
  // The chosen entry, unless it is entry 0 or none.
  const Entry* Chosen() const;
  int Guildx = 0;

 private:
  std::map<int, Entry> entries;  // ListofGuild and ListofGuildName, by entry index
};

}  // namespace craterwind::socket_modes
