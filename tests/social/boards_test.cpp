// The leaderboards, played by taps: every tab with its podium, and the rows that open profiles.
#include <functional>

#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/desk.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "net/web_request.h"
#include "practice/social/guilds.h"
#include "practice/social/social_world.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

Object& FirstRow(Client& client, std::string_view list) {
  return *client.Find<ui::Scroll>(list).GetObject().Children().at(0);
}

TEST(Boards, EveryTabHasItsPodiumAndRowsThatOpenProfiles) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openRank");
  ada.WaitForText("Duels won");
  ada.WaitForText("Brakka Ironjaw");
  ada.Shot("social/boards_duels");

  struct Case {
    std::string_view tab, heading, leader;
  };
  for (const auto& [tab, heading, leader] : {
           Case{"Level", "Level", "Brakka Ironjaw"},
           {"PvP", "Wins", "Aster Vane"},
           {"Kills", "Kills", "Brakka Ironjaw"},
           {"War", "War kills", "Korrin Ashby"},
       }) {
    SCOPED_TRACE(tab);
    ada.WaitFor(tab);  // the board before it may still be on its way
    ada.Tap(tab);
    ada.WaitForText(heading);
    ada.WaitUntil([&] {
      return FirstRow(ada, "ListPlayerPos").Part<ui::Text>("Namext").GetText() == leader;
    });
    EXPECT_EQ(ada.TextOf("podiumName0"), leader);
  }
  ada.Shot("social/boards_war");

  ada.WaitFor("Guilds");
  ada.Tap("Guilds");
  ada.WaitForText("Moss Lanterns");
  ada.ShotEverySize("social/boards_guilds");
  EXPECT_EQ(ada.TextOf("ClanNameTxt0"), "Sky Foxes");
  Object& foxes = FirstRow(ada, "ListClanPos");
  EXPECT_EQ(foxes.Part<ui::Text>("MemberTxt").GetText(), "4/30");
  // A leader's name and title are not cut short: "Brakka Ironjaw" and "Great General" lost their
  // ends when they shared their line with the members.
  for (Object* row : ada.Find<ui::Scroll>("ListClanPos").GetObject().Children()) {
    for (const char* id : {"Namext", "PosTxt"}) {
      auto& text = row->Part<ui::Text>(id);
      const float shown = text.Box().size.x;
      EXPECT_GE(shown + 0.5f, text.Measure({10'000, 1'000}).x) << text.GetText();
    }
  }
  // Unchanged on the backend: the same rows stay.
  const Ref<Object> kept = foxes;
  ada.Tap("Level");
  ada.WaitFor("Guilds");
  ada.Tap("Guilds");
  ada.Wait(0.5f);
  EXPECT_TRUE(kept);

  ada.Tap(foxes.Part<ui::Button>("rowProfileBtn"));
  ada.WaitForText("Great General");
  ada.WaitForText("Aster Vane");
  ada.WaitFor("closeProfileBtn");
  ada.Tap("closeProfileBtn");

  ada.Tap("Level");
  ada.WaitFor("Guilds");
  ada.WaitForText("Old Tobbins");
  // One without a guild has no empty line under the name: it stands in the middle of the row.
  ada.Service<ui::Desk>().Arrange();
  int guildless = 0;
  for (Object* row : ada.Find<ui::Scroll>("ListPlayerPos").GetObject().Children()) {
    const Rect box = row->Get<ui::Widget>().WindowBox();
    const Rect name = row->Part<ui::Widget>("Namext").WindowBox();
    const bool inGuild = !row->Part<ui::Text>("GuildTxt").GetText().empty();
    guildless += inGuild ? 0 : 1;
    SCOPED_TRACE(row->Part<ui::Text>("Namext").GetText());
    if (inGuild) {
      EXPECT_LT(name.Centre().y, box.Centre().y - 4);
    } else {
      EXPECT_NEAR(name.Centre().y, box.Centre().y, 2);
    }
  }
  EXPECT_GT(guildless, 0);
  ada.Tap("PoseObj0");
  ada.WaitFor("closeProfileBtn");
  ada.WaitForText("Profile");
}

// A guild's name of the widest 20 letters, on the podiums and on a member's profile: cut short at
// its smallest size, it now takes two lines.
TEST(Boards, TheWidestGuildNameKeepsToThePodiumsAndTheProfile) {
  Journey game;
  const std::string wide(practice::Guilds::longestName, 'W');
  practice::SavedWorld& world = game.Backend().world;
  for (practice::Guild& guild : world.data.Get<practice::GuildBook>().guilds) {
    if (guild.guildName == "Sky Foxes") guild.guildName = wide;
  }
  practice::Character& aster = *world.FindCharacterNamed("Aster Vane");
  aster.guildName = wide;
  aster.guildPos = 9;  // of the longest title, "Lieutenant General"
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openRank");
  ada.WaitForText("Duels won");
  ada.WaitFor("Level");
  ada.Tap("Level");
  ada.WaitUntil([&] { return ada.TextOf("podiumGuild1") == wide; });
  ada.Shot("social/boards_widest_guild");
  ada.WaitFor("Guilds");
  ada.Tap("Guilds");
  ada.WaitUntil([&] { return ada.TextOf("ClanNameTxt0") == wide; });
  ada.Shot("social/boards_widest_guild_podium");
  ada.Service<session::MenuHub>().OpenProfile(aster.Cid());
  ada.WaitFor("closeProfileBtn");
  ada.WaitForText(wide + "  Lieutenant General");
  ada.Shot("social/profile_widest_guild");
}

// On a stalled backend a tab says that it waits and gives up with a word, and the rows that showed
// stay under their own tab: under the tapped one they would pass for its board.
TEST(Boards, AStalledBackendIsWaitedForInTheOpenAndTheRowsKeepTheirTab) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openRank");
  ada.WaitForText("Brakka Ironjaw");
  game.StallBackend(true);
  ada.Tap("PvP");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  ada.Wait(0.5f);  // the request itself gives up just after the lock
  EXPECT_TRUE(ada.Find<ui::Toggle>("rankTab3").IsOn());
  EXPECT_FALSE(ada.Find<ui::Toggle>("rankTab1").IsOn());
  EXPECT_EQ(ada.TextOf("pointsHeading"), "Duels won");
  EXPECT_EQ(FirstRow(ada, "ListPlayerPos").Part<ui::Text>("Namext").GetText(), "Brakka Ironjaw");

  game.StallBackend(false);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("PvP");
  ada.WaitUntil([&] {
    return FirstRow(ada, "ListPlayerPos").Part<ui::Text>("Namext").GetText() == "Aster Vane";
  });
  EXPECT_EQ(ada.TextOf("pointsHeading"), "Wins");
}

// A guild's page opened from a board on a stalled backend says that it waits over the board, and
// gives up with a word; it opens once it is asked for again and answered.
TEST(Boards, AGuildPageWaitsInTheOpen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openRank");
  ada.WaitForText("Brakka Ironjaw");
  ada.WaitFor("Guilds");
  ada.Tap("Guilds");
  ada.WaitForText("Moss Lanterns");
  game.StallBackend(true);
  ada.Tap(FirstRow(ada, "ListClanPos").Part<ui::Button>("rowGuildBtn"));
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("Level"));
  ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
  EXPECT_TRUE(ada.CanTap("Level"));
  game.StallBackend(false);
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("ClanDetail"));

  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap(FirstRow(ada, "ListClanPos").Part<ui::Button>("rowGuildBtn"));
  ada.WaitFor("closeDetailBtn");
  EXPECT_EQ(ada.TextOf("GuildNameProfile"), "Sky Foxes");
  ada.WaitUntil([&] { return !ada.Find("MemberListPos").ShownChildren().empty(); });
}

// What a board shows or opens comes by the web, not by the link: a notice meanwhile, as another
// screen's refusal, leaves it waiting for its own answer with its word, rather than unheld.
TEST(Boards, WhatABoardAsksForWaitsForItsOwnAnswerThroughANotice) {
  struct Case {
    std::string_view name;
    std::function<void(Client&)> ready, ask;
    std::function<bool(Client&)> came;
  };
  const auto firstName = [](Client& client) {
    return FirstRow(client, "ListPlayerPos").Part<ui::Text>("Namext").GetText();
  };
  const auto guilds = [](Client& client) {
    client.WaitFor("Guilds");
    client.Tap("Guilds");
    client.WaitForText("Moss Lanterns");
  };
  for (const Case& test : {
           Case{"a tab", [](Client&) {}, [](Client& client) { client.Tap("PvP"); },
                [&](Client& client) { return firstName(client) == "Aster Vane"; }},
           {"a guild's page", guilds,
            [](Client& client) {
              client.Tap(FirstRow(client, "ListClanPos").Part<ui::Button>("rowGuildBtn"));
            },
            [](Client& client) { return client.Shows("closeDetailBtn"); }},
           {"a profile", [](Client&) {},
            [](Client& client) {
              client.Tap(FirstRow(client, "ListPlayerPos").Part<ui::Button>("rowProfileBtn"));
            },
            [](Client& client) { return client.Shows("profileName"); }},
       }) {
    SCOPED_TRACE(test.name);
    Journey game;
    Client& ada = game.NewPlayer("Adaline");
    ada.Tap("openRank");
    ada.WaitForText("Brakka Ironjaw");
    test.ready(ada);
    game.StallBackend(true);
    test.ask(ada);
    ada.Wait(1);
    ada.Service<session::NetworkClient>().Raise(
        "ErrorData", net::Json::Object({{"Error", "Not enough coins"}, {"Color", 0}}));
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_FALSE(ada.CanTap("Level"));
    game.StallBackend(false);
    ada.WaitUntil([&] { return test.came(ada); });
    EXPECT_FALSE(ada.Reads("One moment..."));
  }
}

}  // namespace
}  // namespace craterwind::test
