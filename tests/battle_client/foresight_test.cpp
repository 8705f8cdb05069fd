// What a battle names ahead is each size at which its shots and blasts are then drawn.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

#include "avatar/module.h"
#include "battle_client/module.h"
#include "battle_client/shots/shot_foresight.h"
#include "battle_client/shots/shot_looks.h"
#include "common/server_objects.h"
#include "desktop/offscreen.h"
#include "desktop/paint/picture_store.h"
#include "desktop/render/card_painter.h"
#include "desktop/render/size_steps.h"
#include "engine/animation/animator.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/draw/effects.h"
#include "engine/draw/foreshow.h"
#include "engine/draw/placing.h"
#include "engine/draw/sprite.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"
#include "fighter_presentation/figure_foresight.h"
#include "fighter_presentation/module.h"
#include "fighter_presentation/parts/fighter_charge.h"
#include "tests/support/driver.h"
#include "tests/support/test_runtime.h"

namespace craterwind::battle_client {
namespace {

constexpr Vec2 window{1920, 1080};
// The card draws a gliding picture this small from a larger size that it holds.
constexpr int tinyLoose = 32;

// The texture that the card draws an image from: a gliding one's bitmap, an upright one's size, or
// while that changes, its step.
using Drawn = std::tuple<const Picture*, int, int>;

Drawn Loose(const draw::Image& image) {
  const auto [width, height] = desktop::PictureStore::LooseSizeOnCard(image);
  return {image.picture, width, height};
}

Drawn Upright(const draw::Image& image, bool stepped) {
  const Rect bounds = image.transform.Bounds(image.box);
  desktop::PictureSize size{image.picture, RoundToInt(bounds.size.x), RoundToInt(bounds.size.y)};
  if (stepped) size = desktop::StepOf(size);
  return {image.picture, size.width, size.height};
}

bool Glides(const draw::Image& image) {
  return image.glides || !craterwind::Upright(image.transform);
}

class Foresight : public testing::Test {
 protected:
  Foresight() {
    avatar::Install(runtime);
    fighter_presentation::InstallClient(runtime);
    Install(runtime);
    runtime.Service<Input>().window = window;
    runtime.Build(R"(<Object><Camera size="11.25"/></Object>)");
    foreshow.Take();
  }

  std::set<Drawn> Foreseen() {
    std::set<Drawn> named;
    for (const draw::Image& image : foreshow.Take()) {
      named.insert(Glides(image) ? Loose(image) : Upright(image, false));
    }
    return named;
  }

  // What the battle draws of a template over its life, that passes and is not tiny, and with
  // `still` what stands in it too, as a fire's glow. A hidden part of it, `part`, is shown first,
  // and the whole is made `scale` times its size.
  std::set<Drawn> Shown(std::string_view name, const Parameters& parameters, float seconds,
                        std::string_view part = {}, bool still = false, float scale = 1) {
    const Ref<Object> made = runtime.GetWorld().Instantiate(name, {{0, 0}}, parameters);
    if (made && !part.empty()) made->FindId(part)->Show();
    if (made) made->scale = {scale, scale};
    std::set<Drawn> drawn;
    for (int frame = 0; frame < seconds * runtime.FramesPerSecond(); ++frame) {
      runtime.Step();
      DrawList list;
      DrawFrame(runtime, runtime.Service<Input>().window, list);
      for (const draw::Command& command : list) {
        const auto* image = std::get_if<draw::Image>(&command);
        if (image == nullptr || !(image->passing || still) || image->picture->slice > 0) continue;
        if (!Glides(*image)) {
          drawn.insert(Upright(*image, true));
          upright.emplace(Upright(*image, true), Upright(*image, false));
          continue;
        }
        const Rect bounds = image->transform.Bounds(image->box);
        if (std::max(bounds.size.x, bounds.size.y) > tinyLoose) drawn.insert(Loose(*image));
      }
    }
    // A blast goes by itself, a shot in flight when it lands.
    if (made) made->Destroy();
    runtime.Step();
    return drawn;
  }

  // The same for an entry of a catalogue of shots.
  std::set<Drawn> ShownOf(std::string_view catalogue, const std::string& name, float seconds) {
    const auto* entry =
        runtime.GetAssets().Table<common::ServerObjects>(catalogue).GetObjectByName(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry != nullptr ? Shown(entry->Prefab, entry->parameters, seconds) : std::set<Drawn>{};
  }

  void ExpectNamed(const std::set<Drawn>& shown, const std::set<Drawn>& named,
                   std::string_view what) {
    EXPECT_FALSE(shown.empty()) << what;
    for (const auto& [picture, width, height] : shown) {
      const auto [first, last] = upright.equal_range({picture, width, height});
      EXPECT_TRUE(
          named.contains({picture, width, height}) ||
          std::any_of(first, last,
                      [&](const auto& exact) { return NamedWithinStep(named, exact.second); }))
          << what << ": " << picture->name << " at " << width << "x" << height;
    }
  }

  // The card draws an upright picture that it lacks from a size named up to a quarter octave
  // finer by the same scale both ways, or at its step while it passes.
  static bool NamedWithinStep(const std::set<Drawn>& named, const Drawn& drawn) {
    const auto [picture, width, height] = drawn;
    const auto scale = [](int length, int other) {
      return static_cast<float>(other) / static_cast<float>(length);
    };
    return std::ranges::any_of(named, [&](const Drawn& other) {
      const auto [otherPicture, otherWidth, otherHeight] = other;
      const float across = scale(width, otherWidth);
      const float down = scale(height, otherHeight);
      return otherPicture == picture && otherWidth >= width && otherHeight >= height &&
             across <= std::exp2(0.25f) + 1.0f / width &&
             down <= std::exp2(0.25f) + 1.0f / height && std::abs(across - down) <= 0.02f;
    });
  }

  test::TestRuntime runtime;
  Foreshow& foreshow = runtime.Service<Foreshow>();
  std::multimap<Drawn, Drawn> upright;  // what Shown saw upright, from its step to its size
};

TEST_F(Foresight, AShotAndItsBlastAreDrawnOnlyAtSizesNamedAhead) {
  // A fire bow's blast has particles, swelling flashes and a burst that an animator scales; a
  // sword's flies turning; a bot's takes its kind's.
  const struct {
    std::string name;
    std::function<void()> foresee;
  } cases[] = {
      {"Bullet_1_0", [&] { ForeseeShots(runtime, 1, 0); }},
      {"Bullet_1_4", [&] { ForeseeShots(runtime, 1, 4); }},
      {"Bullet_3_2", [&] { ForeseeShots(runtime, 3, 2); }},
      {"Enemy_15", [&] { ForeseeMonsterShots(runtime, 15); }},
  };
  for (const auto& [name, foresee] : cases) {
    foresee();
    const std::set<Drawn> named = Foreseen();
    std::set<Drawn> shown = ShownOf(shotImpacts, name, 1.6f);
    shown.merge(ShownOf(shotPictures, name, 0.5f));
    ExpectNamed(shown, named, name);
  }
}

// The glow on a weapon's tip as it charges throws the weapon's own motes, as a spear's leaves, and
// is twice as large for a power shot.
TEST_F(Foresight, AWeaponsChargeIsDrawnOnlyAtSizesNamedWithItsShots) {
  using fighter_presentation::FighterCharge;
  const auto& charges = runtime.GetAssets().Xml(FighterCharge::effects).children;
  ASSERT_FALSE(charges.empty());
  for (int weaponId = 0; weaponId < std::ssize(charges); ++weaponId) {
    ForeseeFighting(runtime);
    ForeseeShots(runtime, weaponId, 0);
    const std::set<Drawn> named = Foreseen();
    const Parameters& look = charges[static_cast<std::size_t>(weaponId)].attributes;
    for (const float scale : {1.0f, FighterCharge::powerScale}) {
      ExpectNamed(Shown("battle/fighter/fx/charge", look, 1, {}, true, scale), named,
                  fmt::format("the charge of weapon {} at {}", weaponId, scale));
    }
  }
}

// In the larger window a fire's glow, stretched from a round picture, is large enough to be drawn
// upright, at its own width and height.
TEST_F(Foresight, ALaunchAHitAHealAndAFireAreDrawnOnlyAtSizesNamedAhead) {
  for (const Vec2 shown : {window, Vec2{2560, 1440}}) {
    runtime.Service<Input>().window = shown;
    ForeseeFighting(runtime);
    const std::set<Drawn> named = Foreseen();
    for (const std::string_view name :
         // The fire that a burning shot leaves, as the client shows it without the hazard's own
         // behaviours.
         {"battle_client/launch", "battle/fighter/fx/hit_stars", "battle/fighter/fx/hit_sparks",
          "hazards/blaze", "battle/fighter/fx/heal", "battle/fighter/fx/scream",
          "battle/fighter/fx/ice_mist", "battle/fighter/fx/ice_shatter"}) {
      ExpectNamed(Shown(name, {}, 1, {}, true), named, name);
    }
    // A burning fighter's flame and glow, over its head, a glow taller than round.
    ExpectNamed(Shown("battle/fighter/markers", {}, 1, "BurnObj", true), named, "burning");
  }
}

TEST_F(Foresight, TheNumbersThatAHitPopsUpAreNamedAtTheSizesTheyTake) {
  ForeseeFighting(runtime);
  const std::vector<Foreshow::Type> named = foreshow.TakeType();
  for (const auto& [kind, number] :
       {std::pair{"damage", 82.0f}, {"critical", 1290}, {"heal", 35}, {"sp", 7}}) {
    const Ref<Object> made =
        runtime.GetWorld().Instantiate(fmt::format("battle/fighter/fx/number_{}", kind), {{0, 0}});
    ASSERT_TRUE(made) << kind;
    made->Get<FloatingNumber>().number = number;
    const std::string label = made->Get<FloatingNumber>().Label();
    // In pixels, as it pops up and rests.
    std::vector<float> sizes;
    for (int frame = 0; frame < runtime.FramesPerSecond() && made; ++frame) {
      runtime.Step();
      DrawList list;
      DrawFrame(runtime, window, list);
      for (const draw::Command& command : list) {
        const auto* text = std::get_if<draw::Text>(&command);
        if (text != nullptr && text->line == label) {
          sizes.push_back(text->font.size * text->transform.yAxis.Length());
        }
      }
    }
    ASSERT_GT(sizes.size(), 10u) << kind;
    // Of its size, with all its characters.
    const auto type = std::ranges::find_if(named, [&](const Foreshow::Type& one) {
      return std::abs(one.text.font.size - sizes.back()) < 0.01f &&
             std::ranges::all_of(
                 label,
                 [&](char character) {
                   return one.text.line.find(character) != std::string::npos;
                 });
    });
    ASSERT_NE(type, named.end()) << kind << " rests at " << sizes.back();
    EXPECT_GT(type->text.outline.a, 0) << kind;
    for (const float size : sizes) {
      EXPECT_TRUE(size >= type->least && size <= type->most + 0.01f) << kind << " at " << size;
    }
    if (made) made->Destroy();
    runtime.Step();
  }
}

// The fires left on the ground stand on the minimap for turns, too large there to be tiny copies.
// The numbers of hits are not drawn there, so no type is made ready for them at its scale.
TEST_F(Foresight, TheMinimapNamesTheStandingFiresAtItsOwnScaleAndNoType) {
  foreshow.Take();
  foreshow.TakeType();
  // The battle's camera draws 48 pixels to the world unit, the minimap a quarter of that.
  ForeseeInset(runtime, 12);
  const std::set<Drawn> named = Foreseen();
  // A burning shot's blaze, and a fire bomb's, larger by 1.7.
  for (const float pixelsPerUnit : {12.0f, 12 * 1.7f}) {
    Camera::Main(runtime)->size = window.y / (2 * pixelsPerUnit);
    ExpectNamed(Shown("hazards/blaze", {}, 1, {}, true), named, "a fire on the minimap");
  }
  EXPECT_TRUE(foreshow.TakeType().empty());
}

TEST_F(Foresight, AFiguresMoodsMouthsAndSecondWeaponAreDrawnOnlyAtSizesNamedAhead) {
  const Ref<Object> figure = runtime.GetWorld().Instantiate("avatar/figure", {{0, 0}});
  ASSERT_TRUE(figure);
  // Held in the other hand, hidden until the fighter switches to it.
  figure->Part<Sprite>("Weapon2").SetPicture("avatar/weapon/arrow");
  Object& face = figure->Part("face");
  fighter_presentation::ForeseeFigure(runtime, *figure, face);
  const std::set<Drawn> named = Foreseen();
  // Each state switches its mouth or shows a mood, and the hurt look belongs to the figure.
  std::set<Drawn> shown;
  for (const std::string_view state : {"Talk", "Ltalk", "Enrage", "Shoot", "Greedy"}) {
    face.Get<Animator>().PlayFromStart(state);
    figure->Get<Animator>().PlayFromStart("Jump");
    for (int frame = 0; frame < runtime.FramesPerSecond(); ++frame) {
      runtime.Step();
      DrawList list;
      DrawFrame(runtime, window, list);
      for (const draw::Command& command : list) {
        const auto* image = std::get_if<draw::Image>(&command);
        if (image != nullptr && image->picture != nullptr && Glides(*image)) {
          shown.insert(Loose(*image));
        }
      }
    }
  }
  figure->Part("wince").Show();
  figure->Part("Weapon2").Show();
  runtime.Step();
  DrawList list;
  DrawFrame(runtime, window, list);
  for (const draw::Command& command : list) {
    const auto* image = std::get_if<draw::Image>(&command);
    if (image != nullptr && image->picture != nullptr) shown.insert(Loose(*image));
  }
  ExpectNamed(shown, named, "a figure");
  for (const std::string_view picture :
       {"avatar/mouth/shout", "avatar/mood/fierce", "avatar/mood/wince", "avatar/mouth/grin",
        "avatar/weapon/arrow"}) {
    EXPECT_TRUE(std::ranges::any_of(shown, [&](const Drawn& drawn) {
      return std::get<0>(drawn)->name == picture;
    })) << picture;
  }
}

// A freeze's ice grows from a tenth of its height past it, cracks, tilting, and melts down wider,
// on level ground or on a slope. Named ahead at the fighter's height, none of it goes to the card
// as its states play: the card stretches it from its rest and from the most of each side.
TEST_F(Foresight, AFreezesIceUploadsNothingAsItsStatesPlay) {
  desktop::Card* card = test::SharedOffscreen().CardOrNone();
  ASSERT_NE(card, nullptr);
  const auto fonts = std::make_shared<desktop::Fonts>();
  for (const float slope : {0.0f, 14.0f}) {
    // As socket_modes/fighter holds it, on a fighter larger than on foot.
    Object& fighter = runtime.Build(R"(<Object scale="1.3">
      <Object id="IceAnim" scale="0.95 0.8">
        <Animator states="fighter/ice_block"/>
        <Object id="block" hidden="true">
          <Sprite picture="fighter/ice_block" sorting="effects"/>
          <Object id="cracks" hidden="true"><Sprite picture="fighter/ice_cracks" sorting="effects"/></Object>
        </Object>
      </Object>
    </Object>)");
    fighter.angle = slope;
    Object& ice = fighter.Part("IceAnim");
    fighter_presentation::ForeseeStretched(runtime, ice, "fighter/ice_block");
    desktop::CardPainter painter(*card, fonts);
    for (const draw::Image& image : foreshow.Take()) painter.Foresee(image);
    // Made on the picture store's threads while the battle counts down, and put on the card by
    // the frames painted meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int frame = 0; painter.Foreseeing(); ++frame) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "what was named ahead is not made";
      painter.Paint({draw::Fill{{{}, window}, {}, frame % 2 ? palette::night : palette::ink}},
                    window);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    card->TakeCounts();
    for (const int state : {1, 4, 2}) {
      ice.Get<Animator>().SetInteger("State", state);
      for (int frame = 0; frame < runtime.FramesPerSecond(); ++frame) {
        runtime.Step();
        DrawList list;
        DrawFrame(runtime, window, list);
        painter.Paint(list, window);
        EXPECT_EQ(card->TakeCounts().pictures, 0) << slope << " degrees, state " << state;
      }
    }
    fighter.Destroy();
    runtime.Step();
  }
}

TEST_F(Foresight, NothingIsNamedWithoutACameraOrForABulletThatDoesNotExist) {
  ForeseeShots(runtime, 99, 0);
  EXPECT_TRUE(foreshow.Take().empty());
  test::TestRuntime unseen;
  unseen.Service<Foreshow>().Take();
  ForeseeShots(unseen, 1, 0);
  EXPECT_TRUE(unseen.Service<Foreshow>().Take().empty());
}

}  // namespace
}  // namespace craterwind::battle_client
