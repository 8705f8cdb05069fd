// Checks that a name reads where it is shown: whole, or cut with an ellipsis only where that is
// meant, and drawn at least 12 pixels tall at 1280x720, where a window's unit is a pixel.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "tests/support/journey.h"

namespace craterwind::test {

// Whole, and at least `smallest` pixels tall as the last frame drew it at 1280x720: the size that a
// text was shrunk to is in its own units, which a plate's canvas and the camera scale.
inline void ExpectWhole(const ui::Text& text, std::string_view where, float smallest = 12) {
  EXPECT_FALSE(text.IsCut()) << where << " reads " << text.GetText();
  EXPECT_GE(text.DrawnSize(), smallest) << where << " reads " << text.GetText();
}

// Every text shown with one of the names in it, on the screens and on the plates in the world,
// after a frame drawn at 1280x720; and at least one of them for each name. Those with an id of
// `mayCut` stand on a row too narrow for the name, and may end in an ellipsis.
inline void ExpectNamesWhole(Client& client, const std::vector<std::string>& names,
                             std::string_view where,
                             const std::vector<std::string_view>& mayCut = {}) {
  client.DrawnLines();
  std::vector<int> found(names.size());
  for (const auto& scene : client.GetRuntime().GetWorld().Scenes()) {
    for (const Object* root : scene->Roots()) {
      for (const ui::Text* text : root->FindAllBelow<ui::Text>()) {
        if (!text->Awake() || text->DrawnSize() == 0) continue;
        for (std::size_t n = 0; n < names.size(); ++n) {
          if (text->GetText().find(names[n]) == std::string::npos) continue;
          ++found[n];
          const std::string path = fmt::format("{}: {}", where, text->GetObject().Path());
          if (std::ranges::find(mayCut, text->GetObject().Id()) == mayCut.end()) {
            ExpectWhole(*text, path);
          } else {
            EXPECT_GE(text->DrawnSize(), 12) << path;
          }
        }
      }
    }
  }
  for (std::size_t n = 0; n < names.size(); ++n) {
    EXPECT_GT(found[n], 0) << where << " shows no " << names[n];
  }
}

}  // namespace craterwind::test
