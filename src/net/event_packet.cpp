/*
 * Writes a named event as the prefix 42 with a JSON array, and reads one back. Null data is left
 * out, so an event "go" becomes 42["go"]. DecodeEvent skips the leading digits without comparing
 * them, so its caller must know the packet's type.
 */
#include "net/event_packet.h"

#include <fmt/core.h>

namespace craterwind::net {

std::string EncodeEvent(std::string_view name, const Json& data) {
  if (data.IsNull()) return fmt::format("{}[{}]", packet::event, Json(name).Dump());
  return fmt::format("{}[{},{}]", packet::event, Json(name).Dump(), data.Dump());
}

std::optional<SocketEvent> DecodeEvent(std::string_view text) {
  // The digits are the packet's type and the number of an acknowledgement, which nothing here
  // gives.
  const std::size_t start = text.find_first_not_of("0123456789");
  if (start == std::string_view::npos) return std::nullopt;
  const std::optional<Json> array = Json::Parse(text.substr(start));
  if (!array || !array->IsArray()) return std::nullopt;
  const std::vector<Json>& items = array->Items();
  if (items.empty() || items[0].GetKind() != Json::Kind::String) return std::nullopt;
  if (items.size() == 1) return SocketEvent{items[0].Verbatim()};
  // A null in second place is refused too; an event without data must have one element.
  if (items.size() > 2 || !items[1].IsObject()) return std::nullopt;
  return SocketEvent{items[0].Verbatim(), items[1]};
}

}  // namespace craterwind::net
