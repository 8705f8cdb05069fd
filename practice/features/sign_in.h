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

  struct Link {
    Ref<Peer> peer;
    const Account* account = nullptr;
    std::string tempId;  // the session it showed
  };

  // For a connection that has shown its identity and has no character yet.
  void OnWayIn(std::string event, Step step);

  void Identify(Peer& peer, const net::Json& data);
  void Direct(Peer& peer, const Account& account, const net::Json& data);
  void CreateCharacter(Peer& peer, const Account& account, const net::Json& data);
  void ListCharacters(Peer& peer, const Account& account, const net::Json& data);
  void SelectCharacter(Peer& peer, const Account& account, const net::Json& data);
  void Enter(Peer& peer, Character& character);
  void Refuse(Peer& peer, std::string_view event);
  // Its password changed: a connection that showed another session than `kept` goes.
  void EndSession(const Account& account, const std::string& kept);

  std::map<int, Link> links;  // by account
};

}  // namespace craterwind::practice
