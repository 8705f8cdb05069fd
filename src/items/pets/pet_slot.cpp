#include "items/pets/pet_slot.h"

#include "avatar/icons.h"
#include "engine/scene/runtime.h"

namespace craterwind::items {
namespace {

constexpr int bestQuality = 5;

}  // namespace

void PetSlot::OnCreate() {
  GetObject().Get<ui::Button>().clicked.Connect(this, [this] { clicked.Emit(); });
}

void PetSlot::LoadStart() {
  LevelTxt->SetText(fmt::format("Lv. {}", Level));
  // A species that is none shows no picture; a quality that is none the plain frame.
  IconPos->SetPicture(avatar::PetIcon(GetRuntime().GetAssets(), PetId));
  BgPos->SetPicture(
      fmt::format("items/slot/quality{}", Qlty >= 0 && Qlty <= bestQuality ? Qlty : 0));
}

}  // namespace craterwind::items
