// Behaviours that talk across the network, and their endpoints on a port.
//
// Both sides include the table, and neither the other's class:
//
//   struct Push { float force = 0; };
//   struct Creaked {};
//   struct Refused { int code = 0; };
//   struct GatePort : net::Port<net::Request<Push>,       // 0
//                               net::Observers<Creaked>,  // 1
//                               net::Target<Refused>> {   // 2
//     struct Values { int team = 0; };                    // synchronised; optional
//   };
//
//   class GateMotor : public net::NetworkBehaviour {
//     net::Endpoint<GatePort> port{this};
//     void OnCreate() override { port.On(this, &GateMotor::OnPush); }
//     void OnPush(const Push& push) {          // may also take `net::Connection& sender`
//       if (push.force < 1) return port.SendToOwner(Refused{.code = 3});
//       port.Edit().team = 2;
//       port.Send(Creaked{});
//     }
//   };
//
//   class GateView : public net::NetworkBehaviour {
//     net::Endpoint<GatePort> port{this};
//     void OnCreate() override { port.On<Creaked>([this] { Play("creak"); }); }
//     void OnStartClient() override { Paint(port.Values().team); }
//     void Tapped() { port.Send(Push{.force = 2}); }
//   };
//
//   <Object>
//     <NetworkObject/> <NetworkTransform/>
//     <Body only="server"/> <GateMotor only="server"/> <GateView only="client"/>
//   </Object>
//
//   Server().Spawn("war/gate", Here({4, 0}), {}, owner);
//
// A class may hold several endpoints, serve both sides, or share a port with its neighbours on the
// object. All messages are reliable and arrive in the order in which they were sent.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"
#include "net/multiplayer/connection.h"
#include "net/multiplayer/network_object.h"
#include "net/multiplayer/port_state.h"

namespace craterwind::inline engine {
struct Placement;
}

namespace craterwind::net {

class ClientManager;
class ServerManager;

class NetworkBehaviour : public Behaviour {
 public:
  // The nearest one at or above its object; throws without one.
  NetworkObject& GetNetworkObject() const;
  bool Spawned() const;
  bool IsServer() const { return GetRuntime().IsServer(); }
  bool IsClient() const { return !IsServer(); }
  bool IsOwner() const { return GetNetworkObject().IsOwner(); }
  Ref<Connection> Owner() const { return GetNetworkObject().Owner(); }
  // Each throws on the other side.
  ServerManager& Server() const;
  ClientManager& Client() const;
  // A place in this object's own scene, for what it spawns.
  Placement Here(Vec2 position = {}, float angle = 0) const;

 private:
  template <class>
  friend class Endpoint;
  friend class ClientManager;
  friend class NetworkManager;
  friend class NetworkObject;
  friend class Replicator;

  // Inside the spawn, after OnCreate; and when it is despawned.
  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  // On a client, in this order between OnCreate and its first call. The values have arrived by
  // then.
  virtual void OnOwnershipGained() {}
  virtual void OnStartClient() {}
  virtual void OnValuesChanged() {}
  virtual void OnStopClient() {}
  // 30 times a second on both sides while spawned, hidden or not: before the frame hooks, and after
  // that frame's physics step. One that is not overridden is not called again.
  virtual void OnTick() { wantsTick = false; }
  virtual void OnPostTick() { wantsPostTick = false; }

  NetworkObject* FindNetworkObject() const;
  detail::PortState& StateOf(const detail::PortInfo& port) const;
  detail::PortState& EditState(const detail::PortInfo& port) const;
  void Listen(const detail::PortInfo& port, int id,
              std::function<void(Reader&, Connection*)> handler) const;
  void Transmit(const detail::PortInfo& port, int id, const Writer& body, Connection* target) const;

  mutable Ref<NetworkObject> networkObject;
  std::vector<const detail::PortInfo*> ports;
  bool wantsTick = true;
  bool wantsPostTick = true;
};

// A member of a network behaviour, usable from OnCreate on. Sending only sends; where it cannot
// (wrong side, not spawned, a target who does not see the object) it logs a warning.
template <class P>
class Endpoint {
 public:
  explicit Endpoint(NetworkBehaviour* owner) : owner(owner) { owner->ports.push_back(&Info()); }

  // A request to the server, or an observers message to the clients.
  template <class Message>
  void Send(const Message& message) const {
    static_assert(kindOf<Message> != CallKind::Target, "a target message needs SendTo");
    Transmit(message, nullptr);
  }
  template <class Message>
  void SendTo(const Ref<Connection>& target, const Message& message) const {
    static_assert(kindOf<Message> == CallKind::Target, "only a target message has a target");
    Transmit(message, target.Get());
  }
  template <class Message>
  void SendToOwner(const Message& message) const {
    SendTo(owner->Owner(), message);
  }

  // The handler takes the message or nothing, and then, for a request, `Connection&` if it likes.
  // It lasts as long as the behaviour, and a failure ends only it.
  template <class Message, class Handler>
  void On(Handler handler) const {
    owner->Listen(Info(), P::template IdOf<Message>(), [handler](Reader& in, Connection* sender) {
      const auto message = in.Next<Message>();
      if (in.Ok()) Invoke(handler, message, sender);
    });
  }
  template <class Message, class Self, class Class, class... Args>
  void On(Self* self, void (Class::*method)(Args...)) const {
    On<Message>([self, method](Args... args) { (self->*method)(args...); });
  }
  // The same, for a method that names its message.
  template <int = 0, class Self, class Class, class Message, class... Sender>
  void On(Self* self, void (Class::*method)(const Message&, Sender...)) const {
    On<Message>(self, method);
  }

  const typename P::Values& Values() const { return ValuesIn(owner->StateOf(Info())); }
  // On the server. Call it anew for each change: what differs is sent ahead of the next message.
  typename P::Values& Edit() const { return ValuesIn(owner->EditState(Info())); }

 private:
  template <class Message>
  static constexpr CallKind kindOf = P::kinds[P::template IdOf<Message>()];

  static const detail::PortInfo& Info() { return detail::portInfoOf<P>; }
  static typename P::Values& ValuesIn(detail::PortState& state) {
    return static_cast<detail::ValueSetOf<typename P::Values>&>(*state.values).values;
  }

  template <class Message>
  void Transmit(const Message& message, Connection* target) const {
    Writer body;
    body.Put(message);
    owner->Transmit(Info(), P::template IdOf<Message>(), body, target);
  }

  template <class Handler, class Message>
  static void Invoke(const Handler& handler, const Message& message, Connection* sender) {
    if constexpr (std::is_invocable_v<Handler, const Message&>) {
      handler(message);
    } else if constexpr (std::is_invocable_v<Handler>) {
      handler();
    } else {
      static_assert(IsRequest(kindOf<Message>), "only a request has a sender");
      if constexpr (std::is_invocable_v<Handler, Connection&>) {
        handler(*sender);
      } else {
        handler(message, *sender);
      }
    }
  }

  NetworkBehaviour* owner;
};

}  // namespace craterwind::net
