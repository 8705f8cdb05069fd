/*
 * Checks the shared helpers one at a time: rounding and quotes, cooldowns, the server objects'
 * catalogue, one manager per runtime, scenes that come and go, the lobby's container, the command
 * line, and password hashes and random numbers. The tests share no state: those that need a world
 * make their own TestRuntime, and where work is put off they step or run it before they check the
 * outcome.
 */
#include <filesystem>
#include <set>
#include <sstream>

#include <gmock/gmock.h>

#include "common/command_line.h"
#include "common/cooldown.h"
#include "common/game_lobby.h"
#include "common/method_extensions.h"
#include "common/module.h"
#include "common/scene_management_manager.h"
#include "common/secrets.h"
#include "common/server_objects.h"
#include "engine/core/files.h"
#include "engine/scene/assets.h"
#include "tests/support/test_runtime.h"

namespace craterwind::common {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(MethodExtensions, KeepsThreeDecimalsWithHalvesToEven) {
  // A tie goes to the even last digit: 0.0125 lies between 0.012 and 0.013 and gives 0.012, while
  // 0.0135 gives 0.014. Rounding halves away from zero would give 0.013 and 2.001.
  for (const auto& [value, rounded] : {std::pair{1.23456f, 1.235f},
                                       {-1.23456f, -1.235f},
                                       {0.0125f, 0.012f},
                                       {0.0135f, 0.014f},
                                       {2.0005f, 2.0f}}) {
    EXPECT_EQ(MethodExtensions::TwoDecimals(value), rounded) << value;
  }
  EXPECT_EQ(MethodExtensions::RemoveQuotes(R"("say "12"")"), "say 12");
}

TEST(Cooldown, EndsInTheFrameThatReachesItsLength) {
  Cooldown cooldown(1);
  EXPECT_FALSE(cooldown.IsOnCooldown());
  cooldown.StartCooldown();
  cooldown.CooldownUpdate(0.75f);
  // Starting again while it runs begins the full length anew. The 0.5 after this leaves half to
  // go, where 0.75 + 0.5 would have ended it; the next 0.5 makes exactly 1, which already counts
  // as over.
  cooldown.StartCooldown();
  cooldown.CooldownUpdate(0.5f);
  EXPECT_TRUE(cooldown.IsOnCooldown());
  cooldown.CooldownUpdate(0.5f);
  EXPECT_FALSE(cooldown.IsOnCooldown());
}

TEST(ServerObjects, FindsExactNamesAndRefusesToChooseBetweenTwins) {
  const ServerObjects catalogue(Element::Parse(R"(<ServerObjects>
    <Entry name="Bullet_1_1" template="shots/ball" main="gold"/>
    <Entry name="Twin" template="a"/> <Entry name="Twin" template="b"/>
  </ServerObjects>)",
                                               "test.xml"));
  const ServerObjectData* ball = catalogue.GetObjectByName("Bullet_1_1");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->Prefab, "shots/ball");
  EXPECT_EQ(ball->parameters, (Parameters{{"main", "gold"}}));
  EXPECT_EQ(catalogue.GetObjectByName("bullet_1_1"), nullptr);
  // Two entries of one name do not stop the catalogue from being built; the error comes when that
  // name is asked for.
  EXPECT_THROW(catalogue.GetObjectByName("Twin"), Error);
}

TEST(Singleton, KeepsTheFirstOfEachRuntimeUntilItIsDestroyed) {
  using Manager = SceneManagementManager;
  test::TestRuntime runtime, other;
  const auto make = [&] { return Ref(runtime.GetWorld().Create("holder").Add<Manager>()); };
  const Ref<Manager> first = make();
  const Ref<Manager> second = make();
  // Taken before the step, since second is empty after it: the extra manager goes, but the object
  // that held it stays.
  const Ref<Object> secondHolder = second->GetObject();
  runtime.Step();
  EXPECT_EQ(Manager::Instance(runtime), first);
  EXPECT_EQ(&first->GetObject().GetScene(), &runtime.GetWorld().PersistentScene());
  EXPECT_TRUE(!second && secondHolder);
  EXPECT_FALSE(Manager::Instance(other));

  first->GetObject().Destroy();
  runtime.Step();
  // The destroyed manager has given up its place, so a new one can take it, and does so without
  // another step.
  const Ref<Manager> third = make();
  EXPECT_EQ(Manager::Instance(runtime), third);
}

TEST(SceneManagementManager, AddsASceneOnceAndTakesItAway) {
  const std::string folder = testing::TempDir() + "craterwind-" + SecureToken();
  ReplaceFile(folder + "/scenes/Menu.xml", R"(<Scene><Object name="Sign"/></Scene>)");
  test::TestRuntime runtime(Role::Client, 1, std::make_shared<Assets>(folder));
  auto& manager = runtime.GetWorld().Create("manager").Add<SceneManagementManager>();
  std::vector<std::string> loaded;
  for (int attempt = 0; attempt < 2; ++attempt) {
    manager.LoadLevel("Menu", [&](const std::string& name) { loaded.push_back(name); });
    // Lets the load finish, so that the second attempt meets a loaded level: it logs that and does
    // not call back.
    runtime.Run(1);
  }
  EXPECT_THAT(loaded, ElementsAre("Menu"));
  EXPECT_EQ(runtime.Logged("Current level (Menu) is already loaded"), 1);

  manager.UnLoadLevel("Menu");
  manager.UnLoadLevel("Menu");
  runtime.Step();
  EXPECT_FALSE(runtime.GetWorld().FindByName("Sign"));
  // One message for two calls: the first removed the scene and the second found none.
  EXPECT_EQ(runtime.Logged("Failed to unload level (Menu)"), 1);

  // Only a finished load counts, so one that is under way does not stop a second.
  loaded.clear();
  for (int attempt = 0; attempt < 2; ++attempt) {
    manager.LoadLevel("Menu", [&](const std::string& name) { loaded.push_back(name); });
  }
  runtime.Run(1);
  EXPECT_THAT(loaded, ElementsAre("Menu", "Menu"));
  EXPECT_EQ(std::ranges::count(runtime.GetWorld().Scenes(), "Menu", &Scene::Name), 2);
  std::filesystem::remove_all(folder);
}

TEST(GameLobby, ShowsItsContainerOnlyInTheLobby) {
  test::TestRuntime runtime;
  Install(runtime);
  const Object& container =
      runtime.Build(R"(<Object><GameLobby/><Object id="gameLobbyContainer"/></Object>)")
          .Part("gameLobbyContainer");
  runtime.Step();
  EXPECT_FALSE(container.Shown());
  for (const std::string_view state : {"Lobby", "EndGame"}) {
    // The container follows within Emit itself, so no step is needed before the check.
    runtime.Service<GameStateEvents>().OnGameStateChange.Emit(state);
    EXPECT_EQ(container.Shown(), state == "Lobby");
  }
}

TEST(CommandLine, AnswersHelpVersionAndMistakes) {
  const struct {
    const char* argument;
    // No value means go on and run; otherwise it is the program's exit code, 0 for an answer given
    // and 2 for a mistake.
    std::optional<int> exitCode;
    const char* says;
  } cases[] = {{"--port=80", std::nullopt, ""}, {"--help", 0, "Where to listen"},
               {"--version", 0, "game 0."},     {"--prot=80", 2, "--prot"},
               {"--port=70000", 2, "70000"},    {"--port=x", 2, "--port"}};
  for (const auto& [argument, exitCode, says] : cases) {
    int port = 0;
    CommandLine line("game", "Plays.");
    line.Option("--port", port, "Where to listen", 0, 65535);
    std::ostringstream out, err;
    const char* argv[] = {"game", argument};
    EXPECT_EQ(line.Parse(2, argv, out, err), exitCode) << argument;
    const bool mistake = exitCode == 2;
    EXPECT_THAT((mistake ? err : out).str(), HasSubstr(says));
    EXPECT_EQ(std::ranges::count(err.str(), '\n'), mistake ? 1 : 0);
    // Asks whether there is an exit code, not whether it is nonzero, so help's 0 expects an
    // untouched port too.
    EXPECT_EQ(port, exitCode ? 0 : 80);
  }
}

// A value outside its option's range stands for none given, and is no default to tell.
TEST(CommandLine, TellsOnlyADefaultThatItsRangeTakes) {
  int port = 80;
  int battle = -1;
  CommandLine line("game", "Plays.");
  line.Option("--port", port, "Where to listen", 0, 65535);
  line.Option("--battle", battle, "Which battle", 1, 4);
  std::ostringstream out, err;
  const char* argv[] = {"game", "--help"};
  EXPECT_EQ(line.Parse(2, argv, out, err), 0);
  EXPECT_THAT(out.str(), HasSubstr("=80"));
  EXPECT_THAT(out.str(), Not(HasSubstr("=-1")));
}

TEST(CommandLine, RefusesAFolderWithoutAName) {
  for (const auto& [given, exitCode] :
       {std::pair{"", std::optional(2)}, {"worlds", std::nullopt}}) {
    std::string folder = "/var/game";
    CommandLine line("game", "Plays.");
    line.Folder("--folder", folder, "Where the world is kept");
    std::ostringstream out, err;
    // The value comes as an argument of its own, unlike --port=80 above; when it is empty, Parse
    // fails and the default stays.
    const char* argv[] = {"game", "--folder", given};
    EXPECT_EQ(line.Parse(3, argv, out, err), exitCode) << '"' << given << '"';
    EXPECT_EQ(folder, exitCode ? "/var/game" : "worlds");
    EXPECT_EQ(err.str().empty(), !exitCode) << err.str();
  }
}

TEST(Secrets, HashesAreSaltedAndOnlyTheRightPasswordVerifies) {
  const std::string hash = HashPassword("hunter2", HashCost::Cheap);
  // The same password gives another hash each time, so a stored one has to be checked with
  // VerifyPassword, not by hashing again and comparing.
  EXPECT_NE(hash, HashPassword("hunter2", HashCost::Cheap));
  EXPECT_TRUE(VerifyPassword(hash, "hunter2"));
  EXPECT_FALSE(VerifyPassword(hash, "hunter"));
  EXPECT_FALSE(VerifyPassword("", ""));
  EXPECT_TRUE(SecretsEqual("abc", "abc"));
  EXPECT_FALSE(SecretsEqual("abc", "abcd"));
}

TEST(Secrets, RandomNumbersReachBothEndsOfTheirRange) {
  std::set<int> seen;
  // If the three numbers are equally likely, the chance that 200 draws miss one is far below one
  // in a billion; the set also shows that none falls outside the range.
  for (int draw = 0; draw < 200; ++draw) seen.insert(SecureRandomInt(-1, 1));
  EXPECT_THAT(seen, ElementsAre(-1, 0, 1));
}

}  // namespace
}  // namespace craterwind::common
