// Guilds: finding and founding one, applying and accepting, the ranks, the treasury, the
// facilities, the flag and the log. Who may do what is session/guild_ranks.h; the guilds
// themselves are the world's GuildBook, which the boards seed and rank.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "practice/feature.h"
#include "practice/repeats.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {

struct Guild;

class Guilds : public Feature {
 public:
  explicit Guilds(Backend& backend);

  // A gift of gems to the giver's guild, once it is paid.
  Signal<Player&> gifted;

  static constexpr int longestName = 20;
  static constexpr int mostApplicants = 50;
  static constexpr int logKept = 50;
  static constexpr int mostListed = 100;  // guilds that the hall and a search list
  static constexpr int mostDonated = session::guild::mostDonated;
  static constexpr int flagChoices = 5;      // backgrounds, and icons
  static constexpr int longestNotice = 120;  // in characters
  static constexpr int longestPromo = 200;
  static constexpr int longestTitle = 20;

  // The wealth that takes a facility (0 guild, 1 store, 2 training ground, 3 smithy) from that
  // level to the next.
  static int UpgradeCost(int facility, int level);
  // The members that a guild of that level holds; 0 out of range.
  int MemberCap(int level);

  // The guild of a character; null for none.
  Guild* GuildOf(const Character& character);
  // Puts a line at the head of the guild's log, which keeps the last `logKept`.
  static void Note(Guild& guild, std::string line);

 private:
  // A line that the guild's screens show as it is: whole UTF-8, no control characters, and within
  // the length; trimmed.
  static std::optional<std::string> Line(std::string_view text, int longest);
  // The guild of the actor, or null after telling it so.
  Guild* OwnGuild(Player& player);
  // As OwnGuild, without getting the book, so that the commit does not compare it: for a request
  // that only reads the guild.
  const Guild* LookAtOwnGuild(Player& player);
  // The actor's guild and a member of it named by the payload, or null after refusing.
  Character* MemberNamed(Player& player, const Guild& guild, const net::Json& data,
                         std::string_view key);

  void Open(Player& player, const net::Json& data);
  void Create(Player& player, const net::Json& data);
  void Apply(Player& player, const net::Json& data);
  void Applicants(Player& player);
  void Accept(Player& player, const net::Json& data);
  void Reject(Player& player, const net::Json& data);
  void Members(Player& player, const net::Json& data);
  void Promote(Player& player, const net::Json& data, int step);
  void Kick(Player& player, const net::Json& data);
  void HandOver(Player& player, const net::Json& data);
  void Resign(Player& player, const net::Json& data);
  void Quit(Player& player, const net::Json& data);
  void Log(Player& player);
  void Donate(Player& player, const net::Json& data);
  void Upgrade(Player& player, const net::Json& data);
  void Flag(Player& player, const net::Json& data);
  // The notice and description, for the officers; the rank titles, for the leader.
  // OfficersWords keeps the payload's line in `words`; null after refusing.
  Guild* OfficersWords(Player& player, const net::Json& data, int longest,
                       std::string Guild::* words);
  void Notice(Player& player, const net::Json& data);
  void Promo(Player& player, const net::Json& data);
  void Titles(Player& player, const net::Json& data);

  net::Json Rows(const std::function<bool(const Guild&)>& wanted);
  net::Json List(const net::HttpRequest& request);
  net::Json Search(const net::HttpRequest& request);
  net::Json Detail(const net::HttpRequest& request);
  net::Json MemberList(const net::HttpRequest& request);

  // "YesGuild": the guild's panel, opening that tab.
  net::Json Hall(const Guild& guild, int purpose);
  // Shows the others in the town the character's new guild and rank.
  void Redraw(const Character& character);
  // Tells the character, when online, the guild and rank that another's hand gave it, for its own
  // name plate: the others see them with the new "spawn", which the character itself never gets.
  void TellPlate(const Character& character, const Guild& guild);
  void Join(Character& character, Guild& guild, int rank);
  void Leave(Character& character, Guild& guild);

  // Gifts, upgrades and the words sent twice at once are done once.
  Repeats done{backend, "guilds.done"};
};

}  // namespace craterwind::practice
