#include "battle_client/join/loading_cover.h"

#include "battle_client/sounds.h"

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

}  // namespace

void LoadingCover::OnCreate() {
  closeMilitaryBtn->clicked.Connect(this, &LoadingCover::CloseMilitary);
}

void LoadingCover::bLoadingScreen() { LoadingScreen->Show(); }

void LoadingCover::HideLoadingScreen() {
  LoadingScreen->Hide();
  if (IsWar(screen->GameMode)) ShowMilitary();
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
