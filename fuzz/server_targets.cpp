// The fuzz targets that run one battle server.
#include <deque>

#include <gtest/gtest.h>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_server/control/control_link.h"
#include "fuzz/battle_plan.h"
#include "fuzz/event_forger.h"
#include "fuzz/raw_client.h"
#include "fuzz/soundness.h"
#include "fuzz/targets.h"
#include "net/multiplayer/server_manager.h"
#include "tests/support/scripted_battle.h"

namespace craterwind::fuzz {
namespace {

using net::Json;
using test::BattleRig;

constexpr int mostClients = 12;
constexpr float openingSeconds = 15;
constexpr float warOpeningSeconds = 5;

// A battle server with raw clients.
class Siege {
 public:
  explicit Siege(Choices& choices)
      : choices(choices), plan(PlanBattle(choices, choices.Pick(AllMaps()))) {}

  void Step(int ticks) {
    for (; ticks > 0; --ticks) {
      rig.Step();
      for (RawClient& client : clients) client.Listen();
    }
  }
  void Wait(float seconds) { Step(RoundToInt(seconds / rig.server.FrameSeconds())); }

  void Admit(int steps) {
    if (clients.size() >= mostClients) return;
    const auto& loadout = plan.fighters[clients.size() % plan.fighters.size()];
    clients.emplace_back(rig, fmt::format("p{}", clients.size() + 1)).Enter(loadout, steps);
  }

  // `early` harassments come while the fighters load, before they say that they are ready.
  void StartBattle(int early = 0) {
    rig.Order(plan.order);
    while (clients.size() < plan.fighters.size()) Admit(RawClient::stepsToASeat);
    Wait(0.5f);
    for (; early > 0; --early) Harass(64);
    for (RawClient& client : clients) client.ReportReady();
    const float opening = IsWar(plan.order.mode) ? warOpeningSeconds : openingSeconds;
    Wait(choices.OneIn(8) ? 0 : opening);
  }

  RawClient& AnyClient() { return At(clients, choices.Below(static_cast<int>(clients.size()))); }

  // `buttons` in 64 are commands to a fighter.
  void Harass(int buttons) {
    RawClient& client = AnyClient();
    const int deed = choices.Below(64);
    if (deed < buttons) {
      client.PressAnyButton(choices);
    } else if (deed % 2 == 0) {
      client.SendNonsense(choices);
    } else if (!choices.OneIn(8)) {
      client.AskLobbyAnything(choices);
    } else if (choices.OneIn(3)) {
      client.Close();
    } else {
      Admit(choices.Between(0, RawClient::stepsToASeat));
    }
    if (IsWar(plan.order.mode) && choices.OneIn(24)) client.Teleport(choices);
    if (choices.OneIn(3)) Step(choices.Between(1, 6));
  }

  // Every fighter but one team's falls, as into the deadly zone. Most modes end there, so that what
  // the clients send after the outcome, in the farewell and to the recycled server is heard too.
  void Fell() {
    std::vector<Ref<battle_rules::MotorRB>> fighters;
    for (const auto& object : rig.server.Service<net::ServerManager>().Objects()) {
      if (auto* fighter = object->GetObject().Find<battle_rules::MotorRB>()) {
        fighters.emplace_back(*fighter);
      }
    }
    if (fighters.empty()) return;
    const int spared = choices.Pick(fighters)->Team();
    for (const Ref<battle_rules::MotorRB>& fighter : fighters) {
      if (fighter && !fighter->isDead && fighter->Team() != spared) fighter->Died("NoKiller");
    }
  }

  Choices& choices;
  const BattlePlan plan;
  test::ScriptedBattle rig;
  std::deque<RawClient> clients;
};

void ExpectSound(Siege& siege) {
  siege.Wait(1);
  ExpectFinite(siege.rig.server);
  EXPECT_LE(siege.rig.Reported("GameOutcome").size(), 1U);
  EXPECT_FALSE(siege.rig.server.Quitting());
}

Samples BackendSamples(const BattlePlan& plan) {
  const Json player = Json::Object({{"cid", "p1"}});
  const Json room = Json::Object({{"lobbyId", BattleRig::lobbyId}, {"lobbyBroken", 1}});
  return {{"GetDataServer", BattleRig::Balance()},
          {"createRoomServer", BattleRig::Payload(plan.order)},
          {"ServerPlayerData", BattleRig::Payload("p1", plan.fighters.front())},
          {"AddCannon", Json::Object({{"Stype", 1}, {"Team", 1}, {"GameMode", plan.order.mode}})},
          {"InvalidPlayer", player},
          {"InvalidPlayerClient", player},
          {"ForceDisconnect", player},
          {"CheckRoomServer", room},
          {"ForceStartInTime", room}};
}

}  // namespace

void LobbyFrames(Choices& choices) {
  Siege siege(choices);
  // Without an order, clients may make rooms of their own.
  if (choices.OneIn(2)) siege.rig.Order(siege.plan.order);
  for (int left = choices.Between(1, 4); left > 0; --left) {
    siege.Admit(choices.Below(RawClient::stepsToASeat));
  }
  while (choices.Left()) siege.Harass(8);
  ExpectSound(siege);
}

void BattleFrames(Choices& choices) {
  Siege siege(choices);
  siege.StartBattle(choices.OneIn(4) ? choices.Below(16) : 0);
  const int buttons = choices.Between(56, 64);
  bool ends = choices.OneIn(3);
  while (choices.Left()) {
    siege.Harass(buttons);
    if (ends && choices.OneIn(32)) {
      siege.Fell();
      ends = false;
    }
  }
  ExpectSound(siege);
}

void ServerEvents(Choices& choices) {
  Siege siege(choices);
  Runtime& server = siege.rig.server;
  const Samples samples = BackendSamples(siege.plan);
  EventForger forger(server, server.Service<battle_server::ControlLink>().socket, samples, choices);
  if (!choices.OneIn(4)) forger.spared = {"deleteServer", "ForceEndTime", "InvalidPlayerClient"};
  forger.sign = [&](const std::string& event, Json& payload) {
    if (choices.OneIn(16)) return;
    const bool maintenance = event == "deleteServer" || event.starts_with("quitServer");
    payload.Set("ServerPass",
                maintenance ? Json(BattleRig::maintenancePassword) : Json(siege.rig.Pass()));
  };

  // A spoilt balance or order does most harm before the battle is built from it.
  for (int left = choices.Below(4); left > 0; --left) forger.Forge();
  siege.StartBattle();
  while (choices.Left()) choices.OneIn(8) ? forger.Forge() : siege.Harass(64);
  forger.ExpectRecovery([&](float seconds) { siege.Wait(seconds); });
  ExpectFinite(server);
}

}  // namespace craterwind::fuzz
