// The practice backend's world at 10 and at 100,000 accounts: how long it takes to load, what one
// request costs with its commit, what each board, a search for a name, the lists of a guild and
// what a player opens most cost, and what the whole-world save that it used to make cost.
#include <filesystem>
#include <functional>
#include <map>

#include "bench/figures.h"
#include "bench/gauges.h"
#include "engine/core/files.h"
#include "net/memory_network.h"
#include "net/module.h"
#include "net/socket_client.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "session/guild_ranks.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace craterwind::bench {
namespace {

constexpr int smallWorld = 10;
constexpr int largeWorld = 100'000;
constexpr int requests = 200;

struct Backend {
  explicit Backend(const std::string& folder) {
    net::Install(runtime, network, network);
    backend = practice::Install(
        runtime, {.worldFile = folder + "/world.db", .hashCost = common::HashCost::Cheap});
  }

  std::shared_ptr<net::MemoryNetwork> network = std::make_shared<net::MemoryNetwork>();
  test::TestRuntime runtime{Role::Server};
  Ref<practice::Backend> backend;
};

// Every hundredth player leads a guild of its own, after the seeded ones, with lands, levels and
// wealth that many share.
constexpr int playersAGuild = 100;

void Populate(const std::string& folder, int accounts) {
  Backend made(folder);
  auto& characters = made.backend->Get<practice::Characters>();
  auto& book = made.backend->world.data.Get<practice::GuildBook>();
  for (int n = 1; n <= accounts; ++n) {
    const practice::Account& account =
        made.backend->world.AddAccount(fmt::format("player{}@example.com", n));
    practice::Character& character =
        characters.CreateNewcomer(account, fmt::format("Player{:06}", n), practice::male);
    if (n % playersAGuild != 0) continue;
    // The seeded ones are 1 to 4.
    book.lastGid = static_cast<int>(book.guilds.size()) + 1;
    practice::Guild& guild = book.guilds.emplace_back();
    guild.gid = std::to_string(book.lastGid);
    guild.guildName = fmt::format("Guild{:06}", n);
    guild.Land = n % 3;
    guild.glevel = 1 + n % 5;
    guild.wealthpoints = n % 1000;
    guild.battlepoints = n % 700;
    guild.LeaderId = character.Cid();
    character.guildId = guild.gid;
    character.guildName = guild.guildName;
    character.guildPos = session::guild::leader;
  }
  made.runtime.Step();
}

// The save that the backend made once a second until the world moved to its database: the whole
// world as text, written to a draft and renamed.
double OldSave(practice::SavedWorld& world, const std::string& folder) {
  return ThreadSecondsOf([&] {
    const std::vector<practice::Account> accounts(world.accounts.begin(), world.accounts.end());
    std::string text =
        net::Json::Object({{"accounts", accounts}, {"data", world.data.ToJson()}}).Dump() + "\n";
    for (const practice::Character& character : world.characters) {
      text += net::Json(character).Set("data", character.data.ToJson()).Dump() + "\n";
    }
    ReplaceFile(folder + "/world.jsonl", text);
  });
}

struct Cost {
  double wall = 0;       // with the wait for the disk
  double processor = 0;  // without it
};

// Seconds for one purchase by a player who is signed in, its commit included: medians.
Cost Request(Backend& rig) {
  practice::Backend& backend = *rig.backend;
  practice::Account& account = *backend.world.FindAccount("player1@example.com");
  net::SocketClient link(rig.runtime);
  link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
  rig.runtime.Run(0.2f);
  link.Emit("signIn", net::Json::Object(
                          {{"tempIdentity", backend.Get<practice::Accounts>().OpenSession(account)},
                           {"email", account.email},
                           {"dataVersion", 0}}));
  rig.runtime.Run(0.1f);
  link.Emit("UpdateDataLog");
  rig.runtime.Run(0.2f);
  if (backend.Players().empty()) Fail("the player could not sign in");
  backend.Players().front()->character.wallet.coin = 1'000'000;

  std::vector<double> walls;
  std::vector<double> processors;
  for (int n = 0; n < requests; ++n) {
    // Another item each time, so that each pays and is written.
    link.Emit("BuyBattleItem", net::Json::Object({{"id", 1 + n % 2}, {"slot", 1}}));
    const double start = WallSeconds();
    processors.push_back(ThreadSecondsOf([&] { rig.runtime.Step(); }));
    walls.push_back(WallSeconds() - start);
  }
  return {Median(walls), Median(processors)};
}

// Seconds of processor for one answer of a board, the request's commit included: the median.
double Board(Backend& rig, std::string_view path) {
  practice::Backend& backend = *rig.backend;
  std::vector<double> processors;
  for (int n = 0; n < 5; ++n) {
    const auto transfer =
        rig.network->Post(fmt::format("http://here:{}{}", backend.server.Port(), path),
                          {{"rPassword", backend.options.secrets.webPassword}});
    processors.push_back(ThreadSecondsOf([&] {
      while (transfer->Response() == nullptr) rig.runtime.Step();
    }));
    if (transfer->Response()->status != 200) Fail("the board was not answered");
  }
  return Median(processors);
}

// Seconds of processor for one search for a player by name, the request's commit included: the
// median. The newest player, whom a search through all comes to last, in another letter case.
double Search(Backend& rig, int accounts) {
  practice::Backend& backend = *rig.backend;
  std::vector<double> processors;
  for (int n = 0; n < 5; ++n) {
    const auto transfer =
        rig.network->Post(fmt::format("http://here:{}/player/search", backend.server.Port()),
                          {{"rSearch", fmt::format("player{:06}", accounts)},
                           {"rPassword", backend.options.secrets.webPassword}});
    processors.push_back(ThreadSecondsOf([&] {
      while (transfer->Response() == nullptr) rig.runtime.Step();
    }));
    const std::optional<net::Json> found = net::Json::Parse(transfer->Response()->body);
    if (transfer->Response()->status != 200 || !found || found->Items().size() != 1) {
      Fail("the search did not find the player");
    }
  }
  return Median(processors);
}

// Seconds of processor for one answer of a guild's list, which anyone may read, the request's
// commit included: the median. The guild of the first id, which the world seeds with members.
double GuildList(Backend& rig, std::string_view path, std::string_view field) {
  practice::Backend& backend = *rig.backend;
  std::vector<double> processors;
  for (int n = 0; n < 5; ++n) {
    const auto transfer = rig.network->Post(
        fmt::format("http://here:{}{}", backend.server.Port(), path),
        {{std::string(field), "1"}, {"rPassword", backend.options.secrets.webPassword}});
    processors.push_back(ThreadSecondsOf([&] {
      while (transfer->Response() == nullptr) rig.runtime.Step();
    }));
    const std::optional<net::Json> listed = net::Json::Parse(transfer->Response()->body);
    if (transfer->Response()->status != 200 || !listed || listed->Items().empty()) {
      Fail("{} listed nobody", path);
    }
  }
  return Median(processors);
}

// Seconds of processor for one answer of what a player opens, sent over the socket by one who is
// signed in, its commit included: the median. The player stands in the guild of the first id,
// among the members that the world seeds, and has a few of them for friends.
std::map<std::string, double> Opened(Backend& rig) {
  practice::Backend& backend = *rig.backend;
  practice::Account& account = *backend.world.FindAccount("player2@example.com");
  net::SocketClient link(rig.runtime);
  link.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", backend.server.Port()));
  rig.runtime.Run(0.2f);
  link.Emit("signIn", net::Json::Object(
                          {{"tempIdentity", backend.Get<practice::Accounts>().OpenSession(account)},
                           {"email", account.email},
                           {"dataVersion", 0}}));
  rig.runtime.Run(0.1f);
  link.Emit("UpdateDataLog");
  rig.runtime.Run(0.2f);
  if (backend.Players().empty()) Fail("the player could not sign in");
  practice::Character& self = backend.Players().front()->character;
  const practice::Guild& guild = *backend.world.data.Look<practice::GuildBook>().Find("1");
  self.guildId = guild.gid;
  self.guildName = guild.guildName;
  self.guildPos = session::guild::leader;
  auto& friends = self.data.Get<practice::FriendList>();
  for (const practice::Character* member : practice::MembersOf(backend, guild.gid)) {
    if (member != &self) friends.ids.push_back(member->id);
  }
  rig.runtime.Step();

  std::map<std::string, double> figures;
  const auto measure = [&](const std::string& name, const std::function<void()>& ask,
                           const std::function<bool()>& answered) {
    std::vector<double> processors;
    for (int n = 0; n < 50; ++n) {
      ask();
      processors.push_back(ThreadSecondsOf([&] {
        do {
          rig.runtime.Step();
        } while (!answered());
      }));
    }
    figures[name] = Median(processors);
  };
  const auto socket = [&](const std::string& name, std::string_view event, net::Json data) {
    measure(name, [&] { link.Emit(event, data); }, [&] { return true; });
  };
  socket("Hall", "GuildBtn", net::Json::Object());
  socket("HallMembers", "GetMember", net::Json::Object({{"DataUps", 1}}));
  socket("HallLog", "GetDataLog", net::Json::Object());
  socket("HallApplicants", "GetApplicant", net::Json::Object());
  socket("Town", "joinCountry", net::Json::Object());
  socket("Lands", "Conquest", net::Json::Object());
  socket("Caravans", "RankCaravan", net::Json::Object());
  socket("CaravanCounts", "GetCaravanData", net::Json::Object());
  socket("BorderLands", "AttackGuildList", net::Json::Object());
  // The guild's own attack on a free land, whose caravans it opens.
  auto& lands = backend.world.data.Get<practice::LandBook>();
  const std::string lobby = fmt::format("land{}", ++lands.attacksOpened);
  lands.attacks.push_back({.land = practice::LandWars::lands,
                           .lobbyId = lobby,
                           .attacker = guild.gid,
                           .defender = "0",
                           .openedAt = backend.Now().time_since_epoch().count()});
  rig.runtime.Step();
  socket("CaravanPanel", "OpenCannon", net::Json::Object({{"lobbyId", lobby}}));
  socket("Bag", "UpdateInventory", net::Json::Object({{"IdSmithy", 0}}));
  socket("CityWay", "JoinCityWhere", net::Json::Object());
  const auto web = [&](const std::string& name, std::string_view path, net::Form fields) {
    fields.emplace_back("rPassword", backend.options.secrets.webPassword);
    std::unique_ptr<net::Transfer> transfer;
    measure(
        name,
        [&] {
          transfer = rig.network->Post(fmt::format("http://here:{}{}", backend.server.Port(), path),
                                       fields);
        },
        [&] { return transfer->Response() != nullptr; });
    if (transfer->Response()->status != 200) Fail("{} was not answered", path);
  };
  const std::string shown = practice::MembersOf(backend, guild.gid).back()->Cid();
  web("Profile", "/profile/info", {{"cid", shown}, {"myCid", self.Cid()}});
  web("Friends", "/player/mylist", {{"cid", self.Cid()}});
  return figures;
}

Figures World() {
  Figures figures;
  for (const int accounts : {smallWorld, largeWorld}) {
    const test::TempFolder folder;
    Populate(folder.Path(), accounts);
    double loaded = 0;
    {
      const double start = WallSeconds();
      Backend rig(folder.Path());
      loaded = WallSeconds() - start;
      const Cost cost = Request(rig);
      figures[fmt::format("worldRequest{}", accounts)] = 1000 * cost.wall;
      figures[fmt::format("worldRequestCore{}", accounts)] = 1000 * cost.processor;
      for (const auto& [board, path] : {std::pair("Levels", "/player/rank"),
                                        {"", "/player/pvp"},
                                        {"Kills", "/player/kill"},
                                        {"Duels", "/player/duel"},
                                        {"WarKills", "/player/wkill"},
                                        {"Guilds", "/club/rank"}}) {
        figures[fmt::format("worldBoard{}{}", board, accounts)] = 1000 * Board(rig, path);
      }
      figures[fmt::format("worldSearch{}", accounts)] = 1000 * Search(rig, accounts);
      figures[fmt::format("worldGuilds{}", accounts)] = 1000 * GuildList(rig, "/guild/list", "gid");
      figures[fmt::format("worldGuild{}", accounts)] =
          1000 * GuildList(rig, "/guild/detail", "gid");
      figures[fmt::format("worldMembers{}", accounts)] =
          1000 * GuildList(rig, "/guild/member", "rGid");
      figures[fmt::format("worldMates{}", accounts)] = 1000 * GuildList(rig, "/player/clan", "gid");
      figures[fmt::format("worldMatesToInvite{}", accounts)] =
          1000 * GuildList(rig, "/invite/clan", "gid");
      for (const auto& [name, seconds] : Opened(rig)) {
        figures[fmt::format("world{}{}", name, accounts)] = 1000 * seconds;
      }
      figures[fmt::format("worldOldSave{}", accounts)] =
          1000 * OldSave(rig.backend->world, folder.Path());
    }
    figures[fmt::format("worldLoad{}", accounts)] = loaded;
    figures[fmt::format("worldMiB{}", accounts)] =
        static_cast<double>(std::filesystem::file_size(folder.Path("world.db"))) / (1 << 20);
  }
  figures["worldGrowth"] = figures["worldRequestCore100000"] / figures["worldRequestCore10"];
  return figures;
}
CRATERWIND_BENCHMARK(World);

}  // namespace
}  // namespace craterwind::bench
