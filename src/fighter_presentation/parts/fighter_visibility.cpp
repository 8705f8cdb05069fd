#include "fighter_presentation/parts/fighter_visibility.h"

namespace craterwind::fighter_presentation {

float AlphaFor(const message::oAlphaPlayer& change, int viewerTeam, int viewerTagNumber) {
  if (change.isDone) return 1;
  const bool isFriend = change.isKing ? change.tag == viewerTagNumber : change.myTeam == viewerTeam;
  return isFriend ? 0.5f : 0;
}

void FighterVisibility::OnCreate() { port.On(this, &FighterVisibility::AlphaPlayer); }

// The whole object fades, so a marker that comes or goes meanwhile is never left behind.
void FighterVisibility::AlphaPlayer(const message::oAlphaPlayer& change) {
  const auto* screen = View().Screen();
  if (screen == nullptr) return;
  const float alpha = AlphaFor(change, screen->ViewerTeam(), screen->Viewer().tagNumber);
  View().GetObject().alpha = alpha;
  RadarBase->Show(alpha > 0);
}

}  // namespace craterwind::fighter_presentation
