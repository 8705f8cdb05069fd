#include "battle_client/join/loading_cover.h"

#include <utility>
#include <vector>

#include "battle_client/sounds.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::blueTeam;
using battle_protocol::GameMode;
using battle_protocol::redTeam;

struct Briefing {
  GameMode mode;
  int team;
  bool aboutOre;
  const char* text;
};

constexpr Briefing briefings[] = {
    {GameMode::LandCaravan, redTeam, false,
     "Steal caravan from enemy Clan caravan zone, and getback to our depot"},
    {GameMode::LandCaravan, blueTeam, true,
     "To Dispose Attacker  destroy the enemy Clan Ore  or Defend our Clan Ore till the max round"},
    {GameMode::LandWar, blueTeam, true,
     "To win this war destroy the enemy Clan Ore  or Defend our Clan Ore till the max round"},
    {GameMode::LandWar, redTeam, true, "To win this war destroy the enemy Clan ore."},
};

// Hidden ones count: the lines are looked for once, and may show after that.
Ref<battle_server::MessagesCanvas> FindLines(const std::vector<Object*>& objects) {
  for (Object* object : objects) {
    if (auto* lines = object->Find<battle_server::MessagesCanvas>()) return *lines;
    if (Ref<battle_server::MessagesCanvas> lines = FindLines(object->Children())) return lines;
  }
  return {};
}

}  // namespace

void LoadingCover::OnCreate() {
  closeMilitaryBtn->clicked.Connect(this, &LoadingCover::CloseMilitary);
  // The lobby's lines come with a scene or not at all: where there are none, a walk of the whole
  // world each frame would find none again.
  GetRuntime().GetWorld().sceneLoaded.Connect(this, [this](Scene&) { linesSought = false; });
}

Ref<battle_server::MessagesCanvas> LoadingCover::LobbyLines() {
  if (!lobbyLines && !std::exchange(linesSought, true)) {
    for (const auto& scene : GetRuntime().GetWorld().Scenes()) {
      if ((lobbyLines = FindLines(scene->Roots()))) break;
    }
  }
  return lobbyLines;
}

// While the lobby's line says "Waiting for connection to server.", the pill's "Opening the
// gates..." beside it told of the same wait again.
void LoadingCover::OnFrame() {
  if (!LoadingScreen->Shown()) return;
  const Ref<battle_server::MessagesCanvas> lines = LobbyLines();
  const bool lobbyTells = lines && lines->GetObject().Active() && lines->FullMessages->Shown();
  waitPill->Show(!(lobbyTells && waitTxt->Shown()));
}

void LoadingCover::ShowReadyPanel() {
  panelDue = true;
  ReadyTxt->SetText("");
}

void LoadingCover::ShowReadyTimer(int seconds) {
  ReadyTxt->SetText(std::to_string(seconds));
  if (!panelDue || ReadyObj->Shown()) return;
  ReadyObj->Show();
  ShowConnected();
}

void LoadingCover::ShowConnected() {
  if (countdownDue && !ReadyObj->Shown()) return;
  waitTxt->Hide();
  DebugTxt->Show();
}

// The loot screen follows as soon as the backend has the outcome, which may take a while: the
// cover says what comes, rather than call the player to a battle that is over or wait for a server
// that has let it go.
void LoadingCover::bLoadingScreen() {
  coverTitle->SetText("The battle is over");
  lessons->Hide();
  panelDue = false;
  ReadyObj->Hide();
  waitTxt->Hide();
  DebugTxt->Hide();
  spoilsTxt->Show();
  if (const Ref<battle_server::MessagesCanvas> lines = LobbyLines()) lines->GetObject().Hide();
  LoadingScreen->Show();
}

void LoadingCover::HideLoadingScreen() {
  LoadingScreen->Hide();
  if (IsWar(screen->GameMode) && !warOver) ShowMilitary();
}

void LoadingCover::ShowMilitary() {
  for (const Briefing& briefing : briefings) {
    if (briefing.mode != screen->GameMode || briefing.team != screen->TeamId) continue;
    MiliTxt->SetText(briefing.text);
    MiliOri->Show(briefing.aboutOre);
  }
  MiliAdvisor->Show();
}

void LoadingCover::CloseMilitary() {
  MiliAdvisor->Hide();
  Play(sound::step);
}

}  // namespace craterwind::battle_client
