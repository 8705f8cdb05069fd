// The socket handshake, from a new connection to a player with a character.
#pragma once

#include <map>

#include "practice/feature.h"

namespace craterwind::practice {

class SignIn : public Feature {
 public:
  explicit SignIn(Backend& backend);

 private:
  using Peer = net::SocketPeer;
  using Step = void (SignIn::*)(Peer&, const Account&, const net::Json&);
  using Again = void (SignIn::*)(Player&, const net::Json&);

  struct Link {
    Ref<Peer> peer;
    const Account* account = nullptr;
    std::string tempId;  // the session it showed
    // Whether the connection before it on that session ended by itself, not sent away.
    bool back = false;
  };

  // For a connection that has shown its identity and has no character yet; `again`, if any, for
  // the same request from one that has just been given its character.
  void OnWayIn(std::string event, Step step, Again again = nullptr);

  void Identify(Peer& peer, const net::Json& data);
  // Its player logged out: the session that it showed ends with it.
  void LogOut(Peer& peer, const net::Json& data);
  void Direct(Peer& peer, const Account& account, const net::Json& data);
  void CreateCharacter(Peer& peer, const Account& account, const net::Json& data);
  void ListCharacters(Peer& peer, const Account& account, const net::Json& data);
  void SelectCharacter(Peer& peer, const Account& account, const net::Json& data);
  void Enter(Peer& peer, Character& character);
  // A creation or a choice sent again, by a screen that gave up waiting for the first answer.
  void CreatedAgain(Player& player, const net::Json& data);
  void ChosenAgain(Player& player, const net::Json& data);
  void SendSession(Player& player);
  // Whether `creation` asks for the character that it made.
  static bool IsMade(const Character& character, const net::Json& creation);
  void Refuse(Peer& peer, std::string_view event);
  // Its password changed: a connection that showed another session than `kept` goes.
  void EndSession(const Account& account, const std::string& kept);

  std::map<int, Link> links;  // by account
};

}  // namespace craterwind::practice
