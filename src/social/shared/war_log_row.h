// One row of a guild's land-war log: who attacked, occupied, conquered or defended which land.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/text.h"
#include "net/record.h"

namespace craterwind::social {

struct Loglist {
  int ltype = 0;  // the kind of entry, 0 to 3
  std::string attackId, attackName, ownerId, ownerName;
  int landId = 0;
  CRATERWIND_KEYS(ltype, attackId, attackName, ownerId, ownerName, landId);
};

// The three texts of the row, and which of the row's five colours each is drawn in.
struct LogLine {
  std::array<std::string, 3> texts;
  std::array<int, 3> colors{};
};
// None for a kind that the log does not know.
std::optional<LogLine> LogLineOf(const Loglist& entry, std::string_view landName);

// The template "social/log_row".
class LogList : public Behaviour {
 public:
  Loglist entry;

  // An unknown kind leaves the row as it was.
  void LoadStart();

 private:
  Bound<ui::Text> Text1{this, "Text1"};
  Bound<ui::Text> Text2{this, "Text2"};
  Bound<ui::Text> Text3{this, "Text3"};
};

}  // namespace craterwind::social
