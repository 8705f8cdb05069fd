/*
 * Turns one chat line into a list row, in a detailed form for a pane and a compact one for the
 * small view. Both forms go through one helper that makes room before it appends, so a list never
 * grows past its limit here.
 */
#include "social/chat/chat_rows.h"

#include "session/tiers.h"

namespace craterwind::social {
namespace {

// The enumerator's number picks the colour, so renumbering LineType recolours the chat.
Color ColorOf(LineType type) { return session::ChatColor(static_cast<int>(type)); }

// An alert stands out in the colour of private lines, whatever its channel.
Color MessageColor(const ChatLine& line) {
  return ColorOf(line.ownerName == "Alert" ? LineType::Private : line.type);
}

// With a limit of 50, the 51st line pushes out the first. The limit must be at least 1, as an
// empty list has no front row.
Object& AddRow(ui::Scroll& list, std::string_view templateName, int limit) {
  const std::vector<Object*>& rows = list.GetObject().Children();
  if (std::ssize(rows) >= limit) {
    // Taken out at once: several lines may come before the frame's end destroys it.
    Object& oldest = *rows.front();
    oldest.Hide();
    oldest.SetParent(nullptr);
    // Goes through the reference taken earlier: once detached, this row is no longer the list's
    // front.
    oldest.Destroy();
  }
  return list.Append(templateName);
}

}  // namespace

ui::Button* AddPaneRow(ui::Scroll& pane, const ChatLine& line, int limit) {
  if (line.type == LineType::GuildNotice || line.type == LineType::GuildOther) {
    auto& TxtMsg = AddRow(pane, "social/chat/notice_row", limit).Get<ui::Text>();
    if (line.type == LineType::GuildNotice) {
      TxtMsg.SetText(line.message);
      TxtMsg.SetColor(MessageColor(line));
    }
    return nullptr;
  }
  Object& row = AddRow(pane, "social/chat/row", limit);
  auto& NameTxt = row.Part<ui::Text>("NameTxt");
  NameTxt.SetText(line.ownerName + " : ");
  NameTxt.SetColor(RouteOf(line.type).nameColor);
  row.Part<ui::Text>("MsgTxt").SetText(line.message);
  row.Part<ui::Text>("TimeTxt").SetText(line.time);
  return &row.Get<ui::Button>();
}

void AddSmallRow(ui::Scroll& view, const ChatLine& line, int limit) {
  Object& row = AddRow(view, "social/chat/small_row", limit);
  auto& LabelTxt = row.Part<ui::Text>("LabelTxt");
  LabelTxt.SetText(std::string(RouteOf(line.type).label));
  LabelTxt.SetColor(ColorOf(line.type));
  row.Part<ui::Text>("NameTxt").SetText(line.ownerName + " : ");
  auto& MsgTxt = row.Part<ui::Text>("MsgTxt");
  MsgTxt.SetText(line.message);
  // An "Alert" keeps its channel's colour on the label; only the message takes the private one.
  MsgTxt.SetColor(MessageColor(line));
}

}  // namespace craterwind::social
