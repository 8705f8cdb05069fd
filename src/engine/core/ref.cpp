/*
 * Creates and frees the mark that a target and its handles count together.
 */
#include "engine/core/ref.h"

#include "engine/core/error.h"

namespace craterwind::inline engine::detail {

Lifeline Lifeline::Start() {
  Lifeline lifeline;
  // A new mark already counts this holder.
  lifeline.mark = new Mark;
  return lifeline;
}

void Lifeline::Release() noexcept {
  if (--mark->holders == 0) delete mark;
}

void FailEmptyRef() { throw Error("an empty handle was used"); }

}  // namespace craterwind::inline engine::detail
