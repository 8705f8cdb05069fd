// The packets of Engine.IO, and of Socket.IO inside them, as both ends write and read them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/json.h"

namespace craterwind::net {

// What a packet begins with.
namespace packet {
inline constexpr const char* open = "0";
inline constexpr const char* close = "1";
inline constexpr const char* ping = "2";
inline constexpr const char* pong = "3";
inline constexpr const char* join = "40";
inline constexpr const char* leave = "41";
inline constexpr const char* event = "42";
}  // namespace packet

// Seconds, as a backend names them in its greeting. A peer that stays silent for the two together
// has gone.
inline constexpr int usualPingInterval = 25;
inline constexpr int usualPingTimeout = 60;
// The WebSocket's own keep-alive under socket events. It notices a peer that has gone without
// closing, but it must outlast the silence that the events' own pings bear: a backend that stalls
// for less than that and comes back keeps its links, and so do the battles that hang on them.
inline constexpr std::chrono::seconds eventLinkSilence{2 * (usualPingInterval + usualPingTimeout)};

struct SocketEvent {
  std::string name;
  Json data;  // an object, or null
};

std::string EncodeEvent(std::string_view name, const Json& data);
// Nothing unless it holds one name and at most one object.
std::optional<SocketEvent> DecodeEvent(std::string_view text);

}  // namespace craterwind::net
