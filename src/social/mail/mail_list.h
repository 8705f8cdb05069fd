// The letters of the mailbox as the inbox sends them, and what each kind shows.
#pragma once

#include <string>

#include "items/model/item.h"
#include "session/mail_kind.h"

namespace craterwind::social {

// One row of "/mail/inbox". The attachment's fields are text.
struct MailList {
  std::string _id, Owner;
  int ActionType = 0, Prize = 0, PrizeType = 0, DateExp = 0, Status = 0;
  std::string TypeClass, EquipmenId, Quantity, level, levelExp, EnergyLvl, EnergyExp, Synthesis1,
      SynthesisValue1, Synthesis2, SynthesisValue2, Synthesis3, SynthesisValue3, Synthesis4,
      SynthesisValue4, Synthesis5, SynthesisValue5, Element, ElementLevel, Bound,
      ItemId;  // the colour of dyed hair or a dyed cape, which an older backend does not send
  CRATERWIND_KEYS(_id, Owner, ActionType, Prize, PrizeType, DateExp, Status, TypeClass, EquipmenId,
                  Quantity, level, levelExp, EnergyLvl, EnergyExp, Synthesis1, SynthesisValue1,
                  Synthesis2, SynthesisValue2, Synthesis3, SynthesisValue3, Synthesis4,
                  SynthesisValue4, Synthesis5, SynthesisValue5, Element, ElementLevel, Bound,
                  ItemId);
};

// The payload of "ClaimInbox".
struct InboxData {
  std::string IdList;
  int ActionType = 0;
  CRATERWIND_KEYS(IdList, ActionType);
};

// How a row of each kind looks: its logo's colour and icon, and the currency of an amount.
struct MailLook {
  std::string_view color;
  std::string_view icon;
  std::string_view currency;  // "" unless the kind carries an amount
};
// A plain look for a number that names no kind.
MailLook LookOf(int actionType);
// The icon of a letter's PrizeType; a gift for one that names no currency.
std::string_view CurrencyIcon(int prizeType);
// The message of a gift that brings an amount of a PrizeType instead of an item; "" for one that
// names no currency.
std::string_view AmountGiftWords(int prizeType);

}  // namespace craterwind::social
