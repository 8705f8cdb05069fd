#include "session/hub/shared_notice.h"

#include "engine/scene/world.h"
#include "engine/ui/notice.h"
#include "session/network_client.h"

namespace craterwind::session {

SharedNotice::SharedNotice(Runtime& runtime) : runtime(runtime) {
  runtime.Service<NetworkClient>().On("ErrorData", this, [this](const net::Json& data) {
    ErrorProfile(data.Text("Error"), static_cast<NoticeColor>(data.Int("Color")));
  });
}

void SharedNotice::ErrorProfile(std::string text, NoticeColor colorType) {
  constexpr float seconds = 2;
  shown.Emit();
  if (!screen) {
    screen = runtime.GetWorld().Instantiate("session/hub/shared_notice");
    screen->Persist();
  }
  auto& notice = screen->Part<ui::Notice>("sharedNotice");
  notice.SetBackground(colorType == NoticeColor::Success ? "ui/plate?main=#2F7D3A&edge=gold"
                                                         : "ui/plate?main=#A8322A&edge=gold");
  notice.Flash(std::move(text), seconds);
}

}  // namespace craterwind::session
