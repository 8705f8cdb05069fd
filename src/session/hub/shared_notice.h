// The one timed notice that any screen may show, over everything, in any scene.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/scene/behaviour.h"

namespace craterwind::session {

// The "Color" of an "ErrorData".
enum class NoticeColor { Refusal, Success };

// A service.
class SharedNotice : public Tracked {
 public:
  explicit SharedNotice(Runtime& runtime);

  void ErrorProfile(std::string text, NoticeColor colorType);
  // For a screen that is blocked until the backend answers.
  Signal<> shown;

 private:
  Runtime& runtime;
  Ref<Object> screen;
};

}  // namespace craterwind::session
