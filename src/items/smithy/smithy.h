// The smithy screen: six tabs that each put a piece and its stones on the anvil, show what the
// work would cost and how likely it is, and ask the backend to do it. The result plays as fire and
// sparks for about a second before its notice.
#pragma once

#include "engine/ui/notice.h"
#include "items/inventory/equipment_manager.h"
#include "items/model/smithy_replies.h"
#include "items/smithy/tray.h"
#include "items/widgets/quantity_picker.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"

namespace craterwind::items {

// Tagged "Smithy".
class Smithy : public Behaviour {
 public:
  // True while the screen takes new work: a request in flight or a result playing clears it.
  bool imReady = true;

  void OpenMenuSmithy() { OpenTab(Craft::Forge); }
  void ClosedSmithy();
  void OpenTab(Craft craft);
  Craft Open() const { return open; }
  const Tray& TrayOf(Craft craft) const { return At(trays, Number(craft)); }

 private:
  // The widgets of one tab, by their ids in the template; an empty id is a part that it lacks.
  struct Tab {
    const char* label;
    const char* button;
    const char* panel;
    const char* upgrade;
    const char* request;
    std::array<const char*, 2> pieces;
    std::array<const char*, trayHolders> stones;
    const char* made;
    // The levels, the bar and its text; or, for Synthesis, only the line.
    std::array<const char*, 4> progress;
  };

  void OnCreate() override;
  void ConnectTabs();
  void Listen();
  EquipmentManager& Owner() const;
  static const Tab& Parts(Craft craft);
  Tray& Current() { return At(trays, Number(open)); }
  static int Number(Craft craft) { return static_cast<int>(craft); }

  void ShowStones(bool stones);
  void ClearTab(Craft craft);
  void RedrawList();
  EquipmentSlot& Cell(std::size_t index);
  void Refresh();
  void DrawHolders(Craft craft);

  void OpenCard(const Item& item);
  void TakeIn(const Item& item);
  void TakeStones(int count);
  void TakeOut(Craft craft, int holder);
  void Strike(bool confirmed);
  void Send(Craft craft);

  void TakeResult(const net::Json& data, CraftResult (*read)(Inventory&, const net::Json&));
  // `late` when the strike was given up on.
  Routine Result(Craft craft, CraftResult result, bool late);
  // Whether the lock waits for a strike.
  bool StrikeOut() const;
  // Whether the notice shown now is not the answer of the strike last asked, which is out still:
  // one that the client raises itself, a success, or the refusal of a request asked before it, as
  // the bag's given up on.
  bool NoticeLeavesStrikeOut() const;
  Routine Pop(bool success);
  // `late` when the strike was given up on; see SharedRefusals.
  void Refused(std::string_view text, bool late = false);
  // The requests of the six tabs.
  static const std::vector<std::string>& Strikes();
  // No answer came: the screen takes work again, and the lock says why.
  void GaveUp();
  Object& Effect(std::string_view holder, std::string_view effect);

  Bound<Object> SmithyPanel{this, "SmithyPanel"};
  Bound<ui::Text> ForgeTitle{this, "ForgeTitle"};
  Bound<ui::Toggle> gearListBtn{this, "gearListBtn"};
  Bound<ui::Toggle> stoneListBtn{this, "stoneListBtn"};
  Bound<ui::Widget> SmithyBag{this, "SmithyBag"};
  Bound<ui::Text> emptyListTxt{this, "emptyListTxt"};
  Bound<session::AskAgain> smithyAgain{this, "smithyAgain"};
  Bound<QuantityPicker> EnergyQty{this, "EnergyQty"};
  Bound<ItemsDetailManager> SmithyCard{this, "SmithyCard"};
  Bound<Object> cSmithyPanel{this, "cSmithyPanel"};
  Bound<Object> SuccessPop{this, "SuccessPop"};
  Bound<Object> FailedPop{this, "FailedPop"};
  Bound<session::RequestLock> Blockpanel{this, "SmithyBlock"};
  Bound<ui::Notice> ErrorText{this, "SmithyNotice"};
  Bound<Object> anvil{this, "anvil"};

  std::array<Tray, craftCount + 1> trays{};  // by Craft; the first is unused
  Craft open = Craft::Forge;
  std::optional<Item> pickedStack;  // the stones that the picker is asked about
  bool bagAwaited = false;          // the lock holds for the bag, not for a craft
  std::vector<Ref<EquipmentSlot>> cells;
};

}  // namespace craterwind::items
