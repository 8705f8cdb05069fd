#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "avatar/char_manager_pose.h"
#include "desktop/offscreen.h"
#include "desktop/paint/bitmap.h"
#include "engine/device/input.h"
#include "engine/draw/drawable.h"
#include "engine/draw/sprite.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "practice/battle/battles.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "tests/support/journey.h"
#include "tests/support/readable_names.h"

namespace craterwind::test {
namespace {

using battle_protocol::GameMode;
using net::Json;

// Where each figure of a side stands; the x scale is negative for one that faces left.
std::vector<Object*> Posed(Client& client, std::string_view anchor) {
  return client.GetRuntime().GetWorld().FindByTag("PreloaderArena")->Part(anchor).Children();
}

TEST(PreBattle, UnequalTeamsKeepTheirPlacesAndFaceEachOther) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& bob = game.NewPlayer("Bobbin", [](auto& character) { character.look.mount = 3; });
  game.Backend().Get<practice::Battles>().Order(
      {.battleType = 6,
       .map = 3,
       .teams = {{{&ada.Character(), &bob.Character()}}},
       .bots = {.count = 3, .level = 12, .firstId = 5, .otherId = 2}});
  ada.WaitForText("Clan Battle 3v3");
  ada.Wait(2);
  ada.Shot("rooms/line_up_3v3");

  const auto red = Posed(ada, "RedPosition");
  const auto blue = Posed(ada, "BluePosition");
  ASSERT_EQ(red.size(), 2);
  ASSERT_EQ(blue.size(), 3);
  EXPECT_NEAR(red[1]->position.y, -3.3f, 0.001f);
  EXPECT_GT(red[1]->scale.x, 0);
  EXPECT_LT(blue[0]->scale.x, 0);
  EXPECT_EQ(blue[0]->Part<avatar::CharManagerPose>("posed").CharName, "Rumbler");
  EXPECT_EQ(blue[2]->Part<avatar::CharManagerPose>("posed").CharName, "Marigold");
  EXPECT_EQ(ada.Service<session::UserAccountManager>().ArenaMapId, 3);
}

// A mounted bot in the front row stands over the back row's name plates.
TEST(PreBattle, NamesLieOverTheFiguresInFrontOfThem) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.Backend().Get<practice::Battles>().Order(
      {.battleType = 6,
       .map = 3,
       .teams = {{{&ada.Character()}}},
       .bots = {.count = 3, .level = 12, .firstId = 3, .otherId = 6}});
  ada.WaitForText("Clan Battle 3v3");
  ada.Wait(2);
  ada.Shot("rooms/line_up_mounted");

  // The front row's figure, and the back row's first name.
  std::set<std::string> front;
  for (const Sprite* sprite : Posed(ada, "BluePosition")[1]->FindAllBelow<Sprite>()) {
    front.insert(sprite->PictureName());
  }
  DrawList list;
  DrawFrame(ada.GetRuntime(), {1280, 720}, list);
  std::ptrdiff_t lastFigure = -1;
  std::ptrdiff_t name = -1;
  for (std::ptrdiff_t index = 0; index < std::ssize(list); ++index) {
    if (const auto* image = std::get_if<draw::Image>(&list[index])) {
      if (image->picture != nullptr && front.contains(image->picture->name)) lastFigure = index;
    } else if (const auto* text = std::get_if<draw::Text>(&list[index])) {
      if (text->line == "Tuskers") name = index;
    }
  }
  ASSERT_GE(name, 0);
  EXPECT_LT(lastFigure, name);
}

TEST(PreBattle, EachKindOfBattleShowsItsLineUp) {
  const struct {
    const char* shot;
    const char* title;
    practice::BattleOrder order;
  } cases[] = {
      {"1v1", "Skirmish", {.battleType = 1, .map = 1, .bots = {.count = 1}}},
      {"2v2", "Clan Battle 2v2", {.battleType = 5, .map = 6, .bots = {.count = 2}}},
      {"beast", "Bear Woods", {.mode = GameMode::Adventure, .map = 2}},
      {"bandit", "Black Fortress", {.mode = GameMode::Adventure, .map = 6}},
  };
  for (auto [shot, title, order] : cases) {
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    order.teams[0] = {&ada.Character()};
    game.Backend().Get<practice::Battles>().Order(order);
    ada.WaitForText(title);
    ada.Wait(2);
    ada.Shot(std::string("rooms/line_up_") + shot);
  }
}

// The widest mount in each place of a dungeon's party of three: no figure's paint reaches into
// another's.
TEST(PreBattle, AMountedPartyOfThreeKeepsApart) {
  Journey game;
  std::vector<Client*> party;
  for (const char* name : {"Adaline", "Bertram", "Cydonie"}) {
    party.push_back(&game.NewPlayer(
        name, [](auto& character) { character.look.mount = battle_protocol::mount::fireDragon; }));
  }
  Client& ada = *party[0];
  practice::BattleOrder order{.mode = GameMode::Adventure, .map = 2};
  order.teams[0] = {&party[0]->Character(), &party[1]->Character(), &party[2]->Character()};
  game.Backend().Get<practice::Battles>().Order(order);
  ada.WaitForText("Bear Woods");
  ada.Wait(2);
  ada.Shot("rooms/line_up_mounted_party");

  // Each figure painted alone, as the pictures' boxes hold much clear margin.
  const std::vector<Object*> figures = Posed(ada, "RedPosition");
  ASSERT_EQ(figures.size(), 3);
  const Vec2 window{1280, 720};
  const auto paint = [&](const Object* shown) {
    for (Object* figure : figures) figure->Show(figure == shown);
    DrawList list;
    DrawFrame(ada.GetRuntime(), window, list);
    return SharedOffscreen().Paint(list, window);
  };
  const desktop::Bitmap none = paint(nullptr);
  std::vector<int> owner(static_cast<std::size_t>(window.x * window.y), -1);
  for (int at = 0; at < 3; ++at) {
    const desktop::Bitmap painted = paint(figures[at]);
    int shared = 0;
    int left = painted.Width();
    for (int y = 0; y < painted.Height(); ++y) {
      for (int x = 0; x < painted.Width(); ++x) {
        if (painted.Row(y)[x] == none.Row(y)[x]) continue;
        int& first = owner[static_cast<std::size_t>(y * painted.Width() + x)];
        shared += first >= 0 ? 1 : 0;
        first = at;
        left = std::min(left, x);
      }
    }
    EXPECT_EQ(shared, 0) << "figure " << at + 1 << " paints over another";
    EXPECT_GT(left, 0) << "figure " << at + 1 << " is cut at the window's edge";
  }
}

// Names, guilds and ranks of the most that their rules allow, in each size of line-up: beside a
// guild of twenty wide letters, a rank reached into the next plate of a side of three's front row
// and off the window, and that guild lost its end to an ellipsis. The names there fold, and read
// whole.
TEST(PreBattle, TheLongestPlatesOfALineUpKeepApart) {
  const std::string guild = "WWWWWWWWWWWWWWWWWWWW";
  const std::string rank = "Lieutenant General";  // the longest title
  const std::vector<std::string> names = {"WMWMWMWMWMWMWM", "MWMWMWMWMWMWMW", "WWWWWWWWWWWWWW",
                                          "MMMMMMMMMMMMMM", "WWWWWWWMMMMMMM", "MMMMMMMWWWWWWW"};
  struct Case {
    int battleType;
    std::size_t side;
    const char* title;
    int wholeGuilds;  // of the plates beside another in their row
    std::size_t lines;
  };
  for (const Case& lineUp : {Case{1, 1, "Skirmish", 0, 6}, Case{5, 2, "Clan Battle 2v2", 0, 12},
                             Case{6, 3, "Clan Battle 3v3", 4, 22}}) {
    SCOPED_TRACE(lineUp.title);
    Journey game;
    practice::BattleOrder order{.battleType = lineUp.battleType, .map = 3};
    std::vector<Client*> all;
    for (std::size_t at = 0; at < 2 * lineUp.side; ++at) {
      all.push_back(&game.NewPlayer(names[at], [&](auto& character) {
        character.level = 100;
        character.guildName = guild;
        character.guildPos = 9;
      }));
      order.teams[at / lineUp.side].push_back(&all.back()->Character());
    }
    Client& ada = *all[0];
    game.Backend().Get<practice::Battles>().Order(order);
    ada.WaitForText(lineUp.title);
    ada.Wait(2);
    ada.ShotEverySize(fmt::format("rooms/line_up_long_names_{}", lineUp.side));
    for (const char* side : {"RedPosition", "BluePosition"}) {
      for (Object* posed : Posed(ada, side)) {
        ExpectWhole(posed->Part<ui::Text>("CharNameTMP"), lineUp.title);
      }
    }

    // Each line of each plate as drawn, whole or cut: none within another's, nor beyond the window.
    DrawList list;
    const Vec2 window = ada.GetRuntime().Service<Input>().window;
    DrawFrame(ada.GetRuntime(), window, list);
    TextMetrics& metrics = ada.GetRuntime().Service<ui::Desk>().Metrics();
    std::vector<Rect> lines;
    int guilds = 0;
    for (const draw::Command& command : list) {
      const auto* text = std::get_if<draw::Text>(&command);
      const bool ofPlate =
          text != nullptr && !text->line.empty() &&
          (text->line == rank || text->line.find_first_not_of("WM\u2026") == std::string::npos);
      if (!ofPlate) continue;
      guilds += text->line == guild ? 1 : 0;
      const Rect box = text->transform.Bounds(
          {text->at, {metrics.Width(text->line, text->font), text->font.size}});
      EXPECT_GE(box.min.x, 0) << text->line;
      EXPECT_LE(box.Max().x, window.x) << text->line;
      for (const Rect& other : lines) EXPECT_TRUE(box.Intersection(other).Empty()) << text->line;
      lines.push_back(box);
    }
    EXPECT_EQ(lines.size(), lineUp.lines);
    EXPECT_GE(guilds, lineUp.wholeGuilds);
  }
}

// Names of fourteen Cyrillic capitals, which the fallback face draws a third wider in bold than W,
// face to face, alone on a side, two and three a side: whole, and readable. Three a side, they
// stopped at the 55 % of the plate's 22, drawn at 11.7 px, and ended in an ellipsis.
TEST(PreBattle, WideCyrillicNamesShowWholeInADuelsLineUp) {
  std::string wide;
  for (int letter = 0; letter < 13; ++letter) wide += "Щ";
  for (const auto& [side, battleType, title] :
       {std::tuple<std::size_t, int, const char*>{1, 1, "Skirmish"},
        {2, 5, "Clan Battle 2v2"},
        {3, 6, "Clan Battle 3v3"}}) {
    SCOPED_TRACE(title);
    Journey game;
    practice::BattleOrder order{.battleType = battleType, .map = 3};
    std::vector<std::string> names;
    std::vector<Client*> all;
    for (std::size_t at = 0; at < 2 * side; ++at) {
      names.push_back(wide + std::array{"Щ", "Ж", "Ш", "Ю", "Ф", "Ы"}.at(at));
      all.push_back(&game.NewPlayer(names.back(), [](auto& character) { character.level = 100; }));
      order.teams[at / side].push_back(&all.back()->Character());
    }
    Client& ada = *all[0];
    game.Backend().Get<practice::Battles>().Order(order);
    ada.WaitForText(title);
    ada.Wait(2);
    ada.ShotEverySize(fmt::format("rooms/line_up_cyrillic_names_{}", side));
    ExpectNamesWhole(ada, names, "the line-up");
  }
}

// The second guild's name is of the widest 20 letters that a name may have: at its smallest size
// it was cut. It takes two lines, and the flags stay level all the same.
TEST(PreBattle, AWarShowsBothGuilds) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Player().Emit("loadWar");
  ada.WaitForScene("LoaderWar");
  ada.Player().Emit("WarInfo", *Json::Parse(R"({"ArenaMapId": 2, "GameMode": 3,
      "GuildName1": "Iron Owls", "bgId1": 2, "iconId1": 4,
      "GuildName2": "WWWWWWWWWWWWWWWWWWWW", "bgId2": 5, "iconId2": 9})"));
  ada.WaitForText("Mistfen Region");
  EXPECT_EQ(ada.TextOf("GuildName2"), "WWWWWWWWWWWWWWWWWWWW");
  ada.Shot("rooms/line_up_war");
  EXPECT_FLOAT_EQ(ada.Find<ui::Widget>("GuildLogo1").WindowBox().min.y,
                  ada.Find<ui::Widget>("GuildLogo2").WindowBox().min.y);
}

// A land that nobody holds is defended by no guild: it shows as on the conquest map, with a skull
// in grey, where a new guild's default flag had stood.
TEST(PreBattle, AWarForAFreeLandShowsNoFlagForItsOwner) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Player().Emit("loadWar");
  ada.WaitForScene("LoaderWar");
  ada.Player().Emit("WarInfo", *Json::Parse(R"({"ArenaMapId": 2, "GameMode": 3,
      "GuildName1": "Fresh Pines", "bgId1": 0, "iconId1": 0,
      "GuildName2": "[Unoccupied]", "bgId2": 0, "iconId2": 0})"));
  ada.WaitForText("Mistfen Region");
  ada.Shot("rooms/line_up_war_free_land");
  const auto& flag = ada.Find<ui::Image>("GuildLogo1");
  const auto& none = ada.Find<ui::Image>("GuildLogo2");
  EXPECT_NE(flag.PictureName(), none.PictureName());
  EXPECT_EQ(none.PictureName().rfind("social/war/skull", 0), 0) << none.PictureName();
  EXPECT_NE(ada.Find<ui::Text>("GuildName1").lettering.color,
            ada.Find<ui::Text>("GuildName2").lettering.color);
}

TEST(PreBattle, KeepsAskingUntilTheRoomExistsWhateverTheLineUpNames) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  int checks = 0;
  game.Backend().On("CheckLobbyDungeons", &game.Backend(), [&](auto&, auto&) { ++checks; });
  ada.Player().Emit("loadAdventure", Json::Object({{"battletype", 0}}));
  ada.WaitForScene("LoaderAdventure");
  ada.Player().Emit("AdventureInfo",
                    Json::Object({{"ArenaMapId", 99}, {"GameMode", 2}, {"AllPlayer", 0}}));

  ada.Wait(2);
  EXPECT_TRUE(ada.Reads("The battle opens in a moment"));
  ada.Wait(9);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(ada.SceneName(), "LoaderAdventure");
  // A full bar says what it still waits for.
  EXPECT_TRUE(ada.Reads("Waiting for the battle server to open the field"));
  ada.Shot("rooms/waiting_for_the_field");
}

}  // namespace
}  // namespace craterwind::test
