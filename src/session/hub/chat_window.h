// What other screens may ask of the chat window.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::session {

class ChatWindow : public Behaviour {
 public:
  virtual void ShowChat() = 0;
  virtual void CloseChat() = 0;
  // Folds the small view of the latest lines into one button, and unfolds it.
  virtual void hideSmallChat() = 0;
  virtual void showSmallChat() = 0;
  // Puts the count of unread lines on a new hub's badge.
  virtual void CheckStat() = 0;
};

}  // namespace craterwind::session
