/*
 * Runs the smithy screen's input and drawing: it wires the widgets, keeps what lies on the anvil
 * for each craft, and turns that into what the player sees. Opening a tab sets `open`, empties
 * that craft's tray and lists the bag, asking the backend for it if it has not come. Double clicks
 * then move items between the list and the tray, after which Refresh and RedrawList draw from that
 * tray again. The lock, `imReady` and a tray's `burning` decide which taps count while a request
 * is out or a result plays.
 */
#include "items/smithy/smithy.h"

#include <algorithm>
#include <utility>

#include "engine/scene/world.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/wallet.h"

namespace craterwind::items {

using session::MenuHub;
using session::NetworkClient;

namespace {

// The refusals that lift the block, with what the screen says for each.
constexpr std::pair<std::string_view, const char*> refusals[] = {
    {"FullEvolution", "Maximum Level!"},
    {"DataNotCorrect", "Unknown Items!"},
    {"NothingToChange", "Nothing to Convet Same All Data!"},
    {"NoBag", "Bag is Full!"},
    {"NoBagSlot", "Bag Is Full!"},
    {"FundsErrorMount", "Insufficient Funds!"},
};

// Joins an id and the craft's number: "SuccessTxt" with craft 2 gives "SuccessTxt2", so the
// template's ids must follow the same numbers.
std::string Id(std::string_view base, Craft craft) {
  return fmt::format("{}{}", base, static_cast<int>(craft));
}

}  // namespace

// The rows stand in the order of Craft's numbers, which start at 1, so craft 1 reads row 0. A row
// out of place would give a tab another craft's widgets and request.
const Smithy::Tab& Smithy::Parts(Craft craft) {
  static const std::array<Tab, craftCount> tabs{{
      {"Forge",
       "ForgeBtn",
       "ForgePanel",
       "ForgeUpgradeBtn",
       "Forge",
       {"E_Forge", ""},
       {"I_Forge1", "I_Forge2", "I_Forge3", "I_Forge4"},
       "",
       {"ForgeCurrentLvl", "ForgeToLvl", "ForgeExpSlider", "ForgeExp"}},
      {"Synthesis",
       "SynthesisBtn",
       "SynthesisPanel",
       "SynUpgradeBtn",
       "SynRoll",
       {"E_Symthesis", ""},
       {"I_Symthesis", "", "", ""},
       "",
       {"", "", "", "SynTextStats"}},
      {"Evolution",
       "EnergyBtn",
       "EnergyPanel",
       "EnergyUpgradeBtn",
       "EnergyUpgrade",
       {"E_Energy", ""},
       {"I_Energy", "", "", ""},
       "",
       {"EnergyCurrentLvl", "EnergyToLvl", "EnergyExpSlider", "EnergyExpTxt"}},
      {"Fusion",
       "FusionBtn",
       "FusionPanel",
       "FusionUpgradeBtn",
       "Fusion",
       {"", ""},
       {"I_Fusion1", "I_Fusion2", "I_Fusion3", "I_Fusion4"},
       "I_Fusion0",
       {"", "", "", ""}},
      {"Convert",
       "ConvertBtn",
       "ConvertPanel",
       "ConvertUpgradeBtn",
       "Convert",
       {"E_Convert1", "E_Convert2"},
       {"", "", "", ""},
       "",
       {"", "", "", ""}},
      {"Element",
       "ElementBtn",
       "ElementPanel",
       "ElementUpgradeBtn",
       "Element",
       {"E_Element", ""},
       {"I_Element", "", "", ""},
       "",
       {"", "", "", ""}},
  }};
  return At(tabs, Number(craft) - 1);
}

// Built once, on the first call, from the table in Parts, so the lock and the refusals watch for
// the same names that Send asks with.
const std::vector<std::string>& Smithy::Strikes() {
  static const std::vector<std::string> strikes = [] {
    std::vector<std::string> requests;
    for (int number = 1; number <= craftCount; ++number) {
      requests.emplace_back(Parts(static_cast<Craft>(number)).request);
    }
    return requests;
  }();
  return strikes;
}

void Smithy::OnCreate() {
  Service<MenuHub>().Menu().Offer(session::HubButton::Smithy, this, SmithyPanel,
                                  [this] { OpenMenuSmithy(); });
  ConnectTabs();
  Listen();
}

void Smithy::ConnectTabs() {
  Object& root = GetObject();
  root.Part<ui::Button>("closeSmithyBtn").clicked.Connect(this, [this] {
    SmithyCard->CloseEquipDetail();
    ClosedSmithy();
  });
  root.Part<ui::Button>("confirmStrikeBtn").clicked.Connect(this, [this] { Strike(true); });
  root.Part<ui::Button>("cancelStrikeBtn").clicked.Connect(this, [this] { cSmithyPanel->Hide(); });
  // Each of the two toggles acts only on turning on; the one going off is ignored, so a switch
  // redraws for the list just chosen.
  gearListBtn->changed.Connect(this, [this](bool on) {
    if (on) ShowStones(false);
  });
  stoneListBtn->changed.Connect(this, [this](bool on) {
    if (on) ShowStones(true);
  });
  EnergyQty->chosen.Connect(this, &Smithy::TakeStones);

  for (int number = 1; number <= craftCount; ++number) {
    const auto craft = static_cast<Craft>(number);
    const Tab& tab = Parts(craft);
    root.Part<ui::Toggle>(tab.button).changed.Connect(this, [this, craft](bool on) {
      // OpenTab empties the tray, so a tap on the tab already open must not reach it.
      if (on && craft != open) OpenTab(craft);
    });
    root.Part<ui::Button>(tab.upgrade).clicked.Connect(this, [this] { Strike(false); });
    // Holders 0 and 1 are the pieces, 2 to 5 the stones and 6 what a fusion made.
    std::vector<const char*> holders{tab.pieces.begin(), tab.pieces.end()};
    holders.insert(holders.end(), tab.stones.begin(), tab.stones.end());
    holders.push_back(tab.made);
    for (int holder = 0; holder < std::ssize(holders); ++holder) {
      // A part that the tab lacks is skipped but keeps its number: Synthesis connects only holders
      // 0 and 2, which TakeOut reads as pieces[0] and stones[0].
      if (*holders.at(holder) == '\0') continue;
      root.Part<EquipmentSlot>(holders.at(holder))
          .doubleClicked.Connect(this, [this, craft, holder] { TakeOut(craft, holder); });
    }
  }
}

void Smithy::Listen() {
  auto& link = Service<NetworkClient>();
  // Both events take the same path; only the function that reads the reply against the inventory
  // differs.
  link.On("ForgeUpdate", this, [this](const net::Json& data) { TakeResult(data, &ForgeUpdate); });
  link.On("SmithyUpdate", this, [this](const net::Json& data) { TakeResult(data, &SmithyUpdate); });
  // Finds the words for the refusal and passes `late` on, so that Refused can leave the lock alone
  // when it already waits for a newer strike.
  session::SharedRefusals::Hearing hearing{.heard = [this](std::string_view refusal, bool late) {
    for (const auto& [event, text] : refusals) {
      if (event == refusal) Refused(text, late);
    }
  }};
  hearing.requests = Strikes();
  // A strike tapped again after a give-up waits for the first's answer: both would be struck.
  Blockpanel->once = Strikes();
  for (const auto& [event, text] : refusals) hearing.refusals.emplace_back(event);
  Service<session::SharedRefusals>().Hear(*Blockpanel, std::move(hearing));
  Service<session::SharedNotice>().shown.Connect(this, [this] {
    // The empty text makes Refused unlock the screen without flashing words of its own beside the
    // notice already shown.
    if (!NoticeLeavesStrikeOut()) Refused("");
  });
  // The lock lets go at such a notice all the same: the tray takes work again, and a tap again of
  // the strike waits for its answer (`once`) rather than striking anew.
  Blockpanel->letGo.Connect(this, [this](bool byNotice) {
    if (!byNotice) return;
    imReady = true;
    if (SmithyPanel->Shown()) Refresh();
  });
  Blockpanel->unanswered.Connect(this, &Smithy::GaveUp);
  smithyAgain->asked.Connect(this, [this] { OpenTab(open); });
  // The gold held goes into Describe, so a change in the wallet can alter whether the strike may
  // be made.
  Service<session::Wallet>().changed.Connect(this, [this](bool) { Refresh(); });
  Owner().loaded.Connect(this, [this](const net::Json&) {
    // Read and cleared in one step, so only a bag that this screen waits for frees the lock.
    // Strike clears the flag too: a bag that comes during a strike must not end the wait for its
    // answer.
    if (std::exchange(bagAwaited, false)) Blockpanel->Release();
    if (SmithyPanel->Shown()) RedrawList();
  });
}

// Looks the manager up afresh at each call. The world must hold one by then, since the result is
// dereferenced at once.
EquipmentManager& Smithy::Owner() const {
  const Ref<EquipmentManager> owner = GetRuntime().GetWorld().FindByType<EquipmentManager>();
  return *owner;
}

// The notices stand outside the panel, over whatever is beneath it, so they go with it.
void Smithy::ClosedSmithy() {
  SmithyPanel->Hide();
  SuccessPop->Hide();
  FailedPop->Hide();
}

void Smithy::OpenTab(Craft craft) {
  SmithyPanel->Show();
  SmithyCard->CloseEquipDetail();
  imReady = true;
  // Set before the calls below: ShowStones and RedrawList reach the tray through `open`, and
  // ClearTab refreshes only the open craft.
  open = craft;
  for (int number = 1; number <= craftCount; ++number) {
    const Tab& tab = Parts(static_cast<Craft>(number));
    GetObject().Part<ui::Toggle>(tab.button).SetSilently(number == Number(craft));
    GetObject().Part(tab.panel).Show(number == Number(craft));
  }
  // Fusion takes only stones, and Convert only pieces.
  GetObject().Part("listTabs").Show(craft != Craft::Fusion && craft != Craft::Convert);
  ShowStones(craft == Craft::Fusion);
  ClearTab(craft);
  ForgeTitle->SetText(Parts(craft).label);

  auto& hub = Service<MenuHub>();
  if (hub.AlreadyBagdata) {
    // The cast needs View to give each craft the same number as Craft does.
    Owner().FunctionData = static_cast<View>(craft);
  } else {
    // The list stays empty until the bag comes: the lock says that it waits.
    bagAwaited = true;
    smithyAgain->Hide();
    Blockpanel->Ask("UpdateInventory", Smithyj{Number(craft)});
  }
  // ShowStones drew the list while the tray still held its old items; this draws it against the
  // emptied one.
  RedrawList();
}

// The toggles are set first, because RedrawList picks the shelf from the stone toggle.
void Smithy::ShowStones(bool stones) {
  gearListBtn->SetSilently(!stones);
  stoneListBtn->SetSilently(stones);
  RedrawList();
}

// Everything but `cycle` returns to its default, so Convert's turn between its two holders carries
// over. A craft that is not open is emptied without drawing.
void Smithy::ClearTab(Craft craft) {
  Tray& tray = At(trays, Number(craft));
  tray = Tray{.cycle = tray.cycle};
  if (craft == open) Refresh();
}

// Cells are reused and not removed: with 12 cells and 9 items to show, the cells at 9 to 11 are
// hidden until a longer list needs them.
void Smithy::RedrawList() {
  std::vector<Item> shown;
  // Until the bag arrives there is nothing to offer.
  if (Service<MenuHub>().AlreadyBagdata) {
    const Shelf shelf = stoneListBtn->IsOn() ? Shelf::Materials : Shelf::Equipment;
    shown = OnShelf(Owner().inventory, open, shelf, Current());
  }
  for (std::size_t index = 0; index < shown.size(); ++index) {
    EquipmentSlot& cell = Cell(index);
    cell.LoadStart(shown[index]);
    cell.Select(IsEquipment(shown[index].TypeClass) && Current().Holds(shown[index]));
    cell.ShowWorn(shown[index].Worn());
  }
  for (std::size_t index = 0; index < cells.size(); ++index)
    cells[index]->Show(index < shown.size());
  // The words for an empty list wait for the bag; before that, the list is empty only because
  // nothing has come.
  emptyListTxt->Show(shown.empty() && Service<MenuHub>().AlreadyBagdata);
  if (Service<MenuHub>().AlreadyBagdata) smithyAgain->Hide();
}

// Callers must count up from 0: a missing cell is added at the end, so an index past the next free
// place would not match where the cell lands.
EquipmentSlot& Smithy::Cell(std::size_t index) {
  if (index < cells.size()) return *cells[index];
  auto& cell = SmithyBag->Append<EquipmentSlot>("items/slot", {{"size", "71"}});
  // The handlers ask for the item at the click, not now, since RedrawList hands the same cell
  // other items.
  cell.clicked.Connect(this, [this, &cell] { OpenCard(cell.GetItem()); });
  cell.doubleClicked.Connect(this, [this, &cell] { TakeIn(cell.GetItem()); });
  cells.emplace_back(cell);
  return cell;
}

// Describe works out the texts and whether a strike is possible from the tray, the gold and
// `imReady`, so this must run again after a change to any of them.
void Smithy::Refresh() {
  const Tab& tab = Parts(open);
  const Tray& tray = Current();
  const Readout shown =
      Describe(Service<session::SyncedConfig>(), open, tray,
               {.gold = Service<session::Wallet>().Manager_Coin, .imReady = imReady});
  Object& root = GetObject();
  root.Part<ui::Text>(Id("SuccessRate", open)).SetText(shown.rate);
  root.Part<ui::Text>(Id("SuccessTxt", open)).SetText(shown.cost);
  root.Part<ui::Button>(tab.upgrade).SetInteractable(shown.canStrike && !tray.burning);
  const auto& [from, to, bar, barText] = tab.progress;
  // Forge and Evolution have level widgets and a bar. Synthesis has only the last id, for its
  // coloured line, and the other three tabs have neither.
  if (*from != '\0') {
    root.Part<ui::Text>(from).SetText(shown.fromLevel.empty() ? "-" : shown.fromLevel);
    root.Part<ui::Text>(to).SetText(shown.toLevel.empty() ? "-" : shown.toLevel);
    root.Part<ui::Slider>(bar).SetSilently(shown.progress);
    root.Part<ui::Text>(barText).SetText(shown.progressText);
  } else if (*barText != '\0') {
    auto& line = root.Part<ui::Text>(barText);
    line.SetText(shown.line);
    line.SetColor(shown.lineColor);
  }
  DrawHolders(open);
}

// A holder with nothing in it is drawn empty rather than skipped, or an item taken out would stay
// in view.
void Smithy::DrawHolders(Craft craft) {
  const Tab& tab = Parts(craft);
  const Tray& tray = TrayOf(craft);
  const auto draw = [this](const char* id, const std::optional<Item>& item) {
    if (*id == '\0') return;
    auto& holder = GetObject().Part<EquipmentSlot>(id);
    item ? holder.LoadStart(*item) : holder.LoadEmpty();
  };
  for (std::size_t piece = 0; piece < tab.pieces.size(); ++piece)
    draw(tab.pieces.at(piece), tray.pieces.at(piece));
  for (std::size_t stone = 0; stone < tab.stones.size(); ++stone)
    draw(tab.stones.at(stone), tray.stones.at(stone));
  draw(tab.made, tray.made);
}

void Smithy::OpenCard(const Item& item) {
  if (!SmithyPanel->Shown() || Blockpanel->Held()) return;
  // The element is looked up by the kind of gear among the worn pieces, so the answer fits only a
  // piece that is itself worn, not one of the same kind in the bag.
  const bool activated = item.Worn() && Owner().inventory.worn.ElementActivated(item.TypeClass);
  SmithyCard->LoadStart(item, {.FunctionData = static_cast<View>(open),
                               .ElementActivated = activated,
                               .offersWear = false});
}

void Smithy::TakeIn(const Item& item) {
  SmithyCard->CloseEquipDetail();
  Tray& tray = Current();
  if (!SmithyPanel->Shown() || tray.burning) return;
  // A piece laid down on a tab that works with stones, none yet beside it: the stones are what
  // it needs next, and under the gear list the chance would stay at nothing with no word of why.
  bool stonesNext = false;
  if (IsEquipment(item.TypeClass)) {
    if (open == Craft::Fusion || (open == Craft::Forge && !imReady)) return;
    stonesNext = open != Craft::Convert &&
                 std::none_of(tray.stones.begin(), tray.stones.end(),
                              [](const std::optional<Item>& stone) { return stone.has_value(); });
    if (open == Craft::Convert) {
      if (tray.Holds(item)) return;
      // Free holders fill first, then the turns alternate: from `cycle` 0, four different pieces
      // go to holders 0, 1, 0 and 1, the last two replacing what lies there.
      tray.cycle = tray.cycle >= 2 ? 1 : tray.cycle + 1;
      const int holder = !tray.pieces[0] ? 0 : !tray.pieces[1] ? 1 : tray.cycle - 1;
      tray.pieces.at(holder) = item;
    } else {
      tray.pieces[0] = item;
    }
  } else if (item.TypeClass == Kind::Material) {
    if (!imReady || item.Quantity < 1 || open == Craft::Convert) return;
    // Energy takes a number of stones rather than one, so the stack is set aside and TakeStones
    // finishes the move once the picker answers.
    if (open == Craft::Energy) {
      pickedStack = item;
      EnergyQty->Open(item, item.Quantity);
      return;
    }
    // Here a holder takes a single stone, whatever the size of the stack it came from.
    Item unit = item;
    unit.Quantity = 1;
    // A new stone begins the next fusion, so what the last one made leaves its holder.
    if (open == Craft::Fusion) tray.made.reset();
    tray.stones.at(HolderFor(open, tray)) = unit;
  } else {
    return;
  }
  // The line that came back belongs to the last roll, not to what the player lays down now.
  tray.rolledLine.reset();
  Refresh();
  // Either redraws the list, which may hand `item`'s cell another item.
  if (stonesNext) {
    ShowStones(true);
  } else {
    RedrawList();
  }
}

void Smithy::TakeStones(int count) {
  Tray& tray = Current();
  // By the time the picker answers, the tab may have changed or a result may be playing, so both
  // are checked again.
  if (!pickedStack || open != Craft::Energy || tray.burning) return;
  // Those already on the anvil go back first, so the whole stack is on offer again.
  tray.stones[0].reset();
  // The stack is looked up again by its place in the bag, which may have changed since the picker
  // opened; a stack that is gone counts as 0.
  const auto stack = Owner().inventory.BagItemDic.find(pickedStack->Numb);
  const int left = stack == Owner().inventory.BagItemDic.end() ? 0 : stack->second.Quantity;
  if (count > left) return;
  // The count replaces what lay there: with 3 stones on the anvil, picking 4 leaves 4, not 7.
  Item stones = *pickedStack;
  stones.Quantity = count;
  tray.stones[0] = stones;
  Refresh();
  RedrawList();
}

// Takes `holder` as ConnectTabs numbers it: 0 and 1 are pieces, the next `trayHolders` are stones,
// so 4 means stones[2], and the one after them is what a fusion made. A burning tray is left to
// Result.
void Smithy::TakeOut(Craft craft, int holder) {
  Tray& tray = At(trays, Number(craft));
  if (craft != open || tray.burning) return;
  if (holder < 2) {
    tray.pieces.at(holder).reset();
  } else if (holder < 2 + trayHolders) {
    tray.stones.at(holder - 2).reset();
  } else {
    tray.made.reset();
  }
  tray.rolledLine.reset();
  Refresh();
  RedrawList();
}

}  // namespace craterwind::items
