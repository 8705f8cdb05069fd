#include <gmock/gmock.h>

#include "avatar/module.h"
#include "net/memory_network.h"
#include "net/module.h"
#include "session/general_method.h"
#include "session/hub/request_lock.h"
#include "session/hub/shared_notice.h"
#include "session/load_progress.h"
#include "session/module.h"
#include "session/network_client.h"
#include "session/tiers.h"
#include "session/user_account_manager.h"
#include "session/wallet.h"
#include "tests/support/test_runtime.h"

namespace craterwind::session {
namespace {

class Session : public testing::Test, public Tracked {
 protected:
  Session() {
    const auto network = std::make_shared<net::MemoryNetwork>();
    net::Install(runtime, network, network);
    avatar::Install(runtime);
    Install(runtime);
  }

  test::TestRuntime runtime;
};

TEST(Tiers, ChangeAtTheEdgesOfTheirBands) {
  for (const auto& [level, tier] :
       {std::pair{-1, 1}, {10, 1}, {11, 2}, {110, 7}, {111, 8}, {120, 8}, {121, 1}}) {
    EXPECT_EQ(LevelTier(level), tier) << level;
  }
  for (const auto& [level, tier] : {std::pair{4, 1}, {5, 2}, {17, 5}, {19, 6}, {20, 7}, {21, 1}}) {
    EXPECT_EQ(TierWeaponz(level), tier) << level;
  }
}

TEST(GetDataValue, CutsAtTheNextBar) {
  for (const auto& [index, value] : {std::pair{"a=", "1"}, {"b=", "2"}, {"c=", ""}}) {
    EXPECT_EQ(GeneralMethod::GetDataValue("a=1|b=2", index), value);
  }
}

TEST_F(Session, TheWalletAlwaysFollowsButAnnouncesOnlyInTheMenu) {
  auto& wallet = runtime.Service<Wallet>();
  std::vector<bool> announced;
  wallet.changed.Connect(this, [&](bool anim) { announced.push_back(anim); });
  net::Json info = *net::Json::Parse(
      R"({"gem":1,"coin":"2","ContriPoints":3,"Polygon":4,"Trumphet":5,"Energy":6,"spurchase":7})");

  runtime.Service<NetworkClient>().Raise("UpdateInfo", info);
  EXPECT_THAT(wallet, testing::FieldsAre(1, 2, 4, 5, 3, 6, testing::_));
  runtime.Service<UserAccountManager>().isLobby = true;
  runtime.Service<NetworkClient>().Raise("UpdateInfo", info.Set("anim", "True"));
  EXPECT_THAT(announced, testing::ElementsAre(true));
}

TEST_F(Session, ALoadedSceneWaitsAtOneHundredPerCentUntilActivated) {
  World& world = runtime.GetWorld();
  Object& bar = world.Instantiate("session/load_progress");
  auto& progress = bar.Get<LoadProgress>();
  progress.Start(progress.LoadingSceneRealProgress("Empty"));
  runtime.Run(5);
  EXPECT_EQ(bar.Part<ui::Text>("loadingText").GetText(), "100.00%");
  EXPECT_NE(world.ActiveScene().Name(), "Empty");

  progress.Activate();
  runtime.Step();
  EXPECT_EQ(world.ActiveScene().Name(), "Empty");
}

TEST_F(Session, ARequestLockLetsGoOnAnyNoticeOrAfterItsTimeOut) {
  RequestLock* lock =
      runtime.Build(R"(<Screen><Panel style="block"><RequestLock/></Panel></Screen>)")
          .FindAllBelow<RequestLock>()
          .at(0);
  EXPECT_FALSE(lock->Held());
  lock->Hold();
  runtime.Service<NetworkClient>().Raise(
      "ErrorData", *net::Json::Parse(R"({"Error":"Not your friend","Color":0})"));
  EXPECT_FALSE(lock->Held()) << "a refusal is an answer";

  lock->Hold();
  runtime.Run(RequestLock::giveUpSeconds - 1);
  lock->Hold();
  runtime.Run(RequestLock::giveUpSeconds - 1);
  EXPECT_TRUE(lock->Held()) << "each request waits its own time";
  runtime.Run(1.5f);
  EXPECT_FALSE(lock->Held());

  lock->Hold();
  lock->Release();
  runtime.Run(RequestLock::giveUpSeconds + 1);
  lock->Hold();
  runtime.Run(1);
  EXPECT_TRUE(lock->Held()) << "an old time-out does not end a new wait";
}

}  // namespace
}  // namespace craterwind::session
