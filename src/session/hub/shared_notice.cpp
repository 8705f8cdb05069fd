#include "session/hub/shared_notice.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/ui/notice.h"
#include "session/hub/request_lock.h"
#include "session/hub/shared_refusals.h"
#include "session/network_client.h"

namespace craterwind::session {
SharedNotice::SharedNotice(Runtime& runtime) : runtime(runtime) {
  // A notice that came just before the scene changed, as a battle's as its loot screen opens,
  // would stand where the last scene kept clear, over what the new one shows there.
  runtime.GetWorld().sceneLoaded.Connect(this, [this](Scene&) {
    if (screen) Place(screen->Part<ui::Notice>("sharedNotice"));
  });
  runtime.Service<NetworkClient>().On("ErrorData", this, [this](const net::Json& data) {
    const auto told = static_cast<NoticeColor>(data.Int("Color"));
    std::string text = data.Text("Error");
    if (const net::Json* unasked = data.Find("Unasked");
        unasked != nullptr && unasked->AsInt().value_or(0) != 0) {
      Flash(std::move(text), told);
      return news.Emit();
    }
    Prune();
    const std::int64_t oldest = Oldest();
    // It answers the oldest request out: a debt here only when that is the debt's request.
    if (!owed.empty() &&
        (told == NoticeColor::Refusal ? owed.front().number == oldest : owed.front().successToo)) {
      const Debt debt = owed.front();
      owed.erase(owed.begin());
      if (told == NoticeColor::Refusal && (debt.goneOn || !debt.panel->Shown())) {
        return Tell(told, true, oldest);
      }
    }
    Show(std::move(text), told, true, oldest);
  });
}

void SharedNotice::Track(RequestLock& lock) {
  std::erase_if(locks, [](const Ref<RequestLock>& tracked) { return !tracked; });
  locks.emplace_back(lock);
}

std::int64_t SharedNotice::Oldest() {
  std::int64_t oldest = runtime.Service<SharedRefusals>().OldestOwed();
  const auto older = [&oldest](std::int64_t number) {
    if (number != 0 && (oldest == 0 || number < oldest)) oldest = number;
  };
  if (!owed.empty()) older(owed.front().number);
  // A lock that still waits for a request sent on a link that has dropped since waits for nothing.
  const int connection = runtime.Service<NetworkClient>().Connections();
  for (const Ref<RequestLock>& lock : locks) {
    if (lock && lock->Held() && !lock->Asked().empty() && lock->AskedOn() == connection) {
      older(lock->AskedNumber());
    }
  }
  return oldest;
}

void SharedNotice::Tell(NoticeColor told, bool answer, std::int64_t oldest) {
  color = told;
  fromBackend = answer;
  oldestOut = oldest;
  shown.Emit();
}

void SharedNotice::Owed(RequestLock& lock, Object& panel, bool successToo) {
  // The lock asks anew and keeps only its latest connection: the debt keeps its own.
  owed.push_back({.lock = lock,
                  .panel = panel,
                  .number = lock.AskedNumber(),
                  .connection = lock.AskedOn(),
                  .successToo = successToo});
}

// A lock that gave up twice owes twice, and the success answers the first of the two.
void SharedNotice::Answered(const RequestLock& lock) {
  const auto debt =
      std::ranges::find(owed, &lock, [](const Debt& debt) { return debt.lock.Get(); });
  if (debt != owed.end()) owed.erase(debt);
}

void SharedNotice::GoneOn(const RequestLock& lock) {
  for (Debt& debt : owed) {
    if (debt.lock.Get() == &lock) debt.goneOn = true;
  }
}

void SharedNotice::Prune() {
  const int connection = runtime.Service<NetworkClient>().Connections();
  std::erase_if(owed, [connection](const Debt& debt) {
    return !debt.lock || !debt.panel || (!debt.lock->GaveUp() && !debt.goneOn) ||
           debt.connection != connection;
  });
}

void SharedNotice::ErrorProfile(std::string text, NoticeColor colorType) {
  Prune();
  Show(std::move(text), colorType, false, Oldest());
}

void SharedNotice::Show(std::string text, NoticeColor colorType, bool answer, std::int64_t oldest) {
  Tell(colorType, answer, oldest);
  Flash(std::move(text), colorType);
}

void SharedNotice::Flash(std::string text, NoticeColor colorType) {
  constexpr float seconds = 2;
  if (!screen) {
    screen = runtime.GetWorld().Instantiate("session/hub/shared_notice");
    screen->Persist();
    usual = screen->Part<ui::Notice>("sharedNotice").layout;
  }
  auto& notice = screen->Part<ui::Notice>("sharedNotice");
  Place(notice);
  notice.SetBackground(colorType == NoticeColor::Success ? "ui/plate?main=#2F7D3A&edge=gold"
                                                         : "ui/plate?main=#A8322A&edge=gold");
  notice.Flash(std::move(text), seconds);
}

void SharedNotice::Place(ui::Notice& notice) const {
  const Ref<Object> place = runtime.GetWorld().FindByName("sharedNoticePlace");
  const ui::Widget* widget = place ? place->Find<ui::Widget>() : nullptr;
  const ui::Layout& at = widget != nullptr ? widget->layout : usual;
  // Over a window the notice stands on its title.
  notice.Stand(at.anchor, at.offset);
  // There it stands where the chat's banners stand on a narrower screen, as a feature screen's
  // own notice does, and holds them as that one does.
  notice.GetObject().tag = notice.StandsOver() ? "HoldsBanners" : "";
}

}  // namespace craterwind::session
