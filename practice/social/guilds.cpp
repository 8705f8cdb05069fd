#include "practice/social/guilds.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "practice/features/characters.h"
#include "practice/features/town.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "session/guild_name.h"
#include "session/guild_ranks.h"
#include "session/names.h"

namespace craterwind::practice {
namespace {

using net::Json;
namespace rank = session::guild;

constexpr Currency foundingPrice = &Wallet::coin;
constexpr int membersTab = 0;

// The highest guild id ever given. A book saved before the count was kept reads 0, and its highest
// guild may be gone: the lands, attacks and log still name it, so their ids count as given too.
int HighestGid(const GuildBook& book, const LandBook& lands) {
  int highest = book.lastGid;
  const auto given = [&](std::string_view gid) {
    highest = std::max(highest, ParseInt(gid).value_or(0));
  };
  for (const Guild& guild : book.guilds) given(guild.gid);
  std::ranges::for_each(lands.owners, given);
  for (const LandAttack& attack : lands.attacks) {
    given(attack.attacker);
    given(attack.defender);
  }
  for (const LandVictory& victory : lands.victories) given(victory.gid);
  for (const LandLogEntry& entry : lands.log) {
    given(entry.attackId);
    given(entry.ownerId);
  }
  return highest;
}

}  // namespace

Guilds::Guilds(Backend& backend) : Feature(backend) {
  On("GuildBtn", &Guilds::Open);
  On("CreateClan", &Guilds::Create);
  // Both are answered alike: the profile view shows its applied mark only once it is taken.
  On("ApplyGuild", &Guilds::Apply);
  On("ApplyGuildSet", &Guilds::Apply);
  On("GetApplicant", &Guilds::Applicants);
  On("ApplyAccept", &Guilds::Accept);
  On("ApplyReject", &Guilds::Reject);
  On("GetMember", &Guilds::Members);
  backend.On("PromoteMember", this,
             [this](Player& player, const Json& data) { Promote(player, data, +1); });
  backend.On("DemoteMember", this,
             [this](Player& player, const Json& data) { Promote(player, data, -1); });
  On("KickMember", &Guilds::Kick);
  On("NewLeadernClan", &Guilds::HandOver);
  On("ResignClan", &Guilds::Resign);
  On("QuitClan", &Guilds::Quit);
  On("GetDataLog", &Guilds::Log);
  On("Donate", &Guilds::Donate);
  On("UpgradeFacility", &Guilds::Upgrade);
  On("UpdateFlagSetting", &Guilds::Flag);
  On("UpdateNotiSetting", &Guilds::Notice);
  On("UpdatePromoSetting", &Guilds::Promo);
  On("UpdateTitleSetting", &Guilds::Titles);
  // What a refused commit answers in place of the request's own answers, so that the screen
  // stops waiting.
  for (const char* event :
       {"CreateClan", "ApplyAccept", "ApplyReject", "PromoteMember", "DemoteMember", "KickMember",
        "NewLeadernClan", "ResignClan", "QuitClan", "UpgradeFacility", "UpdateFlagSetting",
        "UpdateNotiSetting", "UpdatePromoSetting", "UpdateTitleSetting"}) {
    backend.RefuseUnsaved(event, [](net::SocketPeer& peer) { peer.Emit("GuildError"); });
  }
  backend.RefuseUnsaved("Donate", [](net::SocketPeer& peer) { peer.Emit("ExitDonate"); });
  Route("/guild/list", &Guilds::List);
  Route("/guild/search", &Guilds::Search);
  Route("/guild/detail", &Guilds::Detail);
  Route("/guild/member", &Guilds::MemberList);
}

std::optional<std::string> Guilds::Line(std::string_view text, int longest) {
  text = Trim(text);
  if (!IsUtf8(text) || Utf16Length(text) > longest) return std::nullopt;
  if (std::ranges::any_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    return std::nullopt;
  }
  return std::string(text);
}

int Guilds::UpgradeCost(int facility, int level) {
  const int base = facility == 0 ? 5'000 : 2'000;
  return base * std::max(level, 1);
}

int Guilds::MemberCap(int level) {
  if (level < 1 || level > rank::highestLevel) return 0;
  return backend.Table("economy").Int("GuildMax_", level);
}

Guild* Guilds::GuildOf(const Character& character) {
  return backend.world.data.Get<GuildBook>().Find(character.guildId);
}

Guild* Guilds::OwnGuild(Player& player) {
  Guild* guild = GuildOf(player.character);
  if (guild == nullptr) player.Emit("GuildError");
  return guild;
}

const Guild* Guilds::LookAtOwnGuild(Player& player) {
  const Guild* guild = backend.world.data.Look<GuildBook>().Find(player.character.guildId);
  if (guild == nullptr) player.Emit("GuildError");
  return guild;
}

Character* Guilds::MemberNamed(Player& player, const Guild& guild, const Json& data,
                               std::string_view key) {
  Character* member = backend.world.FindCharacter(TextIn(data, key));
  if (member == nullptr || member->guildId != guild.gid) {
    player.Emit("UnAuthorized");
    return nullptr;
  }
  return member;
}

void Guilds::Note(Guild& guild, std::string line) {
  guild.log.insert(guild.log.begin(), std::move(line));
  if (guild.log.size() > logKept) guild.log.resize(logKept);
}

void Guilds::Redraw(const Character& character) {
  Town& town = backend.Get<Town>();
  if (town.Stands(character)) town.Reintroduce(character);
}

void Guilds::TellPlate(const Character& character, const Guild& guild) {
  if (Player* player = backend.FindPlayer(character)) {
    player->Emit("GuildPlate", Json::Object({{"GuildId", guild.gid},
                                             {"guildName", guild.guildName},
                                             {"TitlePosition", guild.Title(character.guildPos)},
                                             {"PositionId", character.guildPos}}));
  }
}

void Guilds::Join(Character& character, Guild& guild, int position) {
  for (Guild& other : backend.world.data.Get<GuildBook>().guilds) {
    std::erase(other.applicants, character.id);
  }
  character.guildId = guild.gid;
  character.guildName = guild.guildName;
  character.guildPos = position;
  Redraw(character);
}

void Guilds::Leave(Character& character, Guild& guild) {
  std::erase_if(guild.shares, [&](const Share& share) { return share.id == character.id; });
  character.guildId = "0";
  character.guildName.clear();
  character.guildPos = 0;
  Redraw(character);
  if (MembersOf(backend, guild.gid).empty()) {
    std::erase_if(backend.world.data.Get<GuildBook>().guilds,
                  [&](const Guild& other) { return &other == &guild; });
  }
}

Json Guilds::Hall(const Guild& guild, int purpose) {
  const Json row = ClanRow(backend, guild);
  Json hall = Json::Object({{"Purpose", purpose},
                            {"ExitDonate", 0},
                            {"ReqGuildLevel", UpgradeCost(0, guild.glevel)},
                            {"ReqShopLevel", UpgradeCost(1, guild.storeLevel)},
                            {"ReqTrainLevel", UpgradeCost(2, guild.trainLevel)},
                            {"ReqSmithyLevel", UpgradeCost(3, guild.smithyLevel)},
                            {"ClanId", guild.gid},
                            {"guildName", guild.guildName},
                            {"wealth", guild.wealthpoints},
                            {"glevel", guild.glevel},
                            {"storeLevel", guild.storeLevel},
                            {"smithyLevel", guild.smithyLevel},
                            {"trainLevel", guild.trainLevel},
                            {"member", row.Int("Member")},
                            {"wrank", row.Int("WealthRank")},
                            {"iconId", guild.iconId},
                            {"bgId", guild.bgId},
                            {"memberMax", MemberCap(guild.glevel)},
                            {"Land", guild.Land},
                            {"NotificationMsg", guild.notice},
                            {"Promo", guild.promo}});
  for (int rank = rank::recruit; rank <= rank::leader; ++rank) {
    hall.Set(fmt::format("Title_{}", rank), guild.Title(rank));
  }
  return hall;
}

void Guilds::Open(Player& player, const Json& /*data*/) {
  const Guild* guild = backend.world.data.Look<GuildBook>().Find(player.character.guildId);
  if (guild == nullptr) return player.Emit("NoGuildData");
  // The own rank comes with the member list that the members tab asks for.
  player.Emit("YesGuild", Hall(*guild, membersTab));
}

void Guilds::Create(Player& player, const Json& data) {
  Character& self = player.character;
  // The same founding sent twice, in one read or a later one, founds one guild, and is answered
  // again.
  if (const Guild* founded = GuildOf(self); founded && done.Copy(player, "CreateClan", data)) {
    return player.Emit("CreateGuild", Json::Object({{"GuildId", founded->gid}}));
  }
  if (GuildOf(self) != nullptr) return player.Emit("GuildDeny");
  const std::string name(Trim(TextIn(data, "NameGuild")));
  if (!IsUtf8(name)) return player.Refuse("A guild name is one line of plain text");
  // The dialog counted the blanks that are gone now.
  if (const std::string_view problem = session::GuildNameProblem(name); !problem.empty()) {
    return player.Refuse(problem);
  }
  if (Utf16Length(name) > longestName) {
    return player.Refuse(fmt::format("A guild name has at most {} characters", longestName));
  }
  // Every list, board and nameplate shows it as it is, so it may neither be blank to the eye nor
  // pass for another guild's, as a character's name may not.
  if (!Line(name, longestName) || !IsReadable(name)) {
    return player.Refuse("A guild name is one line of plain text");
  }
  GuildBook& book = backend.world.data.Get<GuildBook>();
  const std::string wanted = LowerCase(name);
  if (std::ranges::any_of(
          book.guilds, [&](const Guild& guild) { return LowerCase(guild.guildName) == wanted; })) {
    return player.Emit("DuplicateGuild");
  }
  if (!self.Pay(foundingPrice, backend.Table("economy").Int("GuildCost"))) {
    return player.Refuse(tooFewCoins);
  }
  book.lastGid = HighestGid(book, backend.world.data.Look<LandBook>()) + 1;
  Guild& guild = book.guilds.emplace_back();
  guild.gid = std::to_string(book.lastGid);
  guild.guildName = name;
  guild.LeaderId = self.Cid();
  Join(self, guild, rank::leader);
  Note(guild, fmt::format("{} founded the guild", self.name));
  done.Done(player, "CreateClan", data);
  player.SendWallet();
  // The own plate follows the guild panel that the founding opens, and a founding answered after
  // the client gave up on it opens none.
  TellPlate(self, guild);
  player.Emit("CreateGuild", Json::Object({{"GuildId", guild.gid}}));
}

void Guilds::Apply(Player& player, const Json& data) {
  Character& self = player.character;
  Guild* guild = backend.world.data.Get<GuildBook>().Find(TextIn(data, "GuildId"));
  if (GuildOf(self) != nullptr) return player.Emit("GuildDeny");
  if (guild == nullptr) return player.Refuse("There is no such guild");
  if (std::ranges::find(guild->applicants, self.id) == guild->applicants.end()) {
    if (guild->applicants.size() >= mostApplicants) {
      return player.Refuse("That guild has too many applicants");
    }
    guild->applicants.push_back(self.id);
  }
  player.Emit("ApplyGuild", Json::Object({{"GuildId", guild->gid}}));
}

void Guilds::Applicants(Player& player) {
  const Guild* guild = LookAtOwnGuild(player);
  if (guild == nullptr) return;
  if (!rank::MayAccept(player.character.guildPos)) return player.Emit("UnAuthorized");
  Json list = Json::Object();
  int count = 0;
  for (const int id : guild->applicants) {
    const Character* applicant = backend.world.LookAtCharacter(std::to_string(id));
    if (applicant == nullptr) continue;
    const std::string at = std::to_string(++count);
    list.Set("charname_" + at, applicant->name)
        .Set("gender_" + at, applicant->look.gender)
        .Set("level_" + at, applicant->level)
        .Set("cid_" + at, applicant->Cid());
  }
  player.Emit("GetApplicant", list.Set("maxGd", count));
}

void Guilds::Accept(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (!rank::MayAccept(player.character.guildPos)) return player.Emit("UnAuthorized");
  Character* applicant = backend.world.FindCharacter(TextIn(data, "cidg"));
  const auto waiting = applicant != nullptr ? std::ranges::find(guild->applicants, applicant->id)
                                            : guild->applicants.end();
  // One that another officer let in at the same time, or that has joined another guild since
  // applying (which took it off every list), has a guild now, which is no error to try again.
  if (waiting == guild->applicants.end()) {
    // The copy of an acceptance just done, in this read or a later one, finds the applicant
    // waiting no more, a member now: it is answered again.
    if (applicant != nullptr && applicant->guildId == guild->gid &&
        done.Copy(player, "ApplyAccept", data)) {
      return player.Emit("GuildAcceptSuccess");
    }
    return player.Emit(applicant != nullptr && GuildOf(*applicant) != nullptr ? "GuildDeny"
                                                                              : "GuildError");
  }
  if (GuildOf(*applicant) != nullptr) {
    guild->applicants.erase(waiting);
    return player.Emit("GuildDeny");
  }
  if (static_cast<int>(MembersOf(backend, guild->gid).size()) >= MemberCap(guild->glevel)) {
    return player.Emit("GuildNoSlot");
  }
  Join(*applicant, *guild, rank::recruit);
  Note(*guild, fmt::format("{} joined the guild", applicant->name));
  done.Done(player, "ApplyAccept", data);
  player.Emit("GuildAcceptSuccess");
  if (Player* joined = backend.FindPlayer(*applicant)) {
    joined->Emit("CloseGuildSearch", Json::Object({{"GuildId", guild->gid}}));
  }
  TellPlate(*applicant, *guild);
}

void Guilds::Reject(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (!rank::MayAccept(player.character.guildPos)) return player.Emit("UnAuthorized");
  const Character* applicant = backend.world.FindCharacter(TextIn(data, "cidg"));
  if (applicant != nullptr) std::erase(guild->applicants, applicant->id);
  // Its answer, which a refusal's words could not be told from otherwise.
  Applicants(player);
}

void Guilds::Members(Player& player, const Json& data) {
  const Guild* guild = LookAtOwnGuild(player);
  if (guild == nullptr) return;
  std::vector<const Character*> members = MembersOf(backend, guild->gid);
  std::ranges::stable_sort(members, std::greater{}, &Character::guildPos);
  Json list = Json::Object(
      {{"MemberMax", static_cast<int>(members.size())}, {"DataMemUp", NumberIn(data, "DataUps")}});
  int at = 0;
  for (const Character* member : members) {
    const std::string key = fmt::format("Member_{}_", ++at);
    const auto share = std::ranges::find(guild->shares, member->id, &Share::id);
    const bool online = IsOnline(backend, *member);
    list.Set(key + "charName", member->name)
        .Set(key + "Contribution", share != guild->shares.end() ? share->wealth : 0)
        .Set(key + "level", member->level)
        .Set(key + "id", member->Cid())
        .Set(key + "Online", "Online")
        .Set(key + "Timer", "Offline")
        .Set(key + "StatusInt", online ? 1 : 0)
        .Set(key + "guildPositionTitle", guild->Title(member->guildPos))
        .Set(key + "guildPosition", member->guildPos);
  }
  player.Emit("GetMember", list);
}

void Guilds::Promote(Player& player, const Json& data, int step) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  Character* member = MemberNamed(player, *guild, data, "CharId");
  if (member == nullptr) return;
  // The same step sent twice at once moves the member one rank, and is answered again.
  const std::string_view event = step > 0 ? "PromoteMember" : "DemoteMember";
  if (done.Again(player, event, data)) {
    return player.Emit("GuildPromoteSuccess",
                       Json::Object({{"TitlePosition", guild->Title(member->guildPos)},
                                     {"PositionId", member->guildPos}}));
  }
  const int own = player.character.guildPos;
  const bool allowed =
      step > 0 ? rank::MayPromote(own, member->guildPos) : rank::MayDemote(own, member->guildPos);
  if (!allowed || member == &player.character) return player.Emit("UnAuthorized");
  const int position = member->guildPos + step;
  if (const int seats = rank::Seats(position); seats > 0) {
    const auto members = MembersOf(backend, guild->gid);
    if (std::ranges::count(members, position, &Character::guildPos) >= seats) {
      return player.Emit("NoSlotOffice");
    }
  }
  member->guildPos = position;
  Redraw(*member);
  TellPlate(*member, *guild);
  done.Done(player, event, data);
  Note(*guild,
       fmt::format("{} made {} {}", player.character.name, member->name, guild->Title(position)));
  player.Emit("GuildPromoteSuccess",
              Json::Object({{"TitlePosition", guild->Title(position)}, {"PositionId", position}}));
}

void Guilds::Kick(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  // The copy of a kick just done, in this read or a later one, finds the member gone.
  if (const Character* named = backend.world.FindCharacter(TextIn(data, "CharId"));
      named != nullptr && named->guildId != guild->gid && done.Copy(player, "KickMember", data)) {
    return player.Emit("GuildKickSuccess");
  }
  Character* member = MemberNamed(player, *guild, data, "CharId");
  if (member == nullptr) return;
  if (!rank::MayKick(player.character.guildPos, member->guildPos)) {
    return player.Emit("UnAuthorized");
  }
  Note(*guild, fmt::format("{} was sent away by {}", member->name, player.character.name));
  Leave(*member, *guild);
  done.Done(player, "KickMember", data);
  player.Emit("GuildKickSuccess");
  if (Player* kicked = backend.FindPlayer(*member)) kicked->Emit("CloseGuildData");
}

void Guilds::HandOver(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (TextIn(data, "magicWord") != rank::leadershipWord) return player.Emit("GuildError");
  Character* member = MemberNamed(player, *guild, data, "cid");
  if (member == nullptr) return;
  Character& self = player.character;
  if (member == &self || !rank::MayHandOver(self.guildPos, member->guildPos)) {
    // The copy of a hand-over just done, in this read or a later one, finds its sender no longer
    // the leader: it is answered again.
    if (member->guildPos == rank::leader && done.Copy(player, "NewLeadernClan", data)) {
      return player.Emit("ChangeLeader");
    }
    return player.Emit("UnAuthorized");
  }
  member->guildPos = rank::leader;
  self.guildPos = rank::recruit;
  guild->LeaderId = member->Cid();
  Redraw(*member);
  Redraw(self);
  TellPlate(*member, *guild);
  Note(*guild, fmt::format("{} handed the guild to {}", self.name, member->name));
  done.Done(player, "NewLeadernClan", data);
  player.Emit("ChangeLeader");
}

void Guilds::Resign(Player& player, const Json& data) {
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (TextIn(data, "magicWord") != rank::resignWord) return player.Emit("GuildError");
  Character& self = player.character;
  const Json resigned =
      Json::Object({{"TitlePosition", guild->Title(rank::recruit)}, {"PositionId", rank::recruit}});
  if (!rank::MayResign(self.guildPos)) {
    // The copy of a step down just done, in this read or a later one, finds its sender a recruit,
    // who has no rank to leave: it is answered again.
    if (done.Copy(player, "ResignClan", data)) return player.Emit("ResignSuccess", resigned);
    return player.Emit("UnAuthorized");
  }
  self.guildPos = rank::recruit;
  Redraw(self);
  Note(*guild, fmt::format("{} stepped down", self.name));
  done.Done(player, "ResignClan", data);
  player.Emit("ResignSuccess", resigned);
}

void Guilds::Quit(Player& player, const Json& data) {
  // The copy of a quit just done, in this read or a later one, finds its sender in no guild.
  if (GuildOf(player.character) == nullptr && done.Copy(player, "QuitClan", data)) {
    return player.Emit("QuitGuildData");
  }
  Guild* guild = OwnGuild(player);
  if (guild == nullptr) return;
  if (TextIn(data, "magicWord") != rank::quitWord) return player.Emit("GuildError");
  Character& self = player.character;
  const int members = static_cast<int>(MembersOf(backend, guild->gid).size());
  if (!rank::MayQuit(self.guildPos, members)) {
    player.Emit("GuildError");
    return player.Refuse("Hand the guild over before you quit");
  }
  Note(*guild, fmt::format("{} left the guild", self.name));
  Leave(self, *guild);
  done.Done(player, "QuitClan", data);
  player.Emit("QuitGuildData");
}

// The rows of those guilds, in the order of the ranks that they show. The places of all are worked
// out once, not once a guild, each of which would go over every guild again.
Json Guilds::Rows(const std::function<bool(const Guild&)>& wanted) {
  const std::vector<Guild>& guilds = backend.world.data.Look<GuildBook>().guilds;
  // Behind each guild with more, and each older one with as much.
  const auto ranks = [&](int Guild::* key) {
    std::vector<int> order(guilds.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater{}, [&](int at) { return guilds[at].*key; });
    std::vector<int> rank(guilds.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
      rank[order[place]] = static_cast<int>(place) + 1;
    }
    return rank;
  };
  const std::vector<int> wealth = ranks(&Guild::wealthpoints);
  const std::vector<int> battle = ranks(&Guild::battlepoints);

  std::vector<std::pair<int, std::size_t>> listed;  // by wealth rank
  for (std::size_t at = 0; at < guilds.size(); ++at) {
    if (wanted(guilds[at])) listed.emplace_back(wealth[at], at);
  }
  std::ranges::sort(listed);
  // The foremost, as many as a reply can carry in a world of many guilds: the rest are searched.
  if (std::ssize(listed) > mostListed) listed.resize(mostListed);
  Json list = Json::Array();
  for (const auto& [rank, at] : listed) {
    list.Push(
        ClanRow(backend, guilds[at],
                ClanPlaces{.members = static_cast<int>(MembersOf(backend, guilds[at].gid).size()),
                           .wealthRank = rank,
                           .battleRank = battle[at]}));
  }
  return list;
}

// Like the boards, anyone's to read: the requests carry only the shared password.
Json Guilds::List(const net::HttpRequest& /*request*/) {
  return Rows([](const Guild&) { return true; });
}

// The text as typed, in any letter case.
Json Guilds::Search(const net::HttpRequest& request) {
  const std::string wanted = LowerCase(request.Field("rSearch"));
  return Rows([&](const Guild& guild) {
    return LowerCase(guild.guildName).find(wanted) != std::string::npos;
  });
}

// An empty record for no such guild.
Json Guilds::Detail(const net::HttpRequest& request) {
  const Guild* guild = backend.world.data.Look<GuildBook>().Find(request.Field("gid"));
  return guild != nullptr ? ClanRow(backend, *guild) : Json::Object();
}

Json Guilds::MemberList(const net::HttpRequest& request) {
  Json rows = Json::Array();
  std::vector<const Character*> members = MembersOf(backend, request.Field("rGid"));
  std::ranges::stable_sort(members, std::greater{}, &Character::guildPos);
  for (const Character* member : members) {
    rows.Push(Json::Object({{"_id", member->Cid()},
                            {"charName", member->name},
                            {"gender", member->look.gender},
                            {"level", member->level},
                            {"guildId", member->guildId},
                            {"guildPosition", member->guildPos}}));
  }
  return rows;
}

}  // namespace craterwind::practice
