// A connected client that has signed in with a character.
#pragma once

#include <string>
#include <string_view>

#include "net/socket_server.h"
#include "practice/character.h"
#include "session/hub/shared_notice.h"

namespace craterwind::practice {

// What Player::Refuse says of a price that the wallet cannot pay, in the same words wherever it
// is asked.
inline constexpr std::string_view tooFewCoins = "Insufficient Coins";
inline constexpr std::string_view tooFewGems = "Insufficient Gems";

// Keep it by Ref, which empties after Backend::left.
class Player final : public Tracked {
 public:
  Player(net::SocketPeer& peer, Character& character)
      : character(character), id(peer.Id()), peer(peer) {}

  Character& character;
  // Set as it leaves when its connection was lost, rather than closed by its client or sent away:
  // the client will sign in again on the same session.
  bool linkBroken = false;
  // Where the session reply sends its client; a listener of Backend::entered may change it.
  struct {
    std::string loader = "Loader";
    std::string name = "Country";
  } firstScene;

  // The socket id, by which clients know each other's avatars.
  const std::string& Id() const { return id; }
  void Emit(std::string_view event, const net::Json& data = {}) {
    if (peer) peer->Emit(event, data);
  }
  // "UpdateInfo"; send it after every change of the wallet.
  void SendWallet(bool anim = true) {
    Emit("UpdateInfo",
         net::Json(character.wallet).Set("spurchase", character.spurchase).Set("anim", anim));
  }
  // Shows the reason as a red notice, whatever screen is open.
  void Refuse(std::string_view reason) { Notify(reason, session::NoticeColor::Refusal); }
  // Shows the news as a green notice, whatever screen is open.
  void Hearten(std::string_view news) { Notify(news, session::NoticeColor::Success); }
  // As those two, for what the player did not ask for now: another's doing, a timer, the end of a
  // battle, or news beside an answer. A client takes every other notice for the answer of the
  // oldest request it has out, so this one says that it is none ("Unasked"); a client that reads
  // no such key shows it all the same.
  void Tell(std::string_view news, session::NoticeColor color) { Notify(news, color, true); }

 private:
  void Notify(std::string_view text, session::NoticeColor color, bool unasked = false) {
    net::Json notice = net::Json::Object({{"Error", text}, {"Color", color}});
    if (unasked) notice.Set("Unasked", 1);
    Emit("ErrorData", notice);
  }

  std::string id;
  Ref<net::SocketPeer> peer;
};

}  // namespace craterwind::practice
