// A guild's own affairs: its log, its treasury and facilities, its flag, and the words that its
// officers post.
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "practice/features/characters.h"
#include "practice/social/guilds.h"
#include "practice/social/social_world.h"
#include "session/guild_ranks.h"

namespace craterwind::practice {
namespace {

using net::Json;
namespace rank = session::guild;

constexpr Currency donated = &Wallet::gem;
constexpr int facilities = 4;
constexpr int donationsTab = 3;

// The keys of "GuildDataTitle", the leader's first, as the titles are kept the other way round.
constexpr std::string_view titleKeys[] = {"LeaderName",  "ViceLeaderName", "ChampionName",
                                          "KnightrName", "WarlordName",    "WarriorrName",
                                          "VeteranName", "RecruitName"};

int& LevelOf(Guild& guild, int facility) {
  switch (facility) {
    case 1:
      return guild.storeLevel;
    case 2:
      return guild.trainLevel;
    case 3:
      return guild.smithyLevel;
    default:
      return guild.glevel;
  }
}

constexpr std::string_view facilityNames[facilities] = {"the guild", "the store",
                                                        "the training ground", "the smithy"};

}  // namespace

void Guilds::Log(Player& player) {
  const Guild* guild = LookAtOwnGuild(player);
  if (guild == nullptr) return;
  Json log = Json::Object(
      {{"DonateMax", static_cast<int>(guild->log.size())}, {"Wealth", guild->wealthpoints}});
  for (std::size_t at = 0; at < guild->log.size(); ++at) {
    log.Set(fmt::format("DonateValue_{}", at + 1), guild->log[at]);
  }
  player.Emit("GetDataLog", log);
}

void Guilds::Donate(Player& player, const Json& data) {
  Character& self = player.character;
  Guild* guild = GuildOf(self);
  const int gems = NumberIn(data, "gems");
  const int exchange = backend.Table("economy").Int("GuildExchange");
  // "ExitDonate" answers the gift, refused or not: the word why comes after it, and so answers
  // nothing that the client may have out since.
  const auto refuse = [&](std::string_view reason) {
    player.Emit("ExitDonate");
    player.Tell(reason, session::NoticeColor::Refusal);
  };
  if (guild == nullptr) return refuse("You have no guild");
  // The same gift sent twice at once is given once; the box closes as for a refusal.
  if (done.Again(player, "Donate", data)) return player.Emit("ExitDonate");
  if (gems <= 0 || gems > mostDonated) return refuse("That is no gift");
  const std::int64_t wealth = std::int64_t{gems} * exchange;
  if (guild->wealthpoints + wealth > mostInWallet) return refuse("The treasury is full");
  // The points would stop at the wallet's top, and the gems would pay for some that nobody counts.
  if (!self.CanEarn(&Wallet::ContriPoints, static_cast<int>(wealth))) {
    return refuse("Your wallet is full");
  }
  if (!self.Pay(donated, gems)) return refuse(tooFewGems);
  guild->wealthpoints += static_cast<int>(wealth);
  auto share = std::ranges::find(guild->shares, self.id, &Share::id);
  if (share == guild->shares.end()) share = guild->shares.insert(share, Share{.id = self.id});
  share->wealth = static_cast<int>(std::min<std::int64_t>(share->wealth + wealth, mostInWallet));
  // The currency bar counts what the player has given, as the member list does.
  self.Earn(&Wallet::ContriPoints, static_cast<int>(wealth));
  Note(*guild, fmt::format("{} gave {} gems", self.name, gems));
  done.Done(player, "Donate", data);
  player.SendWallet();
  gifted.Emit(player);
  player.Emit("YesGuild", Hall(*guild, donationsTab)
                              .Set("ExitDonate", 1)
                              .Set("ExitDonateValue", static_cast<int>(wealth))
                              .Set("ExitDonateId", self.Cid()));
}

void Guilds::Upgrade(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (!rank::MayRunHall(player.character.guildPos)) return player.Emit("UnAuthorized");
  // A missing or garbled number is no facility, rather than the guild itself.
  const int facility = NumberIn(data, "UpgradeId", -1);
  if (facility < 0 || facility >= facilities) return player.Emit("GuildError");
  int& level = LevelOf(*guild, facility);
  // The same upgrade sent twice at once raises the facility once, and is answered again.
  if (!done.Again(player, "UpgradeFacility", data)) {
    // The guild itself goes to the highest level; each facility as high as the guild.
    const int ceiling = facility == 0 ? rank::highestLevel : guild->glevel;
    if (level >= ceiling) return player.Emit("GuildlevelError");
    const int cost = UpgradeCost(facility, level);
    if (guild->wealthpoints < cost) return player.Emit("NeedMoreWealth");
    guild->wealthpoints -= cost;
    ++level;
    Note(*guild, fmt::format("{} raised {} to Lv.{}", player.character.name,
                             facilityNames[facility], level));
    done.Done(player, "UpgradeFacility", data);
  }
  player.Emit("UpgradeSuccess", Json::Object({{"UpId", facility},
                                              {"NewLevel", level},
                                              {"NewWealth", guild->wealthpoints},
                                              {"NewWealthReq", UpgradeCost(facility, level)},
                                              {"MemberMax", MemberCap(guild->glevel)}}));
}

void Guilds::Flag(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (!rank::MayRunHall(player.character.guildPos)) return player.Emit("UnAuthorized");
  const int bg = NumberIn(data, "BgId", -1);
  const int icon = NumberIn(data, "IconId", -1);
  if (bg < 0 || bg >= flagChoices || icon < 0 || icon >= flagChoices) {
    return player.Emit("GuildError");
  }
  guild->bgId = bg;
  guild->iconId = icon;
  player.Emit("UpdateFlag", Json::Object({{"BackgroundId", bg}, {"IconId", icon}}));
}

Guild* Guilds::OfficersWords(Player& player, const Json& data, int longest,
                             std::string Guild::* words) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return nullptr;
  if (!rank::MayRunHall(player.character.guildPos)) {
    player.Emit("UnAuthorized");
    return nullptr;
  }
  std::optional<std::string> line = Line(TextIn(data, "NotificationMsg"), longest);
  if (!line) {
    player.Emit("GuildError");
    return nullptr;
  }
  // Words blank to the eye are none: the members' bar then says that there is no notice.
  guild->*words = ShowsNothing(*line) ? std::string() : std::move(*line);
  return guild;
}

void Guilds::Notice(Player& player, const Json& data) {
  // The same notice sent twice at once is posted once, and answered again.
  const bool again = done.Again(player, "UpdateNotiSetting", data);
  Guild* guild = OfficersWords(player, data, longestNotice, &Guild::notice);
  if (guild == nullptr) return;
  if (!again) {
    Note(*guild, fmt::format("{} posted a notice", player.character.name));
    done.Done(player, "UpdateNotiSetting", data);
  }
  player.Emit("UpdateNoti", Json::Object({{"NewNotiMsg", guild->notice}}));
}

void Guilds::Promo(Player& player, const Json& data) {
  if (OfficersWords(player, data, longestPromo, &Guild::promo) != nullptr) {
    player.Emit("UpdatePromo");
  }
}

// All eight or none.
void Guilds::Titles(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (player.character.guildPos != rank::leader) return player.Emit("UnAuthorized");
  // The same titles sent twice at once are named once, and answered again.
  if (done.Again(player, "UpdateTitleSetting", data)) return player.Emit("UpdateTitle");
  std::vector<std::string> titles;
  for (auto key = std::rbegin(titleKeys); key != std::rend(titleKeys); ++key) {
    std::optional<std::string> title = Line(TextIn(data, *key), longestTitle);
    // Every plate of the rank shows it: one blank to the eye is no title.
    if (!title || ShowsNothing(*title)) return player.Emit("GuildError");
    titles.push_back(std::move(*title));
  }
  guild->titles = std::move(titles);
  Note(*guild, fmt::format("{} renamed the ranks", player.character.name));
  done.Done(player, "UpdateTitleSetting", data);
  player.Emit("UpdateTitle");
}

}  // namespace craterwind::practice
