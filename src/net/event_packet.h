// The packets of Engine.IO, and of Socket.IO inside them, as both ends write and read them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/json.h"

namespace craterwind::net {

// What a packet begins with.
namespace packet {
inline constexpr const char* kOpen = "0";
inline constexpr const char* kClose = "1";
inline constexpr const char* kPing = "2";
inline constexpr const char* kPong = "3";
inline constexpr const char* kJoin = "40";
inline constexpr const char* kLeave = "41";
inline constexpr const char* kEvent = "42";
}  // namespace packet

struct SocketEvent {
  std::string name;
  Json data;  // an object, or null
};

std::string EncodeEvent(std::string_view name, const Json& data);
// Nothing unless it holds one name and at most one object.
std::optional<SocketEvent> DecodeEvent(std::string_view text);

}  // namespace craterwind::net
