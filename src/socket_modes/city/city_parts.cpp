/*
 * Turns the zone's two shared counts into shield changes, and the backend's guild list into a
 * choice. Each count method answers only when its step sets the shield. Rebuild fills the entries,
 * Options lists them, and Chosen looks up Guildx.
 */
#include "socket_modes/city/city_parts.h"

#include "engine/core/error.h"

namespace craterwind::socket_modes {

std::optional<bool> DefenceZone::ShieldUp() {
  ++NumberOfDefender;
  if (NumberOfDefender >= NumberOfDefenderReq && NumberOfIntruder == 0) return true;
  return std::nullopt;
}

std::optional<bool> DefenceZone::ShieldDown() {
  // Falling below the requirement is not enough: with NumberOfDefenderReq at 2, going from 2 to 1
  // changes nothing, and 1 to 0 answers false.
  if (--NumberOfDefender == 0) return false;
  return std::nullopt;
}

// An intruder who enters does not lower a shield that stands.
std::optional<bool> DefenceZone::IntruderUp() {
  ++NumberOfIntruder;
  return std::nullopt;
}

std::optional<bool> DefenceZone::IntruderDown() {
  if (--NumberOfIntruder == 0 && NumberOfDefender >= NumberOfDefenderReq) return true;
  return std::nullopt;
}

void GuildAttackList::Rebuild(const net::Json& data) {
  const int count = data.Int("Numlist");
  constexpr int longest = 200;
  if (count < 0 || count > longest) Fail("\"Numlist\" is out of range");
  std::map<int, Entry> read{{0, {.id = 0, .name = "DefaultName"}}};
  for (int i = 1; i <= count; ++i) {
    const std::string at = std::to_string(i);
    std::string name = data.Text("GuildName" + at);
    read[i] = {.id = data.Int("GuildId" + at), .name = std::move(name)};
  }
  entries = std::move(read);
  Guildx = 0;
}

std::vector<std::string> GuildAttackList::Options() const {
  std::vector<std::string> options;
  // Keys run from 0 without gaps and the map walks them in order, so an option's position is its
  // entry's key.
  for (const auto& [index, entry] : entries)
    options.push_back(index == 0 ? "Choose Guild" : entry.name);
  return options;
}

const GuildAttackList::Entry* GuildAttackList::Chosen() const {
  const auto found = entries.find(Guildx);
  // Entry 0 is in the map, so its index is refused here. The pointer lasts only until the next
  // Rebuild.
  if (Guildx <= 0 || found == entries.end()) return nullptr;
  return &found->second;
}

}  // namespace craterwind::socket_modes
