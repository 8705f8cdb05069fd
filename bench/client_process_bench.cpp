// The real craterwind in a window, watched through its frame log. It needs a display of 2560x1440.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bench/figures.h"
#include "bench/gauges.h"
#include "bench/live_game.h"
#include "engine/core/text.h"
#include "practice/battle/battles.h"
#include "practice/features/accounts.h"
#include "practice/features/characters.h"
#include "practice/features/town.h"
#include "practice/features/tutorial.h"
#include "practice/launcher.h"
#include "practice/social/rewards.h"
#include "tests/support/temp_folder.h"

namespace craterwind::bench {
namespace {

constexpr int starts = 7;
constexpr int townSeconds = 8;
constexpr int standingSeconds = 5;
constexpr int battleSeconds = 16;
constexpr int titleSeconds = 7;  // two of the riders' loops
constexpr int hiddenSeconds = 3;
constexpr double patience = 20;
// Of the town's camera, to the player who has just joined, and of the title's fade from black.
constexpr float glideSeconds = 5;

struct Frame {
  double began = 0;
  double shown = 0;
  std::string scene;
  int pixels = 0;     // sent to the display
  bool held = false;  // the window went on showing an older frame
  // Of a frame that the card drew: its draw calls and its uploads.
  int draws = 0;
  int pictures = 0;
  int lines = 0;
  int buffers = 0;
  int bufferParts = 0;
};

// The mean of that count over the frames.
double MeanOf(const std::vector<Frame>& frames, int Frame::* count) {
  double sum = 0;
  for (const Frame& frame : frames) sum += frame.*count;
  return frames.empty() ? 0 : sum / static_cast<double>(frames.size());
}

class WindowedClient {
 public:
  // `program` is this build's client, or another build's by its absolute path.
  WindowedClient(LiveGame& game, std::vector<std::string> arguments,
                 std::string program = "craterwind")
      : game(game) {
    // The player's own settings stay out of it.
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    arguments.insert(arguments.end(), {"--frame-log", log});
    process.emplace(folder.Path(), practice::Invitation::To(game.Backend()), arguments, "player",
                    std::move(program));
  }

  int Id() const { return process->ProcessId(); }

  // Returns when that scene was first shown.
  double Await(std::string_view scene) {
    for (const double end = WallSeconds() + patience; WallSeconds() < end; game.Wait(0.1f)) {
      const std::vector<Frame> frames = FramesSince(0);
      const auto first = std::ranges::find(frames, scene, &Frame::scene);
      if (first != frames.end()) return first->shown;
      if (process->ExitCode()) break;
    }
    Fail("the client did not show {}", scene);
  }

  std::vector<Frame> FramesSince(double start) const {
    std::vector<Frame> frames;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
      std::istringstream words(line);
      Frame frame;
      if (!(words >> frame.began >> frame.shown >> frame.scene)) continue;
      std::vector<std::string> rest;
      for (std::string word; words >> word;) rest.push_back(word);
      frame.held = !rest.empty() && rest.back() == "held";
      if (frame.held) rest.pop_back();
      if (!rest.empty()) frame.pixels = ParseInt(rest.front()).value_or(0);
      if (rest.size() == 6) {
        int* const counts[] = {&frame.draws, &frame.pictures, &frame.lines, &frame.buffers,
                               &frame.bufferParts};
        for (std::size_t at = 0; at < 5; ++at) *counts[at] = ParseInt(rest[at + 1]).value_or(0);
      }
      if (frame.shown >= start) frames.push_back(frame);
    }
    return frames;
  }

  // Returns when the window has shown frames for a second, from `start` on, none of which changed
  // nearly all of it, as each frame does while the camera moves. The scene's first frame, sent
  // whole, tells how much that is.
  double AwaitSettled(double start) {
    for (const double end = WallSeconds() + patience; WallSeconds() < end; game.Wait(0.1f)) {
      const std::vector<Frame> frames = ShownSince(start);
      if (frames.empty()) continue;
      const int whole = std::ranges::max(ShownSince(0), {}, &Frame::pixels).pixels;
      // An earlier build's log does not say what a frame sent: its camera is given the time that
      // this build's takes.
      if (whole == 0) {
        game.Wait(glideSeconds);
        return WallSeconds();
      }
      double quietSince = start;
      for (const Frame& frame : frames) {
        if (10 * static_cast<double>(frame.pixels) >= 9 * whole) quietSince = frame.shown;
      }
      if (frames.back().shown - quietSince >= 1) return quietSince;
    }
    Fail("the camera did not come to rest");
  }

  // Those that the window showed: a frame that it held is one that the player did not see.
  std::vector<Frame> ShownSince(double start) const {
    std::vector<Frame> frames = FramesSince(start);
    std::erase_if(frames, [](const Frame& frame) { return frame.held; });
    return frames;
  }

  // Of the time from a frame that the window did not show to the next one that it did: how long
  // a player looked at an older picture.
  double LongestHoldMillisecondsSince(double start) const {
    double longest = 0;
    std::optional<double> heldSince;
    for (const Frame& frame : FramesSince(start)) {
      if (frame.held && !heldSince) heldSince = frame.began;
      if (frame.held || !heldSince) continue;
      longest = std::max(longest, frame.shown - *heldSince);
      heldSince.reset();
    }
    return 1000 * longest;
  }

  double LongestMillisecondsSince(double start) const {
    double longest = 0;
    for (const Frame& frame : FramesSince(start)) {
      longest = std::max(longest, frame.shown - frame.began);
    }
    return 1000 * longest;
  }

  // Of the time from one frame that the window showed to the next.
  double GapPercentileSince(double start, double fraction) const {
    const std::vector<Frame> frames = ShownSince(start);
    std::vector<double> gaps;
    for (std::size_t at = 1; at < frames.size(); ++at) {
      gaps.push_back(frames[at].shown - frames[at - 1].shown);
    }
    if (gaps.empty()) return 0;
    const auto nth = gaps.begin() + static_cast<std::ptrdiff_t>(fraction * (gaps.size() - 1));
    std::ranges::nth_element(gaps, nth);
    return 1000 * *nth;
  }

  // Of the frames that the window showed.
  double RateSince(double start) const {
    const std::vector<Frame> frames = ShownSince(start);
    return static_cast<double>(frames.size() - 1) / (frames.back().shown - frames.at(0).shown);
  }

 private:
  LiveGame& game;
  test::TempFolder folder;
  std::string log = folder.Path("frames");
  std::optional<practice::LaunchedClient> process;
};

// Plays the window's keyboard: the same few seconds of xdotool's commands, over and over.
practice::Command Typist(const std::string& turn) {
  practice::Command command{.program = "/usr/bin/xdotool"};
  for (int count = 0; count < 10; ++count) {
    std::istringstream words(turn);
    for (std::string word; words >> word;) command.arguments.push_back(word);
  }
  return command;
}

Figures ClientStart() {
  LiveGame game;
  std::vector<double> seconds;
  while (seconds.size() < starts) {
    const double start = WallSeconds();
    seconds.push_back(WindowedClient(game, {}).Await("StartUp") - start);
  }
  return {{"clientStart", Median(seconds)}};
}
CRATERWIND_BENCHMARK(ClientStart);

// A player who has played before and has already been in today: the tutorial is done and today's
// sign-in prize is taken, so no panel greets them over the town and the arrow keys walk.
practice::Character& ReturningPlayer(LiveGame& game) {
  practice::Backend& backend = game.Backend();
  const practice::Account& guest = backend.Get<practice::Accounts>().Guest("player1");
  practice::Character& own =
      backend.Get<practice::Characters>().CreateNewcomer(guest, "Wanderer", practice::male);
  own.tutorial = practice::Tutorial::Done;
  practice::RewardBook& rewards = own.data.Get<practice::RewardBook>();
  rewards.signedDays = 1;
  rewards.signedOn = backend.Get<practice::Rewards>().Today();
  return own;
}

// The quiet town, open, with the chat of the others who stand there: the player stands while the
// clouds drift and the others walk. It is what a player looks at most, and what the town's goal
// is about.
Figures StandInTheTown(LiveGame& game, WindowedClient& client, practice::Character& own,
                       const std::vector<test::Client*>& others) {
  const double arrival = client.Await("Country");
  practice::Player* player = game.Backend().FindPlayer(own);
  if (player == nullptr) Fail("{} is in the town but not signed in", own.name);
  Chatter(game, *player, others);
  // The own avatar joins two seconds after the town shows, and the camera then glides to it for a
  // few seconds: the arrival is over once the camera rests.
  const auto& town = game.Backend().Get<practice::Town>();
  for (const double end = WallSeconds() + patience; !town.Stands(own); game.Wait(0.1f)) {
    if (WallSeconds() > end) Fail("{} did not join the town", own.name);
  }
  client.AwaitSettled(WallSeconds());
  const double standing = WallSeconds();
  const ProcessGauge gauge(client.Id());
  game.Wait(standingSeconds);
  return {{"townStandingCore", gauge.PercentOfACore()},
          {"townStandingRate", std::round(client.RateSince(standing))},
          {"townLongest", client.LongestMillisecondsSince(arrival)},
          {"townHeld", client.LongestHoldMillisecondsSince(arrival)}};
}

// The player walks to and fro, and the camera that follows moves every backdrop.
Figures WalkTheTown(LiveGame& game, WindowedClient& client) {
  const double arrival = client.Await("Country");
  const practice::ChildProcess typist(
      Typist("keydown Right sleep 3 keyup Right keydown Left sleep 3 keyup Left"));
  const double walking = WallSeconds();
  const ProcessGauge gauge(client.Id());
  game.Wait(townSeconds);
  return {{"townCore", gauge.PercentOfACore()},
          {"townRate", std::round(client.RateSince(walking))},
          {"townMemory", gauge.PeakMiB()},
          {"townLongest", client.LongestMillisecondsSince(arrival)},
          {"townHeld", client.LongestHoldMillisecondsSince(arrival)}};
}

// The town standing, then walking; the longest frames count from the arrival.
Figures VisitTheTown(LiveGame& game, WindowedClient& client, practice::Character& own,
                     const std::vector<test::Client*>& others) {
  Figures figures = StandInTheTown(game, client, own, others);
  figures.merge(WalkTheTown(game, client));
  return figures;
}

// The fight's first moment, once the loading and the countdown are over, goes to `began`.
Figures FightABattle(LiveGame& game, WindowedClient& client, practice::Character& own,
                     const std::vector<test::Client*>& others, double* began = nullptr) {
  practice::BattleOrder order = ThreeAgainstThree(others);
  order.teams[1].push_back(&own);
  const double ordered = WallSeconds();
  game.Order(*others.front(), order);
  game.WaitForPlay(*others.front());
  const double loading = client.LongestMillisecondsSince(ordered);
  const double held = client.LongestHoldMillisecondsSince(ordered);

  const practice::ChildProcess typist(
      Typist("keydown Right sleep 0.5 keyup Right keydown Left sleep 0.6 keyup Left key 1 "
             "sleep 0.4 keydown space sleep 1.5 keyup space sleep 1"));
  const double start = WallSeconds();
  if (began != nullptr) *began = start;
  const ProcessGauge gauge(client.Id());
  game.Fight(others, battleSeconds);
  // The rate is capped at its goal, so unrounded it would miss that as often as not.
  return {{"battleRate", std::round(client.RateSince(start))},
          {"battleCore", gauge.PercentOfACore()},
          {"battleMemory", gauge.PeakMiB()},
          {"loadingLongest", loading},
          {"loadingHeld", held},
          {"battleLongest", client.LongestMillisecondsSince(start)}};
}

// From the title into the town, among five other players, and with them into a battle.
Figures ClientPlay() {
  LiveGame game;
  const std::vector<test::Client*> others = NewPlayers(game, 5);
  practice::Character& own = ReturningPlayer(game);

  WindowedClient client(game, {"--enter", "--draw", "painter"});
  Figures figures = VisitTheTown(game, client, own, others);
  figures.merge(FightABattle(game, client, own, others));
  return figures;
}
CRATERWIND_BENCHMARK(ClientPlay);

// The title as a player who has not yet pressed Start sees it, once it has faded in from black
// (each frame of the fade changes the whole window, as the town's glide does): the riders rear and
// leap, the sails turn and the clouds drift.
Figures SitOnTheTitle(LiveGame& game, WindowedClient& client, const std::string& suffix) {
  client.AwaitSettled(client.Await("StartUp"));
  const ProcessGauge gauge(client.Id());
  game.Wait(titleSeconds);
  return {{"titleCore" + suffix, gauge.PercentOfACore()}};
}

// An earlier build's client, to be measured in the same run as this one's: the path of its program,
// or empty.
std::string EarlierClient() {
  const char* path = std::getenv("CRATERWIND_EARLIER_CLIENT");
  return path != nullptr ? path : "";
}

// The title, then the town and a battle among five others, in a window of that size, drawn by our
// painter or through SDL's renderer ("painter" or "card"), or by the earlier build's painter
// ("earlier"). Each figure's name ends with the window's height, after "Card" for the card and
// "Earlier" for the earlier build.
Figures AtSize(int width, int height, const std::string& drawing) {
  LiveGame game;
  const bool earlier = drawing == "earlier";
  const std::vector<std::string> size{"--width",  std::to_string(width),
                                      "--height", std::to_string(height),
                                      "--draw",   earlier ? "painter" : drawing};
  const std::string program = earlier ? EarlierClient() : "craterwind";
  const std::string suffix = (drawing == "card" ? "Card"
                              : earlier         ? "Earlier"
                                                : "") +
                             std::to_string(height);
  Figures figures;
  {
    WindowedClient client(game, size, program);
    figures.merge(SitOnTheTitle(game, client, suffix));
    // With its window unmapped the client draws nothing: what is left is the main loop's own
    // waking and stepping, the part of a still screen's cost that the window adds. It is the only
    // window on the display.
    const practice::ChildProcess hide(
        {.program = "/usr/bin/xdotool",
         .arguments = {"search", "--sync", "--name", "^Craterwind$", "windowunmap"}});
    game.Wait(1);
    const ProcessGauge hidden(client.Id());
    game.Wait(hiddenSeconds);
    figures["hiddenCore" + suffix] = hidden.PercentOfACore();
  }

  const std::vector<test::Client*> others = NewPlayers(game, 5);
  practice::Character& own = ReturningPlayer(game);
  std::vector<std::string> entering = size;
  entering.emplace_back("--enter");
  WindowedClient client(game, entering, program);
  for (const auto& [name, value] : VisitTheTown(game, client, own, others)) {
    if (name != "townMemory") figures[name + suffix] = value;
  }
  // Steady: from two seconds into the fight, when its pictures have been seen; the loading screen
  // and the countdown, on which a battle's pictures are made ahead, come before.
  double fighting = 0;
  for (const auto& [name, value] : FightABattle(game, client, own, others, &fighting)) {
    if (name != "battleMemory") figures[name + suffix] = value;
  }
  figures["battle99th" + suffix] = client.GapPercentileSince(fighting + 2, 0.99);
  if (drawing == "card") {
    const std::vector<Frame> steady = client.FramesSince(fighting + 2);
    figures["battleDraws" + suffix] = MeanOf(steady, &Frame::draws);
    figures["battleUploads" + suffix] = MeanOf(steady, &Frame::pictures) +
                                        MeanOf(steady, &Frame::lines) +
                                        MeanOf(steady, &Frame::buffers);
    figures["battleTextUploads" + suffix] = MeanOf(steady, &Frame::lines);
    figures["battleDugUploads" + suffix] = MeanOf(steady, &Frame::bufferParts);
  }
  return figures;
}

// Each size drawn both ways, one after the other, and by the earlier build's painter where one is
// named.
Figures ClientSizes() {
  std::vector<std::string> drawings{"painter", "card"};
  if (!EarlierClient().empty()) drawings.insert(drawings.begin(), "earlier");
  Figures figures;
  for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {2560, 1440}}) {
    for (const std::string& drawing : drawings) figures.merge(AtSize(width, height, drawing));
  }
  return figures;
}
CRATERWIND_BENCHMARK(ClientSizes);

// The title alone at each size, drawn by our painter and, taking turns at each size, by the earlier
// build's where one is named: its figures are ClientSizes', in a minute.
Figures TitleSizes() {
  std::vector<std::string> programs{"craterwind"};
  if (!EarlierClient().empty()) programs.insert(programs.begin(), EarlierClient());
  Figures figures;
  for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {2560, 1440}}) {
    for (const std::string& program : programs) {
      LiveGame game;
      WindowedClient client(game,
                            {"--width", std::to_string(width), "--height", std::to_string(height),
                             "--draw", "painter"},
                            program);
      const std::string suffix =
          (program == "craterwind" ? "" : "Earlier") + std::to_string(height);
      figures.merge(SitOnTheTitle(game, client, suffix));
    }
  }
  return figures;
}
CRATERWIND_BENCHMARK(TitleSizes);

// The town alone, standing and walking, at each size, drawn by our painter and, taking turns at
// each size, by the earlier build's where one is named: its figures are ClientSizes', in less
// than a third of the time and without the card's load on the machine.
Figures TownSizes() {
  std::vector<std::string> drawings{"painter"};
  if (!EarlierClient().empty()) drawings.insert(drawings.begin(), "earlier");
  Figures figures;
  for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {2560, 1440}}) {
    for (const std::string& drawing : drawings) {
      LiveGame game;
      const bool earlier = drawing == "earlier";
      const std::string suffix = (earlier ? "Earlier" : "") + std::to_string(height);
      const std::vector<test::Client*> others = NewPlayers(game, 5);
      practice::Character& own = ReturningPlayer(game);
      WindowedClient client(game,
                            {"--width", std::to_string(width), "--height", std::to_string(height),
                             "--draw", "painter", "--enter"},
                            earlier ? EarlierClient() : "craterwind");
      for (const auto& [name, value] : VisitTheTown(game, client, own, others)) {
        if (name != "townMemory") figures[name + suffix] = value;
      }
    }
  }
  return figures;
}
CRATERWIND_BENCHMARK(TownSizes);

}  // namespace
}  // namespace craterwind::bench
