// Plain structs as JSON objects: outbound payloads, and the replies of web requests.
//
//   struct RoomData {
//     std::string roomId;
//     int slot = 0;
//     CRATERWIND_KEYS(roomId, slot);
//   };
//   link.Emit("openSlot", RoomData{.roomId = id, .slot = 2});
//   auto room = net::FromJson<RoomData>(json);
//
// A field is a bool, a number, an enum, a std::string, a record, a Json or a std::vector of these.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "net/json.h"

// Names the fields that travel, in their order on the wire. A trailing underscore is not part of
// the key, for keys that are words of C++.
#define CRATERWIND_KEYS(...)            \
  template <class Visit>                \
  void WithFields(Visit visit_) const { \
    visit_(__VA_ARGS__);                \
  }                                     \
  template <class Visit>                \
  void WithFields(Visit visit_) {       \
    visit_(__VA_ARGS__);                \
  }                                     \
  static constexpr const char* jsonKeys = #__VA_ARGS__

namespace craterwind::net {

// Unlike the payload reader this forgives: what is absent or ill-formed leaves `value` as it was.
template <class T>
void Fill(T& value, const Json* json) {
  if (json == nullptr || json->IsNull()) return;
  if constexpr (std::is_same_v<T, Json>) {
    value = *json;
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = json->Verbatim();
  } else if constexpr (std::is_same_v<T, bool>) {
    value = json->AsBool().value_or(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    value = json->AsFloat().value_or(value);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    value = json->AsLong().value_or(value);
  } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
    if (const auto number = json->AsInt()) value = static_cast<T>(*number);
  } else if constexpr (Record<T>) {
    std::string_view names = T::jsonKeys;
    value.WithFields(
        [&](auto&... fields) { (Fill(fields, json->Find(Json::NextKey(names))), ...); });
  } else if (json->IsArray()) {
    value.clear();
    for (const Json& item : json->Items()) Fill(value.emplace_back(), &item);
  }
}

template <class T>
T FromJson(const Json& json) {
  T value{};
  Fill(value, &json);
  return value;
}

}  // namespace craterwind::net
