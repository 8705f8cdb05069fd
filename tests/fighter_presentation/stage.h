// A battle server and one client with nothing but fighters' presentation between them.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_protocol/battle_view.h"
#include "battle_protocol/motor_port.h"
#include "engine/device/audio.h"
#include "fighter_presentation/fighter_view.h"
#include "fighter_presentation/player_management.h"
#include "tests/support/multiplayer_rig.h"

namespace craterwind::fighter_presentation {

// The battle screen of the player "me", fighter 1 of team 1. It notes what it is told.
class NotingScreen final : public Behaviour, public battle_protocol::BattleView {
 public:
  using FighterId = battle_protocol::FighterId;
  using Gauge = battle_protocol::Gauge;

  // What the screen was told, oldest first, as short texts such as "switch 3" or "dead".
  std::vector<std::string> notes;
  // Only the latest text is kept, and it adds no note.
  std::string angle;
  Ref<Object> fallenFigure;

  FighterId Viewer() const override { return {1, "me"}; }
  int ViewerTeam() const override { return 1; }
  void PlayerStartStat(const FighterId& who, Gauge hp, Gauge) override { Note("start", who, hp); }
  void DamageHit(const FighterId& who, Gauge hp, bool) override { Note("hit", who, hp); }
  void HpHeal(const FighterId& who, Gauge hp) override { Note("heal", who, hp); }
  void SpUsed(const FighterId& who, Gauge sp) override { Note("sp", who, sp); }
  void DeadCall(Object&, Ref<Object> figure, int) override {
    notes.emplace_back("dead");
    fallenFigure = figure;
  }
  void SwitchWeaponEmit(int weaponId, bool, int) override {
    notes.push_back(fmt::format("switch {}", weaponId));
  }
  void ChangeRange(const battle_protocol::Aim& aim) override {
    notes.push_back(fmt::format("range {}", aim.range));
  }
  void ShowAngle(const std::string& text) override { angle = text; }

 private:
  // Writes the event, the fighter's number and the current value, dropping the gauge's maximum:
  // fighter 1 left with 815 of 1000 gives "hit 1 815".
  void Note(std::string_view what, const FighterId& who, Gauge gauge) {
    notes.push_back(fmt::format("{} {} {}", what, who.tagNumber, gauge.current));
  }
};

// Stands in for the fighter's authority.
struct Motor final : net::NetworkBehaviour {
  net::Endpoint<battle_protocol::motor::Port> port{this};
};

enum class Kind { Own, Player, Bandit, Beast };

// Describes a fighter for Enter. Designated initialisers must name the fields in the order
// declared here, and those left out keep their defaults.
struct Casting {
  Kind kind = Kind::Player;
  Vec2 at;
  int mount = 0;
  int weaponId = battle_protocol::weapon::axe;
  int team = 1;
  std::string name = "Hazel";
  // False leaves the client's copy without the figure, name and weapons that Dress would give it.
  bool dressed = true;
};

// One fighter's two copies.
struct Actor {
  // Both are references into live objects, so an Actor must not be used once its fighter has been
  // destroyed on either side.
  PlayerManagement& server;
  FighterView& view;

  Object& Part(std::string_view id) const { return view.GetObject().Part(id); }
  Animator& Figure() const { return *view.Rig().panim; }
};

class Stage : public testing::Test, private Speaker {
 protected:
  Stage();
  ~Stage() override;

  Actor Enter(const Casting& casting = {});
  void Run(float seconds = 0.1f) { rig.Run(seconds); }
  // Sends the messages from left to right in one go and then runs 0.1 seconds once, however many
  // there are. Call the actor's Send directly when several fighters must start at the same moment.
  template <class... Messages>
  void Show(const Actor& actor, const Messages&... messages) {
    (actor.server.Send(messages), ...);
    Run();
  }
  // How often a sound below sounds/fighter/ has played.
  int Heard(std::string_view sound);

  // Declared before client, which is bound to a runtime that the rig creates.
  test::MultiplayerRig rig;
  test::TestRuntime& client;
  Ref<NotingScreen> screen;
  std::size_t stops = 0;  // of sounds cut off by their source

 private:
  void Dress(FighterView& view, const Casting& casting);
  // Notes only which recipe was played; the stage makes no sound, and volume and source are
  // ignored.
  void Play(const Recipe& sound, float, const Tracked*) override { played.push_back(&sound); }
  void Stop(const Tracked&) override { ++stops; }
  void SetMusic(const Recipe*, float) override {}

  // Not owned, and not emptied during a test, so Heard counts from the start of the stage. A test
  // interested in one action has to compare the counts before and after it.
  std::vector<const Recipe*> played;
};

}  // namespace craterwind::fighter_presentation
