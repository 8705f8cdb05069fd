// Names as long as character creation allows, where they are shown: whole, and large enough to
// read at 1280x720, where a window's unit is a pixel.
#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "session/hub/menu_hub.h"
#include "session/network_client.h"
#include "socket_modes/camp/player_manager_mp.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

// Fourteen of the widest letter, the longest name that creation takes.
const std::string widest(14, 'W');

void Hear(Client& client, int type, const std::string& message) {
  client.Service<session::NetworkClient>().Raise("SendChat",
                                                 net::Json::Object({{"dataChat", message},
                                                                    {"dataOwner", widest},
                                                                    {"dataOwnerId", "99"},
                                                                    {"dataOwnerCid", "99"},
                                                                    {"dataType", type},
                                                                    {"dataTime", "12:00"}}));
}

void ExpectWhole(const ui::Text& text, std::string_view where, float smallest = 12) {
  EXPECT_FALSE(text.IsCut()) << where << " reads " << text.GetText();
  EXPECT_GE(text.ShownSize(), smallest) << where;
}

TEST(LongNames, TheChatShowsALongSenderWholeInItsBannerAndItsPrivatePicker) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.Wait(6);  // past the crier's greeting

  // A world line of the longest, in wide letters.
  Hear(ada, 3, std::string(120, 'W'));
  ada.Wait(0.5f);
  Object& banner = ada.Service<session::MenuHub>().chat->GetObject().Part("ChatTrumpetPosition");
  ASSERT_EQ(banner.Children().size(), 1);
  ada.ShotEverySize("chat/banner_long_name");
  // Beside a message of 21, a name at the smallest size that a shrink allows reads as a footnote.
  ExpectWhole(banner.Children().front()->Part<ui::Text>("NameTxt"), "the banner's sender", 16);

  game.Wait(6);
  ada.Tap("openChat");
  Hear(ada, 0, "Good day");
  ada.Tap("pane0/Good day");
  ada.Tap("Private Message");
  ada.ShotEverySize("chat/private_long_name");
  ui::Dropdown& picker = ada.Find<ui::Dropdown>("msgDrop");
  EXPECT_EQ(picker.Label(), widest);
  ExpectWhole(picker.GetObject().Part<ui::Text>("(label)"), "the private target");
}

TEST(LongNames, TheTownsPlateShowsALongNameWhole) {
  Journey game;
  Client& ada = game.NewPlayer(widest);
  Object& walker = ada.Service<session::MenuHub>().ownAvatar->GetObject();
  Object& plate = *walker.Get<socket_modes::PlayerManagerMP>().Plate();
  ada.Shot("town/long_name");
  ExpectWhole(plate.Part<ui::Text>("CharNameTMP"), "the own plate");
}

}  // namespace
}  // namespace craterwind::test
