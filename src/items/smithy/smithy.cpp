#include "items/smithy/smithy.h"

#include "engine/animation/animator.h"
#include "engine/device/audio.h"
#include "engine/scene/world.h"
#include "items/smithy/smithy_payloads.h"
#include "session/hub/shared_notice.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/wallet.h"

namespace craterwind::items {

using session::MenuHub;
using session::NetworkClient;

// The widgets of one tab, by their ids in the template; an empty id is a part that it lacks.
struct Smithy::Tab {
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

namespace {

// The refusals that lift the block, with what the screen says for each.
constexpr std::pair<const char*, const char*> refusals[] = {
    {"FullEvolution", "Maximum Level!"},
    {"DataNotCorrect", "Unknown Items!"},
    {"NothingToChange", "Nothing to Convet Same All Data!"},
    {"NoBag", "Bag is Full!"},
    {"NoBagSlot", "Bag Is Full!"},
    {"FundsErrorMount", "Insufficient Funds!"},
};

constexpr float fireSeconds = 1;
constexpr float blastSeconds = 0.5f;
constexpr float noticeSeconds = 1;

std::string Id(std::string_view base, Craft craft) {
  return fmt::format("{}{}", base, static_cast<int>(craft));
}

// The four stone fields of a holder in a forge or fusion request.
template <class Info>
void PutStone(Info& info, int holder, const std::optional<Item>& stone) {
  if (!stone) return;
  const std::array<std::array<int Info::*, 4>, trayHolders> fields{{
      {&Info::FTypeClass1, &Info::FSlot1, &Info::FIDx1, &Info::Flevel1},
      {&Info::FTypeClass2, &Info::FSlot2, &Info::FIDx2, &Info::Flevel2},
      {&Info::FTypeClass3, &Info::FSlot3, &Info::FIDx3, &Info::Flevel3},
      {&Info::FTypeClass4, &Info::FSlot4, &Info::FIDx4, &Info::Flevel4},
  }};
  const auto& [kind, slot, id, level] = At(fields, holder);
  info.*kind = Number(stone->TypeClass);
  info.*slot = stone->Numb;
  info.*id = stone->EquipmenId;
  info.*level = stone->CombineLvl;
}

template <class Info>
void PutPiece(Info& info, const Item& piece) {
  info.ETypeClass = Number(piece.TypeClass);
  info.EEquip = piece.Equip;
  info.ESlot = piece.Worn() ? 0 : piece.Numb;
  info.EIDx = piece.EquipmenId;
}

template <class Info>
void PutOneStone(Info& info, const Item& stone) {
  info.FTypeClass = Number(stone.TypeClass);
  info.FSlot = stone.Numb;
  info.FIDx = stone.EquipmenId;
  info.Flevel = stone.CombineLvl;
}

}  // namespace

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
      if (on && craft != open) OpenTab(craft);
    });
    root.Part<ui::Button>(tab.upgrade).clicked.Connect(this, [this] { Strike(false); });
    // Holders 0 and 1 are the pieces, 2 to 5 the stones and 6 what a fusion made.
    std::vector<const char*> holders{tab.pieces.begin(), tab.pieces.end()};
    holders.insert(holders.end(), tab.stones.begin(), tab.stones.end());
    holders.push_back(tab.made);
    for (int holder = 0; holder < std::ssize(holders); ++holder) {
      if (*holders.at(holder) == '\0') continue;
      root.Part<EquipmentSlot>(holders.at(holder))
          .doubleClicked.Connect(this, [this, craft, holder] { TakeOut(craft, holder); });
    }
  }
}

void Smithy::Listen() {
  auto& link = Service<NetworkClient>();
  link.On("ForgeUpdate", this, [this](const net::Json& data) { TakeResult(data, &ForgeUpdate); });
  link.On("SmithyUpdate", this, [this](const net::Json& data) { TakeResult(data, &SmithyUpdate); });
  for (const auto& [event, text] : refusals) {
    link.On(event, this, [this, text = text] { Refused(text); });
  }
  Service<session::SharedNotice>().shown.Connect(this, [this] { Refused(""); });
  Service<session::Wallet>().changed.Connect(this, [this](bool) { Refresh(); });
  Owner().loaded.Connect(this, [this](const net::Json&) {
    if (SmithyPanel->Shown()) RedrawList();
  });
}

EquipmentManager& Smithy::Owner() const {
  const Ref<EquipmentManager> owner = GetRuntime().GetWorld().FindByType<EquipmentManager>();
  return *owner;
}

void Smithy::OpenTab(Craft craft) {
  Service<MenuHub>().Menu().StandardClip();
  SmithyPanel->Show();
  SmithyCard->CloseEquipDetail();
  imReady = true;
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
    Owner().FunctionData = static_cast<View>(craft);
  } else {
    Service<NetworkClient>().Emit("UpdateInventory", Smithyj{Number(craft)});
  }
  RedrawList();
}

void Smithy::ShowStones(bool stones) {
  gearListBtn->SetSilently(!stones);
  stoneListBtn->SetSilently(stones);
  RedrawList();
}

void Smithy::ClearTab(Craft craft) {
  Tray& tray = At(trays, Number(craft));
  tray = Tray{.cycle = tray.cycle};
  if (craft == open) Refresh();
}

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
  emptyListTxt->Show(shown.empty() && Service<MenuHub>().AlreadyBagdata);
}

EquipmentSlot& Smithy::Cell(std::size_t index) {
  if (index < cells.size()) return *cells[index];
  auto& cell = SmithyBag->Append<EquipmentSlot>("items/slot", {{"size", "71"}});
  cell.clicked.Connect(this, [this, &cell] { OpenCard(cell.GetItem()); });
  cell.doubleClicked.Connect(this, [this, &cell] { TakeIn(cell.GetItem()); });
  cells.emplace_back(cell);
  return cell;
}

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
  if (!SmithyPanel->Shown() || Blockpanel->Shown()) return;
  const bool activated = item.Worn() && Owner().inventory.worn.ElementActivated(item.TypeClass);
  SmithyCard->LoadStart(item, {.FunctionData = static_cast<View>(open),
                               .ElementActivated = activated,
                               .offersWear = false});
}

void Smithy::TakeIn(const Item& item) {
  SmithyCard->CloseEquipDetail();
  Tray& tray = Current();
  if (!SmithyPanel->Shown() || tray.burning) return;
  if (IsEquipment(item.TypeClass)) {
    if (open == Craft::Fusion || (open == Craft::Forge && !imReady)) return;
    if (open == Craft::Convert) {
      if (tray.Holds(item)) return;
      tray.cycle = tray.cycle >= 2 ? 1 : tray.cycle + 1;
      const int holder = !tray.pieces[0] ? 0 : !tray.pieces[1] ? 1 : tray.cycle - 1;
      tray.pieces.at(holder) = item;
    } else {
      tray.pieces[0] = item;
    }
  } else if (item.TypeClass == Kind::Material) {
    if (!imReady || item.Quantity < 1 || open == Craft::Convert) return;
    if (open == Craft::Energy) {
      pickedStack = item;
      EnergyQty->Open(item, item.Quantity);
      return;
    }
    Item unit = item;
    unit.Quantity = 1;
    if (open == Craft::Fusion) tray.made.reset();
    tray.stones.at(HolderFor(open, tray)) = unit;
  } else {
    return;
  }
  Refresh();
  RedrawList();
}

void Smithy::TakeStones(int count) {
  Tray& tray = Current();
  if (!pickedStack || open != Craft::Energy || tray.burning) return;
  // Those already on the anvil go back first, so the whole stack is on offer again.
  tray.stones[0].reset();
  const auto stack = Owner().inventory.BagItemDic.find(pickedStack->Numb);
  const int left = stack == Owner().inventory.BagItemDic.end() ? 0 : stack->second.Quantity;
  if (count > left) return;
  Item stones = *pickedStack;
  stones.Quantity = count;
  tray.stones[0] = stones;
  Refresh();
  RedrawList();
}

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
  Refresh();
  RedrawList();
}

void Smithy::Strike(bool confirmed) {
  const Tray& tray = Current();
  const Readout shown =
      Describe(Service<session::SyncedConfig>(), open, tray,
               {.gold = Service<session::Wallet>().Manager_Coin, .imReady = imReady});
  if (!shown.canStrike || tray.burning || !imReady) return;
  if (!confirmed && AsksFirst(open, tray)) {
    cSmithyPanel->Show();
    return;
  }
  cSmithyPanel->Hide();
  GetObject().Part<ui::Button>(Parts(open).upgrade).SetInteractable(false);
  Blockpanel->Show();
  imReady = false;
  Send(open);
  if (open == Craft::Convert) ClearTab(Craft::Convert);
}

void Smithy::Send(Craft craft) {
  const Tray& tray = TrayOf(craft);
  const auto emit = [&](const auto& info) {
    Service<NetworkClient>().Emit(Parts(craft).request, info);
  };
  switch (craft) {
    case Craft::Forge: {
      ForgeInfo info{.Elevel = tray.pieces[0]->level};
      PutPiece(info, *tray.pieces[0]);
      for (int holder = 0; holder < trayHolders; ++holder)
        PutStone(info, holder, tray.stones.at(holder));
      return emit(info);
    }
    case Craft::Fusion: {
      FusionInfo info;
      for (int holder = 0; holder < trayHolders; ++holder)
        PutStone(info, holder, tray.stones.at(holder));
      return emit(info);
    }
    case Craft::Energy: {
      EnergyInfo info{.FQty = tray.stones[0]->Quantity};
      PutPiece(info, *tray.pieces[0]);
      PutOneStone(info, *tray.stones[0]);
      return emit(info);
    }
    case Craft::Synthesis:
    case Craft::Element: {
      SynInfo info;
      PutPiece(info, *tray.pieces[0]);
      PutOneStone(info, *tray.stones[0]);
      return emit(info);
    }
    case Craft::Convert: {
      SynInfo first, second;
      PutPiece(first, *tray.pieces[0]);
      PutPiece(second, *tray.pieces[1]);
      return emit(ConvertInfo{first.ETypeClass, first.EEquip, first.ESlot, first.EIDx,
                              second.ETypeClass, second.EEquip, second.ESlot, second.EIDx});
    }
  }
}

void Smithy::TakeResult(const net::Json& data, CraftResult (*read)(Inventory&, const net::Json&)) {
  // Whatever the reply holds, the screen must not stay blocked.
  Blockpanel->Hide();
  imReady = true;
  const CraftResult result = read(Owner().inventory, data);
  imReady = false;
  Owner().ReloadIcon();
  if (result.Forger == Craft::Convert) {
    Tray& tray = At(trays, Number(Craft::Convert));
    for (std::size_t piece = 0; piece < tray.pieces.size() && piece < result.pieces.size();
         ++piece) {
      tray.pieces.at(piece) = result.pieces.at(piece);
    }
  }
  Start(Result(result.Forger, result));
  RedrawList();
}

Routine Smithy::Result(Craft craft, CraftResult result) {
  const Tab& tab = Parts(craft);
  Tray& tray = At(trays, Number(craft));
  const std::optional<int> rolled =
      tray.stones[0] ? std::optional(tray.stones[0]->CombineLvl) : std::nullopt;
  tray.burning = true;
  if (craft == open) Refresh();
  std::vector<Ref<Object>> effects;
  if (craft != Craft::Convert) {
    for (std::size_t holder = 0; holder < tab.stones.size(); ++holder) {
      if (tray.stones.at(holder)) effects.emplace_back(Effect(tab.stones.at(holder), "fire"));
    }
    anvil->Get<Animator>().PlayFromStart("Strike");
    Service<Audio>().Play("items/smithy/fire");
    co_await Seconds(fireSeconds);
  }
  for (const Ref<Object>& effect : effects) {
    if (effect) effect->Destroy();
  }
  effects.clear();

  if (craft != Craft::Convert) ClearTab(craft);
  const bool takesPiece = craft != Craft::Fusion && craft != Craft::Convert;
  if (takesPiece && !result.pieces.empty()) tray.pieces[0] = result.pieces.front();
  if (craft == Craft::Synthesis) tray.rolledLine = rolled;
  for (const char* holder : craft == Craft::Fusion ? std::array{tab.made, ""} : tab.pieces) {
    if (*holder != '\0') effects.emplace_back(Effect(holder, "sparks"));
  }
  Service<Audio>().Play("items/smithy/hammer");
  tray.burning = false;
  if (craft == open) {
    Refresh();
    RedrawList();
  }
  co_await Seconds(blastSeconds);
  for (const Ref<Object>& effect : effects) {
    if (effect) effect->Destroy();
  }

  if (craft == Craft::Fusion && result.YSuccess == 1 && !result.pieces.empty()) {
    tray.made = result.pieces.front();
    tray.made->Quantity = 1;
  }
  if (result.YSuccess == 1 || result.YSuccess == 0) {
    Start(Pop(result.YSuccess == 1));
  }
  imReady = true;
  if (craft == open) Refresh();
}

Routine Smithy::Pop(bool success) {
  Ref<Object> notice = SuccessPop;
  if (!success) notice = FailedPop;
  Service<Audio>().Play(success ? "items/smithy/success" : "items/smithy/failure");
  notice->Show();
  notice->Get<Animator>().PlayFromStart("Pop");
  co_await Seconds(noticeSeconds);
  if (notice) notice->Hide();
}

Object& Smithy::Effect(std::string_view holder, std::string_view effect) {
  return GetObject().Part<ui::Widget>(holder).Append(fmt::format("items/smithy/{}", effect));
}

void Smithy::Refused(std::string_view text) {
  Blockpanel->Hide();
  imReady = true;
  if (!SmithyPanel->Shown()) return;
  if (!text.empty()) ErrorText->Flash(std::string(text));
  Refresh();
}

}  // namespace craterwind::items
