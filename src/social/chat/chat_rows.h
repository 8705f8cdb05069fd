// Draws a chat line as a row of a pane or of the small view.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/scroll.h"
#include "social/chat/chat_line.h"

namespace craterwind::social {

// Both drop the oldest row once the list holds more than `limit`.
// Returns the button on the sender's name; null for a notice, which has none.
ui::Button* AddPaneRow(ui::Scroll& pane, const ChatLine& line, int limit);
void AddSmallRow(ui::Scroll& view, const ChatLine& line, int limit);

}  // namespace craterwind::social
