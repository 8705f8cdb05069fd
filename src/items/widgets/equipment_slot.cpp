/*
 * Draws one item, mount or empty socket and turns raw taps into single or double ones. Loading an
 * item or a mount stores it before drawing, because Draw reads quality, quantity, element and
 * binding from the stored item and takes only the icon and the tier as arguments. The first tap
 * starts a timed coroutine, further taps in that time only raise the counter, and the coroutine
 * then plays a sound and emits one signal.
 */
#include "items/widgets/equipment_slot.h"

#include "avatar/icons.h"
#include "engine/device/audio.h"
#include "engine/scene/element.h"
#include "items/model/grades.h"

namespace craterwind::items {
namespace {

constexpr int plainHorse = 1;
constexpr int bestQuality = 5;

std::string FramePicture(int quality) {
  // A quality outside 0 to 5, such as 7, falls back to frame 0.
  return fmt::format("items/slot/quality{}", quality >= 0 && quality <= bestQuality ? quality : 0);
}

}  // namespace

void EquipmentSlot::Read(Attributes& xml) { xml.Read("isClick", isClick); }

void EquipmentSlot::OnCreate() {
  GetObject().Get<ui::Button>().clicked.Connect(this, &EquipmentSlot::buttonListner);
}

void EquipmentSlot::LoadStart(Item newItem) {
  item = std::move(newItem);
  const avatar::IconKey key{.kind = Number(item.TypeClass),
                            .id = item.EquipmenId,
                            .level = item.EnergyLvl,
                            .colorId = item.ItemId,
                            .gender = item.Gender};
  Draw(avatar::ItemIcon(GetRuntime().GetAssets(), key), ItemTier(item.level));
}

void EquipmentSlot::LoadMount(int mountId, int level) {
  // No TypeClass is set, which is why buttonListner drops taps on a mount. Mount 1 gets quality 4,
  // the others 5.
  item = {.EquipmenId = mountId,
          .Quantity = 1,
          .Quality = mountId == plainHorse ? bestQuality - 1 : bestQuality,
          .level = level};
  Draw(avatar::MountIcon(GetRuntime().GetAssets(), mountId), MountTier(level));
}

void EquipmentSlot::LoadEmpty() {
  item = {};
  filled->Hide();
  socket->Show();
}

void EquipmentSlot::AddsItems(int count) {
  item.Quantity += count;
  QTYText->SetText(std::to_string(item.Quantity));
}

void EquipmentSlot::Draw(const std::string& icon, int tier) {
  filled->Show();
  socket->Hide();
  BoundObj->Show(item.Bound == boundToOwner);
  UnBoundObj->Show(item.Bound != boundToOwner);
  QualityPos->SetPicture(FramePicture(ShownQuality(item)));
  IconPos->SetPicture(icon);
  ElementTrans->SetPicture(item.Element > 0 ? avatar::ElementIcon(GetRuntime().GetAssets(),
                                                                  item.Element, item.ElementLevel)
                                            : "");

  TierText->Show(item.level > 0);
  TierText->SetText(fmt::format("+{}", item.level));
  TierText->SetColor(TierColor(tier));
  QTYText->SetText(item.Quantity > 1 ? std::to_string(item.Quantity) : "");
  const Mark evolution = EvolutionMark(item.EnergyLvl);
  EvoText->Show(!evolution.text.empty());
  EvoText->SetText(std::string(evolution.text));
  EvoText->SetColor(evolution.color);
}

void EquipmentSlot::buttonListner() {
  if (isClick || item.TypeClass <= Kind::None) return;
  // Only the first tap starts the wait, so three quick taps still end in one signal, a double one.
  if (++counter == 1) Start(CountClicks());
}

Routine EquipmentSlot::CountClicks() {
  const Item tapped = item;
  co_await Seconds(clickTimer);
  // The counter is reset before the item is compared, so that the next tap can start a new wait
  // even when this one is dropped.
  const bool twice = std::exchange(counter, 0) > 1;
  // A reply may have put another item into the slot meanwhile.
  if (item != tapped) co_return;
  twice ? DClickClip() : ClickClip();
  (twice ? doubleClicked : clicked).Emit();
}

void EquipmentSlot::ClickClip() const { Service<Audio>().Play("items/tap"); }

void EquipmentSlot::DClickClip() const { Service<Audio>().Play("items/double_tap"); }

}  // namespace craterwind::items
