/*
 * Turns the figures that benchmarks report into a Markdown table that sets each beside its goal. A
 * fixed list of rows gives the order, wording, unit and limit, and Table looks up each row's
 * figure by name, skipping those that were not measured. The same lookup under a name derived by
 * EarlierTwin fills a further column, which appears only when some figure carries such a name.
 * Nothing here measures or converts: a figure must arrive in the unit its row states.
 */
#include "bench/goals.h"

#include <algorithm>
#include <string_view>

#include <fmt/core.h>

namespace craterwind::bench {
namespace {

// A limit together with the side on which a value must stay. A default Goal has no side, so it is
// never missed, and its limit of 0 is neither compared nor printed.
struct Goal {
  // None has to stay the default, because rows that leave out their goal rely on it.
  enum class Kind { None, AtMost, AtLeast } kind = Kind::None;
  // In the unit of the row it belongs to: 0.5 means half a second for the client's start, while 30
  // means milliseconds for the server's.
  double limit = 0;

  // The limit itself still meets the goal in both directions: 60 frames/s passes AtLeast(60), and
  // 59.9 misses it. Table passes the value as it was measured, not as it is printed, so 59.9 is
  // shown as 60 and marked as missed all the same.
  bool MissedBy(double value) const {
    return (kind == Kind::AtMost && value > limit) || (kind == Kind::AtLeast && value < limit);
  }
};

// For figures where less is better, such as times, memory and processor use. It is constexpr so
// that the rows can be built at compile time.
constexpr Goal AtMost(double limit) { return {Goal::Kind::AtMost, limit}; }
// For figures where more is better; the rows that use it are frame rates.
constexpr Goal AtLeast(double limit) { return {Goal::Kind::AtLeast, limit}; }

// One possible line of the table. The rows below fill these fields by position, and Table unpacks
// them by position too, so the order here binds both. Since string literals fit all of the first
// three fields, swapping two of them would still compile and merely print or look up the wrong
// text.
struct Row {
  // The text of the table's first column. It is only printed, so it can be reworded without
  // touching a benchmark.
  std::string_view what;
  // The key in Figures, which must match the name a benchmark reports letter for letter. It is a
  // plain C string because the map's find takes a std::string, and a string literal converts to
  // that by itself where a string_view does not.
  const char* figure;
  // Printed after the limit, the measured value and the earlier build's value alike, so all three
  // have to be in this unit.
  std::string_view unit;
  // May be left out of a row, which then gets a Goal of kind None: its value is shown with an
  // empty goal cell and is never marked.
  Goal goal;
};

// The unit of figures where 100 stands for one core kept busy the whole time, so a process with
// several busy threads can go beyond 100.
constexpr std::string_view ofACore = "% of a core";

// The table follows this order, whatever the order in the map. To show a new figure, add a row
// with the exact name under which it is reported; a figure without a row does not appear, and a
// row without a figure is left out. For example, the crater benchmark reports "crater" already
// multiplied to milliseconds, as its row says. Where a description runs over two lines, its two
// literals join into one string, so a comma between them would shift every field after it.
constexpr Row rows[] = {
    {"server process: start to listening", "serverStart", "ms", AtMost(30)},
    {"server process, idle: processor", "idleCore", ofACore, AtMost(0.1)},
    {"server process, idle, backend down: processor", "orphanCore", ofACore, AtMost(0.1)},
    {"server process, idle: memory", "idleMemory", "MiB", AtMost(20)},
    {"server process, six fighting: processor", "fightCore", ofACore, AtMost(1)},
    {"server process, six fighting: memory", "fightMemory", "MiB", AtMost(30)},
    {"server process, six fighting: to each player", "fightTraffic", "kB/s", AtMost(5)},
    {"arena tick, six fighting", "arenaTick", "ms", AtMost(0.3)},
    {"arena tick, against Box2D's bare step", "overBareStep", "times", AtMost(1.5)},
    {"arena tick, against its own, tuned Box2D step", "overOwnStep", "times"},
    {"largest crater, with its colliders", "crater", "ms", AtMost(1)},
    {"war tick, 10 fighters", "warTick10", "ms"},
    {"war tick, 20 fighters", "warTick20", "ms"},
    {"war tick, 40 fighters", "warTick40", "ms", AtMost(2)},
    {"war tick, 20 fighters against 10", "warGrowth20", "times", AtMost(2)},
    {"war tick, 40 fighters against 20", "warGrowth40", "times", AtMost(2)},
    {"battle frame, six fighting: logic and draw list", "frameLogic", "ms", AtMost(1)},
    {"battle frame: painting 1280x720", "paint720", "ms"},
    {"battle cover, waiting: step", "coverStep", "ms"},
    {"battle cover, waiting, the lobby's line out of sight: step", "coverStepNoLine", "ms"},
    {"battle frame: painting 1920x1080", "paint1080", "ms"},
    {"title frame, 1920x1080, a stepped clock: painting, processor", "titlePaintCore", ofACore},
    {"title frame, 1920x1080, a stepped clock, a frame's period apart: painting, processor",
     "titlePacedPaintCore", ofACore},
    {"title frame, 1920x1080: pixels painted anew", "titleRepaintedPixels", "pixels"},
    {"title frame, 1920x1080: areas painted anew", "titleRepaintedAreas", "areas"},
    {"town frame, 1920x1080, a stepped clock, standing: step, list and painting, processor",
     "townFrameCore", ofACore, AtMost(20)},
    {"town frame, 1920x1080, standing: pixels painted anew", "townFrameRepaintedPixels", "pixels"},
    {"town frame, 1920x1080, a stepped clock, walking: step, list and painting, processor",
     "townWalkFrameCore", ofACore},
    {"town frame, 1920x1080, a stepped clock, standing, a frame's period apart: step, list and "
     "painting, processor",
     "townPacedFrameCore", ofACore},
    {"town frame, 1920x1080, a stepped clock, walking, a frame's period apart: step, list and "
     "painting, processor",
     "townPacedWalkFrameCore", ofACore},
    {"town frame, 1920x1080, walking: pixels painted anew", "townWalkFrameRepaintedPixels",
     "pixels"},
    {"turn battle frame, 1280x720: draw list and painting", "turnFrame720", "ms"},
    {"turn battle frame, 1280x720: of which its radar", "turnRadar720", "ms"},
    {"practice backend, 32 threads of wrong passwords: longest frame", "floodLongestFrame", "ms",
     AtMost(16.7)},
    {"practice backend, 32 threads of wrong passwords: another's answer, median", "floodAnswer",
     "frames", AtMost(2.2)},
    {"practice backend, 32 threads of wrong passwords: another's answer, 99th percentile",
     "floodAnswer99", "frames", AtMost(3)},
    {"practice backend, 32 threads of wrong passwords: another's slowest answer",
     "floodAnswerSlowest", "frames"},
    {"client process: start to title", "clientStart", "s", AtMost(0.5)},
    {"client process, town, our CPU painter: memory", "townMemory", "MiB", AtMost(100)},
    {"client process, town, standing: processor", "townStandingCore", ofACore},
    {"client process, town, walking: processor", "townCore", ofACore},
    {"client process, town: longest frame, its loading included", "townLongest", "ms"},
    {"client process, town: longest wait for a whole picture, its loading included", "townHeld",
     "ms"},
    {"client process, battle: frame rate", "battleRate", "frames/s", AtLeast(60)},
    {"client process, battle: processor", "battleCore", ofACore},
    {"client process, battle: memory", "battleMemory", "MiB"},
    {"client process, battle: longest frame while loading", "loadingLongest", "ms", AtMost(50)},
    {"client process, battle: longest wait for a whole picture while loading", "loadingHeld", "ms"},
    {"client process, battle: longest frame while fighting", "battleLongest", "ms"},
    {"1280x720: still screen, processor", "stillCore720", ofACore, AtMost(2)},
    {"1280x720: the window hidden, processor", "hiddenCore720", ofACore},
    {"1280x720, painter: title, processor", "titleCore720", ofACore},
    {"1280x720, painter: town, standing, processor", "townStandingCore720", ofACore},
    {"1280x720, painter: town, standing, frame rate", "townStandingRate720", "frames/s"},
    {"1280x720, painter: town, walking, processor", "townCore720", ofACore},
    {"1280x720, painter: town, walking, frame rate", "townRate720", "frames/s"},
    {"1280x720, painter: town, longest frame, its loading included", "townLongest720", "ms",
     AtMost(50)},
    {"1280x720, painter: town, longest wait for a whole picture, its loading included",
     "townHeld720", "ms"},
    {"1280x720, painter: battle, frame rate", "battleRate720", "frames/s"},
    {"1280x720, painter: battle, processor", "battleCore720", ofACore},
    {"1280x720, painter: battle, 99th percentile from frame to frame", "battle99th720", "ms"},
    {"1280x720, painter: battle, longest frame while loading", "loadingLongest720", "ms",
     AtMost(50)},
    {"1280x720, painter: battle, longest wait for a whole picture while loading", "loadingHeld720",
     "ms"},
    {"1280x720, painter: battle, longest frame while fighting", "battleLongest720", "ms"},
    {"1280x720, card: title, processor", "titleCoreCard720", ofACore, AtMost(5)},
    {"1280x720, card: town, standing, processor", "townStandingCoreCard720", ofACore},
    {"1280x720, card: town, standing, frame rate", "townStandingRateCard720", "frames/s"},
    {"1280x720, card: town, walking, processor", "townCoreCard720", ofACore},
    {"1280x720, card: town, walking, frame rate", "townRateCard720", "frames/s"},
    {"1280x720, card: town, longest frame, its loading included", "townLongestCard720", "ms"},
    {"1280x720, card: battle, frame rate", "battleRateCard720", "frames/s", AtLeast(60)},
    {"1280x720, card: battle, processor", "battleCoreCard720", ofACore},
    {"1280x720, card: battle, 99th percentile from frame to frame", "battle99thCard720", "ms",
     AtMost(17)},
    {"1280x720, card: battle, longest frame while loading", "loadingLongestCard720", "ms",
     AtMost(50)},
    {"1280x720, card: battle, longest frame while fighting", "battleLongestCard720", "ms"},
    {"1280x720, card: battle, draw calls a frame", "battleDrawsCard720", "calls"},
    {"1280x720, card: battle, uploads a frame but dug parts", "battleUploadsCard720", "uploads"},
    {"1280x720, card: battle,   of which lines of text", "battleTextUploadsCard720", "uploads"},
    {"1280x720, card: battle, dug parts uploaded a frame", "battleDugUploadsCard720", "uploads"},
    {"1920x1080: still screen, processor", "stillCore1080", ofACore, AtMost(2)},
    {"1920x1080: the window hidden, processor", "hiddenCore1080", ofACore},
    {"1920x1080, painter: title, processor", "titleCore1080", ofACore, AtMost(5)},
    {"1920x1080, painter: town, standing, processor", "townStandingCore1080", ofACore, AtMost(20)},
    {"1920x1080, painter: town, standing, frame rate", "townStandingRate1080", "frames/s"},
    {"1920x1080, painter: town, walking, processor", "townCore1080", ofACore},
    {"1920x1080, painter: town, walking, frame rate", "townRate1080", "frames/s"},
    {"1920x1080, painter: town, longest frame, its loading included", "townLongest1080", "ms",
     AtMost(50)},
    {"1920x1080, painter: town, longest wait for a whole picture, its loading included",
     "townHeld1080", "ms"},
    {"1920x1080, painter: battle, frame rate", "battleRate1080", "frames/s"},
    {"1920x1080, painter: battle, processor", "battleCore1080", ofACore},
    {"1920x1080, painter: battle, 99th percentile from frame to frame", "battle99th1080", "ms"},
    {"1920x1080, painter: battle, longest frame while loading", "loadingLongest1080", "ms",
     AtMost(50)},
    {"1920x1080, painter: battle, longest wait for a whole picture while loading",
     "loadingHeld1080", "ms"},
    {"1920x1080, painter: battle, longest frame while fighting", "battleLongest1080", "ms"},
    {"1920x1080, card: title, processor", "titleCoreCard1080", ofACore, AtMost(5)},
    {"1920x1080, card: town, standing, processor", "townStandingCoreCard1080", ofACore},
    {"1920x1080, card: town, standing, frame rate", "townStandingRateCard1080", "frames/s"},
    {"1920x1080, card: town, walking, processor", "townCoreCard1080", ofACore},
    {"1920x1080, card: town, walking, frame rate", "townRateCard1080", "frames/s"},
    {"1920x1080, card: town, longest frame, its loading included", "townLongestCard1080", "ms"},
    {"1920x1080, card: battle, frame rate", "battleRateCard1080", "frames/s", AtLeast(60)},
    {"1920x1080, card: battle, processor", "battleCoreCard1080", ofACore},
    {"1920x1080, card: battle, 99th percentile from frame to frame", "battle99thCard1080", "ms",
     AtMost(17)},
    {"1920x1080, card: battle, longest frame while loading", "loadingLongestCard1080", "ms",
     AtMost(50)},
    {"1920x1080, card: battle, longest frame while fighting", "battleLongestCard1080", "ms"},
    {"1920x1080, card: battle, draw calls a frame", "battleDrawsCard1080", "calls"},
    {"1920x1080, card: battle, uploads a frame but dug parts", "battleUploadsCard1080", "uploads"},
    {"1920x1080, card: battle,   of which lines of text", "battleTextUploadsCard1080", "uploads"},
    {"1920x1080, card: battle, dug parts uploaded a frame", "battleDugUploadsCard1080", "uploads"},
    {"2560x1440: still screen, processor", "stillCore1440", ofACore, AtMost(2)},
    {"2560x1440: the window hidden, processor", "hiddenCore1440", ofACore},
    {"2560x1440, painter: title, processor", "titleCore1440", ofACore},
    {"2560x1440, painter: town, standing, processor", "townStandingCore1440", ofACore},
    {"2560x1440, painter: town, standing, frame rate", "townStandingRate1440", "frames/s"},
    {"2560x1440, painter: town, walking, processor", "townCore1440", ofACore},
    {"2560x1440, painter: town, walking, frame rate", "townRate1440", "frames/s"},
    {"2560x1440, painter: town, longest frame, its loading included", "townLongest1440", "ms",
     AtMost(50)},
    {"2560x1440, painter: town, longest wait for a whole picture, its loading included",
     "townHeld1440", "ms"},
    {"2560x1440, painter: battle, frame rate", "battleRate1440", "frames/s"},
    {"2560x1440, painter: battle, processor", "battleCore1440", ofACore},
    {"2560x1440, painter: battle, 99th percentile from frame to frame", "battle99th1440", "ms"},
    {"2560x1440, painter: battle, longest frame while loading", "loadingLongest1440", "ms",
     AtMost(50)},
    {"2560x1440, painter: battle, longest wait for a whole picture while loading",
     "loadingHeld1440", "ms"},
    {"2560x1440, painter: battle, longest frame while fighting", "battleLongest1440", "ms"},
    {"2560x1440, card: title, processor", "titleCoreCard1440", ofACore, AtMost(5)},
    {"2560x1440, card: town, standing, processor", "townStandingCoreCard1440", ofACore},
    {"2560x1440, card: town, standing, frame rate", "townStandingRateCard1440", "frames/s"},
    {"2560x1440, card: town, walking, processor", "townCoreCard1440", ofACore},
    {"2560x1440, card: town, walking, frame rate", "townRateCard1440", "frames/s"},
    {"2560x1440, card: town, longest frame, its loading included", "townLongestCard1440", "ms"},
    {"2560x1440, card: battle, frame rate", "battleRateCard1440", "frames/s", AtLeast(60)},
    {"2560x1440, card: battle, processor", "battleCoreCard1440", ofACore},
    {"2560x1440, card: battle, 99th percentile from frame to frame", "battle99thCard1440", "ms",
     AtMost(17)},
    {"2560x1440, card: battle, longest frame while loading", "loadingLongestCard1440", "ms",
     AtMost(50)},
    {"2560x1440, card: battle, longest frame while fighting", "battleLongestCard1440", "ms"},
    {"2560x1440, card: battle, draw calls a frame", "battleDrawsCard1440", "calls"},
    {"2560x1440, card: battle, uploads a frame but dug parts", "battleUploadsCard1440", "uploads"},
    {"2560x1440, card: battle,   of which lines of text", "battleTextUploadsCard1440", "uploads"},
    {"2560x1440, card: battle, dug parts uploaded a frame", "battleDugUploadsCard1440", "uploads"},
    {"practice world, 100,000 accounts: start with its load", "worldLoad100000", "s", AtMost(5)},
    {"practice world, 100,000 accounts: database", "worldMiB100000", "MiB"},
    {"practice request with its commit, 10 accounts", "worldRequest10", "ms"},
    {"practice request with its commit, 100,000 accounts", "worldRequest100000", "ms"},
    {"practice request, 10 accounts: processor", "worldRequestCore10", "ms"},
    {"practice request, 100,000 accounts: processor", "worldRequestCore100000", "ms"},
    {"practice request's processor, 100,000 accounts against 10", "worldGrowth", "times",
     AtMost(1.5)},
    {"practice world, 100,000 accounts: the whole save it used to make", "worldOldSave100000",
     "ms"},
    {"practice board of levels, 10 accounts: processor", "worldBoardLevels10", "ms"},
    {"practice board of levels, 100,000 accounts: processor", "worldBoardLevels100000", "ms"},
    {"practice board of wins, 10 accounts: processor", "worldBoard10", "ms"},
    {"practice board of wins, 100,000 accounts: processor", "worldBoard100000", "ms"},
    {"practice board of kills, 10 accounts: processor", "worldBoardKills10", "ms"},
    {"practice board of kills, 100,000 accounts: processor", "worldBoardKills100000", "ms"},
    {"practice board of duels won, 10 accounts: processor", "worldBoardDuels10", "ms"},
    {"practice board of duels won, 100,000 accounts: processor", "worldBoardDuels100000", "ms"},
    {"practice board of war kills, 10 accounts: processor", "worldBoardWarKills10", "ms"},
    {"practice board of war kills, 100,000 accounts: processor", "worldBoardWarKills100000", "ms"},
    {"practice board of guilds, 10 accounts: processor", "worldBoardGuilds10", "ms"},
    {"practice board of guilds, 100,000 accounts: processor", "worldBoardGuilds100000", "ms"},
    {"practice search for a player's name, 10 accounts: processor", "worldSearch10", "ms"},
    {"practice search for a player's name, 100,000 accounts: processor", "worldSearch100000", "ms"},
    {"practice list of guilds, 10 accounts: processor", "worldGuilds10", "ms"},
    {"practice list of guilds, 100,000 accounts: processor", "worldGuilds100000", "ms"},
    {"practice guild's detail, 10 accounts: processor", "worldGuild10", "ms"},
    {"practice guild's detail, 100,000 accounts: processor", "worldGuild100000", "ms"},
    {"practice guild's member list, 10 accounts: processor", "worldMembers10", "ms"},
    {"practice guild's member list, 100,000 accounts: processor", "worldMembers100000", "ms"},
    {"practice guild-mates list, 10 accounts: processor", "worldMates10", "ms"},
    {"practice guild-mates list, 100,000 accounts: processor", "worldMates100000", "ms"},
    {"practice guild-mates to invite, 10 accounts: processor", "worldMatesToInvite10", "ms"},
    {"practice guild-mates to invite, 100,000 accounts: processor", "worldMatesToInvite100000",
     "ms"},
    {"practice own guild's hall opened, 10 accounts: processor", "worldHall10", "ms"},
    {"practice own guild's hall opened, 100,000 accounts: processor", "worldHall100000", "ms"},
    {"practice own guild's member list, 10 accounts: processor", "worldHallMembers10", "ms"},
    {"practice own guild's member list, 100,000 accounts: processor", "worldHallMembers100000",
     "ms"},
    {"practice own guild's log, 10 accounts: processor", "worldHallLog10", "ms"},
    {"practice own guild's log, 100,000 accounts: processor", "worldHallLog100000", "ms"},
    {"practice own guild's applicants, 10 accounts: processor", "worldHallApplicants10", "ms"},
    {"practice own guild's applicants, 100,000 accounts: processor", "worldHallApplicants100000",
     "ms"},
    {"practice town joined, with its plates, 10 accounts: processor", "worldTown10", "ms"},
    {"practice town joined, with its plates, 100,000 accounts: processor", "worldTown100000", "ms"},
    {"practice land war's map, 10 accounts: processor", "worldLands10", "ms"},
    {"practice land war's map, 100,000 accounts: processor", "worldLands100000", "ms"},
    {"practice caravans' ranking, 10 accounts: processor", "worldCaravans10", "ms"},
    {"practice caravans' ranking, 100,000 accounts: processor", "worldCaravans100000", "ms"},
    {"practice own guild's caravans and attacks, 10 accounts: processor", "worldCaravanCounts10",
     "ms"},
    {"practice own guild's caravans and attacks, 100,000 accounts: processor",
     "worldCaravanCounts100000", "ms"},
    {"practice border's land menu, 10 accounts: processor", "worldBorderLands10", "ms"},
    {"practice border's land menu, 100,000 accounts: processor", "worldBorderLands100000", "ms"},
    {"practice caravans' panel of an attack, 10 accounts: processor", "worldCaravanPanel10", "ms"},
    {"practice caravans' panel of an attack, 100,000 accounts: processor",
     "worldCaravanPanel100000", "ms"},
    {"practice way to the own guild's city, 10 accounts: processor", "worldCityWay10", "ms"},
    {"practice way to the own guild's city, 100,000 accounts: processor", "worldCityWay100000",
     "ms"},
    {"practice own bag, 10 accounts: processor", "worldBag10", "ms"},
    {"practice own bag, 100,000 accounts: processor", "worldBag100000", "ms"},
    {"practice profile shown, 10 accounts: processor", "worldProfile10", "ms"},
    {"practice profile shown, 100,000 accounts: processor", "worldProfile100000", "ms"},
    {"practice friends list, 10 accounts: processor", "worldFriends10", "ms"},
    {"practice friends list, 100,000 accounts: processor", "worldFriends100000", "ms"},
    {"practice answer: every table a client gets at its start, keys", "answerUpdateDataKeys",
     "keys"},
    {"practice answer: every table a client gets at its start", "answerUpdateData", "ms"},
    {"  its keys and values set again in the same order", "answerUpdateDataAgain", "ms"},
    {"  the same in their own order, where no key moves another", "answerUpdateDataInOrder", "ms"},
    {"practice answer: a bag of the most slots, keys", "answerBagKeys", "keys"},
    {"practice answer: a bag of the most slots", "answerBag", "ms"},
    {"  its keys and values set again in the same order", "answerBagAgain", "ms"},
    {"  the same in their own order, where no key moves another", "answerBagInOrder", "ms"},
    {"room's Start to a fighter that can act, game clock", "startToPlay", "s"},
    {"  of which to the battle screen", "startToBattleScene", "s"},
    {"  of which to the battle server's connection", "startToConnection", "s"},
    {"  beyond the game's own waits and countdown", "startToPlayOverWaits", "s", AtMost(3)},
};

// Keeps small values readable without giving large ones needless digits. Below 1 it keeps two
// significant digits, so 0.734 becomes 0.73 and 0.0372 becomes 0.037; from 1 up to 10 it keeps two
// decimals, so 3.14159 becomes 3.14; from 10 on it keeps none, so 412.6 becomes 413. The result is
// for display only, as goals are checked against the unrounded value.
std::string Rounded(double value) {
  // The g format drops trailing zeros and turns to an exponent for very small values: 0.5 stays
  // 0.5, and 0.000042 becomes 4.2e-05.
  if (value < 1) return fmt::format("{:.2g}", value);
  // The inner braces take the precision from the second argument. The choice is made before
  // rounding, so 9.996 still gets two decimals and prints as 10.00.
  return fmt::format("{:.{}f}", value, value < 10 ? 2 : 0);
}

// The name of the same figure measured with an earlier build's painter: "Earlier" before the
// window's height.
std::string EarlierTwin(std::string_view figure) {
  // Finds where the run of digits at the end begins; digits further inside the name do not count.
  // In battle99th1080 the last character that is no digit is the h at index 9, so the split is at
  // 10 and the result is battle99thEarlier1080.
  const std::size_t digits = figure.find_last_not_of("0123456789") + 1;
  // A name that does not end in digits is split at its very end, where the second part is empty:
  // townMemory becomes townMemoryEarlier. A benchmark that reports an earlier build's figure has
  // to form its name in the same way, or the figure will not be found.
  return fmt::format("{}Earlier{}", figure.substr(0, digits), figure.substr(digits));
}

}  // namespace

// Goes through the rows rather than the figures, so a run of a few benchmarks gives a short table
// in the usual order. With no figures at all, or none that a row names, the result is the heading
// alone.
std::string Table(const Figures& figures) {
  // Decided once for the whole table, before the heading is written, because the heading and every
  // line need the same number of cells. The word is searched for anywhere in the name, as it can
  // stand before a window's height. One such figure is enough to give all the lines the fourth
  // column.
  const bool earlier = std::ranges::any_of(
      figures, [](const auto& entry) { return entry.first.find("Earlier") != std::string::npos; });
  // Each heading brings its own separator line, which Markdown needs to read the text as a table.
  // The number of columns has to agree with what the loop appends: three cells, or four with the
  // earlier build's.
  std::string table =
      earlier ? "| what | goal | measured | earlier build's painter |\n|---|---|---|---|\n"
              : "| what | goal | measured |\n|---|---|---|\n";
  // The names are bound to the fields of Row in the order of their declaration.
  for (const auto& [what, figure, unit, goal] : rows) {
    // Only the exact name counts here. No row names an earlier build's figure, so such figures
    // never get a line of their own and show up only beside their counterpart.
    const auto found = figures.find(figure);
    // Not measured in this run, which is no error. The line is dropped even if the earlier build's
    // figure for it is there.
    if (found == figures.end()) continue;
    const double value = found->second;
    // Gives the limit and its unit but not the direction, which the reader has to take from the
    // kind of figure. Without a goal the cell stays empty, so that the default limit of 0 does not
    // look like a target.
    const std::string wanted =
        goal.kind == Goal::Kind::None ? "" : fmt::format("{} {}", goal.limit, unit);
    // Holds the whole fourth cell with its closing bar. It stays empty when the table has three
    // columns, so the line then ends after the measured value.
    std::string before;
    // For titleCore1080 this looks for titleCoreEarlier1080. The lookup comes first, but its
    // result is used only when the table has the fourth column. The earlier value is printed in
    // the same unit and is not checked against the goal.
    if (const auto twin = figures.find(EarlierTwin(figure)); earlier && twin != figures.end()) {
      before = fmt::format(" {} {} |", Rounded(twin->second), unit);
    } else if (earlier) {
      // An empty cell, so that a line without an earlier figure still has as many cells as the
      // heading.
      before = " |";
    }
    // The bar after the third cell is part of this format, and the fourth cell, if there is one,
    // follows it directly. A value of 1.62 for overBareStep, whose goal is at most 1.5, ends its
    // line with "| 1.5 times | 1.62 times **(missed)** |". The mark comes from the unrounded
    // value, so a number can be printed equal to its limit and still carry it: 30.2 ms for
    // serverStart shows as 30 ms, marked as missed.
    table += fmt::format("| {} | {} | {} {}{} |{}\n", what, wanted, Rounded(value), unit,
                         goal.MissedBy(value) ? " **(missed)**" : "", before);
  }
  // A missed goal shows only as a mark in the text; the caller gets no other sign of it from here.
  return table;
}

}  // namespace craterwind::bench
