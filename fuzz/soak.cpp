#include "fuzz/soak.h"

#include <algorithm>
#include <list>
#include <set>
#include <utility>

#include <gtest/gtest.h>
#include <malloc.h>

#include "fuzz/battle_plan.h"
#include "fuzz/raw_client.h"
#include "fuzz/soundness.h"
#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/server_manager.h"
#include "tests/support/scripted_battle.h"

// Null unless a sanitizer has replaced the allocator.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace craterwind::fuzz {
namespace {

using battle_server::Loadout;
using net::Json;
using test::ScriptedBattle;
using test::ScriptedPlayer;

constexpr std::int64_t toleratedGrowth = 32 << 10;
constexpr int choicesPerBattle = 400'000;
constexpr int ticksPerTurn = 6;
constexpr int turnsPerSecond = 5;
// As the practice backend has it.
constexpr int secondsToArrive = 60;
// Beyond the round limits of all modes.
constexpr int longestBattleSeconds = 1200;

std::int64_t HeapBytes() {
  const bool sanitized = __sanitizer_get_current_allocated_bytes != nullptr;
  return static_cast<std::int64_t>(sanitized ? __sanitizer_get_current_allocated_bytes()
                                             : mallinfo2().uordblks + mallinfo2().hblkhd);
}

Json About(const std::string& cid) { return Json::Object({{"cid", cid}}); }

// A raw client that presses buttons.
struct Masher {
  RawClient client;
  int stalledTurns = 0;  // in which it neither reads nor writes
  bool ready = false;
};

// One battle, from its order to its outcome.
class Bout {
 public:
  Bout(ScriptedBattle& rig, int seed)
      : rig(rig),
        choices(Choices::FromSeed(seed, choicesPerBattle)),
        plan(PlanBattle(choices, At(maps, seed % static_cast<int>(maps.size())))),
        calmSeconds(choices.Pick(std::array{5, 30, 120, 600})),
        warSeconds(choices.Between(20, 200)) {
    rig.server.Rng() = Random(seed);
  }

  std::string Play() {
    rig.Order(plan.order);
    for (const Loadout& loadout : plan.fighters) Admit(loadout);
    for (; Outcomes() == 0 && !Deserted() && !testing::Test::HasFailure(); Turn()) {
      if (Seconds() > longestBattleSeconds) ADD_FAILURE() << "The battle does not end";
    }
    // Long enough for the farewell, and for a second outcome to show.
    const int ended = Seconds();
    while (Seconds() < ended + 12) Turn();
    // Those who left an ordered room before it began do not stop its countdown: the battle may
    // begin empty in the meantime, and then it must still end.
    while (released && Outcomes() == 0 && Seconds() < longestBattleSeconds &&
           !testing::Test::HasFailure()) {
      Turn();
    }
    if (!linkIsUp) ToggleLink();

    ExpectNumberedOnce();
    const auto reported = std::ssize(rig.Reported("GameOutcome"));
    EXPECT_GE(Outcomes(), Deserted() && !released ? 0 : 1);
    EXPECT_LE(Outcomes(), 1);
    // What is reported while the link is down is lost, and the backend calls that battle off.
    EXPECT_TRUE(reported == Outcomes() || (linkDropped && reported == 0));
    return fmt::format("mode {} map {:2}, {} players, {:4} s, {}",
                       static_cast<int>(plan.order.mode), plan.order.map, admitted, ended,
                       reported > 0     ? "reported"
                       : Outcomes() > 0 ? "decided without a link"
                                        : "deserted before it began");
  }

 private:
  int Seconds() const { return turns / turnsPerSecond; }
  int Outcomes() const { return rig.server.Logged("_winner "); }
  bool IsWar() const { return battle_protocol::IsWar(plan.order.mode); }
  bool Deserted() const {
    return !IsWar() && !released && rig.server.Service<net::ServerManager>().Connections().empty();
  }
  // True about once in so many seconds.
  bool Every(int seconds) { return choices.OneIn(seconds * turnsPerSecond); }

  void Admit(const Loadout& loadout) {
    const std::string cid = fmt::format("p{}", ++admitted);
    // A tactician needs a real client, which costs as much as the server; two make a fight.
    if (rig.players.size() < 2 && choices.OneIn(2)) {
      unready.push_back(&rig.players.emplace_back(rig.server, rig.Join(cid, loadout), cid));
    } else {
      mashers.push_back({RawClient(rig, cid)});
      mashers.back().client.Enter(loadout);
    }
  }

  void Turn() {
    rig.Step(ticksPerTurn);
    if (++turns % turnsPerSecond == 0) ExpectFinite(rig.server);
    const auto referee = rig.server.GetWorld().FindByType<battle_rules::GameplayManager>();
    if (referee && referee->rounds.Round() > 0) released = true;

    std::erase_if(unready, [](const ScriptedPlayer* player) {
      if (!HasFighter(*player)) return false;
      player->Send(battle_protocol::motor::ImReady{});
      player->LeaveToTactician({.aimError = 0.05f});
      return true;
    });
    for (const ScriptedPlayer& player : rig.players) {
      if (Every(calmSeconds * 4)) player.Disconnect();
    }
    for (Masher& masher : mashers) Mash(masher);
    // Unlike one that closes, a client that is destroyed says no goodbye.
    mashers.remove_if([this](const Masher&) { return Every(calmSeconds * 8); });

    if (Every(linkIsUp ? calmSeconds * 8 : 5)) ToggleLink();
    if (linkIsUp) GiveOrders();
  }

  // The backend takes a death, a delivery or an item once, by its number, and only for the room
  // that the report names: a number given twice, or one that falls back, would lose the later
  // report there, and a room named wrong every one.
  void ExpectNumberedOnce() {
    std::set<int> numbers;
    for (const auto& [event, roomKey] : {std::pair{"DiedRecords", "fightId"},
                                         {"SubmitCaravan", "lobbyId"},
                                         {"RegisterItem", "lobbyId"}}) {
      int last = 0;
      for (const Json& report : rig.Reported(event)) {
        const int number = report.Int("number");
        EXPECT_EQ(report.Text(roomKey), ScriptedBattle::lobbyId) << event;
        EXPECT_GT(number, last) << event << " fell back or came again";
        EXPECT_TRUE(numbers.insert(number).second) << event << " took a number already given";
        last = number;
      }
    }
  }

  // On both sides.
  static bool HasFighter(const ScriptedPlayer& player) {
    const auto fighter = player.Fighter();
    return fighter &&
           player.client.Service<net::ClientManager>().Find(fighter->GetNetworkObject().Id());
  }

  void Mash(Masher& masher) {
    RawClient& client = masher.client;
    if (Every(calmSeconds)) masher.stalledTurns = choices.Below(40 * turnsPerSecond);
    if (masher.stalledTurns-- > 0) return;
    client.Listen();
    if (!masher.ready && client.Fighter()) {
      client.ReportReady();
      masher.ready = true;
    }
    for (int presses = choices.Below(4); presses > 0; --presses) client.PressAnyButton(choices);
    if (IsWar() && Every(6)) client.Teleport(choices);
    if (Every(calmSeconds)) client.AskLobbyAnything(choices);
    if (Every(calmSeconds * 8)) client.Close();
  }

  void GiveOrders() {
    if (Every(calmSeconds * 8)) {
      rig.Send("ForceDisconnect", About(fmt::format("p{}", choices.Between(1, admitted))));
    }
    if (Seconds() > secondsToArrive) {
      for (const Masher& masher : mashers) {
        if (!masher.ready && masher.client.Connected()) {
          rig.Send("ForceDisconnect", About(masher.client.cid));
        }
      }
    }
    if (!IsWar()) return;
    if (Every(20)) Admit(choices.Pick(plan.fighters));
    if (Every(20)) {
      rig.Send("AddCannon", Json::Object({{"Stype", choices.Between(1, 2)},
                                          {"Team", choices.Between(1, 2)},
                                          {"GameMode", plan.order.mode}}));
    }
    if (Seconds() >= warSeconds && Every(2)) rig.Send("ForceEndTime");
  }

  void ToggleLink() {
    linkIsUp = !linkIsUp;
    linkDropped = true;
    if (!linkIsUp) return rig.StopBackend();
    rig.StartBackend();
    rig.AwaitRegistration();
  }

  const std::vector<MapId> maps = AllMaps();
  ScriptedBattle& rig;
  Choices choices;
  const BattlePlan plan;
  const int calmSeconds;  // between two mishaps of a kind
  const int warSeconds;
  std::list<Masher> mashers;
  std::vector<const ScriptedPlayer*> unready;
  int admitted = 0;
  int turns = 0;
  bool released = false;  // the first round has begun
  bool linkIsUp = true;
  bool linkDropped = false;
};

void Recycle(ScriptedBattle& rig) {
  rig.Send("deleteServer", Json::Object({{"ServerPass", ScriptedBattle::maintenancePassword}}));
  rig.AwaitRegistration();
  rig.players.clear();
  rig.Forget();
}

SoakedBattle PlayAndRecycle(ScriptedBattle& rig, int seed) {
  const std::size_t idleObjects = rig.server.GetWorld().ObjectCount();
  std::string story = Bout(rig, seed).Play();
  Recycle(rig);
  EXPECT_EQ(rig.server.GetWorld().ObjectCount(), idleObjects);
  return {seed, std::move(story), HeapBytes()};
}

}  // namespace

std::int64_t Soak(int firstSeed, int battles,
                  const std::function<void(const SoakedBattle&)>& tell) {
  ScriptedBattle rig;
  for (int seed = firstSeed; seed < firstSeed + battles; ++seed) {
    SCOPED_TRACE(
        fmt::format("./run soak 1 {} replays this battle, JOBS=1 ./run soak {} {} its server", seed,
                    seed - firstSeed + 1, firstSeed));
    const SoakedBattle battle = PlayAndRecycle(rig, seed);
    if (tell) tell(battle);
    if (testing::Test::HasFailure()) return 0;
  }
  // Caches and Box2D's pools grow to fit the largest battle so far. A battle that the server has
  // played before has no such excuse.
  const std::int64_t before = HeapBytes();
  PlayAndRecycle(rig, firstSeed);
  const std::int64_t growth = HeapBytes() - before;
  EXPECT_LT(growth, toleratedGrowth);
  return growth;
}

}  // namespace craterwind::fuzz
