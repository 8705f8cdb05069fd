// The smithy's side of a request: sending it, and playing its result.
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/device/audio.h"
#include "items/smithy/smithy.h"
#include "items/smithy/smithy_payloads.h"
#include "session/hub/shared_notice.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"
#include "session/synced_config.h"
#include "session/wallet.h"

namespace craterwind::items {
namespace {

constexpr float fireSeconds = 1;
constexpr float blastSeconds = 0.5f;
constexpr float noticeSeconds = 1;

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
  bagAwaited = false;
  imReady = false;
  Send(open);
  if (open == Craft::Convert) ClearTab(Craft::Convert);
}

void Smithy::Send(Craft craft) {
  const Tray& tray = TrayOf(craft);
  const auto emit = [&](const auto& info) { Blockpanel->Ask(Parts(craft).request, info); };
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
  // Whatever the reply holds, the screen must not stay blocked; but a strike given up on may find
  // the lock waiting for the strike asked since, whose answer is to come.
  const bool late = Service<session::SharedRefusals>().Answered(*Blockpanel, Strikes());
  if (!late || !Blockpanel->Held()) Blockpanel->Release();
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
  Start(Result(result.Forger, result, late));
  RedrawList();
}

Routine Smithy::Result(Craft craft, CraftResult result, bool late) {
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
  // Nor does the hammer ring over the town.
  if (SmithyPanel->Shown()) Service<Audio>().Play("items/smithy/hammer");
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
  // A player who has left the smithy meanwhile hears no notice over the town.
  if ((result.YSuccess == 1 || result.YSuccess == 0) && SmithyPanel->Shown()) {
    Start(Pop(result.YSuccess == 1));
  }
  // Nor does a late strike's end take work while the strike asked since is out.
  if (!late || !StrikeOut()) imReady = true;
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

bool Smithy::StrikeOut() const {
  return Blockpanel->Held() && std::ranges::find(Strikes(), Blockpanel->Asked()) != Strikes().end();
}

bool Smithy::NoticeLeavesStrikeOut() const {
  if (std::ranges::find(Strikes(), Blockpanel->Asked()) == Strikes().end()) return false;
  // A strike's success is its own event, never a notice: a green one is the late answer of a
  // request given up on before it, as a proposal's.
  return !Service<session::SharedNotice>().Refuses(Blockpanel->AskedNumber());
}

// A list that the bag has not come for offers to ask again where its items would stand.
void Smithy::GaveUp() {
  imReady = true;
  if (!SmithyPanel->Shown()) return;
  Refresh();
  if (!Service<session::MenuHub>().AlreadyBagdata) smithyAgain->Offer();
}

void Smithy::Refused(std::string_view text, bool late) {
  // Given up on, the strike may find the lock waiting for the strike asked since.
  if (!late || !Blockpanel->Held()) {
    Blockpanel->Release();
    imReady = true;
  }
  if (!SmithyPanel->Shown()) return;
  if (!text.empty()) ErrorText->Flash(std::string(text));
  Refresh();
}

}  // namespace craterwind::items
