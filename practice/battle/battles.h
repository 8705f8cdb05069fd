// Runs battles for the rooms and the wars: from the order, through the players' join, to the
// outcome.
//
//   Battle& battle = backend.Get<Battles>().Order({.map = 5, .teams = {{{&hero}}}, .bots = {1}});
//
// It sends the players into the battle, and back to the town when they quit, never arrive or lose
// their server. What the pre-battle screens and the loot screen ask is for others to answer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "practice/battle/battle.h"
#include "practice/feature.h"

namespace craterwind::practice {

class Battles : public Feature {
 public:
  explicit Battles(Backend& backend);

  // Each is asked once, when a character takes its seat. Other features fill them in.
  std::function<FighterBuild(Character&)> buildFighter;
  std::function<BattleItems(Character&)> battleItems;

  // The character is on its way to a battle.
  Signal<Character&> invited;
  // Every battle ends in exactly one of these two.
  Signal<Battle&> finished;
  Signal<Battle&> aborted;
  // Before the end. `safely` is a war's exit portal.
  Signal<Battle&, Seat&, bool /*safely*/> left;
  // Just after `left`, for a fighter that had stood on the field: by its way out, a closed game,
  // or its connection to the battle dropped before the outcome.
  Signal<Battle&, Seat&> deserted;
  // Null stands for a bot, a monster or a fall. Adventures report no deaths.
  Signal<Battle&, Seat* /*killed*/, Seat* /*killer*/> died;
  Signal<Battle&, Seat&, int /*slot, 0-2*/> itemUsed;
  Signal<Battle&, Seat&> caravanDelivered;
  // Its server has registered, and so listens where players are sent.
  Signal<Battle&> serverReady;

  // Throws, with nobody sent anywhere, when the teams are unfit, a character is offline or already
  // in a battle, or no server can be started. A war may start empty.
  Battle& Order(BattleOrder order);
  // Sends one more character into a war. Throws likewise.
  void JoinWar(Battle& war, Character& character, int team);
  // An order to its server, such as "AddCannon" or "ForceEndTime". Lost until the room exists.
  void Command(const Battle& battle, std::string_view event,
               net::Json order = net::Json::Object()) const;
  // Takes the fighter out, and sends its player to the town, or through a war's portal to the
  // camp of its land.
  void Leave(Battle& battle, Seat& seat, bool safely = false);
  static int PortalCamp(const Battle& battle);
  // Takes back a seat whose taking could not be saved: its player was told no, and stays where it
  // is.
  void Unseat(Battle& battle, Seat& seat);

  // The unfinished battle in which the character has a seat, or null.
  Battle* Find(const Character& character) const;
  // Whether its seat waits for its player, whose link was lost in the battle.
  bool Awaits(const Character& character) const;
  // Its player signs in again while the seat waits: on the session that it had, the seat is
  // its own again; on a new log-in, which begins at the town, it is left as at once.
  void TakeBack(const Character& character, bool sameSession);
  // Ends it without an outcome, and sends its players to the town.
  void Abort(Battle& battle, std::string_view reason);

 private:
  // The battle not yet closed in which the character has a seat that it has not left, and the seat.
  std::pair<Battle*, Seat*> SeatOf(const Character& character) const;
  void CheckFree(const Character& character) const;
  void CheckTeams(const BattleOrder& order) const;
  void Invite(Battle& battle, Character& character, int team, int tag);
  void SendHome(const Seat& seat) const;
  void Advance(Battle& battle, Battle::Stage stage, double seconds) const;

  void Tick();
  void Watch(Battle& battle);
  bool OnTheSecond() const;
  void Gather(Battle& battle) const;
  // For the countdown on the loading screen.
  void TellWait(const Battle& battle, int secondsLeft) const;
  void Close(Battle& battle);

  struct ReportCheck {
    // The key that names the room: a report is taken only for the battle that it names.
    std::string_view roomKey;
    // Whether it is numbered, and so taken only once.
    bool numbered = false;
  };
  void OnReport(std::string event, void (Battles::*handler)(Battle&, const net::Json&),
                ReportCheck check);
  bool TakeNumbered(Battle& battle, std::string_view event, const net::Json& data) const;
  void RoomCreated(Battle& battle, const net::Json& data);
  void VerifyPlayer(Battle& battle, const net::Json& data);
  void RoomStarted(Battle& battle, const net::Json& data);
  void RoomEmpty(Battle& battle, const net::Json& data);
  void NoteDeath(Battle& battle, const net::Json& data);
  void NoteItem(Battle& battle, const net::Json& data);
  void NoteCaravan(Battle& battle, const net::Json& data);
  void Finish(Battle& battle, const net::Json& data);

  std::vector<std::unique_ptr<Battle>> battles;
  int ordered = 0;
  // Those whom an outcome sent home before they reached the field, and the settle that keeps it:
  // when that outcome cannot be saved, what it told them is dropped with it.
  std::vector<Ref<Player>> sentHome;
  std::int64_t sentHomeSettle = -1;
};

}  // namespace craterwind::practice
