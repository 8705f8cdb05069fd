/*
 * Writes counts into the hub's badges and shows or hides them, finding each widget by its enum
 * number: Mail is "badge0" and SpendRewards "badge5", so reordering Badge would redirect the
 * counts.
 */
#include "session/hub/alarm_manager.h"

#include "engine/ui/text.h"
#include "session/hub/menu_hub.h"

namespace craterwind::session {
namespace {

ui::Text& WidgetOf(Object& hub, Badge id) {
  return hub.Part<ui::Text>(fmt::format("badge{}", static_cast<int>(id)));
}

}  // namespace

void AlarmManager::OnStart() {
  if (const Ref<ChatWindow>& chat = Service<MenuHub>().chat) chat->CheckStat();
}

void AlarmManager::Mark(Badge id, bool show) { WidgetOf(GetObject(), id).Show(show); }

void AlarmManager::Write(Badge id, int notice, bool show) {
  WidgetOf(GetObject(), id).SetText(std::to_string(notice));
  Mark(id, show);
}

}  // namespace craterwind::session
