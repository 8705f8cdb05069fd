// The chat, between real clients and from lines that the backend makes up.
#include <gtest/gtest.h>

#include "engine/ui/desk.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "practice/battle/battles.h"
#include "session/flow/loaders.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "session/scene_flow.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

enum Type { lobby = 0, world = 3, whisper = 4, reply = 5, guildNotice = 6, system = 8 };

void Hear(Client& client, int type, const std::string& message) {
  client.Service<session::NetworkClient>().Raise("SendChat",
                                                 net::Json::Object({{"dataChat", message},
                                                                    {"dataOwner", "Stranger"},
                                                                    {"dataOwnerId", "99"},
                                                                    {"dataOwnerCid", "99"},
                                                                    {"dataType", type},
                                                                    {"dataTime", "12:00"}}));
}

void Say(Client& client, std::string_view message) {
  client.WaitFor("SendBtn");
  client.Type("MsgTmp", message);
  client.PressKey("Return");
  client.Wait(0.2f);
}

// The messages of the rows or banners below that id, shown or not.
std::vector<std::string> Lines(Client& client, std::string_view id) {
  std::vector<std::string> lines;
  for (Object* row : client.Service<session::MenuHub>().chat->GetObject().Part(id).Children()) {
    if (const Ref<Object> text = row->FindId("MsgTxt")) {
      lines.push_back(text->Get<ui::Text>().GetText());
    }
  }
  return lines;
}

using Texts = std::vector<std::string>;

TEST(Chat, TwoPlayersTalkOpenlyAndInPrivate) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& eve = game.NewPlayer("Evelyn");
  ada.PressKey("Return");
  Say(ada, "Anyone for a \"duel\"?");
  EXPECT_EQ(ada.TextOf("SndLabel"), "3");
  EXPECT_FALSE(ada.CanTap("SendBtn"));
  EXPECT_EQ(ben.TextOf("badge1"), "2");  // with the crier's greeting

  ben.Tap("openChat");
  EXPECT_FALSE(ben.Shows("badge1"));
  ben.Tap("pane0/Anyone for a duel?");
  ben.Shot("chat/options");
  ben.Tap("Private Message");
  EXPECT_EQ(ben.Find<ui::Dropdown>("msgDrop").Label(), "Adaline");
  Say(ben, "Meet me by the fountain");

  // The line that came last chose the target.
  ada.Tap("Focusx6");
  Say(ada, "On my way");
  EXPECT_EQ(Lines(ben, "pane6"), (Texts{"Meet me by the fountain", "On my way"}));
  EXPECT_EQ(Lines(ben, "ChatContentSmall").back(), "On my way");
  EXPECT_EQ(Lines(ada, "ChatContentSmall").back(), "Meet me by the fountain");
  EXPECT_TRUE(Lines(eve, "pane6").empty());
  Hear(ben, guildNotice, "Evelyn has joined the guild");
  ben.Tap("Focusx0");
  ben.Shot("chat/all");

  // The caption follows the target, even when the options are closed unused.
  Hear(ben, lobby, "Good day");
  ben.Tap("pane0/Good day");
  ben.Tap("hideOptionBtn");
  EXPECT_EQ(ben.Find<ui::Dropdown>("msgDrop").Label(), "Stranger");
}

TEST(Chat, ATrumpetCostsOneAndOtherChannelsRefuseOutsiders) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.wallet.Trumphet = 1; });
  Client& ben = game.NewPlayer("Benedict");
  Client& eve = game.NewPlayer("Evelyn");
  eve.machine.settings->SetInt("Trumpet", 1);
  ada.Tap("openChat");
  ada.Tap("Focusx5");
  EXPECT_EQ(ada.Find<ui::Dropdown>("msgDrop").Label(), "Trumpet [1]");
  Say(ada, "Hear ye, hear ye! The arena opens at noon.");
  EXPECT_EQ(ada.Find<ui::Dropdown>("msgDrop").Label(), "Trumpet [0]");
  EXPECT_EQ(Lines(ben, "ChatTrumpetPosition").size(), 1);
  EXPECT_EQ(Lines(eve, "ChatTrumpetPosition").size(), 0);
  EXPECT_EQ(Lines(eve, "pane5").size(), 1);
  ben.Wait(0.3f);
  ben.Shot("chat/banners");

  for (const auto& [tab, refusal] : {std::pair{"Focusx5", "You have no trumpets left."},
                                     {"Focusx2", "You are not in a team."},
                                     {"Focusx3", "You are not in a guild."},
                                     {"Focusx6", "Tap someone's line"}}) {
    ada.Tap(tab);
    Say(ada, "Hello?");
    EXPECT_TRUE(ada.Reads(refusal)) << refusal;
  }
  ada.Shot("chat/refusal");
  EXPECT_FALSE(ben.Reads("Hello?"));

  // No client may speak as the crier.
  game.Wait(3);
  ada.Service<session::NetworkClient>().Emit(
      "SendChat", net::Json::Object({{"message", "Free gems"}, {"messageType", system}}));
  game.Wait(0.2f);
  EXPECT_FALSE(ben.Reads("Free gems"));
}

// A window closed by its frame quits with the settings open: a switch tapped there takes hold at
// once, for a trumpet that comes while the panel still shows, and is kept all the same.
TEST(Chat, ASwitchTakesHoldAsItIsTappedAndOutlastsTheWindow) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openSetting");
  ada.Tap("ToggleTrumphet");
  ada.Tap("ToggleGuild");
  Hear(ada, world, "Hear ye!");
  ada.Step();
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition").size(), 0);

  const Machine machine = game.Quit(ada);
  EXPECT_EQ(machine.settings->GetInt("Trumpet"), 1);
  EXPECT_EQ(machine.settings->GetInt("InviteG"), 1);
  EXPECT_EQ(machine.settings->GetInt("Vibrate"), 0);
}

TEST(Chat, AGuildLineReachesOnlyThatGuild) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& eve = game.NewPlayer("Evelyn");
  ada.Character().guildId = ben.Character().guildId = "7";
  eve.Character().guildId = "8";
  ada.Tap("openChat");
  ada.Tap("Focusx3");
  Say(ada, "We attack at dawn");
  EXPECT_EQ(Lines(ben, "pane3"), Texts{"We attack at dawn"});
  EXPECT_TRUE(Lines(eve, "pane3").empty());
}

TEST(Chat, PanesKeepTheirLatestLinesAcrossScenes) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  for (int n = 1; n <= 60; ++n) Hear(ada, lobby, std::to_string(n));
  Hear(ada, 9, "of no known type");
  ada.Player().Emit("loadCountry");
  ada.WaitForScene("Loader");
  ada.WaitForTown();

  for (const auto& [id, first] :
       {std::pair{"pane0", "11"}, {"pane1", "41"}, {"ChatContentSmall", "41"}}) {
    EXPECT_EQ(Lines(ada, id).front(), first) << id;
    EXPECT_EQ(Lines(ada, id).back(), "60") << id;
  }
  EXPECT_EQ(ada.TextOf("badge1"), "61");
  EXPECT_EQ(ada.GetRuntime().GetWorld().FindAllByTag("ChatManager").size(), 1);
}

// Once the lines overflow, the scroll's thumb stands at its right edge: no line, nor the card
// that a line of the open chat is drawn on, runs under it.
TEST(Chat, LinesKeepClearOfTheThumb) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  for (int n = 0; n < 12; ++n) {
    Hear(ada, lobby, "Watch the wind before you fire. It never blows the same way twice.");
  }
  ada.Tap("smallOpenBtn");
  ada.Tap("Focusx1");
  ada.Wait(0.2f);
  ada.Service<ui::Desk>().Arrange();
  const float thumbWidth = 8;
  for (const char* id : {"ChatContentSmall", "pane1"}) {
    Object& pane = ada.Service<session::MenuHub>().chat->GetObject().Part(id);
    const float edge = pane.Get<ui::Widget>().WindowBox().Max().x - thumbWidth;
    for (Object* row : pane.Children()) {
      const Ref<Object> text = row->FindId("MsgTxt");
      ASSERT_TRUE(text);
      EXPECT_LE(text->Get<ui::Text>().WindowBox().Max().x, edge) << id;
    }
  }
  ada.Shot("chat/overflowing");
}

TEST(Chat, BannersOfAKindTakeTurnsEvenWhenOneIsRemovedEarly) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  for (const char* message : {"one", "two", "three"}) Hear(ada, world, message);
  ada.Step(2);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"one"});
  EXPECT_EQ(Lines(ada, "SystemTrumpetPosition").size(), 1);

  ada.Find("ChatTrumpetPosition").Clear();
  ada.Step(3);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"two"});
  ada.Wait(5.1f);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"three"});
}

// The crier greets once a session. A link that broke and came back is the same session: the
// returning player finds his rows as he left them, not the greeting again below what he said.
// One who logs out and in again is greeted anew.
TEST(Chat, TheCrierGreetsOnceASessionAndNotAgainAfterABrokenLink) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.PressKey("Return");
  Say(ada, "Back in a moment");
  game.network->Sever(game.Backend().server.Port());
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  ada.Wait(3);
  EXPECT_EQ(Lines(ada, "pane0"), (Texts{"Fair winds, Adaline!", "Back in a moment"}));

  const practice::Account& account = *game.Backend().world.FindAccount(Journey::EmailOf("Adaline"));
  game.Quit(ada);
  Client& again = game.ReturnPlayer(account);
  again.WaitForTown();
  again.Wait(3);
  EXPECT_EQ(Lines(again, "pane0").back(), "Fair winds, Adaline!");
}

// The crier greets a newcomer while the welcome note stands over the banners: the greeting waits
// for the note while the newcomer reads it. So does a line that comes during a battle's
// countdown, whose clock stands where a battle's banners do, and during the "Fight!" after it.
TEST(Chat, TheCriersGreetingWaitsForTheWelcomeNote) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ASSERT_TRUE(ada.Shows("welcomeBtn"));
  ada.Wait(8);
  EXPECT_EQ(Lines(ada, "SystemTrumpetPosition").size(), 0);
  ada.Tap("welcomeBtn");
  ada.Step(2);
  EXPECT_EQ(Lines(ada, "SystemTrumpetPosition"), Texts{"Fair winds, Adaline!"});
  ada.Wait(5.1f);
  EXPECT_EQ(Lines(ada, "SystemTrumpetPosition").size(), 0);

  Client& ben = game.NewPlayer("Benedict");
  game.Backend().Get<practice::Battles>().Order(
      {.battleType = 1, .teams = {{{&ada.Character()}, {&ben.Character()}}}});
  ada.WaitUntil([&] { return ada.Shows("TimerObj"); }, 60);
  Hear(ada, world, "Hear ye");
  ada.Step(2);
  ada.Shot("chat/banner_after_countdown");
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty());
  ada.WaitUntil([&] { return ada.Shows("RoundTimerObj"); }, 60);
  EXPECT_FALSE(ada.Shows("TimerObj"));
  ada.Step(2);
  EXPECT_TRUE(ada.Reads("Fight!"));
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty());
  ada.Wait(1.8f);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"Hear ye"});
}

// The welcome note opens again at each return to the town before the first dungeon, and may stand
// for minutes: a line held all that while is old news, and rose as new once the note went, or at
// the start of the next battle. It goes unshown, as its row in the chat still has it; a line that
// came a moment ago still waits for the note.
TEST(Chat, ALineHeldForMinutesGoesUnshown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", [](auto& character) { character.tutorial = 0; });
  ASSERT_TRUE(ada.Shows("welcomeBtn"));
  Hear(ada, world, "Anyone for a duel?");
  ada.Wait(180);
  Hear(ada, world, "Hear ye");
  ada.Wait(2);
  ASSERT_TRUE(ada.Shows("welcomeBtn"));
  ada.Tap("welcomeBtn");
  ada.Step(2);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"Hear ye"});
  ada.Wait(5.1f);
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty());
  EXPECT_TRUE(ada.Reads("Anyone for a duel?")) << "in the small chat";
}

// A crowd's lines wait their turns behind one another's banners, five seconds each, with nothing
// holding them: the last of a full queue waits longer than half a minute, and still shows.
TEST(Chat, ALineWaitingItsTurnIsShownHoweverLongTheQueue) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  const Texts crowd{"one", "two", "three", "four", "five", "six", "seven", "eight"};
  for (const std::string& message : crowd) Hear(ada, world, message);
  ada.Step(2);
  for (const std::string& message : crowd) {
    EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{message});
    if (message == crowd.back()) ada.Shot("chat/last_of_a_crowd");
    ada.Wait(5.1f);
  }
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty());
}

// The cover of a battle's join hides the banners: a line that comes while it shows waits for the
// battle, rather than come and go unseen under it.
TEST(Chat, ALineThatComesUnderABattlesCoverWaitsForTheBattle) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Wait(5.1f);
  game.Backend().Get<practice::Battles>().Order(
      {.battleType = 1, .teams = {{{&ada.Character()}, {&ben.Character()}}}});
  ada.WaitUntil([&] { return ada.Shows("LoadingScreen"); }, 60);
  Hear(ada, world, "Hear ye");
  ada.Wait(1);
  EXPECT_TRUE(ada.Shows("LoadingScreen"));
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty()) << "a banner stands under the cover";
  ada.WaitUntil([&] { return !Lines(ada, "ChatTrumpetPosition").empty(); }, 60);
  EXPECT_FALSE(ada.Shows("LoadingScreen"));
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"Hear ye"});
}

// A battle's line-up holds the banners too, and so does a scene's loader: where a battle's banners
// stand they lay over the line-up's VS, and one that came, or that the screen before held, as the
// town loaded rose under the loader and spent part of its time there unseen.
TEST(Chat, ALineThatComesOverALineUpOrALoaderWaitsForWhatFollows) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Wait(5.1f);
  const auto loading = [&] {
    return !!ada.GetRuntime().GetWorld().FindByType<session::Preloader>();
  };
  ada.Service<session::SceneFlow>().GoTo("Country", "Loader");
  ada.WaitUntil(loading, 5);
  Hear(ada, world, "Hear ye");
  ada.Wait(0.2f);
  ASSERT_TRUE(loading());
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty()) << "a banner stands under the loader";
  ada.WaitUntil([&] { return !Lines(ada, "ChatTrumpetPosition").empty(); }, 60);
  EXPECT_FALSE(loading());
  ada.Wait(5.5f);
  ASSERT_TRUE(Lines(ada, "ChatTrumpetPosition").empty());

  game.Backend().Get<practice::Battles>().Order(
      {.battleType = 1, .teams = {{{&ada.Character()}, {&ben.Character()}}}});
  ada.WaitUntil([&] { return ada.Shows("ModeLogoPos"); }, 60);
  Hear(ada, world, "Hear ye again");
  ada.Wait(0.5f);
  ASSERT_TRUE(ada.Shows("ModeLogoPos"));
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty()) << "a banner stands over the line-up";
  ada.WaitUntil([&] { return !Lines(ada, "ChatTrumpetPosition").empty(); }, 60);
  EXPECT_FALSE(ada.Shows("ModeLogoPos"));
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"Hear ye again"});
}

// A line-up whose battle server never opens the field holds the banners only while it is the
// line-up to read: once it says what it still waits for, a line that came, or comes, shows over it.
// Held for as long as the wait, a whisper of "the server is down" was never seen.
TEST(Chat, ALineUpThatWaitsOnTheBattleServerLetsTheBannersGo) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Wait(5.1f);
  ada.Player().Emit("loadAdventure", net::Json::Object({{"battletype", 0}}));
  ada.WaitForScene("LoaderAdventure");
  ada.Player().Emit("AdventureInfo",
                    net::Json::Object({{"ArenaMapId", 1}, {"GameMode", 2}, {"AllPlayer", 0}}));
  ada.Wait(2);
  Hear(ada, world, "Hear ye");
  ada.Wait(0.5f);
  EXPECT_TRUE(Lines(ada, "ChatTrumpetPosition").empty()) << "a banner stands over the line-up";
  ada.WaitUntil([&] { return ada.Reads("Waiting for the battle server to open the field"); }, 30);
  ada.WaitUntil([&] { return !Lines(ada, "ChatTrumpetPosition").empty(); }, 2);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"Hear ye"});
  EXPECT_EQ(ada.SceneName(), "LoaderAdventure");
  ada.Shot("rooms/banner_over_a_long_wait");
}

// A crowd's lines come faster than banners show: those that waited longest go unshown.
TEST(Chat, BannersThatFallFarBehindGiveWayToTheLatest) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Hear(ada, world, "1");
  ada.Step(2);
  for (int i = 2; i <= 40; ++i) Hear(ada, world, std::to_string(i));
  ada.Step(2);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"1"});
  ada.Wait(5.1f);
  EXPECT_EQ(Lines(ada, "ChatTrumpetPosition"), Texts{"33"});
}

TEST(Chat, InABattleItKeepsClearOfTheControlsAndTeamLinesStayInTheTeam) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  game.Backend().Get<practice::Battles>().Order(
      {.battleType = 1, .teams = {{{&ada.Character()}, {&ben.Character()}}}});
  ada.WaitFor("fireBtn", 60);
  if (ada.CanTap("ShowChatBtn")) ada.Tap("ShowChatBtn");
  ada.Wait(8);
  ada.Shot("chat/in_battle");
  for (const char* control : {"WalkRight", "JumpBtn"}) EXPECT_TRUE(ada.CanTap(control)) << control;

  ada.Tap("smallOpenBtn");
  Say(ada, "Good luck");
  ada.Tap("Focusx2");
  Say(ada, "Aim for his feet");
  EXPECT_EQ(Lines(ada, "pane2"), Texts{"Aim for his feet"});
  EXPECT_EQ(Lines(ben, "pane0").back(), "Good luck");
}

// A battle's leave dialogs dim the banners with the rest, even when the chat was made after the
// battle screen, as its window may be made anew.
TEST(Chat, ABattlesLeaveDialogDimsItsBanners) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  game.Backend().Get<practice::Battles>().Order(
      {.battleType = 1, .teams = {{{&ada.Character()}, {&ben.Character()}}}});
  ada.WaitFor("fireBtn", 60);
  ada.Service<session::MenuHub>().chat->GetObject().Destroy();
  ada.Step();
  ada.GetRuntime().GetWorld().Instantiate("social/chat/window");
  ada.Step();

  // After the countdown and the "Fight!" after it, which hold the banners.
  ada.WaitUntil([&] { return ada.Shows("RoundTimerObj"); }, 60);
  ada.Wait(1.8f);
  ada.PressKey("Escape");
  ada.WaitFor("cancelQuitDenyBtn");
  Hear(ada, world, "Hear ye");
  ada.Wait(1);
  ada.Shot("chat/banner_under_leave_dialog");
  const std::vector<ui::Screen*> screens = ada.Service<ui::Desk>().Screens();
  const auto place = [&](std::string_view id) {
    const auto* screen = ada.Find(id).GetObject().FindAbove<ui::Screen>();
    return std::ranges::find(screens, screen) - screens.begin();
  };
  EXPECT_LT(place("ChatTrumpetPosition/MsgTxt"), place("QuitDeny"));
}

TEST(Chat, TheTownsfolkSpeakAndAnswer) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.WaitForText("Maribel Oak : ");
  ada.Tap("openChat");
  ada.Tap("pane0/Maribel Oak : ");
  ada.Tap("Private Message");
  Say(ada, "Any tips?");
  EXPECT_EQ(Lines(ada, "pane6").size(), 2);
}

}  // namespace
}  // namespace craterwind::test
