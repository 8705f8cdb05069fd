// The chat window. The first one made outlives every scene until the log-out, rows and all.
#pragma once

#include <string>

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/notice.h"
#include "engine/ui/scroll.h"
#include "net/json.h"
#include "session/hub/chat_window.h"
#include "social/chat/banner_queue.h"

namespace craterwind::social {

class ChatManager : public session::ChatWindow {
 public:
  void ShowChat() override;
  void CloseChat() override { ChatPanel->Hide(); }
  void hideSmallChat() override { FoldSmallChat(true); }
  void showSmallChat() override { FoldSmallChat(false); }
  void CheckStat() override;

  // Makes that character the private target and offers what can be done with it.
  void ShowOption(std::string name, std::string cid);
  void PersonalMessage();

 private:
  void OnCreate() override;
  void BindControls();
  // The small chat and the banners, where the town or a battle has room for them.
  void Dock() const;
  void FoldSmallChat(bool fold);
  void ShowUnread() const;

  void ChoosePane(Pane pane);
  void ShowPane(Pane pane);
  void ChangeDrop(int value) { msgDrop->Set(value); }
  void DropDownChange(int channel);
  void ShowTrumpets();
  void ChooseTarget(std::string name, std::string cid);
  void MessageOption();
  void ViewProfile();
  void HideOption() { HiddenOption->Hide(); }

  void SendChat();
  Routine Countdown();
  void Receive(const net::Json& data);
  void DisplayeChat(const ChatLine& line);
  void AddToPane(Pane pane, const ChatLine& line);
  void ErrorChat(const net::Json& data);

  Bound<Object> ChatPanel{this, "ChatPanel"};
  Bound<Object> HiddenOption{this, "HiddenOption"};
  Bound<Object> SmallChatView{this, "SmallChatView"};
  Bound<ui::Scroll> ChatContentSmall{this, "ChatContentSmall"};
  Bound<ui::Button> ShowChatBtn{this, "ShowChatBtn"};
  Bound<ui::Dropdown> msgDrop{this, "msgDrop"};
  Bound<ui::InputField> MsgTmp{this, "MsgTmp"};
  Bound<ui::Button> SendBtn{this, "SendBtn"};
  Bound<ui::Text> SndLabel{this, "SndLabel"};
  Bound<ui::Notice> ErrorNote{this, "ErrorNote"};
  Bound<BannerQueue> trumpetBanners{this, "ChatTrumpetPosition"};
  Bound<BannerQueue> systemBanners{this, "SystemTrumpetPosition"};

  int UnreadMsg = 0;  // since the panel was last opened, also while it is open
  std::string NameTomsg, IdTomsg;
  // The sender whom the option menu names. A whisper that comes while it is open makes its own
  // sender the target, yet the menu's buttons still act on the one it names.
  std::string optionName, optionCid;
};

}  // namespace craterwind::social
