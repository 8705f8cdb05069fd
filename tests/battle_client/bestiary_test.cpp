// The art that battles look up by number: every shot, impact and beast, on contact sheets.
#include <gtest/gtest.h>

#include "battle_client/shots/shot_looks.h"
#include "battle_client/shots/shot_view.h"
#include "common/server_objects.h"
#include "engine/animation/animator.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "fighter_presentation/enemy_profile.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using battle_client::shotImpacts;
using battle_client::shotPictures;

constexpr int weapons = 13;
constexpr int levels = 7;
constexpr int monsters = 30;

class Bestiary : public testing::Test {
 protected:
  // Members are initialised before this body runs, so the sheet already exists when the loop hides
  // the roots; it is shown again afterwards so that it is visible whatever the loop did.
  Bestiary() {
    for (const auto& scene : runtime.GetWorld().Scenes()) {
      for (Object* root : scene->Roots()) root->Hide();
    }
    sheet.Show();
    runtime.Build(R"(<Object><Camera size="12" background="#7FB8E0"/></Object>)");
  }

  // A cell of a sheet with that many columns and rows.
  static Vec2 Cell(int column, int row, Vec2 cells) {
    // Gives the centre of a cell on an area of 41 by 23 world units around the origin, with row 0
    // at the top. In a sheet of 13 by 7, column 6 of row 3 is the origin itself, and column 0 of
    // row 0 lies at about (-18.9, 9.9).
    return {((static_cast<float>(column) + 0.5f) / cells.x - 0.5f) * 41,
            (0.5f - (static_cast<float>(row) + 0.5f) / cells.y) * 23};
  }

  Object& Make(std::string_view catalogue, const std::string& name, Vec2 at) {
    const auto* entry =
        runtime.GetAssets().Table<common::ServerObjects>(catalogue).GetObjectByName(name);
    // A name without an entry ends here with the catalogue and the name in the message, which is
    // how a missing picture is found.
    if (entry == nullptr) Fail("{} has no {}", catalogue, name);
    Object& made = entry->InstantiateUnder(sheet);
    made.position = at;
    return made;
  }

  void MakeWeaponShots(std::string_view catalogue) {
    for (int cell = 0; cell < weapons * levels; ++cell) {
      // One counter covers both numbers: cell 14 is weapon 1 at level 1, named Bullet_1_1.
      const int weapon = cell % weapons;
      const int level = cell / weapons;
      Make(catalogue, fmt::format("Bullet_{}_{}", weapon, level),
           Cell(weapon, level, {weapons, levels}));
    }
  }

  void MakeOtherShots(std::string_view catalogue, const std::vector<std::string>& shields) {
    // Four bombs and thirty monsters leave room for two shields of seven levels: 48 names in the
    // 50 cells. A third shield would need a larger grid.
    std::vector<std::string> names{"Cannon", "IceBomb", "FireBomb", "SiegeBomb"};
    for (int id = 0; id < monsters; ++id) names.push_back(fmt::format("Enemy_{}", id));
    for (const std::string& shield : shields) {
      for (int level = 0; level < levels; ++level) names.push_back(shield + std::to_string(level));
    }
    for (int cell = 0; const std::string& name : names) {
      Make(catalogue, name, Cell(cell % 10, cell / 10, {10, 5}));
      ++cell;
    }
  }

  // Throws the whole sheet up to the right, so that the wakes show.
  void Fly(std::string_view picture) {
    constexpr Vec2 stride{0.12f, 0.05f};
    constexpr int frames = 30;
    // The start is thirty strides back, at (-2.9, -1.5), so the flight ends at (0.7, 0) with the
    // whole sheet in view and its wakes behind it.
    sheet.position = stride * -frames + Vec2{0.7f, 0};
    for (int frame = 0; frame < frames; ++frame) {
      sheet.position += stride;
      client.Step();
    }
    client.Shot(picture);
  }

  Journey game;
  Client& client = game.StartClient();
  TestRuntime& runtime = client.GetRuntime();
  Object& sheet = runtime.GetWorld().Create("sheet");
};

TEST_F(Bestiary, EveryShotHasAPictureAndEveryWeaponShotABlaze) {
  MakeWeaponShots(shotPictures);
  Fly("bestiary/weapon_shots");
  for (Object* shot : sheet.Children()) {
    // The blaze is switched on by hand for every weapon shot, and the same sheet is then flown a
    // second time.
    shot->Get<battle_client::EffectsControll>().EffectsObj->Show();
  }
  Fly("bestiary/power_shots");
  sheet.DestroyChildren();
  MakeOtherShots(shotPictures, {"FlyShield_3_", "FlyShield_4_"});
  Fly("bestiary/other_shots");
}

TEST_F(Bestiary, ImpactsRemoveThemselvesAndStuckArrowsStay) {
  MakeWeaponShots(shotImpacts);
  client.Wait(2);
  MakeOtherShots(shotImpacts, {"Shield_"});
  // The picture is taken early, while the impacts are still there; two seconds later the sheet
  // must be empty.
  client.Wait(0.2f);
  client.Shot("bestiary/impacts");
  client.Wait(2);
  EXPECT_TRUE(sheet.Children().empty());

  for (int level = 0; level < levels; ++level) {
    Make(shotImpacts, fmt::format("Dummy_1_{}", level), {});
    Make(shotImpacts, fmt::format("Dummy_12_{}", level), {});
  }
  client.Wait(5);
  // Two arrows at seven levels make 14 objects, and all of them must still be there after five
  // seconds.
  EXPECT_EQ(std::ssize(sheet.Children()), 2 * levels);
}

TEST_F(Bestiary, BeastsReturnToTheirGaitAfterAnyActionButDeath) {
  struct Action {
    std::string_view state;
    float telling;  // seconds into it
    std::string_view after;
  };
  constexpr std::array actions{Action{"Walk", 0.3f, "Walk"}, Action{"Charge", 0.4f, "Walk"},
                               Action{"Attack", 0.15f, "Walk"}, Action{"Hurt", 0.1f, "Walk"},
                               Action{"Dead", 0.7f, "Dead"}};
  constexpr int walking = 2;
  for (const Action& action : actions) {
    SCOPED_TRACE(action.state);
    sheet.DestroyChildren();
    for (int kind = 0; kind < fighter_presentation::beastKinds; ++kind) {
      Object& beast = sheet.Instantiate(fmt::format("monsters/beast/{}", kind));
      beast.position = Cell(kind % 5, kind / 5, {5, 3}) - Vec2{0, 3};
      beast.scale = {1.7f, 1.7f};
      // The walking code is set before the action, so that each beast has a gait to return to.
      // Only Dead must ignore it.
      beast.Get<Animator>().SetInteger("State", walking);
      beast.Get<Animator>().Play(action.state);
    }
    client.Wait(action.telling);
    client.Shot(fmt::format("bestiary/beasts_{}", action.state));
    // The state is read a second after the picture, so Charge has had 1.4 seconds to finish. An
    // action that lasts longer would need a longer wait.
    client.Wait(1);
    for (Object* beast : sheet.Children()) EXPECT_EQ(beast->Get<Animator>().State(), action.after);
  }
}

}  // namespace
}  // namespace craterwind::test
