// Draws every id of every catalogue. A row that names a missing shape or colour fails here, and
// with CRATERWIND_SHOTS set the sheets are there to be looked at.
#include <array>
#include <set>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "avatar/char_manager_pose.h"
#include "avatar/icons.h"
#include "avatar/module.h"
#include "common/pose_code.h"
#include "desktop/paint/svg.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "tests/support/driver.h"
#include "tests/support/test_runtime.h"

namespace craterwind::avatar {
namespace {

namespace pose = common::pose;

// The index is the weapon id and the value its type, so weapon 1 is of type 2 and weapon 8 of type
// 5. A new weapon needs an entry here, or the lookup with at() throws.
constexpr std::array<int, 13> weaponTypes{4, 2, 4, 1, 1, 3, 3, 3, 5, 0, 0, 4, 2};

// Both type fields get the type of this weapon, while GunId2 keeps whatever the given look had.
// The look is taken by value, so the caller's own stays as it was.
Look Wielding(int weapon, int level, Look look) {
  look.GunId = weapon;
  look.WeaponEnergyLevel = level;
  look.WeaponType = look.WeaponType2 = weaponTypes.at(weapon);
  return look;
}

// Different divisors keep the parts from changing in step, so the sheets show many combinations.
// Outfit 114 gives a female with weapon 10 at level 6, eyes 6, head 12 and cape 32. The division
// by 17 keeps the level within 0 to 6 for outfits up to 114. The first three outfits use head 0,
// which stands for the gender's default.
Look Dressed(int outfit) {
  const int gender = outfit % 2 == 1 ? male : female;
  return Wielding(outfit % 13, outfit / 17,
                  {.GenderId = gender,
                   .EyeId = outfit < 3 ? gender : outfit % 27,
                   .HeadId = outfit < 3 ? 0 : outfit % 51,
                   .CupId = outfit,
                   .CharacterId = outfit,
                   .CapaId = outfit % 41});
}

// A test calls Begin, fills the grid through Stage or Icon, and ends the sheet with Shot; without
// Begin there is no grid to add to. The set of drawings lives as long as the test and is not
// cleared by Begin, so icons have to differ across all its sheets.
class ContactSheet : public testing::Test {
 protected:
  ContactSheet() { Install(runtime); }

  void Begin(int columns, int rows) {
    if (screen) screen->Destroy();
    // The cell is a share of a 1280 by 720 screen: 6 columns and 4 rows give about 213.3 by 180
    // pixels.
    cell = {1280.0f / static_cast<float>(columns), 720.0f / static_cast<float>(rows)};
    screen = runtime.Build(fmt::format(
        R"(<Screen fill="#B9DCEB"><Grid id="grid" anchor="center" gap="0" columns="{}"/></Screen>)",
        columns));
  }

  Object& Add(std::string_view element, std::string_view attributes) {
    // Rounding down keeps a full row within the screen: six cells of 213 pixels take 1278 of the
    // 1280.
    Object& widget = runtime.Build(fmt::format(R"(<{} size="{} {}" {}/>)", element,
                                               std::floor(cell.x), std::floor(cell.y), attributes));
    widget.SetParent(&screen->Part("grid"));
    return widget;
  }

  // `height` is in world units.
  Object& Stage(float height, std::string_view origin = "0.48 0.95") {
    // The unit is the number of pixels for one world unit: a cell 180 pixels high that shows 3.5
    // units gets about 51.4.
    return Add("Stage", fmt::format(R"(unit="{}" origin="{}")", cell.y / height, origin));
  }

  // No two icons of one test may be the same.
  void Icon(const std::string& picture) {
    // The set holds the drawings themselves, so two names for one image count as a repeat. The
    // check does not stop the test, and the icon is still added to the sheet.
    EXPECT_TRUE(drawings.insert(runtime.GetAssets().GetPicture(picture).Svg()).second) << picture;
    Add("Image", R"(padding="2")").Get<ui::Image>().SetPicture(picture);
  }

  void Icons(int kind, int first, int last) {
    for (int id = first; id <= last; ++id) Icon(ItemIcon(assets, {.kind = kind, .id = id}));
  }

  void Shot(std::string_view name) {
    // Pace depends on this wait being exactly one second: change it, and every paced pose is
    // caught at another moment.
    driver.Wait(1);
    driver.Shot(fmt::format("avatar/{}", name));
  }

  test::TestRuntime runtime;
  test::Driver driver{runtime};
  Assets& assets = runtime.GetAssets();

 private:
  Ref<Object> screen;
  Vec2 cell;
  std::set<std::string> drawings;
};

// Makes the second that passes before a shot last `seconds` for this avatar.
void Pace(const FighterRig& rig, float seconds) {
  // As the wait before a shot is one second, the speed equals the animation time that passes: 0.15
  // catches a pose 0.15 seconds in.
  for (const Ref<Animator>& animator : {rig.anim, rig.panim, rig.manim}) animator->speed = seconds;
}

TEST_F(ContactSheet, Outfits) {
  constexpr int perSheet = 24;
  for (int first = 0; first < 115; first += perSheet) {
    Begin(6, 4);
    // The last sheet is not full: the sheets start at 0, 24, 48, 72 and 96, and the fifth holds
    // the remaining 19 outfits.
    for (int id = first; id < std::min(first + perSheet, 115); ++id) {
      ShowFigure(Stage(3.5f), Dressed(id));
    }
    Shot(fmt::format("outfits_{:03}", first));
  }
}

TEST_F(ContactSheet, Faces) {
  Begin(10, 6);
  for (int id = 1; id <= 60; ++id) {
    // The first fifty faces each have their own head. The last row keeps head 43 and goes through
    // hair items 1 to 10; before that Hair_ItemId is zero or negative, from -49 for the first face
    // up to 0 for the fiftieth.
    ShowPortrait(Stage(2.1f, "0.5 0.5"), {.GenderId = 1 + id % 2,
                                          .EyeId = id % 27,
                                          .HeadId = id <= 50 ? id : 43,
                                          .Hair_ItemId = id - 50,
                                          .CupId = 0,
                                          .CharacterId = id});
  }
  Shot("faces");
}

TEST_F(ContactSheet, Poses) {
  Begin(8, 5);
  // One row for each weapon, in the order of their types 1 to 5: four poses held by a code, then
  // four states played directly.
  for (const int weapon : {3, 1, 7, 2, 8}) {
    const Look look = Wielding(weapon, 3, Dressed(weapon + 2));
    for (const int code :
         {pose::walking + pose::onFoot, pose::jumping, pose::proud, pose::aiming}) {
      auto& doll = ShowFigure(Stage(3.5f), look);
      doll.Driver().AnimPlayer(code);
      if (code == pose::aiming) doll.Rig().manim->Play("Enrage");
      if (code == pose::proud) doll.Rig().manim->Play("Greedy");
      Pace(doll.Rig(), 0.52f);
    }
    for (const std::string state : {"Shoot", "Hurt", "DShield", "FDead"}) {
      const FighterRig& rig = ShowFigure(Stage(3.5f, "0.55 0.95"), look).Rig();
      // DShield is played only as number 1, whatever the weapon; the other states are numbered by
      // weapon type.
      rig.panim->Play(state + std::to_string(state == "DShield" ? 1 : look.WeaponType));
      rig.manim->Play(state == "Shoot" ? "Shoot" : "Talk");
      // A fall is shown after its full second, whereas the short actions are caught early, before
      // they return to the held pose.
      Pace(rig, state == "FDead" ? 1 : 0.15f);
    }
  }
  Shot("poses");
}

TEST_F(ContactSheet, MountsAndPets) {
  Begin(4, 3);
  for (int id = 1; id <= 12; ++id) {
    Look look = Dressed(id * 9);
    look.Flag = id % 3;
    // The six mounts come round twice: id 7 is mount 1 again. The first round keeps the pose the
    // figures start with, and the second plays one trick for each mount.
    auto& doll = ShowFigure(Stage(4.6f, "0.55 0.96"), look, (id - 1) % 6 + 1, id);
    constexpr std::array tricks{"Run", "Leap", "Rearing", "Proud", "Hurt", "Dead"};
    if (id <= 6) continue;
    doll.Rig().anim->SetInteger("State", 0);
    doll.Rig().anim->Play(tricks.at(id - 7));
    // The last cell shows a dead rider apart from the mount. Keep::World leaves him where he was
    // when he changes parent, so he no longer follows the mount's own animation.
    if (id == 12) {
      doll.Rig().panim->Play("Dead1");
      doll.Rig().sortingGroup->SetEnabled(true);
      doll.Rig().PlayerFighter->SetParent(&doll.GetObject(), Keep::World);
    }
    Pace(doll.Rig(), id == 11 ? 0.12f : 0.7f);
  }
  Shot("mounts");
}

TEST_F(ContactSheet, Weapons) {
  Begin(13, 7);
  for (int level = 0; level <= 6; ++level) {
    // Each level is a row of thirteen weapons. Icon rejects repeats, so a weapon must look
    // different at every level as well as from the other weapons.
    for (int id = 0; id <= 12; ++id) Icon(ItemIcon(assets, {.kind = 1, .id = id, .level = level}));
  }
  Shot("weapons");
}

// The pictures of one family of icons, by id and by a variant such as a weapon's level or the
// gender of the head that wears hair.
struct Family {
  // Both first and last are included, and variants counts from 0. The icon member is a plain
  // function pointer, so a lambda in the table cannot capture anything.
  const char* name;
  int first;
  int last;
  int variants;
  std::string (*icon)(Assets&, int id, int variant);
};

// The kind is a template argument because a function pointer has no room to carry it.
template <int kind>
std::string OfKind(Assets& assets, int id, int /*variant*/) {
  return ItemIcon(assets, {.kind = kind, .id = id});
}

template <int kind>
std::string OnEitherHead(Assets& assets, int id, int variant) {
  return ItemIcon(assets, {.kind = kind, .id = id, .gender = variant == 0 ? male : female});
}

// Only what is listed here has its edges checked, so new ids or kinds need their range extended or
// a row added.
const std::array families{
    Family{"weapon", 0, 12, 7,
           [](Assets& assets, int id, int level) {
             return ItemIcon(assets, {.kind = 1, .id = id, .level = level});
           }},
    Family{"helmet", 0, 114, 1, OfKind<2>},
    Family{"armour", 0, 114, 1, OfKind<3>},
    Family{"cape", 0, 40, 1, OfKind<4>},
    Family{"ring", 0, 16, 1, OfKind<5>},
    Family{"earring", 0, 16, 1, OfKind<6>},
    Family{"necklace", 0, 16, 1, OfKind<7>},
    Family{"wedding ring", 0, 1, 1, OfKind<9>},
    Family{"gauntlet", 1, 1, 1, OfKind<10>},
    Family{"boots", 1, 1, 1, OfKind<11>},
    Family{"belt", 1, 1, 1, OfKind<12>},
    Family{"egg", 1, 3, 1, OfKind<13>},
    Family{"frame", 0, 2, 1, OfKind<14>},
    Family{"hair", 0, 50, 2, OnEitherHead<15>},
    Family{"eyes", 0, 26, 2, OnEitherHead<16>},
    Family{"material", 1, 17, 1, OfKind<17>},
    Family{"mount food", 1, 2, 1, OfKind<18>},
    Family{"pet food", 1, 2, 1, OfKind<19>},
    Family{"chest", 1, 15, 1, OfKind<20>},
    Family{"trumpet", 1, 2, 1, OfKind<21>},
    Family{"element", 1, 9, 2,
           [](Assets& assets, int id, int twice) { return ElementIcon(assets, id, 1 + twice); }},
    Family{"mount", 1, 6, 1, [](Assets& assets, int id, int) { return MountIcon(assets, id); }},
};

// Ink on the outermost ring of pixels: past the faintest edge of an outline.
int EdgeInk(const desktop::Bitmap& drawn, int side) {
  int ink = 0;
  for (int along = 0; along < side; ++along) {
    // Each step looks at one pixel on all four sides. Corners are counted twice, which does not
    // matter to a test that asks for zero.
    for (const auto& [x, y] :
         {std::pair{along, 0}, {along, side - 1}, {0, along}, {side - 1, along}}) {
      // The top byte has to exceed 32 out of 255, so a faint trace on the border is let through.
      if ((drawn.Row(y)[x] >> 24) > 32) ++ink;
    }
  }
  return ink;
}

// An icon shows its item whole: ink that reaches the edge of the box is a blade, a tail, a crest
// or the glow of the highest levels cut off there.
TEST_F(ContactSheet, IconsAreWholeInTheirBoxes) {
  constexpr int side = 96;
  for (const Family& family : families) {
    for (int id = family.first; id <= family.last; ++id) {
      for (int variant = 0; variant < family.variants; ++variant) {
        const std::string icon = family.icon(assets, id, variant);
        // An id without a picture is skipped here: this test judges only the icons that exist.
        if (icon.empty()) continue;
        const int ink = EdgeInk(desktop::Rasterise(assets.GetPicture(icon), side, side), side);
        EXPECT_EQ(ink, 0) << family.name << " " << id << " (" << variant << ")";
      }
    }
  }
}

TEST_F(ContactSheet, WornIcons) {
  for (const int kind : {2, 3}) {
    Begin(15, 8);
    Icons(kind, 0, 114);
    Shot(kind == 2 ? "helmet_icons" : "armour_icons");
  }
  Begin(15, 8);
  Icons(4, 0, 40);
  Icons(15, 0, 50);
  Icons(16, 0, 26);
  for (int id = 0; id <= 26; ++id) {
    // The same eyes on a female head have to differ from those drawn just before, since the set
    // still holds them.
    Icon(ItemIcon(assets, {.kind = 16, .id = id, .gender = female}));
  }
  Shot("fashion_icons");
}

TEST_F(ContactSheet, OtherIcons) {
  Begin(17, 10);
  for (const int jewel : {5, 6, 7}) Icons(jewel, 0, 16);
  Icons(17, 1, 17);
  Icons(20, 1, 15);
  Icons(9, 0, 1);
  Icons(13, 1, 3);
  Icons(14, 0, 2);
  for (const int kind : {18, 19, 21}) Icons(kind, 1, 2);
  for (const int kind : {10, 11, 12}) Icons(kind, 1, 1);
  for (int id = 1; id <= 9; ++id) Icon(ElementIcon(assets, id));
  Icon(ElementIcon(assets, 1, 2));
  for (int id = 1; id <= 6; ++id) Icon(MountIcon(assets, id));
  for (int id = 1; id <= 11; ++id) Icon(PetIcon(assets, id));
  // GuildFlagIcon is asked for more than GuildFlag lets through: the first number goes up to 9 and
  // the second to 29.
  for (int id = 0; id < 30; ++id) Icon(GuildFlagIcon(assets, id % 10, id));
  // One level from each tier: a second level of the same tier would repeat its shield and fail as
  // a duplicate.
  for (const int level : {1, 11, 21, 41, 61, 81}) Icon(LevelShieldIcon(level));
  for (const int gender : {male, female}) Icon(GenderIcon(gender));
  Shot("item_icons");
}

TEST_F(ContactSheet, NamePlatesAndBanner) {
  Begin(3, 1);
  for (const int gender : {male, female}) {
    // The names are filled in before IStart. One plate has a short name alone, the other a long
    // name with guild and position, so both extremes of the layout are seen.
    auto& posed = Stage(6, "0.5 0.7").Instantiate("avatar/posed").Get<CharManagerPose>();
    posed.CharName = gender == male ? "Bramble" : "Wren of the Vale";
    posed.GuildName = gender == male ? "" : "Stormwatch";
    posed.PosName = gender == male ? "" : "Captain";
    posed.IStart(noMount, Wielding(gender * 2 - 1, 0, Dressed(gender)), gender == male ? 3 : 100);
  }
  Stage(7.5f, "0.45 0.7").Instantiate("avatar/banner");
  // This comes on top of the second that Shot waits, so the picture is taken 2.6 seconds after the
  // banner appears.
  driver.Wait(1.6f);
  Shot("name_plates");
}

}  // namespace
}  // namespace craterwind::avatar
