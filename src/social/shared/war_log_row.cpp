/*
 * Turns a war log entry into a row of three coloured texts: LogLineOf picks the words and colour
 * indices by the entry's type, and LoadStart puts them on the row.
 */
#include "social/shared/war_log_row.h"

#include "session/synced_config.h"

namespace craterwind::social {
namespace {

// LogLineOf refers to these by position, so a reorder recolours the rows.
constexpr std::array ColorText{palette::ink, Color::Rgb(0x9A3B1E), Color::Rgb(0xC62F22),
                               Color::Rgb(0x2F7D3A), palette::night};

}  // namespace

std::optional<LogLine> LogLineOf(const Loglist& entry, std::string_view landName) {
  // Copied because the joins below need a string, not a view.
  const std::string land(landName);
  switch (entry.ltype) {
    case 0:
      return LogLine{{entry.attackName, "attack", entry.ownerName + " (" + land + ")"}, {1, 2, 4}};
    case 1:
      return LogLine{{entry.attackName, "occupied", land + " Region"}, {1, 3, 4}};
    case 2:
      return LogLine{{entry.attackName, "Conquered", entry.ownerName + " (" + land + " Region)"},
                     {1, 3, 4}};
    // Here the owner comes first and takes colour 1, the attacker 4: colours follow the place in
    // the line, not the side.
    case 3:
      return LogLine{{entry.ownerName + " (" + land + " Region)", "Defended", entry.attackName},
                     {1, 3, 4}};
    default:
      return std::nullopt;
  }
}

void LogList::LoadStart() {
  const auto& lands = Service<session::SyncedConfig>().LandName;
  const std::optional<LogLine> line = LogLineOf(entry, AtOr(lands, entry.landId));
  // An entry of another type leaves the row's texts untouched.
  if (!line) return;
  const std::array texts{&*Text1, &*Text2, &*Text3};
  for (std::size_t at = 0; at < texts.size(); ++at) {
    texts.at(at)->SetText(line->texts.at(at));
    texts.at(at)->SetColor(At(ColorText, line->colors.at(at)));
  }
}

}  // namespace craterwind::social
