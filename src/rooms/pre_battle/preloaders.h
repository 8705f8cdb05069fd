// The three pre-battle screens: each shows who fights where, and holds the battle scene back until
// the battle server has built its room.
#pragma once

#include "engine/ui/image.h"
#include "net/json.h"
#include "rooms/pre_battle/line_up.h"
#include "session/load_progress.h"

namespace craterwind::rooms {

class PreBattleScreen : public Behaviour {
 public:
  // Loads that scene, and enters it once the battle's room exists.
  void ChangeScene(std::string sceneName) { Start(LoadBattle(std::move(sceneName))); }

 protected:
  struct Events {
    const char* askInfo;
    const char* info;
    const char* checkRoom;
    const char* room;
  };
  explicit PreBattleScreen(Events events) : events(events) {}

  virtual void DrawLineUp(const net::Json& info) = 0;
  // Puts the battle's own map, one of first..last, behind the screen.
  void ShowMap(std::string_view kind, int first, int last);
  static void Pose(Object& anchor, const net::Json& info, Side side, int teamSize, bool bots);

  Bound<ui::Text> title{this, "title"};

 private:
  void OnCreate() override;
  void LoadStart(const net::Json& info);
  Routine LoadBattle(std::string sceneName);
  Routine CheckIfRoomCreated();

  Bound<Object> MapPos{this, "MapPos"};
  Bound<Object> camera{this, "camera"};
  Bound<session::LoadProgress> progress{this, "loadProgress"};
  Bound<Object> holdsBanners{this, "lineUpHoldsBanners"};
  Events events;
  bool loading = false;
  bool roomDone = false;
};

class PreloaderArena : public PreBattleScreen {
 public:
  PreloaderArena()
      : PreBattleScreen({"GetArenaInfo", "ArenaInfo", "CheckLobbyArena", "LobbyRoomArena"}) {}

 private:
  void DrawLineUp(const net::Json& info) override;

  Bound<Object> RedPosition{this, "RedPosition"};
  Bound<Object> BluePosition{this, "BluePosition"};
  Bound<ui::Image> ModeLogoPos{this, "ModeLogoPos"};
};

class PreloaderAdventure : public PreBattleScreen {
 public:
  PreloaderAdventure()
      : PreBattleScreen(
            {"GetAdventureInfo", "AdventureInfo", "CheckLobbyDungeons", "LobbyRoomDungeons"}) {}

 private:
  void DrawLineUp(const net::Json& info) override;

  Bound<Object> RedPosition{this, "RedPosition"};
  Bound<ui::Image> DungeonPos{this, "DungeonPos"};
  Bound<Object> banditPos{this, "banditPos"};
  Bound<ui::Image> ModeLogoPos{this, "ModeLogoPos"};
};

class PreloaderWar : public PreBattleScreen {
 public:
  PreloaderWar() : PreBattleScreen({"GetWarInfo", "WarInfo", "CheckWarArena", "LobbyWarArena"}) {}

 private:
  void DrawLineUp(const net::Json& info) override;
};

}  // namespace craterwind::rooms
