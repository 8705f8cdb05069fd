/*
 * Decides which names, numbers, joins, kicks and starts are allowed, and words the refusal for the
 * player. An empty Refusal means yes, and a check stops at its first objection, so the order of
 * the tests picks the text. Names are tidied in place before they are measured, while rooms and
 * loadouts are only read.
 */
#include "battle_server/lobby/room_rules.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <initializer_list>

#include <fmt/core.h>

#include "battle_server/balance/battle_content.h"
#include "battle_server/referee.h"
#include "common/secrets.h"
#include "engine/core/error.h"
#include "engine/core/text.h"

namespace craterwind::battle_server {
namespace {

constexpr int shortestName = 3;
constexpr int longestUsername = 15;
constexpr int longestRoomName = 25;
constexpr std::size_t longestCharacterId = 64;
constexpr int largestWarRoom = 200;
constexpr int mostBots = 3;
constexpr int teamCount = 3;
constexpr int highestWeaponType = 5;

// The C library knows the letters of every script, given a Unicode locale.
locale_t UnicodeLocale() {
  // Made once, on first use, and kept for the whole run. Where C.UTF-8 is missing, the plain C
  // locale stands in, which is only sure of ASCII letters.
  static const locale_t locale = [] {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode != nullptr ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
  }();
  return locale;
}

std::u32string Lowered(std::string_view text) {
  std::u32string lowered;
  for (std::size_t offset = 0; offset < text.size();) {
    lowered.push_back(towlower_l(NextCharacter(text, offset), UnicodeLocale()));
  }
  return lowered;
}

bool IsLetterDigitOrBlank(char32_t character) {
  return iswalnum_l(character, UnicodeLocale()) != 0 || iswspace_l(character, UnicodeLocale()) != 0;
}

// Returns the length of what is left.
int Tidy(std::string& name) {
  name = std::string(Trim(name));
  SanitizeInputString(name);
  return Utf16Length(name);
}

struct Bounded {
  std::string_view name;
  int value;
  int min;
  int max;
};

Refusal CheckBounds(std::initializer_list<Bounded> values) {
  // Both limits are allowed values. A tag of 0 with limits 1 and 4 gives "Invalid tag 0.", and
  // later values are not looked at.
  for (const auto& [name, value, min, max] : values) {
    if (value < min || value > max) return fmt::format("Invalid {} {}.", name, value);
  }
  return std::nullopt;
}

Refusal CheckBots(const RoomDetails& room) {
  // Bot 0 has no mount, so it cannot be built; the second id matters from the second bot on.
  return CheckBounds({{"bot number", room.BotNumber, 0, mostBots},
                      {"bot id", room.BotId1, room.BotNumber > 0 ? 1 : 0, botIdCount - 1},
                      {"bot id", room.BotId2, room.BotNumber > 1 ? 1 : 0, botIdCount - 1}});
}

}  // namespace

void SanitizeInputString(std::string& text) {
  if (text.empty()) return;
  const std::size_t last = PreviousCharacter(text, text.size());
  // A copy, because NextCharacter moves its offset while `last` must still mark the cut. A final
  // U+00E9 stays; a final U+200B goes, and just that one character.
  std::size_t offset = last;
  if (NextCharacter(text, offset) >= 0x100) text.resize(last);
}

Refusal SanitizeUsername(std::string& username) {
  const int length = Tidy(username);
  if (length < shortestName) return "Username must be at least 3 letters long.";
  if (length > longestUsername) return "Username must be at most 15 letters long.";
  return std::nullopt;
}

Refusal SanitizeRoomName(std::string& roomName) {
  const int length = Tidy(roomName);
  if (length > longestRoomName) return "Room name must be at most 25 characters long.";
  if (length < shortestName) return "Room name must be at least 3 characters long.";
  // Lowered serves to split the bytes into characters; the room name itself keeps its case. An
  // empty name, which all_of would pass, has been refused for its length above.
  if (!std::ranges::all_of(Lowered(roomName), IsLetterDigitOrBlank)) {
    return "Room name may only contain letters and numbers.";
  }
  return std::nullopt;
}

Refusal SanitizePlayerCount(int count) {
  if (count < MINUMUM_PLAYERS || count > MAXIMUM_PLAYERS) return "Invalid player count.";
  return std::nullopt;
}

Refusal CheckCharacterId(std::string_view cid) {
  if (cid.empty() || cid.size() > longestCharacterId || cid.find('/') != std::string_view::npos) {
    return "Invalid character id.";
  }
  return std::nullopt;
}

// Characters are lowered one for one, so "ÄRA" matches "ära", but "STRASSE" does not match
// "Straße".
bool SameName(std::string_view a, std::string_view b) { return Lowered(a) == Lowered(b); }

Refusal CheckRoomValues(const RoomDetails& room) {
  if (SpawnPointCount(room.FightMode, room.ArenaId) == 0) {
    return fmt::format("Game mode {} has no map {}.", static_cast<int>(room.FightMode),
                       room.ArenaId);
  }
  if (room.Bot && room.FightMode == GameMode::Arena) {
    if (Refusal refusal = CheckBots(room)) return refusal;
  }
  constexpr int topLevel = guildLevelCount - 1;
  // A count is one more than the highest index, hence the minus ones: with one game scene, only
  // ScenId 0 passes. MaxPlayers runs from 1 to 200 in a war and from 1 to 8 elsewhere.
  return CheckBounds({{"scene", room.ScenId, 0, static_cast<int>(gameScenes.size()) - 1},
                      {"player count", room.MaxPlayers, MINUMUM_PLAYERS,
                       IsWar(room.FightMode) ? largestWarRoom : MAXIMUM_PLAYERS},
                      {"battle type", room.FightType, 0, battleTypeCount - 1},
                      {"guild level", room.OwnerLevel, 0, topLevel},
                      {"guild level", room.EnemyLevel, 0, topLevel},
                      {"building level", room.OwnerELevel, 0, topLevel},
                      {"building level", room.EnemyELevel, 0, topLevel}});
}

Refusal CheckLoadout(const Loadout& loadout) {
  for (const Weapon& weapon : loadout.weapons) {
    Refusal refusal = CheckBounds({{"weapon", weapon.gunId, 0, weaponCount - 1},
                                   {"weapon type", weapon.weaponType, 0, highestWeaponType},
                                   {"weapon level", weapon.weaponlevel, 0, weaponLevelCount - 1}});
    if (refusal) return refusal;
  }
  for (const int item : loadout.items) {
    // The battle looks an item's crater and reach up by its number.
    if (Refusal refusal = CheckBounds({{"item", item, 0, itemCount - 1}})) return refusal;
  }
  // Teams are numbered from 1, so teamCount itself is allowed. Tag 0 passes here, but CheckSeat
  // refuses it for a room that is not a war.
  return CheckBounds({{"team", loadout.team, 1, teamCount},
                      {"tag", loadout.tag, 0, battle_protocol::maxTagNumber},
                      {"mount", loadout.mount, 0, mountCount - 1}});
}

Refusal CheckSeat(const RoomDetails& room, const Loadout& loadout) {
  const int points = SpawnPointCount(room.FightMode, room.ArenaId);
  // With three spawn points, a war takes teams 1 to 3 and ignores the tag; other modes take tags 1
  // to 3 and ignore the team. Without spawn points the range is 1 to 0, which no number meets.
  if (IsWar(room.FightMode)) return CheckBounds({{"team", loadout.team, 1, points}});
  return CheckBounds({{"tag", loadout.tag, 1, points}});
}

Refusal OnJoinRoom(const RoomDetails* room, std::string_view password, const Member& joiner) {
  if (room == nullptr) return "Room does not exist.";
  // Tested before fullness, start and kicks, so a wrong password gets the same answer whatever the
  // state of the room.
  if (room->IsPassworded && !common::SecretsEqual(password, room->Password)) {
    return "Incorrect room password.";
  }
  if (room->IsFull()) return "Room is full.";
  if (room->IsLocked()) return "Room has already started.";
  if (room->IsKickedMember(joiner)) return "You are kicked from that room.";
  // Coming back would give it a fresh fighter that the backend knows nothing of.
  if (Contains(room->departed, joiner)) return "Room has already started.";
  return std::nullopt;
}

Refusal OnCanKickMember(const RoomDetails* room, const Member& kicker) {
  if (room == nullptr || !room->IsRoomHost(kicker)) return "Only host may kick.";
  // The host of the backend's room is merely whoever came first, and a kick in battle would count
  // as the victim's defeat.
  if (room->ordered || room->IsStarted) return "Kick failed.";
  return std::nullopt;
}

bool CanUseStartButton(const RoomDetails* room, const Member& member) {
  // Before the start only the host may press it; afterwards the host test no longer counts, until
  // the room locks.
  return room != nullptr && !room->IsLocked() && (room->IsStarted || room->IsRoomHost(member));
}

Refusal OnCanStartRoom(const RoomDetails* room, const Member& member) {
  if (room == nullptr) return "Room information is missing.";
  if (room->IsLocked()) return "Room has already started. Try another room.";
  if (!CanUseStartButton(room, member)) return "You are not the host of your current room.";
  if (room->MemberCount() < MINUMUM_PLAYERS) {
    return "There must be at least two players to start a game.";
  }
  // RoomScenes::Load picks the scene's name by this number, so it must lie within the table.
  if (!InRange(gameScenes, room->ScenId)) return "No scenes are specified as the game scene.";
  return std::nullopt;
}

// A started room stays on the list while it has a free place and is not locked. An emptied one
// drops off, though the registry may still hold it.
bool IsListed(const RoomDetails& room) {
  return room.MemberCount() > 0 && !room.IsFull() && !room.IsLocked();
}

}  // namespace craterwind::battle_server
