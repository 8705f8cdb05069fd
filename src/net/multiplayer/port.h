// A port: the table of messages, and the synchronised values, that two sides agree on.
// See network_behaviour.h for an example. This header is all that a table needs.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "engine/core/ref.h"

namespace craterwind::net {

class NetworkObject;

enum class CallKind : std::uint8_t { OwnerRequest, OpenRequest, Target, Observers };

constexpr bool IsRequest(CallKind kind) {
  return kind == CallKind::OwnerRequest || kind == CallKind::OpenRequest;
}

template <CallKind Kind, class M>
struct Call {
  using Message = M;
  static constexpr CallKind kind = Kind;
};

// Client to server, from the object's owner only.
template <class Message>
using Request = Call<CallKind::OwnerRequest, Message>;
// Client to server, from anyone who sees the object.
template <class Message>
using OpenRequest = Call<CallKind::OpenRequest, Message>;
// Server to one client.
template <class Message>
using Target = Call<CallKind::Target, Message>;
// Server to all who see the object now, its owner too.
template <class Message>
using Observers = Call<CallKind::Observers, Message>;

// A message's id is its position. Derive a struct from it, which is then the port's identity; to
// synchronise values, give that a `struct Values`, whose fields are indexed by their position.
template <class... Calls>
struct Port {
  struct Values {};

  static constexpr std::array<CallKind, sizeof...(Calls)> kinds{Calls::kind...};

  template <class Message>
  static constexpr int IdOf() {
    static_assert((0 + ... + std::is_same_v<Message, typename Calls::Message>) == 1,
                  "a message must be in its port's table exactly once");
    int id = 0;
    (void)((std::is_same_v<Message, typename Calls::Message> || (++id, false)) || ...);
    return id;
  }
};

}  // namespace craterwind::net
