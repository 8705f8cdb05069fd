#include <gmock/gmock.h>

#include "avatar/module.h"
#include "engine/device/input.h"
#include "engine/ui/button.h"
#include "engine/ui/desk.h"
#include "net/memory_network.h"
#include "net/module.h"
#include "session/calendar.h"
#include "session/general_method.h"
#include "session/hub/ask_again.h"
#include "session/hub/lock_word.h"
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

// The chat's channels, their picker included, keep to the palette's inks.
// The runtime's clock stands still while the machine is suspended: the date catches up on waking,
// as the backend's does, so that a listing's time left agrees with it. A date set back is not
// followed, and one that a test sets runs on the runtime's clock alone.
TEST(Calendar, CatchesUpWithTheMachinesDateButNeverGoesBack) {
  using namespace std::chrono;
  test::TestRuntime runtime;
  sys_seconds machine = sys_days(year(2028) / 2 / 28) + hours(23);
  const sys_seconds evening = machine;
  const Calendar calendar(runtime, [&machine] { return machine; });
  runtime.Run(1);
  EXPECT_EQ(calendar.Now(), evening + seconds(1));

  machine += hours(10);
  EXPECT_EQ(calendar.Now(), sys_days(year(2028) / 2 / 29) + hours(9));
  machine -= days(1);
  runtime.Run(1);
  EXPECT_EQ(calendar.Now(), sys_days(year(2028) / 2 / 29) + hours(9) + seconds(1));

  Calendar set(runtime, [&machine] { return machine; });
  set.Set(evening);
  machine += days(30);
  runtime.Run(1);
  EXPECT_EQ(set.Now(), evening + seconds(1));
}

TEST(ChatColors, AreInksOfThePalette) {
  const std::vector<Color> inks{palette::white,     palette::ink,  palette::night,
                                palette::parchment, palette::wood, palette::gold,
                                palette::red,       palette::blue, palette::leaf};
  for (int type = -1; type <= 8; ++type) {
    Color color = ChatColor(type);
    color.a = 255;
    EXPECT_NE(std::ranges::find(inks, color), inks.end()) << type;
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

// One key at a time goes missing or turns to a word. The reply then changes nothing but what its
// Part writes before the bad key is read.
TEST_F(Session, ASpoiledKeyLeavesTheRestOfAReplyUnwritten) {
  auto& session = runtime.Service<UserAccountManager>();
  auto& wallet = runtime.Service<Wallet>();
  const auto reset = [&] {
    session.Pid = session.CharName = session.Cid = session.MyGuildId = session.PartnerCid = "old";
    session.ArenaMapId = session.spurchase = -1;
    wallet = {-1, -1, -1, -1, -1, -1};
  };
  const auto state = [&] {
    return fmt::format("{} {} {} {} {} {} {} | {} {} {} {} {} {}", session.Pid, session.CharName,
                       session.Cid, session.MyGuildId, session.PartnerCid, session.ArenaMapId,
                       session.spurchase, wallet.Manager_Gem, wallet.Manager_Coin,
                       wallet.ContriPoints, wallet.Manager_Polygon, wallet.Manager_Trumphet,
                       wallet.Energy);
  };
  // The value of `key` is in `field` once every key up to `through` has been read.
  struct Early {
    const char* key;
    int Wallet::* field;
    const char* through;
  };
  struct Case {
    const char* event;
    const char* reply;
    std::vector<Early> early;
  };
  const Case cases[] = {
      {"signIn",
       R"({"id":"7","charname":"Ada","SceneName":"Nowhere","GuildId":"3","gem":1,"coin":2,)"
       R"("ContriPoints":3,"Energy":4,"playerId":"1001","map":5,"Polygon":6,"Trumphet":7,)"
       R"("partnerCid":"9","Loader":"Nowhere"})",
       {{"Energy", &Wallet::Energy, "Energy"}, {"Polygon", &Wallet::Manager_Polygon, "Polygon"}}},
      {"UpdateInfo",
       R"({"gem":1,"coin":2,"ContriPoints":3,"Polygon":4,"Trumphet":5,"Energy":6,"spurchase":7})",
       {{"gem", &Wallet::Manager_Gem, "Energy"},
        {"coin", &Wallet::Manager_Coin, "Energy"},
        {"ContriPoints", &Wallet::ContriPoints, "Energy"},
        {"Polygon", &Wallet::Manager_Polygon, "Energy"},
        {"Trumphet", &Wallet::Manager_Trumphet, "Energy"},
        {"Energy", &Wallet::Energy, "Energy"}}},
  };
  for (const Case& one : cases) {
    const net::Json good = *net::Json::Parse(one.reply);
    const std::vector<std::string>& keys = good.Keys();
    const auto place = [&](std::string_view key) { return std::ranges::find(keys, key); };
    for (const std::string& bad : keys) {
      for (const bool missing : {true, false}) {
        if (!missing && good.At(bad).GetKind() != net::Json::Kind::Number) continue;
        SCOPED_TRACE(fmt::format("{} with {} {}", one.event, bad, missing ? "missing" : "a word"));
        net::Json reply = net::Json::Object();
        for (const std::string& key : keys) {
          if (key != bad) reply.Set(key, good.At(key));
          if (key == bad && !missing) reply.Set(key, "x");
        }
        reset();
        for (const Early& write : one.early) {
          if (place(write.through) < place(bad)) wallet.*write.field = good.Int(write.key);
        }
        const std::string expected = state();
        reset();
        runtime.ExpectFault(fmt::format("\"{}\"", bad));
        runtime.Service<NetworkClient>().Raise(one.event, reply);
        EXPECT_EQ(state(), expected);
      }
    }
  }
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

// A loader waits for the battle's line-up before its load starts; meanwhile it must already show
// where the load begins, not an empty bar at "0.00%" that looks stuck.
TEST_F(Session, ALoaderThatHasNotStartedShowsWhereTheLoadBegins) {
  Object& bar = runtime.GetWorld().Instantiate("session/load_progress");
  EXPECT_EQ(bar.Part<ui::Text>("loadingText").GetText(), "10.00%");
  EXPECT_FLOAT_EQ(bar.Part<ui::Slider>("loadingProgbar").Value(), 0.1f);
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

// A block is unseen: without a word, a screen froze on a slow backend and came back as if the
// tap had never been made.
TEST_F(Session, ARequestLockSaysThatItWaitsAndThatItGaveUp) {
  Object& screen = runtime.Build(R"(<Screen><Panel style="block"><RequestLock/></Panel></Screen>)");
  RequestLock* lock = screen.FindAllBelow<RequestLock>().at(0);
  const ui::Text* word = screen.FindAllBelow<ui::Text>().at(0);
  const auto says = [&] { return word->GetObject().Shown() ? word->GetText() : std::string(); };

  lock->Hold();
  runtime.Run(RequestLock::quietSeconds / 2);
  lock->Release();
  runtime.Run(1);
  EXPECT_EQ(says(), "") << "a quick answer shows no word";

  lock->Hold();
  runtime.Run(1);
  EXPECT_EQ(says(), "One moment...");
  runtime.Run(RequestLock::giveUpSeconds - 1);
  EXPECT_FALSE(lock->Held()) << "the screen takes taps again";
  EXPECT_EQ(says(), "No Answer! Try Again");
  runtime.Run(RequestLock::gaveUpSeconds + 0.5f);
  EXPECT_EQ(says(), "");

  lock->Hold();
  EXPECT_TRUE(lock->Held()) << "a give-up does not stop the next wait from blocking";
  runtime.Run(1);
  EXPECT_EQ(says(), "One moment...");

  // The town's lobbies wait under the arrival's own cover.
  lock->HoldQuietly();
  runtime.Run(RequestLock::giveUpSeconds - 1);
  EXPECT_TRUE(lock->Held());
  EXPECT_EQ(says(), "");
  runtime.Run(1.5f);
  EXPECT_FALSE(lock->Held());
  EXPECT_EQ(says(), "");
}

// A list that a give-up left empty offers to ask again where its rows would stand, and no other:
// one that an earlier answer filled keeps its rows, and a late answer for another tab's list
// leaves the tab on show as empty as it was.
TEST_F(Session, AskAgainStandsInForTheRowsThatAGiveUpLeftEmpty) {
  Object& screen = runtime.Build(R"(<Screen>
    <Stack id="well">
      <Scroll id="tab0"/>
      <Scroll id="tab1" hidden="true"/>
      <Text id="none">Nothing here yet</Text>
    </Stack>
    <Panel style="block"><RequestLock/></Panel>
  </Screen>)");
  RequestLock& lock = *screen.FindAllBelow<RequestLock>().at(0);
  auto& again = screen.Part<ui::Widget>("well").Append<AskAgain>("session/hub/ask_again");
  Object& none = screen.Part("none");
  again.emptyWord = none;
  const auto shownTab = [&]() -> const Object* {
    return &screen.Part(screen.Part("tab0").Shown() ? "tab0" : "tab1");
  };
  again.Follow(lock, shownTab);
  int asked = 0;
  again.asked.Connect(this, [&] { ++asked; });
  const auto giveUp = [&] {
    lock.Hold();
    runtime.Run(RequestLock::giveUpSeconds + 1);
  };

  giveUp();
  EXPECT_TRUE(again.Shown());
  EXPECT_EQ(again.GetObject().Get<ui::Button>().Label(), "Ask again");
  EXPECT_FALSE(none.Shown()) << "no answer said that there is nothing";

  // The answer for the other tab, late, is not the one that the button stands in for.
  again.Answered(screen.Part("tab1"));
  EXPECT_TRUE(again.Shown());
  again.Answered(screen.Part("tab0"));
  EXPECT_FALSE(again.Shown());

  // Rows that an earlier answer left are kept, with nothing to ask for.
  screen.Part<ui::Widget>("tab0").Append("session/hub/event_row");
  giveUp();
  EXPECT_FALSE(again.Shown());
  // A row on its way out counts for nothing.
  screen.Part<ui::Widget>("tab0").GetObject().Children().at(0)->Destroy();
  giveUp();
  ASSERT_TRUE(again.Shown());

  again.GetObject().Get<ui::Button>().clicked.Emit();
  EXPECT_FALSE(again.Shown()) << "the tap asks, and the button goes";
  EXPECT_EQ(asked, 1);
}

// A lock's word stands on the bottom rail of the frontmost window drawn under it, inside the frame
// and below its contents, at every size of the screen: at the foot of the screen it sat across a
// full window's bottom edge. A window drawn over the lock is not the one that it holds. With none
// shown on a screen of windows it stands in the middle, where the window opens (at the foot of the
// town it sat over the hub); on a screen without windows, at the foot, clear of its dialogs.
TEST_F(Session, ALockWordStandsOnTheRailOfTheWindowThatItHolds) {
  Object& screen = runtime.Build(R"(<Screen>
    <Panel id="back" style="scrim">
      <Panel id="backFrame" name="window" style="window" size="900 500"/>
    </Panel>
    <Panel id="front" style="scrim">
      <Panel id="frontFrame" name="window" style="window"><Stack grow="1"/></Panel>
    </Panel>
    <Panel style="block"><RequestLock/></Panel>
    <Panel id="over" style="scrim">
      <Panel id="overFrame" name="window" style="window" size="600 300"/>
    </Panel>
  </Screen>)");
  screen.FindAllBelow<RequestLock>().at(0)->Hold();
  runtime.Run(1);
  auto& lane = *screen.FindAllBelow<LockWord>().at(0);
  const ui::Widget& word = lane.GetObject().Part<ui::Text>("word");
  Vec2& window = runtime.Service<Input>().window;
  struct Case {
    std::vector<std::string_view> hidden;
    std::string_view holds;  // the frame of the window that it holds, or none
  };
  for (const auto& [hidden, holds] : {Case{{}, "frontFrame"}, Case{{"front"}, "backFrame"},
                                      Case{{"front", "back", "over"}, ""}}) {
    for (std::string_view panel : {"back", "front", "over"}) {
      screen.FindId(panel)->Show(std::ranges::find(hidden, panel) == hidden.end());
    }
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{2560, 1440}, Vec2{1024, 768}}) {
      window = size;
      runtime.Service<ui::Desk>().Arrange();
      const Rect box = word.WindowBox();
      const std::string where = fmt::format("{} at {}x{}", holds, size.x, size.y);
      if (holds.empty()) {
        EXPECT_EQ(lane.Frame(), nullptr) << where;
        EXPECT_NEAR(box.Centre().y, size.y / 2, size.y / 100) << where << ": the middle";
        EXPECT_NEAR(box.Centre().x, size.x / 2, 1) << where;
        continue;
      }
      const ui::Widget* frame = &screen.FindId(holds)->Get<ui::Widget>();
      ASSERT_EQ(lane.Frame(), frame) << where;
      const Rect outer = frame->WindowBox();
      const float scale = outer.size.y / frame->Box().size.y;
      const float contentsEnd = outer.Max().y - frame->layout.padding.bottom * scale;
      EXPECT_GE(box.min.y, contentsEnd) << where << ": below the contents";
      EXPECT_LE(box.Max().y, outer.Max().y - LockWord::railHeight * scale)
          << where << ": above the frame's wooden rail";
      EXPECT_NEAR(box.Centre().x, outer.Centre().x, 1) << where;
      EXPECT_GE(box.min.x, outer.min.x) << where;
    }
  }
  Object& title = runtime.Build(R"(<Screen>
    <Panel style="dialog" size="500 300"/>
    <Panel style="block"><RequestLock/></Panel>
  </Screen>)");
  title.FindAllBelow<RequestLock>().at(0)->Hold();
  runtime.Run(1);
  for (const Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}}) {
    window = size;
    runtime.Service<ui::Desk>().Arrange();
    const Rect box =
        title.FindAllBelow<LockWord>().at(0)->GetObject().Part<ui::Text>("word").WindowBox();
    EXPECT_NEAR(box.Max().y, size.y, size.y / 100)
        << size.x << ": the foot of a screen without windows";
  }
  window = {1280, 720};
}

// The word at the foot stands clear of a turned picture's whole extent, as the aim's arrow's: over
// it the word stood on the picture, whose upright box it cleared.
TEST_F(Session, ALockWordAtTheFootClearsATurnedPicture) {
  for (const float angle : {0.0f, 57.0f, 90.0f, 123.0f}) {
    Object& screen = runtime.Build(R"(<Screen>
      <Image id="arrow" picture="ui/icons/coin" size="160 12" anchor="bottom" offset="0 -70"/>
      <Panel style="block"><RequestLock/></Panel>
    </Screen>)");
    Object& arrow = *screen.FindId("arrow");
    arrow.angle = angle;
    screen.FindAllBelow<RequestLock>().at(0)->Hold();
    runtime.Run(1);
    runtime.Service<ui::Desk>().Arrange();
    const Rect word =
        screen.FindAllBelow<LockWord>().at(0)->GetObject().Part<ui::Text>("word").WindowBox();
    EXPECT_TRUE(word.Intersection(arrow.Get<ui::Widget>().WindowBox()).Empty()) << angle;
    EXPECT_GT(word.min.y, 0) << angle;
    screen.Destroy();
    runtime.Run(0.1f);
  }
}

// A picture that turns under the word once it shows, as the aim's arrow under a battle's lock,
// moves the word again: placed once as it appeared, it stayed over the arrow.
TEST_F(Session, ALockWordAtTheFootClearsAPictureTurnedWhileItShows) {
  Object& screen = runtime.Build(R"(<Screen>
    <Image id="arrow" picture="ui/icons/coin" size="160 12" anchor="bottom" offset="0 -70"/>
    <Panel style="block"><RequestLock/></Panel>
  </Screen>)");
  Object& arrow = *screen.FindId("arrow");
  screen.FindAllBelow<RequestLock>().at(0)->Hold();
  runtime.Run(1);
  auto& desk = runtime.Service<ui::Desk>();
  desk.Arrange();
  const auto& word = screen.FindAllBelow<LockWord>().at(0)->GetObject().Part<ui::Text>("word");
  for (const float angle : {57.0f, 90.0f, 0.0f, 123.0f}) {
    arrow.angle = angle;
    desk.Arrange();
    EXPECT_TRUE(word.WindowBox().Intersection(arrow.Get<ui::Widget>().WindowBox()).Empty())
        << angle;
  }
  screen.Destroy();
}

// A glow that throbs under the word, as a charged shot's in the power button, or an icon that spins
// far from it, leaves the word where it stands: it rode each throb up and down, and each frame of
// either laid every screen out again.
TEST_F(Session, ALockWordAtTheFootStandsStillOverWhatThrobsOrSpins) {
  Object& screen = runtime.Build(R"(<Screen>
    <Image id="glow" picture="ui/icons/coin" size="300 104" anchor="bottom" offset="0 -8">
      <Animator states="fighter/throb"/>
    </Image>
    <Image picture="ui/icons/refresh" size="40" anchor="top-left"><Animator states="fighter/spin"/></Image>
    <Panel style="block"><RequestLock/></Panel>
  </Screen>)");
  screen.FindAllBelow<RequestLock>().at(0)->Hold();
  runtime.Run(1);
  auto& desk = runtime.Service<ui::Desk>();
  desk.Arrange();
  const auto& word = screen.FindAllBelow<LockWord>().at(0)->GetObject().Part<ui::Text>("word");
  const ui::Widget& glow = screen.FindId("glow")->Get<ui::Widget>();
  const Rect first = word.WindowBox();
  EXPECT_LE(first.Max().y, glow.Box().min.y) << "above the glow as it rests";
  const std::uint64_t arranged = desk.Arrangements();
  for (int frame = 0; frame < 42; ++frame) {
    runtime.Run(1.0f / 60);
    desk.Arrange();
    EXPECT_EQ(word.WindowBox(), first) << frame;
  }
  EXPECT_EQ(desk.Arrangements(), arranged);
  screen.Destroy();
}

}  // namespace
}  // namespace craterwind::session
