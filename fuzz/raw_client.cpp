#include "fuzz/raw_client.h"

#include <utility>
#include <vector>

#include "battle_server/client_instance.h"
#include "battle_server/lobby/lobby_port.h"
#include "net/multiplayer/port_state.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::fuzz {
namespace {

using battle_server::ClientInstancePort;
using battle_server::LobbyPort;
using net::MessageKind;

constexpr int likelyObjectIds = 40;

// Writes a well-formed T of any value.
template <class T>
void PutAny(Choices& choices, net::Writer& out) {
  if constexpr (std::is_same_v<T, bool>) {
    out.Put(choices.OneIn(2));
  } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
    out.Put(choices.Int());
  } else if constexpr (std::is_same_v<T, float>) {
    out.Put(choices.Float());
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.Put(choices.Text());
  } else if constexpr (std::is_same_v<T, Ref<net::NetworkObject>>) {
    out.Put(choices.Below(likelyObjectIds));
  } else if constexpr (!std::is_empty_v<T>) {
    boost::pfr::for_each_field(T{},
                               [&]<class Field>(const Field&) { PutAny<Field>(choices, out); });
  }
}

struct RequestKind {
  int id;
  void (*put)(Choices&, net::Writer&);
};

template <class... Calls>
std::vector<RequestKind> RequestsOf(const net::Port<Calls...>& /*table*/) {
  std::vector<RequestKind> requests;
  const auto add = [&]<class Call>(Call) {
    using Message = typename Call::Message;
    if constexpr (net::IsRequest(Call::kind)) {
      requests.push_back({net::Port<Calls...>::template IdOf<Message>(), PutAny<Message>});
    }
  };
  (add(Calls{}), ...);
  return requests;
}

}  // namespace

template <class... Values>
void RawClient::Send(MessageKind kind, const Values&... values) {
  net::Writer frame;
  net::PutMessage(frame, kind, values...);
  lastFrame = frame.Take();
  socket->Send(lastFrame, net::Socket::Format::Binary);
}

template <class P>
void RawClient::Request(int id, const net::Writer& body) {
  for (const auto& object : rig.server.Service<net::ServerManager>().Objects()) {
    const bool open = std::is_same_v<P, LobbyPort>;
    if (!open && object->OwnerId() != connectionId) continue;
    for (int index = 0; const auto* port = object->PortAt(index); ++index) {
      if (port->info.type == typeid(P)) {
        return Send(MessageKind::Request, object->Id(), index, id, body);
      }
    }
  }
}

template <class P, class Message>
void RawClient::Request(const Message& message) {
  net::Writer body;
  body.Put(message);
  Request<P>(P::template IdOf<Message>(), body);
}

template <class P>
void RawClient::RequestAnything(Choices& choices) {
  static const std::vector<RequestKind> requests = RequestsOf(P{});
  const RequestKind& request = choices.Pick(requests);
  net::Writer body;
  request.put(choices, body);
  Request<P>(request.id, body);
}

RawClient::RawClient(test::BattleRig& rig, std::string cid)
    : cid(std::move(cid)),
      rig(rig),
      socket(rig.network->Connect(fmt::format("ws://server:{}/", battle_server::localPort))) {
  rig.Step();
  Listen();
}

void RawClient::Enter(const battle_server::Loadout& loadout, int steps) {
  using test::BattleRig;
  if (steps > 0) Request<ClientInstancePort>(battle_server::CmdVerifyVersion{});
  if (steps > 1) Request<LobbyPort>(battle_server::CmdSignIn{"fid-" + cid, cid});
  rig.Step();
  if (steps > 2) rig.Send("ServerPlayerData", BattleRig::Payload(cid, loadout));
  if (steps > 3) {
    Request<LobbyPort>(battle_server::CmdJoinRoom{BattleRig::lobbyId, BattleRig::roomPassword});
  }
  rig.Step();
}

void RawClient::Listen() {
  while (const std::optional<std::string> bytes = socket->Receive()) {
    for (net::Reader frame(*bytes); frame.Ok() && !frame.AtEnd();) {
      const auto [kind, body] = net::GetMessage(frame);
      if (kind == MessageKind::Welcome) connectionId = net::Reader(body).Next<int>();
      if (kind == MessageKind::Load) Send(MessageKind::SceneLoaded, net::Reader(body).Next<int>());
    }
  }
}

Ref<battle_rules::MotorRB> RawClient::Fighter() const {
  for (const auto& object : rig.server.Service<net::ServerManager>().Objects()) {
    if (object->OwnerId() != connectionId) continue;
    if (auto* fighter = object->GetObject().Find<battle_rules::MotorRB>()) return fighter;
  }
  return {};
}

void RawClient::ReportReady() {
  Request<battle_protocol::motor::Port>(battle_protocol::motor::ImReady{});
}

void RawClient::PressAnyButton(Choices& choices) {
  RequestAnything<battle_protocol::motor::Port>(choices);
}

void RawClient::Teleport(Choices& choices) const {
  const Ref<battle_rules::MotorRB> fighter = Fighter();
  if (!fighter || fighter->LockPlayer) return;
  const auto objects = rig.server.Service<net::ServerManager>().Objects();
  const float x = choices.Pick(objects)->GetObject().WorldPosition().x;
  fighter->legs.PlaceAt({x + static_cast<float>(choices.Between(-4, 4)), 0});
}

void RawClient::AskLobbyAnything(Choices& choices) {
  choices.OneIn(16) ? RequestAnything<ClientInstancePort>(choices)
                    : RequestAnything<LobbyPort>(choices);
}

void RawClient::SendNonsense(Choices& choices) {
  constexpr int kinds = static_cast<int>(MessageKind::SceneLoaded) + 2;
  const auto binary = net::Socket::Format::Binary;
  switch (choices.Below(4)) {
    case 0: {
      net::Writer body;
      for (const int count : {likelyObjectIds, 4, 64}) body.Put(choices.Below(count));
      body.PutBytes(choices.Bytes(12));
      return Send(MessageKind::Request, body);
    }
    case 1: {
      const auto kind = static_cast<MessageKind>(choices.Below(kinds));
      return Send(kind, choices.Int());
    }
    case 2:
      choices.Damage(lastFrame);
      return socket->Send(lastFrame, binary);
    default:
      return socket->Send(choices.Bytes(32), binary);
  }
}

}  // namespace craterwind::fuzz
