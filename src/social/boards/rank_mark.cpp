/*
 * Shows either the medal or the numbered plate and hides the other each time, so a mark can be
 * shown again with another rank.
 */
#include "social/boards/rank_mark.h"

#include <array>

namespace craterwind::social {
namespace {

constexpr std::array<std::string_view, medalPlaces> medals{"social/medal?main=gold",
                                                           "social/medal?main=#C9CEDB&ribbon=blue",
                                                           "social/medal?main=#D9894A&ribbon=leaf"};

}  // namespace

void RankMark::Show(int rank) {
  const bool medalled = rank >= 1 && rank <= medalPlaces;
  medal->GetObject().Show(medalled);
  plain->Show(!medalled);
  if (medalled) {
    // Ranks count from 1, the array from 0: rank 3 takes medals[2].
    medal->SetPicture(At(medals, rank - 1));
  } else {
    RankTxt->SetText(std::to_string(rank));
  }
}

}  // namespace craterwind::social
