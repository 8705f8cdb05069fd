// The socket fighters in every state, on foot and mounted, to be looked at in the shots.
#include <gtest/gtest.h>

#include "tests/socket_modes/stage.h"

namespace craterwind::test {
namespace {

using socket_modes::PlayerManager;

// The pose is a plain function pointer, so the lambdas in the table can capture nothing.
struct Posed {
  const char* what;
  void (*pose)(PlayerManager&);
};

// The order here fixes each pose's place in the shots: the first eight stand in shot 0, the other
// seven in shot 1. Timed states get 60 so that they outlast the short wait before the picture.
const Posed poses[] = {
    {"idle", [](PlayerManager& f) { f.AnimPlayer2(1); }},
    {"walk", [](PlayerManager& f) { f.AnimPlayer2(2); }},
    {"aim", [](PlayerManager& f) { f.AnimPlayer2(3); }},
    {"jump", [](PlayerManager& f) { f.AnimPlayer2(22); }},
    {"hurt", [](PlayerManager& f) { f.PlayByHurt(); }},
    {"frozen", [](PlayerManager& f) { f.IceActivated(0, 60); }},
    {"ice bomb",
     [](PlayerManager& f) { f.IceBombActivated(0, battle_protocol::IceStage::Encased, 60); }},
    {"stunned", [](PlayerManager& f) { f.StunActivated(60); }},
    {"poisoned", [](PlayerManager& f) { f.PoisonActivated(60); }},
    {"dark", [](PlayerManager& f) { f.DarkActivated(60); }},
    {"asleep", [](PlayerManager& f) { f.WindActivated(0, 60); }},
    {"shield", [](PlayerManager& f) { f.DisplaySkill(socket_modes::skill::dShield); }},
    {"invisible", [](PlayerManager& f) { f.onInvictivated(); }},
    {"turn", [](PlayerManager& f) { f.ItsTurnOn(); }},
    {"dead", [](PlayerManager& f) { f.PlayByDead(); }},
};

// Nothing is asserted: the result is two pictures for each mount value.
TEST(ContactSheet, TheSocketFighterInEveryStateOnFootAndMounted) {
  Stage stage("SocketStage");  // where every copy falls onto its wheels
  auto& field = stage.Field();
  for (const int mount : {0, 2}) {
    std::vector<Ref<Object>> row;
    constexpr int perShot = 8;
    for (std::size_t index = 0; index < std::size(poses); ++index) {
      // Places restart with each row, running from -17 to 1.2 for a full one.
      const float x = -17 + 2.6f * static_cast<float>(index % perShot);
      Object& fighter = field.Spawn(fmt::format("sheet{}_{}", mount, index), {x, 1},
                                    index % 2 == 0 ? 1 : 2, "Enemy", mount);
      row.emplace_back(fighter);
      // The second condition takes the last row, which has only seven fighters.
      if (index % perShot == perShot - 1 || index + 1 == std::size(poses)) {
        // Spawned above the ground, they need time to land before they are posed.
        stage.ada.Wait(1.5f);
        for (std::size_t posed = 0; posed < row.size(); ++posed) {
          // Finds the row's first pose from its last: at index 14 with seven fighters, 14 - 7 + 1
          // = 8, "poisoned".
          poses[index - row.size() + 1 + posed].pose(row[posed]->Get<PlayerManager>());
        }
        stage.ada.Wait(0.6f);
        stage.ada.Shot(fmt::format("socket_modes/states_{}_{}", mount, index / perShot));
        for (Ref<Object>& posed : row) {
          // The next row stands in the same places, so this one has to go first; a reference may
          // already be empty.
          if (posed) posed->Destroy();
        }
        row.clear();
      }
    }
  }
}

}  // namespace
}  // namespace craterwind::test
