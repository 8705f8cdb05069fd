// The smithy's requests, with their fields in the order in which they go out.
#pragma once

#include "items/model/item.h"

namespace craterwind::items {

// A worn piece goes out with ESlot 0. An empty holder keeps its four zeros: stones in holders 0
// and 2 fill only the fields ending in 1 and 3.
struct ForgeInfo {
  int ETypeClass = 0, EEquip = 0, ESlot = 0, EIDx = 0, Elevel = 0;
  int FTypeClass1 = 0, FSlot1 = 0, FIDx1 = 0, Flevel1 = 0;
  int FTypeClass2 = 0, FSlot2 = 0, FIDx2 = 0, Flevel2 = 0;
  int FTypeClass3 = 0, FSlot3 = 0, FIDx3 = 0, Flevel3 = 0;
  int FTypeClass4 = 0, FSlot4 = 0, FIDx4 = 0, Flevel4 = 0;
  CRATERWIND_KEYS(ETypeClass, EEquip, ESlot, EIDx, Elevel, FTypeClass1, FSlot1, FIDx1, Flevel1,
                  FTypeClass2, FSlot2, FIDx2, Flevel2, FTypeClass3, FSlot3, FIDx3, Flevel3,
                  FTypeClass4, FSlot4, FIDx4, Flevel4);
};

// The stone fields must keep the names they have in ForgeInfo, because PutStone fills either
// struct through pointers to them.
struct FusionInfo {
  int FTypeClass1 = 0, FSlot1 = 0, FIDx1 = 0, Flevel1 = 0;
  int FTypeClass2 = 0, FSlot2 = 0, FIDx2 = 0, Flevel2 = 0;
  int FTypeClass3 = 0, FSlot3 = 0, FIDx3 = 0, Flevel3 = 0;
  int FTypeClass4 = 0, FSlot4 = 0, FIDx4 = 0, Flevel4 = 0;
  CRATERWIND_KEYS(FTypeClass1, FSlot1, FIDx1, Flevel1, FTypeClass2, FSlot2, FIDx2, Flevel2,
                  FTypeClass3, FSlot3, FIDx3, Flevel3, FTypeClass4, FSlot4, FIDx4, Flevel4);
};

// For "SynRoll" and "Element".
struct SynInfo {
  // Send also gathers each of Convert's two pieces in one of these, leaving the stone fields
  // unused.
  int ETypeClass = 0, EEquip = 0, ESlot = 0, EIDx = 0;
  int FTypeClass = 0, FSlot = 0, FIDx = 0, Flevel = 0;
  CRATERWIND_KEYS(ETypeClass, EEquip, ESlot, EIDx, FTypeClass, FSlot, FIDx, Flevel);
};

// FQty carries the number picked, since Energy burns several stones from one stack.
struct EnergyInfo {
  int ETypeClass = 0, EEquip = 0, ESlot = 0, EIDx = 0;
  int FTypeClass = 0, FSlot = 0, FIDx = 0, Flevel = 0, FQty = 0;
  CRATERWIND_KEYS(ETypeClass, EEquip, ESlot, EIDx, FTypeClass, FSlot, FIDx, Flevel, FQty);
};

// Send fills this by position, so a change in the order of the fields must be made there too.
struct ConvertInfo {
  int ETypeClass1 = 0, EEquip1 = 0, ESlot1 = 0, EIDx1 = 0;
  int ETypeClass2 = 0, EEquip2 = 0, ESlot2 = 0, EIDx2 = 0;
  CRATERWIND_KEYS(ETypeClass1, EEquip1, ESlot1, EIDx1, ETypeClass2, EEquip2, ESlot2, EIDx2);
};

}  // namespace craterwind::items
