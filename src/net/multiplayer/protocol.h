// The framework's own messages. A WebSocket frame is a run of them: kind, length, body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/multiplayer/wire.h"

namespace craterwind::net {

// In place of a scene handle, for what every connection sees.
inline constexpr int everywhere = 0;

enum class MessageKind : std::uint8_t {
  // From the server. Each frame opens with a Tick.
  Tick,     // the server's tick
  Welcome,  // connection id
  Load,     // ticket, scene handle, scene name
  Unload,   // scene handle
  Spawn,    // SpawnMessage
  Despawn,  // object id
  Call,     // object id, port index, call id, the message
  Values,   // object id, port index, a list of ValueUpdate
  Pose,     // object id, transform index, Pose
  // From a client.
  Request,      // as Call
  SceneLoaded,  // ticket
};

struct ValueUpdate {
  int index = 0;
  std::string encoding;
};

// Adds a message to a frame.
template <class... Values>
void PutMessage(Writer& frame, MessageKind kind, const Values&... values) {
  Writer body;
  body.Put(values...);
  frame.PutByte(static_cast<std::uint8_t>(kind));
  frame.Put(body.Bytes());
}

struct Message {
  MessageKind kind;
  std::string_view body;
};

// Spoils the frame when it breaks off.
inline Message GetMessage(Reader& frame) {
  const auto kind = static_cast<MessageKind>(frame.GetByte());
  return {kind, frame.GetBytes(frame.Next<int>())};
}

}  // namespace craterwind::net
