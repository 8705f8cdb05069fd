// The lobby's two message lines: one for passing refusals and one for the state of the connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/text.h"

namespace craterwind::battle_server {

// Lives on the line's panel, which holds the label "messageText".
class MessageMenu : public Behaviour {
 public:
  // Replaces the message before it. `opacity` is that of the panel behind the text.
  void ShowTimedMessage(const std::string& text, Color color, float duration,
                        std::optional<std::uint8_t> opacity = {});
  void StartPersistentText(const std::string& text, Color color);
  void StartPersistentText() { StartPersistentText(originalText, originalColor); }
  void EndPersistentText() { Hide(); }
  // What the line goes back to after a timed message.
  void SetOriginalText(const std::string& text, Color color);

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void SetToOriginals();

  Bound<ui::Text> label{this, "messageText"};
  bool persistent = false;  // stays shown after a timed message
  std::string originalText;
  Color originalColor;
  std::uint8_t defaultBackgroundOpacity = 255;
  RoutineHandle runningMessage;
};

class MessagesCanvas : public Behaviour {
 public:
  static constexpr Color BRIGHT_ORANGE = Color::Rgb(0xFF994D);

  Bound<MessageMenu> InfoMessages{this, "infoMessages"};
  Bound<MessageMenu> FullMessages{this, "fullMessages"};

  // A refusal by the battle server; an empty one shows nothing.
  void ShowRefusal(const std::string& reason);
  // What a form found wrong before it sent anything.
  void ShowMistake(const std::string& reason);

 private:
  void OnCreate() override;
  void ShowWaiting();
  void ShowVersionResult(bool pass);

  bool outOfDate = false;
};

}  // namespace craterwind::battle_server
