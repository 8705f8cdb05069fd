// The word of a window that waits on the backend, on each window of the town: Shot checks that it
// sits inside the window's frame and over none of its contents.
#include <functional>
#include <map>

#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "engine/ui/desk.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

// The lock of the screen that holds that widget: the first in the nearest template around it
// that stands over a part on show, not over the well of a list in a panel that is hidden.
session::RequestLock& LockAround(ui::Widget& widget) {
  for (Object* at = &widget.GetObject(); at != nullptr; at = at->Parent()) {
    for (session::RequestLock* lock : at->FindAllBelow<session::RequestLock>()) {
      if (lock->GetObject().Parent()->Active()) return *lock;
    }
  }
  throw std::runtime_error(widget.GetObject().Path() + " has no lock around it");
}

TEST(LockWord, EachWindowThatWaitsSaysSoInsideItsFrameAndMovesNothing) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Vec2& window = ada.Service<Input>().window;
  const auto arrange = [&](Vec2 size) {
    window = size;
    ada.Service<ui::Desk>().Arrange();
  };
  struct Case {
    std::string_view open, close, shot;
  };
  for (const auto& [open, close, shot] : {
           Case{"openList", "closeListBtn", "friends"},
           {"openGuild", "closeHallBtn", "guild"},
           {"openRank", "closeRankBtn", "boards"},
           {"openAuction", "closeShopBtn", "market"},
           {"openArena", "closeButtonArenaMode", "lobby"},
           {"openInventory", "closeInventoryBtn", "bag"},
           {"openShop", "closeShopBtn", "shop"},
           {"openSmithy", "closeSmithyBtn", "smithy"},
           {"openPet", "closePetBtn", "pets"},
           {"openMount", "closeMountBtn", "stable"},
           {"openMail", "closeMailBtn", "mail"},
           {"openSReward", "closeTierBtn", "tiers"},
           {"openTask", "closeTaskBtn", "tasks"},
           {"openReward", "closeRewardBtn", "calendar"},
           {"openSetting", "closeSettingBtn", "settings"},
       }) {
    SCOPED_TRACE(shot);
    ada.Tap(open);
    ada.WaitFor(close);
    ada.Wait(1);
    ui::Widget& closeBtn = ada.Find(close);
    const ui::Widget& frame = *closeBtn.ParentWidget();
    // Where the layout put each shown widget of the window, unmoved by its animations.
    const auto places = [&] {
      std::map<std::string, Rect> boxes;
      for (const ui::Widget* part : frame.GetObject().FindAllBelow<ui::Widget>()) {
        if (ui::Widget::ShownWidgetOf(part->GetObject()) == part) {
          boxes.emplace(part->GetObject().Path(), part->Box());
        }
      }
      return boxes;
    };
    const std::map<std::string, Rect> free = places();
    ada.Shot(fmt::format("lock_word/{}_free", shot));

    session::RequestLock& lock = LockAround(closeBtn);
    lock.Hold();
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment...")) << "the window waits";
    for (const auto& [path, box] : places()) {
      EXPECT_TRUE(free.contains(path) && free.at(path) == box) << path << " moved or came";
    }
    ada.ShotEverySize(fmt::format("lock_word/{}", shot));
    arrange({2560, 1440});
    ada.Shot(fmt::format("lock_word/{}_2560x1440", shot));
    arrange({1280, 720});
    lock.Release();
    ada.Wait(0.5f);
    ada.Tap(close);
    ada.Wait(1);
  }
}

// The pets, the stable and the guild show their window only with their first answer: until then
// the word stands in the middle of the town, where the window opens, over none of the hub. It
// gives up there too, and the window opens once the backend answers again.
TEST(LockWord, AScreenThatWaitsForItsFirstAnswerSaysSoInTheMiddleOfTheTown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  struct Case {
    std::string_view open, close, shot;
  };
  for (const auto& [open, close, shot] : {Case{"openPet", "closePetBtn", "pets"},
                                          {"openMount", "closeMountBtn", "stable"},
                                          {"openGuild", "closeHallBtn", "guild"}}) {
    SCOPED_TRACE(shot);
    game.StallBackend(true);
    ada.Tap(open);
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment...")) << "the town waits";
    EXPECT_FALSE(ada.Shows(close));
    ada.ShotEverySize(fmt::format("lock_word/{}_first", shot));
    ada.Wait(session::RequestLock::giveUpSeconds);
    EXPECT_TRUE(ada.Reads("No Answer! Try Again"));
    ada.Shot(fmt::format("lock_word/{}_first_gave_up", shot));
    game.StallBackend(false);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    EXPECT_FALSE(ada.Shows(close)) << "a late answer opens nothing over the town";
    ada.Tap(open);
    ada.WaitFor(close);
    ada.Tap(close);
    ada.Wait(1);
  }
}

// A list that the lock gave up on stood empty once its word went, with nothing that said that a
// tap would ask again: its well offers to, and that tap fills it once the backend answers.
TEST(LockWord, AnEmptyListThatGotNoAnswerOffersToAskAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  struct Case {
    std::string_view shot;
    std::function<void()> ask;
    std::string_view again, answered;
    bool clearField = false;  // the search's field emptied before asking again
  };
  for (const auto& [shot, ask, again, answered, clearField] : {
           Case{"friends", [&] { ada.Tap("openList"); }, "ownAgain", "No friends yet"},
           {"guild", [&] { ada.Tap("listTab1"); }, "clanAgain", "You are in no guild yet"},
           // Asked again for what was searched, though the field was emptied since.
           {"search",
            [&] {
              ada.Tap("listTab3");
              ada.Type("SearchField", "Nobody Here");
              ada.Tap("searchBtn");
            },
            "searchAgain", "Nobody goes by that name", true},
           // Its last list said that it was empty: after a give-up that is not known.
           {"mail",
            [&] {
              ada.Tap("closeListBtn");
              ada.Tap("openMail");
            },
            "mailAgain", "Your mailbox is empty"},
       }) {
    SCOPED_TRACE(shot);
    game.StallBackend(true);
    ask();
    ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds + 1);
    EXPECT_FALSE(ada.Reads("No Answer! Try Again")) << "the word has gone";
    ASSERT_TRUE(ada.Shows(again));
    EXPECT_FALSE(ada.Reads(answered));
    ada.ShotEverySize(fmt::format("lock_word/{}_ask_again", shot));
    if (clearField) ada.Type("SearchField", "");
    game.StallBackend(false);
    ada.Tap(again);
    ada.WaitUntil([&] { return ada.Reads(answered); }, 5);
    EXPECT_FALSE(ada.Shows(again));
  }
}

// A list that comes by the web, not by the link, waits for its own answer through a notice, as
// another screen's refusal: let go of, it stood blank and unheld until the answer came.
TEST(LockWord, AWebListWaitsForItsOwnAnswerThroughANotice) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  struct Case {
    std::string_view shot;
    std::function<void()> ready, ask;
    std::string_view close;
  };
  for (const auto& [shot, ready, ask, close] : {
           Case{"friends", [] {}, [&] { ada.Tap("openList"); }, "closeListBtn"},
           {"guild mates", [&] { ada.Tap("openList"); }, [&] { ada.Tap("listTab1"); },
            "closeListBtn"},
           {"search",
            [&] {
              ada.Tap("openList");
              ada.WaitFor("listTab3");
              ada.Tap("listTab3");
              ada.Type("SearchField", "Nobody Here");
            },
            [&] { ada.Tap("searchBtn"); }, "closeListBtn"},
           {"mail", [] {}, [&] { ada.Tap("openMail"); }, "closeMailBtn"},
           {"market", [] {}, [&] { ada.Tap("openAuction"); }, "closeShopBtn"},
           {"guild hall", [&] { ada.Tap("openGuild"); }, [&] { ada.Tap("searchBtn"); },
            "closeHallBtn"},
       }) {
    SCOPED_TRACE(shot);
    ready();
    ada.Wait(2);
    game.StallBackend(true);
    ask();
    ada.Wait(1);
    ada.Service<session::NetworkClient>().Raise(
        "ErrorData", net::Json::Object({{"Error", "Not enough coins"}, {"Color", 0}}));
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_FALSE(ada.CanTap(close));
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.CanTap(close); }, 5);
    EXPECT_FALSE(ada.Reads("One moment..."));
    ada.Tap(close);
    ada.Wait(1);
  }
}

// A board and a profile card that got no answer stood empty in the same way.
TEST(LockWord, AnEmptyBoardOrCardThatGotNoAnswerOffersToAskAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const auto unanswered = [&](std::string_view tap, std::string_view again, std::string_view shot) {
    game.StallBackend(true);
    ada.Tap(tap);
    ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds + 1);
    ASSERT_TRUE(ada.Shows(again));
    ada.ShotEverySize(fmt::format("lock_word/{}_ask_again", shot));
    game.StallBackend(false);
    ada.Tap(again);
  };
  unanswered("openRank", "playersAgain", "boards");
  ada.WaitFor("rowProfileBtn", 5);
  EXPECT_FALSE(ada.Shows("playersAgain"));
  unanswered("rowProfileBtn", "profileAgain", "profile");
  ada.WaitUntil([&] { return ada.CanTap("AddBtn"); }, 5);
  EXPECT_FALSE(ada.Shows("profileAgain"));
}

// After a second board got no answer too, the tab of the first comes back, and its "Ask again"
// asks for the board of that tab: it brought up the second board under it.
TEST(LockWord, AskAgainOnABoardAsksForTheBoardWhoseTabShows) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.StallBackend(true);
  for (const std::string_view tap : {"openRank", "rankTab5"}) {
    ada.Tap(tap);
    ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds + 1);
  }
  ASSERT_TRUE(ada.Shows("playersAgain"));
  EXPECT_TRUE(ada.Shows("PlayerBoard"));
  game.StallBackend(false);
  ada.Tap("playersAgain");
  ada.WaitFor("PlayerBoard/rowProfileBtn", 5);
  EXPECT_FALSE(ada.Shows("GuildBoard"));
}

}  // namespace
}  // namespace craterwind::test
