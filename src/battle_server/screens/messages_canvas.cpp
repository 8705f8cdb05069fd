/*
 * Drives two message lines from the lobby's signals. A timed message replaces the text, then a
 * timer restores the original text and colour and hides the line unless it is persistent.
 * Persistent text stays until it is replaced or ended. MessagesCanvas uses the first kind for
 * refusals and mistakes, the second for the connection.
 */
#include "battle_server/screens/messages_canvas.h"

#include "battle_server/lobby_client.h"
#include "engine/scene/element.h"

namespace craterwind::battle_server {
namespace {

constexpr Color red = Color::Rgb(0xFF0000);
constexpr float messageSeconds = 3;

}  // namespace

void MessageMenu::Read(Attributes& xml) { xml.Read("persistent", persistent); }

void MessageMenu::OnCreate() {
  // Taken before any message changes them, since ShowTimedMessage falls back on this opacity and
  // SetToOriginals on the text and colour.
  defaultBackgroundOpacity = GetObject().Get<ui::Widget>().tint.a;
  originalText = label->GetText();
  originalColor = label->lettering.color;
}

void MessageMenu::ShowTimedMessage(const std::string& text, Color color, float duration,
                                   std::optional<std::uint8_t> opacity) {
  // The old timer would cut the new message short: with two messages of 3 seconds, the second sent
  // 2 seconds after the first, it would vanish after 1.
  runningMessage.Stop();
  GetObject().Get<ui::Widget>().tint.a = opacity.value_or(defaultBackgroundOpacity);
  StartPersistentText(text, color);
  runningMessage = After(duration, [this] {
    SetToOriginals();
    Show(persistent);
  });
}

void MessageMenu::StartPersistentText(const std::string& text, Color color) {
  label->SetText(text);
  label->SetColor(color);
  Show();
}

void MessageMenu::SetOriginalText(const std::string& text, Color color) {
  originalText = text;
  originalColor = color;
  // During a timed message the new text is only stored; the timer's end puts it on the label.
  if (!runningMessage.Running()) SetToOriginals();
}

void MessageMenu::SetToOriginals() {
  label->SetText(originalText);
  label->SetColor(originalColor);
}

void MessagesCanvas::OnCreate() {
  auto& lobby = Service<LobbyClient>();
  lobby.OnLocalPlayerUpdated.Connect(this, [this](const Member& player) {
    // An empty reference means that there is no local player now, so the line goes back to
    // waiting.
    if (!player) ShowWaiting();
  });
  lobby.versionChecked.Connect(this, &MessagesCanvas::ShowVersionResult);
  lobby.signInFailed.Connect(this, &MessagesCanvas::ShowRefusal);
  lobby.roomStatus.Connect(this, [this](const RoomStatus& s) { ShowRefusal(s.failedReason); });
  InfoMessages->Hide();
  ShowWaiting();
}

void MessagesCanvas::ShowRefusal(const std::string& reason) {
  if (!reason.empty()) InfoMessages->ShowTimedMessage(reason, red, messageSeconds);
}

void MessagesCanvas::ShowMistake(const std::string& reason) {
  InfoMessages->ShowTimedMessage(reason, BRIGHT_ORANGE, messageSeconds);
}

// An outdated client is disconnected; the reason must outlast that.
void MessagesCanvas::ShowWaiting() {
  if (outOfDate) return;
  FullMessages->StartPersistentText("Waiting for connection to server.", palette::white);
}

void MessagesCanvas::ShowVersionResult(bool pass) {
  // Stored before the text is chosen, and on a pass too, so that a later loss of connection shows
  // the waiting text again.
  outOfDate = !pass;
  if (pass) {
    FullMessages->EndPersistentText();
  } else {
    FullMessages->StartPersistentText("Your executable is out of date. Please update.", red);
  }
}

}  // namespace craterwind::battle_server
