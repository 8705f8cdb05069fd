#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "engine/device/device.h"
#include "engine/draw/drawable.h"
#include "engine/draw/foreshow.h"
#include "engine/scene/assets.h"
#include "engine/ui/desk.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "engine/ui/slider.h"
#include "tests/support/driver.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = PointerEvent::Kind;

class UiTest : public testing::Test {
 protected:
  // Builds a screen whose buttons tell `story` what happens to them.
  void Open(const std::string& widgets) {
    screen = runtime.Build("<Screen>" + widgets + "</Screen>");
    for (ui::Button* button : screen->FindAllBelow<ui::Button>()) {
      const std::string id = button->GetObject().Id();
      button->pressed.Connect(button, [this, id] { story.push_back(id + " down"); });
      button->released.Connect(button, [this, id] { story.push_back(id + " up"); });
      button->clicked.Connect(button, [this, id] { story.push_back(id + " click"); });
    }
    runtime.Service<ui::Desk>().Arrange();
  }

  Rect BoxOf(std::string_view id) { return screen->Part<ui::Widget>(id).WindowBox(); }

  void Post(InputEvent event) {
    runtime.Service<Input>().Post(std::move(event));
    runtime.Step();
  }

  std::vector<std::string> story;
  test::TestRuntime runtime;
  test::Driver player{runtime};
  Ref<Object> screen;
};

TEST_F(UiTest, RowsShareTheirRoomAndScaleWithTheWindow) {
  Open(R"(<Row anchor="bottom-right" size="400 100" padding="10" gap="10" align="stretch">
            <Panel id="fixed" width="60"/> <Panel hidden="true" width="99"/>
            <Panel id="one" grow="1"/> <Panel id="two" grow="2"/></Row>)");
  EXPECT_EQ(BoxOf("fixed"), (Rect{{890, 630}, {60, 80}}));
  EXPECT_EQ(BoxOf("two"), (Rect{{1070, 630}, {200, 80}}));

  runtime.Service<Input>().window = {3200, 1440};
  runtime.Service<ui::Desk>().Arrange();
  EXPECT_EQ(BoxOf("two"), (Rect{{2780, 1260}, {400, 160}}));
}

TEST_F(UiTest, ALongTextWrapsBesideItsIconAndAClippedOneIsFound) {
  Open(R"(<Row anchor="center" width="200"><Image id="icon" picture="ui/icons/gem"/>
            <Text id="tale">Once upon a time there was a very large crater</Text></Row>)");
  EXPECT_EQ(BoxOf("icon").size.x, 48);
  EXPECT_GE(BoxOf("tale").size.y, 75);
  player.CheckLayout("tale");

  screen->Part<ui::Text>("tale").layout.height = {ui::Length::Kind::Units, 25};
  runtime.Service<ui::Desk>().Arrange();
  EXPECT_TRUE(screen->Part<ui::Text>("tale").Overflows());
}

// Each byte 10 units wide, and each measure and the bytes measured counted.
struct CountedMetrics : TextMetrics {
  float Width(std::string_view line, Font) override {
    ++measured;
    bytes += line.size();
    return 10 * static_cast<float>(line.size());
  }
  int measured = 0;
  std::size_t bytes = 0;
};

TEST_F(UiTest, ALongLineIsCutToTheMostThatFitsBeforeItsEllipsisInAFewMeasures) {
  const auto metrics = std::make_shared<CountedMetrics>();
  runtime.Service<ui::Desk>().SetMetrics(metrics);
  // The ellipsis is three bytes, so seven characters fit before it in 100 units.
  for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
           {std::string(5000, 'w'), "wwwwwww…"},
           {"short", "short"},
           {"éééééééééééé", "ééé…"},
           // An e and its accent are one letter, which the cut never parts.
           {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", "e\u0301e\u0301…"},
       }) {
    metrics->measured = 0;
    Open(R"(<Column anchor="center" width="100"><Text id="name" overflow="ellipsis">)" + text +
         "</Text></Column>");
    std::vector<std::string> drawn;
    DrawList list;
    DrawFrame(runtime, {1280, 720}, list);
    for (const draw::Command& command : list) {
      if (const auto* line = std::get_if<draw::Text>(&command)) drawn.push_back(line->line);
    }
    // Each case's screen is the newest, drawn last.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), shown) << text.size();
    EXPECT_LT(metrics->measured, 200) << "measures of a line of " << text.size();
  }
}

// Each byte half its font size wide.
struct EvenMetrics : TextMetrics {
  float Width(std::string_view line, Font font) override {
    return font.size / 2 * static_cast<float>(line.size());
  }
};

// A name under a small face shrinks a little first, and takes two lines where one would have to
// shrink further: "Adalinewww" kept to one line read at 60 % of its size.
TEST_F(UiTest, AFoldingTextShrinksThenTakesTwoLinesAtItsMiddleOrItsBlank) {
  runtime.Service<ui::Desk>().SetMetrics(std::make_shared<EvenMetrics>());
  for (const auto& [text, shown] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"Ada", {"Ada"}},
           {"Adaline", {"Adaline"}},
           {"Adalinewww", {"Adali", "newww"}},
           {"Wwwwwwwwwwwwww", {"Wwwwwww", "wwwwwww"}},
           {"Ada Wwwwwwwwwww", {"Ada", "Wwwwwwwwwww"}},
           {"Wwwww Wwwwwwww", {"Wwwww", "Wwwwwwww"}},
           // Halves at the blank would cut the long word.
           {"vs Wwwwwwwwwwwwwwwwww", {"vs Wwwwwww", "wwwwwwwwwww"}},
           // An accent stays on its letter, though the halves would be even without it.
           {"Wwwwwo\u0308\u0301wwwwww", {"Wwwwwo\u0308\u0301", "wwwwww"}},
       }) {
    if (screen) screen->Destroy();
    runtime.Step();
    Open(R"(<Column anchor="center" width="60"><Text id="name" fontSize="20" height="auto"
              overflow="fold">)" +
         text + "</Text></Column>");
    DrawList list;
    DrawFrame(runtime, {1280, 720}, list);
    std::vector<std::string> drawn;
    for (const draw::Command& command : list) {
      if (const auto* line = std::get_if<draw::Text>(&command)) drawn.push_back(line->line);
    }
    EXPECT_EQ(drawn, shown) << text;
    EXPECT_FALSE(screen->Part<ui::Text>("name").Overflows()) << text;
  }
}

// One that may shrink no further than its least size, and is too long for two lines there, fills
// the first and ends the second in an ellipsis: each half cut read as two names.
TEST_F(UiTest, AFoldingTextAtItsLeastSizeFillsItsFirstLineAndCutsItsSecond) {
  runtime.Service<ui::Desk>().SetMetrics(std::make_shared<EvenMetrics>());
  Open(R"(<Column anchor="center" width="60"><Text id="name" fontSize="20" minFontSize="15"
            height="auto" overflow="fold">Wwwwwwwwwwwwwwwwwwww</Text></Column>)");
  DrawList list;
  DrawFrame(runtime, {1280, 720}, list);
  std::vector<std::string> drawn;
  for (const draw::Command& command : list) {
    if (const auto* line = std::get_if<draw::Text>(&command)) drawn.push_back(line->line);
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"Wwwwwwww", "wwwww…"}));
  const auto& name = screen->Part<ui::Text>("name");
  EXPECT_EQ(name.ShownSize(), 15);
  EXPECT_TRUE(name.IsCut());
}

// A name far too long for two lines, as a peer may send, is folded in measures that grow with its
// length: each place at which it could halve was measured, the square of its length.
TEST_F(UiTest, AFoldingTextFarTooLongForTwoLinesIsFoldedInAFewMeasures) {
  const auto metrics = std::make_shared<CountedMetrics>();
  runtime.Service<ui::Desk>().SetMetrics(metrics);
  const std::string name(3000, 'w');
  Open(R"(<Column anchor="center" width="60"><Text id="name" fontSize="20" height="auto"
            overflow="fold">)" +
       name + "</Text></Column>");
  EXPECT_LT(metrics->bytes, 60 * name.size());
  DrawList list;
  DrawFrame(runtime, {1280, 720}, list);
  std::vector<std::string> drawn;
  for (const draw::Command& command : list) {
    if (const auto* line = std::get_if<draw::Text>(&command)) drawn.push_back(line->line);
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"wwwwww", "www…"}));
  EXPECT_TRUE(screen->Part<ui::Text>("name").IsCut());
}

// Two things parted by two blanks, as a guild and its rank, break between them only, and the one
// too wide for its line is cut: broken inside the guild, its last letters sat on the rank's line.
TEST_F(UiTest, AFoldingTextOfTwoPartsBreaksBetweenThemOnly) {
  runtime.Service<ui::Desk>().SetMetrics(std::make_shared<EvenMetrics>());
  for (const auto& [text, shown] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"Www  Www", {"Www  Www"}},
           {"Wwwwwwww  Www", {"Wwwwwwww", "Www"}},
           // The halves inside the first part would fit.
           {"Wwwwwwwwww  Www", {"Wwwww…", "Www"}},
           {"Wwwwwwwwwwwwwwwwwwww  Wwwww", {"Wwwww…", "Wwwww"}},
       }) {
    if (screen) screen->Destroy();
    runtime.Step();
    Open(R"(<Column anchor="center" width="60"><Text id="plate" fontSize="20" minFontSize="15"
              height="auto" overflow="fold">)" +
         text + "</Text></Column>");
    DrawList list;
    DrawFrame(runtime, {1280, 720}, list);
    std::vector<std::string> drawn;
    for (const draw::Command& command : list) {
      if (const auto* line = std::get_if<draw::Text>(&command)) drawn.push_back(line->line);
    }
    EXPECT_EQ(drawn, shown) << text;
    EXPECT_FALSE(screen->Part<ui::Text>("plate").Overflows()) << text;
  }
}

TEST_F(UiTest, ALongParagraphIsWrappedInMeasuresThatGrowOnlyWithItsLength) {
  const auto metrics = std::make_shared<CountedMetrics>();
  runtime.Service<ui::Desk>().SetMetrics(metrics);
  std::string tale;
  for (int word = 0; word < 600; ++word) tale += word == 0 ? "crater" : " crater";
  Open(R"(<Column anchor="top" width="100"><Text id="tale">)" + tale + "</Text></Column>");
  EXPECT_LT(metrics->bytes, 60 * tale.size());

  DrawList list;
  DrawFrame(runtime, {1280, 720}, list);
  std::vector<std::string> lines;
  for (const draw::Command& command : list) {
    if (const auto* line = std::get_if<draw::Text>(&command)) lines.push_back(line->line);
  }
  EXPECT_EQ(lines.size(), 600);
  EXPECT_EQ(std::ranges::count(lines, "crater"), 600);
}

// The lines of text that a frame draws.
std::vector<std::string> LinesOf(Runtime& runtime) {
  DrawList list;
  DrawFrame(runtime, {1280, 720}, list);
  std::vector<std::string> lines;
  for (const draw::Command& command : list) {
    if (const auto* line = std::get_if<draw::Text>(&command)) lines.push_back(line->line);
  }
  return lines;
}

// A word too long for its line is broken between letters, but never so that the next line begins
// with the mark that closes it: a greeting of a long name left its "!" alone on the last line.
TEST_F(UiTest, AWordBrokenInsideTakesALetterAlongWithTheMarkThatEndsIt) {
  runtime.Service<ui::Desk>().SetMetrics(std::make_shared<CountedMetrics>());
  for (const auto& [text, lines] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"Hail, wwwwwwwwww!", {"Hail,", "wwwwwwwww", "w!"}},
           {"wwwwwwwwww?!", {"wwwwwwwww", "w?!"}},
           {"wwwwwwwwww…", {"wwwwwwwww", "w…"}},
           {"wwwwwwwwwwww", {"wwwwwwwwww", "ww"}},
           {"w!!!!!!!!!!!", {"w!!!!!!!!!", "!!"}},
       }) {
    Open(R"(<Column anchor="center" width="100"><Text id="line">)" + text + "</Text></Column>");
    EXPECT_EQ(screen->Part<ui::Text>("line").ShownLines(), lines.size()) << text;
    // Each case's screen is the newest, drawn last.
    const std::vector<std::string> drawn = LinesOf(runtime);
    ASSERT_GE(drawn.size(), lines.size());
    EXPECT_EQ(std::vector(drawn.end() - static_cast<std::ptrdiff_t>(lines.size()), drawn.end()),
              lines)
        << text;
  }
}

// A row offers a text all its room before it shares the room out, so in every layout the text is
// measured at one width and laid out at a narrower one.
TEST_F(UiTest, AWrappedTextBesideAnotherIsNotBrokenAgainUntilItChanges) {
  const auto metrics = std::make_shared<CountedMetrics>();
  runtime.Service<ui::Desk>().SetMetrics(metrics);
  Open(R"(<Row anchor="center" width="300" gap="4">
            <Text id="line" grow="1">Mind the wind: it turns at the top of the round</Text>
            <Panel width="48"/></Row>)");
  const std::vector<std::string> first = LinesOf(runtime);
  EXPECT_THAT(first, ElementsAre("Mind the wind: it turns", "at the top of the round"));

  metrics->measured = 0;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(LinesOf(runtime), first);
  EXPECT_EQ(metrics->measured, 0);

  screen->Part<ui::Text>("line").SetText("gg, well fought");
  EXPECT_THAT(LinesOf(runtime), ElementsAre("gg, well fought"));
}

// The desk lays its screens out again only when something that can move a widget has changed, and
// each of these must.
TEST_F(UiTest, AWidgetMovesWithEachChangeAboveItAndOnlyThen) {
  Open(R"(<Column id="column" anchor="top-left" width="400">
            <Text id="words">One line</Text><Image id="icon" picture="ui/icons/gem"/>
            <Panel id="gap" height="10"/><Panel id="last" height="10"/></Column>)");
  auto& desk = runtime.Service<ui::Desk>();
  desk.checkSettled = false;  // which would lay them out anyway: the skip itself is tried here
  Object& column = screen->Part("column");
  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"words", [&] { column.Part<ui::Text>("words").SetText("Two\nlines"); }},
      {"font", [&] { column.Part<ui::Text>("words").lettering.font.size = 40; }},
      {"picture", [&] { column.Part<ui::Image>("icon").SetPicture("ui/round_button"); }},
      {"layout", [&] { column.Part<ui::Widget>("gap").layout.height.value = 30; }},
      {"hidden", [&] { column.Part("gap").Hide(); }},
      {"shown", [&] { column.Part("gap").Show(); }},
      {"added",
       [&] {
         Object& panel = runtime.Build(R"(<Panel height="20"/>)");
         panel.SetParent(&column);
         panel.SetSiblingIndex(0);
       }},
      {"moved", [&] { column.Children().front()->SetSiblingIndex(99); }},
      // The walk's order of widgets stays the same: only the counts of children tell.
      {"put into the one before it", [&] { column.Part("last").SetParent(&column.Part("gap")); }},
      {"window", [&] { runtime.Service<Input>().window = {1920, 1080}; }},
  };
  for (const auto& [what, change] : changes) {
    const Rect before = BoxOf("last");
    desk.Arrange();
    EXPECT_EQ(BoxOf("last"), before) << "before " << what;
    change();
    desk.Arrange();
    EXPECT_NE(BoxOf("last"), before) << what;
  }
}

TEST_F(UiTest, FingersAndKeysHoldButtonsSideBySide) {
  Open(R"(<Button id="walk" anchor="left" key="Left A"/> <Button id="fire" anchor="right"/>)");
  player.KeyDown("A");
  player.Hold("fire");
  Post(PointerEvent{Kind::Up, 1, {640, 10}});
  player.KeyUp("A");
  EXPECT_THAT(story, ElementsAre("walk down", "fire down", "fire up", "walk up", "walk click"));
}

TEST_F(UiTest, AHeldButtonIsLetGoWhenItIsHiddenOrTheWindowLosesFocus) {
  Open(R"(<Button id="walk" anchor="left" key="Left"/> <Button id="fire" anchor="right"/>)");
  player.Hold("fire");
  screen->Part("fire").Hide();
  player.KeyDown("Left");
  Post(FocusLostEvent{});
  player.Release();
  player.KeyUp("Left");
  EXPECT_THAT(story, ElementsAre("fire down", "walk down", "fire up", "walk up"));
}

TEST_F(UiTest, TheSecondPressOfADoubleClickReachesOnlyWhatTheFirstOneDid) {
  Open(R"(<Button id="again" anchor="left"/> <Button id="under" anchor="center" hidden="true"/>
          <Button id="open" anchor="center"/>)");
  auto& open = screen->Part<ui::Button>("open");
  open.clicked.Connect(&open, [this, &open] {
    open.Hide();
    screen->Part("under").Show();
  });
  const auto click = [this](Vec2 at) {
    Post(PointerEvent{Kind::Down, 0, at});
    Post(PointerEvent{Kind::Up, 0, at});
  };
  const Vec2 centre = BoxOf("open").Centre();
  const Vec2 left = BoxOf("again").Centre();
  click(centre);
  click(centre);  // the double click's second press, on what the first one showed
  click(left);
  click(left);
  player.Wait(0.5f);
  click(centre);
  EXPECT_THAT(story, ElementsAre("open down", "open up", "open click", "again down", "again up",
                                 "again click", "again down", "again up", "again click",
                                 "under down", "under up", "under click"));
}

TEST_F(UiTest, AMouseDragsAListAgainFromWhereItsLastDragBegan) {
  std::string rows;
  for (int i = 0; i < 20; ++i) rows += fmt::format("<Button id='row{}'/>", i);
  Open("<Scroll anchor='center' size='300 200'>" + rows + "</Scroll>");
  const Vec2 start = BoxOf("row2").Centre();
  for (int drag = 0; drag < 2; ++drag) {
    Post(PointerEvent{Kind::Down, 0, start});
    Post(PointerEvent{Kind::Move, 0, start - Vec2{0, 50}});
    Post(PointerEvent{Kind::Up, 0, start - Vec2{0, 50}});
  }
  runtime.Service<ui::Desk>().Arrange();
  EXPECT_EQ(BoxOf("row2").Centre().y, start.y - 100);
}

TEST_F(UiTest, CoveredDisabledHiddenAndFarButtonsTakeNeitherTapsNorKeys) {
  Open(R"(<Button id="covered" anchor="left" key="Return"/> <Panel style="scrim"/>
          <Button id="off" anchor="top" key="Return" disabled="true"/>
          <Button id="gone" anchor="right" key="Return" hidden="true"/>
          <Button id="away" anchor="bottom" offset="0 300" key="Return"/>)");
  for (const char* id : {"covered", "off", "gone", "away"}) {
    EXPECT_THROW(player.Tap(id), Error) << id;
    player.TapAt(BoxOf(id).Centre());
  }
  player.PressKey("Return");
  EXPECT_THAT(story, ElementsAre());
}

TEST_F(UiTest, ADragScrollsAListInsteadOfTappingItsRow) {
  std::string rows;
  for (int i = 0; i < 20; ++i) rows += fmt::format("<Button id='row{}'/>", i);
  Open("<Scroll anchor='center' size='300 200'>" + rows + "</Scroll>");
  const Vec2 start = BoxOf("row2").Centre();
  player.Hold("row2");
  Post(PointerEvent{Kind::Move, 1, start - Vec2{0, 100}});
  Post(PointerEvent{Kind::Up, 1, start - Vec2{0, 100}});
  player.Tap("row2");
  EXPECT_EQ(BoxOf("row2").Centre().y, start.y - 100);
  player.TapAt(BoxOf("row6").Centre());  // outside the list's box
  EXPECT_THAT(story, ElementsAre("row2 down", "row2 up", "row2 down", "row2 up", "row2 click"));

  // The wheel turns the list under the pointer, and nothing elsewhere.
  auto& desk = runtime.Service<ui::Desk>();
  Post(WheelEvent{start, 1});
  desk.Arrange();
  EXPECT_EQ(BoxOf("row2").Centre().y, start.y - 100 + 64);
  Post(WheelEvent{{10, 10}, -1});
  desk.Arrange();
  EXPECT_EQ(BoxOf("row2").Centre().y, start.y - 100 + 64);
}

TEST_F(UiTest, AFieldEditsPastesAndKeepsItsKeysFromButtons) {
  Open(R"(<Column anchor="center"><Input id="name" limit="5"/> <Input id="age" integer="true"/>
            <Input id="chat"/> <Input id="word" secret="true"/> <Button id="walk" key="Left"/>
          </Column>)");
  player.Type("name", "ab😀");
  player.PressKey("Left");
  Post(KeyEvent{.key = "Left", .shift = true});
  runtime.Service<Device>().SetClipboard("X\nYZ");
  Post(KeyEvent{.key = "V", .control = true});
  EXPECT_EQ(player.TextOf("name"), "aX 😀") << "a line break is a space, then the field is full";

  player.PressKey("Tab");
  Post(TextEvent{"-1x-2"});
  EXPECT_EQ(player.TextOf("age"), "12");
  Post(TextEvent{"ni", true});
  EXPECT_EQ(player.Find<ui::InputField>("age").GetText(), "12") << "still composing";
  Post(TextEvent{"3456789012"});
  EXPECT_EQ(player.TextOf("age"), "1234567890") << "no further digit fits an int";

  player.Type("chat", "say:");
  runtime.Service<Device>().SetClipboard("\tone\r\ntwo\n\n\tthree\n");
  Post(KeyEvent{.key = "V", .control = true});
  EXPECT_EQ(player.TextOf("chat"), "say: one two three ");

  player.Type("word", "hé");
  Post(KeyEvent{.key = "A", .control = true});
  Post(KeyEvent{.key = "C", .control = true});
  EXPECT_EQ(player.TextOf("word"), "••");
  EXPECT_EQ(runtime.Service<Device>().Clipboard(), "\tone\r\ntwo\n\n\tthree\n")
      << "a secret is not copied";
  EXPECT_THAT(story, ElementsAre());
}

// A dialog that comes up over a field in use takes what is typed from then on: the letters went on
// into the field beneath it, out of sight, while the dialog's own field stayed empty.
TEST_F(UiTest, AFieldUnderADialogTakesNothingTyped) {
  Open(R"(<Input id="chat" anchor="center"/>
          <Panel id="dialog" style="scrim" hidden="true">
            <Input id="word" anchor="top"/> <Button id="ok" anchor="bottom" key="Return"/>
          </Panel>)");
  player.Type("chat", "hi");
  screen->Part("dialog").Show();
  Post(TextEvent{"there"});
  Post(KeyEvent{.key = "Backspace"});
  player.PressKey("Return");
  EXPECT_EQ(player.TextOf("chat"), "hi");
  EXPECT_THAT(story, ElementsAre("ok down", "ok up", "ok click"));

  screen->Part("dialog").Hide();
  Post(TextEvent{"!"});
  EXPECT_EQ(player.TextOf("chat"), "hi!") << "the field is there again once the dialog has gone";

  screen->Part("dialog").Show();
  player.PressKey("Tab");
  Post(TextEvent{"yes"});
  EXPECT_EQ(player.TextOf("word"), "yes");
}

TEST_F(UiTest, WhatAFieldLetsNotInLeavesItsSelectionAsItWas) {
  Open(R"(<Input id="age" integer="true" anchor="center"/>)");
  player.Type("age", "2147483647");
  Post(KeyEvent{.key = "A", .control = true});
  for (const char* refused : {"x", "-", "\n", ""}) {
    Post(TextEvent{refused});
    EXPECT_EQ(player.TextOf("age"), "2147483647") << '"' << refused << '"';
  }
  player.PressKey("End");
  Post(KeyEvent{.key = "Left", .shift = true});
  Post(TextEvent{"8"});
  EXPECT_EQ(player.TextOf("age"), "2147483647") << "one more would not fit an int";
  Post(TextEvent{"5"});
  EXPECT_EQ(player.TextOf("age"), "2147483645");
}

// An accent typed as a character of its own, a skin tone and the people of a family emoji belong
// to the letter before them: the keys went between them, and Delete left an "e" without its accent
// or a family of two and a joiner.
TEST_F(UiTest, KeysStepAndEraseWholeLettersAndWithControlWholeWords) {
  Open(R"(<Column anchor="center"><Input id="chat"/> <Input id="word" secret="true"/>
            <Input id="short" limit="4"/></Column>)");
  const KeyEvent left{.key = "Left"};
  const KeyEvent back{.key = "Backspace"};
  const KeyEvent del{.key = "Delete"};
  const KeyEvent home{.key = "Home"};
  const KeyEvent wordLeft{.key = "Left", .control = true};
  const KeyEvent wordBack{.key = "Backspace", .control = true};
  const struct {
    std::string_view field, typed;
    std::vector<KeyEvent> keys;
    std::string_view left;
  } cases[] = {
      {"chat", "cafe\u0301", {back}, "caf"},
      {"chat", "e\u0301x", {home, del}, "x"},
      {"chat", "e\u0301\u0323x", {left, back}, "x"},
      {"chat", "a👍🏽b", {left, back}, "ab"},
      {"chat", "a👨‍👩‍👧!", {left, back}, "a!"},
      {"chat", "🇫🇷🇩🇪", {left, back}, "🇩🇪"},
      {"chat", "🇫🇷🇩🇪🇮", {left, back}, "🇫🇷🇮"},
      // A flag given its emoji look, stepped into from behind, kept one half.
      {"chat", "🇫🇷\uFE0F🇩🇪", {left, back}, "🇩🇪"},
      // A Hangul syllable of its jamo, as pasted text may bring it, is one letter.
      {"chat", "a\u1112\u1161\u11ABx", {left, back}, "ax"},
      {"chat", "\uAC00\u11A8\u1100\u1161", {back, back}, ""},
      {"chat", "say hello  world", {wordBack}, "say hello  "},
      {"chat",
       "say hello world",
       {wordLeft, wordLeft, KeyEvent{.key = "Delete", .control = true}},
       "say  world"},
      {"chat", "one two", {KeyEvent{.key = "Left", .shift = true, .control = true}, back}, "one "},
      {"chat", "  ", {wordBack}, ""},
      {"short", "cafe\u0301", {}, "caf"},
      {"short", "ab👍🏽", {}, "ab"},
      {"short", "ab\u1112\u1161\u11AB", {}, "ab"},
      {"word", "my pass", {wordLeft, KeyEvent{.key = "Right", .control = true}, wordBack}, ""},
  };
  for (const auto& [field, typed, keys, left] : cases) {
    player.Type(field, typed);
    for (const KeyEvent& key : keys) Post(key);
    EXPECT_EQ(player.Find<ui::InputField>(field).GetText(), left) << typed;
  }
  player.Type("word", "ne\u0301e");
  EXPECT_EQ(player.TextOf("word"), "•••") << "a dot a letter";
}

// Dropping what a number field cannot hold would leave another number than the one pasted.
TEST_F(UiTest, ANumberIsPastedWholeOrNotAtAll) {
  Open(R"(<Input id="price" integer="true" limit="5" anchor="center"/>)");
  const struct {
    std::string_view pasted, kept;
  } cases[] = {
      {"1.5e3", "7"},  {"-20", "7"},        {"+20", "7"}, {"12.50", "7"},       {"1,5", "7"},
      {"123456", "7"}, {"3000000000", "7"}, {"", "7"},    {" 1,500\n", "1500"}, {"00042", "00042"},
  };
  int fulls = 0;
  auto& price = player.Find<ui::InputField>("price");
  price.full.Connect(&price, [&] { ++fulls; });
  for (const auto& [pasted, kept] : cases) {
    player.Type("price", "7");
    Post(KeyEvent{.key = "A", .control = true});
    runtime.Service<Device>().SetClipboard(std::string(pasted));
    Post(KeyEvent{.key = "V", .control = true});
    EXPECT_EQ(player.TextOf("price"), kept) << '"' << pasted << '"';
  }
  EXPECT_EQ(fulls, 2) << "told of the two that were too long, not of those that are no number";
  Post(TextEvent{"4321"});
  EXPECT_EQ(player.TextOf("price"), "00042");
  EXPECT_EQ(fulls, 3) << "and of the digits typed past the limit";
}

// Before the first character, of the hint or of the text, the caret stands clear of it.
TEST_F(UiTest, TheCaretAtTheStartStandsBeforeTheFirstLetter) {
  Open(R"(<Input id="name" hint="6 to 14 characters" anchor="center"/>)");
  player.Tap("name");
  // The caret's left edge and the text's start, in the window, once the blinking shows it.
  const auto caretAndText = [&] {
    for (int frame = 0; frame < 60; ++frame, runtime.Step()) {
      DrawList list;
      DrawFrame(runtime, runtime.Service<Input>().window, list);
      const auto text = std::ranges::find_if(
          list, [](const draw::Command& c) { return std::holds_alternative<draw::Text>(c); });
      const auto caret = std::find_if(text, list.end(), [](const draw::Command& c) {
        return std::holds_alternative<draw::Fill>(c);
      });
      if (text == list.end() || caret == list.end()) continue;
      const auto& line = std::get<draw::Text>(*text);
      const auto& fill = std::get<draw::Fill>(*caret);
      return std::pair{fill.transform.Bounds(fill.box), line.transform * line.at};
    }
    ADD_FAILURE() << "no caret shows";
    return std::pair{Rect{}, Vec2{}};
  };
  const auto [beforeHint, hint] = caretAndText();
  EXPECT_LT(beforeHint.Max().x, hint.x);

  player.Type("name", "Ada");
  player.PressKey("Home");
  const auto [beforeText, text] = caretAndText();
  EXPECT_LT(beforeText.Max().x, text.x);
  EXPECT_EQ(text, hint) << "the text starts where its hint did";
}

TEST(Paging, PagesAreSixRowsAndNeverReachPastTheList) {
  struct Case {
    int count, page, pages, first, end;
    bool next, previous;
  };
  for (const auto& [count, page, pages, first, end, next, previous] : {
           Case{0, 1, 0, 0, 0, false, false},
           {6, 1, 1, 0, 6, false, false},
           {7, 1, 2, 0, 6, true, false},
           {7, 2, 2, 6, 7, false, true},
           {7, 3, 2, 12, 7, false, true},  // left behind by a list that shrank
       }) {
    const ui::Paging paging{.count = count, .page = page};
    SCOPED_TRACE(testing::Message() << count << " rows, page " << page);
    EXPECT_EQ(paging.Pages(), pages);
    EXPECT_EQ(paging.First(), first);
    EXPECT_EQ(paging.End(), end);
    EXPECT_EQ(paging.HasNext(), next);
    EXPECT_EQ(paging.HasPrevious(), previous);
  }
}

TEST_F(UiTest, APagedListDrawsItsPageAndKeepsItWhenTheListChanges) {
  Open("");
  auto& pager = screen->Instantiate("ui/paged_rows").Get<ui::PagedRows>();
  std::vector<int> drawn;
  pager.drawRow = [&](ui::Widget& rows, int index) {
    rows.Append("ui/dropdown_option");
    drawn.push_back(index);
  };
  const auto rows = [&] { return screen->Part("pageRows").Children().size(); };

  pager.SetCount(14);
  EXPECT_THAT(drawn, ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_EQ(player.TextOf("pagesText"), "Page: 1/3");
  EXPECT_FALSE(player.CanTap("prevBtn"));
  // The wheel turns the pages as it would scroll a list: a notch a page, however it is cut.
  const Vec2 list = BoxOf("pageRows").Centre();
  for (const auto& [notches, page] : {std::pair{-1.0f, "Page: 2/3"},
                                      {-0.5f, "Page: 2/3"},
                                      {-0.5f, "Page: 3/3"},
                                      {-1.0f, "Page: 3/3"},
                                      {2.0f, "Page: 1/3"}}) {
    Post(WheelEvent{list, notches});
    EXPECT_EQ(player.TextOf("pagesText"), page) << notches;
  }
  player.Tap("nextBtn");
  player.Tap("nextBtn");
  EXPECT_EQ(player.TextOf("pagesText"), "Page: 3/3");
  EXPECT_EQ(rows(), 2);
  EXPECT_FALSE(player.CanTap("nextBtn"));

  pager.SetCount(8);
  EXPECT_EQ(rows(), 0) << "the third page of a shorter list";
  EXPECT_EQ(player.TextOf("pagesText"), "Page: 3/2");
  player.Tap("prevBtn");
  EXPECT_EQ(rows(), 2);

  pager.SetCount(0);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(player.TextOf("pagesText"), "Page: 2/2") << "an empty list says nothing new";
  EXPECT_FALSE(player.CanTap("prevBtn"));
  pager.Reset();
  EXPECT_EQ(player.TextOf("pagesText"), "");
}

TEST_F(UiTest, TogglesAndDropdownsNotifyOnlyOfChanges) {
  Open(R"(<Toggle id="box" anchor="left"/> <Dropdown id="pick" anchor="bottom" options="A|B|C"/>)");
  auto& box = screen->Part<ui::Toggle>("box");
  auto& pick = screen->Part<ui::Dropdown>("pick");
  std::vector<int> heard;
  box.changed.Connect(&box, [&](bool on) { heard.push_back(on ? 1 : 0); });
  pick.changed.Connect(&pick, [&](int index) { heard.push_back(10 + index); });

  box.SetSilently(true);
  box.Set(true);
  player.Tap("box");
  pick.Set(0);
  pick.Set(1);
  player.Tap("pick");
  player.Tap("C");
  EXPECT_THAT(heard, ElementsAre(0, 11, 12));
  EXPECT_FALSE(player.Shows("A"));
}

TEST_F(UiTest, AnOpenDropdownListStaysUnderItsButtonAsTheWindowChangesShape) {
  Open(R"(<Column anchor="center" padding="20"><Dropdown id="pick" width="300"
            options="A|B|C"/></Column>)");
  player.Tap("pick");
  for (const Vec2 window : {Vec2{1024, 768}, Vec2{2400, 1080}, Vec2{641, 1000}}) {
    runtime.Service<Input>().window = window;
    runtime.Service<ui::Desk>().Arrange();
    const Rect button = BoxOf("pick");
    const Rect list = screen->Part<ui::Scroll>("options").WindowBox();
    EXPECT_NEAR(list.min.x, button.min.x, 0.5f) << window.x << "x" << window.y;
    EXPECT_NEAR(list.min.y, button.Max().y, 0.5f) << window.x << "x" << window.y;
    EXPECT_NEAR(list.size.x, button.size.x, 0.5f) << window.x << "x" << window.y;
  }
  player.Tap("B");
  EXPECT_EQ(screen->Part<ui::Dropdown>("pick").Value(), 1);
}

TEST_F(UiTest, ASliderFollowsItsPointerWithinItsEndsAndAGaugeDoesNot) {
  Open(R"(<Slider id="volume" anchor="center" size="400 48" value="0.5"/>
          <Bar id="health" anchor="top" size="400 48" value="0.5"/>)");
  auto& volume = screen->Part<ui::Slider>("volume");
  std::vector<float> heard;
  volume.changed.Connect(&volume, [&](float value) { heard.push_back(value); });
  const Rect track = BoxOf("volume");
  player.Hold("volume");
  Post(PointerEvent{Kind::Move, 1, track.Max() + Vec2{100, 0}});
  Post(PointerEvent{Kind::Up, 1, track.min - Vec2{100, 0}});
  EXPECT_THAT(heard, ElementsAre(1, 0));
  EXPECT_EQ(volume.Value(), 0);

  player.TapAt(BoxOf("health").min + Vec2{5, 5});
  EXPECT_EQ(screen->Part<ui::Slider>("health").Value(), 0.5f);
}

TEST_F(UiTest, AnImageShowsOnlyItsFillFromItsSide) {
  Open(R"(<Image id="power" picture="ui/icons/gem" size="200 100" anchor="top-left"
                 fit="stretch" fillAmount="0.25"/>
          <Image id="ice" picture="ui/icons/gem" size="200 100" anchor="bottom-left"
                 fit="stretch" fillAmount="0.25" fillFrom="bottom"/>)");
  const auto clips = [&] {
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
    std::vector<Rect> found;
    for (const draw::Command& command : list) {
      if (const auto* clip = std::get_if<draw::BeginClip>(&command)) found.push_back(clip->window);
    }
    return found;
  };
  EXPECT_THAT(clips(), ElementsAre(Rect{{0, 0}, {50, 100}}, Rect{{0, 695}, {200, 25}}));
  for (const char* id : {"power", "ice"}) screen->Part<ui::Image>(id).SetFill(2);
  EXPECT_THAT(clips(), IsEmpty());
}

// A sliver of a gauge falls inside the outline of its round end and shows nothing: a fighter with a
// little life left would seem to have none. Anything in it shows at least that end.
TEST_F(UiTest, AGaugeWithAnythingInItShowsAtLeastItsRoundEnd) {
  Open(R"(<Bar id="health" anchor="top-left" size="400 24" value="0"/>)");
  auto& health = screen->Part<ui::Slider>("health");
  const auto fill = [&](float value) {
    health.SetSilently(value);
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
    std::vector<float> widths;
    for (const draw::Command& command : list) {
      if (const auto* clip = std::get_if<draw::BeginClip>(&command)) {
        widths.push_back(clip->window.size.x);
      }
    }
    return widths;
  };
  EXPECT_THAT(fill(0), IsEmpty());
  EXPECT_THAT(fill(0.001f), ElementsAre(24));
  EXPECT_THAT(fill(0.5f), ElementsAre(200));
  EXPECT_THAT(fill(1), ElementsAre(400));
}

TEST_F(UiTest, AnEmptyImageNamesAheadWhatItShowsAsItFillsOnceForEachPlace) {
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  Open(R"(<Image id="power" picture="ui/icons/gem" size="200 100" anchor="top-left"
                 fit="stretch" fillAmount="0"/>)");
  // What the image draws of its picture.
  const auto drawn = [&] {
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
    std::vector<draw::Image> images;
    for (const draw::Command& command : list) {
      const auto* image = std::get_if<draw::Image>(&command);
      if (image != nullptr && image->picture->name == "ui/icons/gem") images.push_back(*image);
    }
    return images;
  };
  EXPECT_TRUE(drawn().empty());
  drawn();
  const std::vector<draw::Image> named = foreshow.Take();
  ASSERT_EQ(named.size(), 1u);
  screen->Part<ui::Image>("power").SetFill(1);
  const std::vector<draw::Image> full = drawn();
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full.front().picture, named.front().picture);
  EXPECT_EQ(full.front().transform.Bounds(full.front().box),
            named.front().transform.Bounds(named.front().box));
  // Empty again, where it was, it has been named.
  screen->Part<ui::Image>("power").SetFill(0);
  drawn();
  EXPECT_TRUE(foreshow.Take().empty());
}

// That each of a pressed button's two pictures and each of its lines in `drawn` was named ahead at
// its size.
void ExpectNamedAhead(const DrawList& drawn, const std::vector<draw::Image>& named,
                      const std::vector<Foreshow::Type>& type) {
  int images = 0;
  int lines = 0;
  for (const draw::Command& command : drawn) {
    if (const auto* image = std::get_if<draw::Image>(&command)) {
      ++images;
      EXPECT_TRUE(std::ranges::any_of(named, [&](const draw::Image& one) {
        // Its place does not matter, as an upright picture goes to the whole pixel where it is
        // painted.
        return one.picture == image->picture &&
               one.transform.Bounds(one.box).size == image->transform.Bounds(image->box).size;
      })) << image->picture->name;
    } else if (const auto* text = std::get_if<draw::Text>(&command)) {
      ++lines;
      const float size = text->font.size * text->transform.yAxis.Length();
      EXPECT_TRUE(std::ranges::any_of(type,
                                      [&](const Foreshow::Type& one) {
                                        return one.text.line == text->line &&
                                               std::abs(one.text.font.size - size) < 0.01f;
                                      }))
          << text->line << " at " << size;
    }
  }
  EXPECT_EQ(images, 2);
  EXPECT_GE(lines, 1);
}

// A press shrinks a button at once. On a screen that foresees, all that the press shows was named
// where the button came to rest, and nothing on a screen that does not.
TEST_F(UiTest, AButtonOnAForeseeingScreenNamesItsPressedLookWhereItRests) {
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  const std::string button = R"(<Button id="fire" anchor="bottom-right" size="124" key="Space"
      background="ui/round_button" icon="ui/icons/gem"><Text fontSize="26">FIRE</Text></Button>)";
  const auto frame = [&] {
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
    return list;
  };
  Open(button);
  frame();
  frame();
  EXPECT_TRUE(foreshow.Take().empty());
  EXPECT_TRUE(foreshow.TakeType().empty());
  screen->Destroy();

  screen = runtime.Build(R"(<Screen foresee="true">)" + button + "</Screen>");
  runtime.Step();
  // Sliding in, it is named only once it stands.
  Object& sliding = screen->Part("fire");
  for (const float x : {40.0f, 20.0f, 0.0f}) {
    sliding.position.x = x;
    frame();
    if (x > 0) {
      EXPECT_TRUE(foreshow.Take().empty()) << x;
    }
  }
  frame();
  const std::vector<draw::Image> named = foreshow.Take();
  const std::vector<Foreshow::Type> type = foreshow.TakeType();
  player.KeyDown("Space");
  ExpectNamedAhead(frame(), named, type);
  // Pressed and let go where it was named, it names nothing more.
  player.KeyUp("Space");
  frame();
  EXPECT_TRUE(foreshow.Take().empty());
}

// A button rehearses its looks again once the screens were laid out anew, as when a cross shows on
// a face and pops in, or while a glow in it throbs: what it holds is named where it rests, not at
// the size that its pop or throb has reached.
TEST_F(UiTest, AButtonRehearsesWhatItHoldsWhereItRests) {
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  screen = runtime.Build(R"(<Screen foresee="true">
      <Button id="face" anchor="top-left" size="100" background="ui/round_button">
        <Image id="cross" size="64" picture="ui/icons/gem"/></Button></Screen>)");
  runtime.Step();
  const auto named = [&] {
    for (int frame = 0; frame < 2; ++frame) {
      DrawList list;
      DrawFrame(runtime, runtime.Service<Input>().window, list);
    }
    std::set<std::pair<float, float>> sizes;
    for (const draw::Image& image : foreshow.Take()) {
      if (image.picture->name != "ui/icons/gem") continue;
      const Vec2 size = image.transform.Bounds(image.box).size;
      sizes.emplace(size.x, size.y);
    }
    return sizes;
  };
  const std::set<std::pair<float, float>> atRest = named();
  ASSERT_EQ(atRest.size(), 2u) << "pressed and let go";
  Object& cross = screen->Part("cross");
  cross.scale = {1.3f, -1.3f};
  cross.angle = 8;
  screen->Part<ui::Button>("face").SetLabel("Fallen");
  EXPECT_EQ(named(), atRest);
}

// A button hidden until a moment of the fight, rehearsed ahead, shows nothing unnamed when it
// first shows and is pressed, on a screen that does not foresee.
TEST_F(UiTest, AHiddenButtonRehearsedAheadShowsItsPressedLookNamed) {
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  Open(R"(<Button id="fire" anchor="bottom-right" size="124" key="Space" hidden="true"
      background="ui/round_button" icon="ui/icons/gem"><Text fontSize="26">FIRE</Text></Button>)");
  const auto frame = [&] {
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
    return list;
  };
  frame();
  auto& button = screen->Part<ui::Button>("fire");
  button.NameAhead();
  button.RehearseLooks();
  const std::vector<draw::Image> named = foreshow.Take();
  const std::vector<Foreshow::Type> type = foreshow.TakeType();
  button.GetObject().Show();
  frame();
  player.KeyDown("Space");
  ExpectNamedAhead(frame(), named, type);
}

// A button names its count's characters with its looks, pressed and let go, though the count is
// empty until it ticks.
TEST_F(UiTest, AButtonNamesTheCharactersOfItsCountWithItsLooks) {
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  screen = runtime.Build(R"(<Screen foresee="true">
      <Button anchor="bottom-right" size="80" background="ui/round_button">
        <Text id="count" fontSize="28"/></Button></Screen>)");
  runtime.Step();
  screen->Part<ui::Text>("count").NameTypeAhead(Foreshow::countCharacters);
  foreshow.TakeType();
  for (int frame = 0; frame < 2; ++frame) {
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
  }
  std::set<float> sizes;
  for (const Foreshow::Type& type : foreshow.TakeType()) {
    if (type.text.line == Foreshow::countCharacters) sizes.insert(type.text.font.size);
  }
  EXPECT_EQ(sizes.size(), 2u) << "pressed and let go";
}

// A count on a screen that foresees names every character that it may show next, once where it
// rests; words do not, and a hidden count names itself when asked.
TEST_F(UiTest, ACountOnAForeseeingScreenNamesAllItsCharactersOnce) {
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  runtime.Service<Input>().window = {1920, 1080};
  screen = runtime.Build(R"(<Screen foresee="true">
      <Text id="clock" anchor="top" fontSize="36" outline="ink">25</Text>
      <Text anchor="bottom" fontSize="20">Wind</Text>
      <Text id="later" anchor="left" fontSize="28" hidden="true"/></Screen>)");
  runtime.Step();
  const auto frame = [&] {
    DrawList list;
    DrawFrame(runtime, runtime.Service<Input>().window, list);
  };
  frame();
  frame();
  std::vector<Foreshow::Type> named = foreshow.TakeType();
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named.front().text.line, "25" + std::string(Foreshow::countCharacters));
  // 36 units in a window 1.5 times the screen's height.
  EXPECT_FLOAT_EQ(named.front().text.font.size, 54);
  EXPECT_GT(named.front().text.outline.a, 0);
  screen->Part<ui::Text>("clock").SetText("24");
  frame();
  EXPECT_TRUE(foreshow.TakeType().empty());

  screen->Part<ui::Text>("later").NameTypeAhead(Foreshow::countCharacters);
  named = foreshow.TakeType();
  ASSERT_EQ(named.size(), 1u);
  EXPECT_FLOAT_EQ(named.front().text.font.size, 42);
}

// A panel hidden until a moment shows it, and then popped in, names what it will draw at rest and
// its type over the span of its pop.
TEST_F(UiTest, AHiddenPanelNamesAheadWhatItDrawsWhenItShows) {
  Foreshow& foreshow = runtime.Service<Foreshow>();
  foreshow.Take();
  Open(R"(<Row id="fall" anchor="bottom" padding="10" gap="14" hidden="true"
                 background="ui/button">
            <Image size="52" picture="ui/icons/gem"/><Text fontSize="28">You have fallen</Text></Row>)");
  screen->Part<ui::Widget>("fall").NameAhead(0.2f, 1.3f);
  const std::vector<draw::Image> named = foreshow.Take();
  const std::vector<Foreshow::Type> type = foreshow.TakeType();
  ASSERT_EQ(type.size(), 1u);
  EXPECT_EQ(type.front().text.line, "You have fallen");
  EXPECT_FLOAT_EQ(type.front().least, 28 * 0.2f);
  EXPECT_FLOAT_EQ(type.front().most, 28 * 1.3f);
  // At rest, and at the step of its most.
  const auto widths = [](const std::vector<draw::Image>& images) {
    std::vector<float> found;
    for (const draw::Image& image : images) {
      if (image.picture->name == "ui/icons/gem") {
        found.push_back(image.transform.Bounds(image.box).size.x);
      }
    }
    return found;
  };
  const std::vector<float> named52 = widths(named);
  ASSERT_EQ(named52.size(), 2u);
  EXPECT_FLOAT_EQ(named52.front(), 52);
  EXPECT_GE(named52.back(), 52 * 1.3f);
  // Its plate's border swells with it, so its tile is named at rest and at its most.
  std::vector<float> borders;
  for (const draw::Image& image : named) {
    if (image.picture->slice > 0) borders.push_back(image.transform.yAxis.Length());
  }
  ASSERT_EQ(borders.size(), 2u);
  std::ranges::sort(borders);
  EXPECT_FLOAT_EQ(borders.back(), borders.front() * 1.3f);

  screen->Part("fall").Show();
  runtime.Service<ui::Desk>().Arrange();
  DrawList list;
  DrawFrame(runtime, runtime.Service<Input>().window, list);
  std::vector<draw::Image> drawn;
  for (const draw::Command& command : list) {
    if (const auto* image = std::get_if<draw::Image>(&command)) drawn.push_back(*image);
  }
  EXPECT_THAT(widths(drawn), ElementsAre(52));
}

// What the layout check finds of rows: each screen here is 1280x720, and a row either keeps
// inside its room or is told once for each window shape that it is checked at.
TEST(LayoutCheck, FindsARowPastItsRoomWhereverItLies) {
  const struct {
    const char* why;
    const char* widgets;
    bool past;
  } cases[] = {
      {"a row inside its panel's padding",
       R"(<Panel anchor="center" width="400" padding="20"><Row gap="10">
            <Panel width="170" height="40"/><Panel width="170" height="40"/></Row></Panel>)",
       false},
      {"a row wider than its panel's padding",
       R"(<Panel anchor="center" width="400" padding="20"><Row width="380">
            <Panel width="170" height="40"/></Row></Panel>)",
       true},
      {"a list's row inside its view",
       R"(<Scroll anchor="center" size="400 100" padding="0 12 0 0"><Row height="60">
            <Panel width="170" height="40"/></Row><Row height="60"/></Scroll>)",
       false},
      {"a list's row wider than its view, cut at the list's edge",
       R"(<Scroll anchor="center" size="400 100" padding="0 12 0 0"><Row width="440" height="60">
            <Panel width="170" height="40"/></Row><Row height="60"/></Scroll>)",
       true},
      {"a card's row past the card, in a list",
       R"(<Scroll anchor="center" size="400 100"><Column width="300" padding="10">
            <Row width="320"><Panel width="40" height="40"/></Row></Column></Scroll>)",
       true},
      {"the cards of a list that scrolls sideways, past its view by design",
       R"(<Scroll horizontal="true" anchor="center" size="400 100"><Row width="300" height="60"/>
            <Row width="300" height="60"><Panel width="40" height="40"/></Row></Scroll>)",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    test::TestRuntime own;
    test::Driver looker{own};
    own.Build(std::string("<Screen>") + c.widgets + "</Screen>");
    testing::TestPartResultArray found;
    {
      const testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &found);
      looker.CheckLayout(c.why);
    }
    std::vector<std::string> told;
    for (int i = 0; i < found.size(); ++i) told.emplace_back(found.GetTestPartResult(i).message());
    if (c.past) {
      EXPECT_THAT(told, testing::Not(IsEmpty()));
    } else {
      EXPECT_THAT(told, IsEmpty());
    }
  }
}

TEST_F(UiTest, TheThemeShowsEveryKindOfWidget) {
  runtime.Build("<Screen/>").Instantiate("session/title_backdrop");
  Open(R"(
    <Image picture="session/logo" anchor="top" offset="0 20"/>
    <Panel style="dialog" offset="0 90" width="760">
      <Row gap="8"><Toggle style="tab" on="true">Weapons</Toggle><Toggle style="tab">Armour</Toggle>
        <Space/><Button style="round" icon="ui/icons/gear"/><Button style="close"/></Row>
      <Row gap="12"><Input hint="Name" grow="1"/><Dropdown options="North|South"/>
        <Toggle on="true">Remember me</Toggle></Row>
      <Row style="well" gap="12"><Slider value="0.6" grow="1"/><Bar value="0.7" grow="1"/>
        <Row style="card"><Image picture="ui/icons/coin" size="32"/><Text>12,345</Text></Row></Row>
      <Row gap="12" justify="center"><Button key="Escape" showKey="true">Cancel</Button>
        <Button style="primary" icon="ui/icons/swords">Fight</Button>
        <Button style="confirm">Ready</Button><Button style="danger">Leave</Button>
        <Button disabled="true">Start</Button></Row>
    </Panel>)");
  player.Shot("engine/widgets");
}

}  // namespace
}  // namespace craterwind
