/*
 * Gives checked access to a character's pieces by class, and tests whether a worn piece and its
 * partner share an element.
 */
#include "items/model/outfit.h"

#include "engine/core/error.h"
#include "session/names.h"

namespace craterwind::items {
namespace {

int IndexOf(Kind kind) {
  if (!IsClass(kind)) Fail("{} is no equipment class", Number(kind));
  return Number(kind);
}

}  // namespace

Item& Outfit::operator[](Kind kind) { return At(pieces, IndexOf(kind)); }

const Item& Outfit::operator[](Kind kind) const { return At(pieces, IndexOf(kind)); }

bool Outfit::ElementActivated(Kind kind) const {
  const auto partner = static_cast<Kind>(AtOr(session::ElementActvatedClass, Number(kind)));
  if (partner == Kind::None) return false;
  const Item& piece = (*this)[kind];
  // Pieces without an element both hold 0, so equality alone would count them as a match.
  return piece.Worn() && piece.Element > 0 && piece.Element == (*this)[partner].Element;
}

}  // namespace craterwind::items
