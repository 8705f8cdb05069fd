// How values travel in multiplayer messages.
//
// | bool                   | one byte; only 1 is true                                          |
// | int, enum              | zig-zag, seven bits a byte, low group first                       |
// | float                  | four bytes, least significant first; never infinite or NaN        |
// | string                 | length, then UTF-8; an optional string that is absent is length -1 |
// | vector, array          | count, then the items                                             |
// | optional, shared_ptr   | a byte, 1 when absent, then the value                             |
// | Ref<NetworkObject>     | its id; one that the receiver does not know arrives empty         |
// | any other plain struct | its fields in order, unless it has the two members below          |
//
//   void Write(net::Writer& out) const { out.Put(Name, MaxPlayers); }
//   void Read(net::Reader& in) { in.Get(Name, MaxPlayers); }
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/pfr/core.hpp>

#include "engine/core/ref.h"

namespace craterwind::net {

class NetworkManager;
class NetworkObject;

namespace detail {
template <class T>
concept Nullable = requires(T value) {
  *value;
  value.reset();
};
template <class T>
concept Sequence = requires(T value) {
  value.begin();
  value.size();
};
}  // namespace detail

class Writer {
 public:
  template <class... Values>
  void Put(const Values&... values) {
    (PutOne(values), ...);
  }
  void PutByte(std::uint8_t byte) { bytes.push_back(static_cast<char>(byte)); }
  void PutBytes(std::string_view more) { bytes += more; }

  const std::string& Bytes() const { return bytes; }
  std::string Take() { return std::exchange(bytes, {}); }
  // Keeps the room, for a writer that is filled again and again.
  void Clear() { bytes.clear(); }

 private:
  void PutOne(bool value) { PutByte(value ? 1 : 0); }
  void PutOne(int value);
  void PutOne(float value);
  void PutOne(std::string_view value);
  void PutOne(const std::string& value) { PutOne(std::string_view(value)); }
  void PutOne(const std::optional<std::string>& value);
  void PutOne(const Ref<NetworkObject>& value);
  void PutOne(const Writer& written) { PutBytes(written.bytes); }

  template <class T>
  void PutOne(const T& value) {
    if constexpr (requires { value.Write(*this); }) {
      value.Write(*this);
    } else if constexpr (std::is_enum_v<T>) {
      PutOne(static_cast<int>(value));
    } else if constexpr (detail::Nullable<T>) {
      PutOne(!value);
      if (value) PutOne(*value);
    } else if constexpr (detail::Sequence<T>) {
      PutOne(static_cast<int>(value.size()));
      for (const auto& item : value) PutOne(item);
    } else {
      static_assert(std::is_class_v<T>, "numbers travel as int or float");
      if constexpr (!std::is_empty_v<T>) {
        boost::pfr::for_each_field(value, [&](const auto& field) { PutOne(field); });
      }
    }
  }

  std::string bytes;
};

// Never throws and never reads outside its bytes: once they are spoilt it yields zeros, and Ok()
// stays false.
class Reader {
 public:
  // What a client may send is held to more: bounded strings.
  static constexpr std::size_t maxClientString = 4096;

  // `objects` resolves references; without it they all arrive empty.
  explicit Reader(std::string_view bytes, const NetworkManager* objects = nullptr,
                  bool fromClient = false)
      : rest(bytes), objects(objects), fromClient(fromClient) {}

  template <class... Values>
  void Get(Values&... values) {
    (GetOne(values), ...);
  }
  template <class T>
  T Next() {
    T value{};
    GetOne(value);
    return value;
  }
  std::uint8_t GetByte();
  std::string_view GetBytes(int count);
  // The count of a list, each of whose items takes at least a byte.
  int GetCount();

  bool Ok() const { return ok; }
  bool AtEnd() const { return rest.empty(); }
  void Spoil();

 private:
  bool Holds(int count) const { return count >= 0 && std::cmp_less_equal(count, rest.size()); }
  void Complain(std::string_view problem) const;

  void GetOne(bool& value) { value = GetByte() == 1; }
  void GetOne(int& value);
  void GetOne(float& value);
  void GetOne(std::string& value);
  void GetOne(std::optional<std::string>& value);
  void GetOne(Ref<NetworkObject>& value);

  template <class T>
  void GetOne(std::optional<T>& value) {
    value.reset();
    if (!Next<bool>()) GetOne(value.emplace());
  }
  template <class T>
  void GetOne(std::shared_ptr<T>& value) {
    value = Next<bool>() ? nullptr : std::make_shared<T>(Next<std::remove_const_t<T>>());
  }
  template <class T>
  void GetOne(std::vector<T>& values) {
    values.clear();
    for (int left = GetCount(); left > 0 && ok; --left) values.push_back(Next<T>());
  }
  template <class T, std::size_t Size>
  void GetOne(std::array<T, Size>& values) {
    if (GetCount() != static_cast<int>(Size)) Spoil();
    for (T& item : values) GetOne(item);
  }
  template <class T>
  void GetOne(T& value) {
    if constexpr (requires { value.Read(*this); }) {
      value.Read(*this);
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(Next<int>());
    } else {
      static_assert(std::is_class_v<T>, "numbers travel as int or float");
      if constexpr (!std::is_empty_v<T>) {
        boost::pfr::for_each_field(value, [&](auto& field) { GetOne(field); });
      }
    }
  }

  std::string_view rest;
  const NetworkManager* objects;
  bool fromClient;
  bool ok = true;
};

}  // namespace craterwind::net
