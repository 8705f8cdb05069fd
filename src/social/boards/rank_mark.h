// The mark of a place on a board: a gold, silver or bronze medal for the first three, a plate
// with the number for the others. Rows of players and of guilds show the same.
//
//   <Include template="social/rank_mark" id="rankMark"/>
//   rankMark->Show(row.rank);
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace craterwind::social {

inline constexpr int medalPlaces = 3;

class RankMark : public Behaviour {
 public:
  void Show(int rank);

 private:
  Bound<ui::Image> medal{this, "medal"};
  Bound<Object> plain{this, "plain"};
  Bound<ui::Text> RankTxt{this, "RankTxt"};
};

}  // namespace craterwind::social
