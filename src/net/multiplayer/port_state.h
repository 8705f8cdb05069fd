// What one networked object holds for one port, with the types erased. Only the framework uses it.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "net/multiplayer/port.h"
#include "net/multiplayer/wire.h"

namespace craterwind::net {

class Connection;

namespace detail {

class ValueSet {
 public:
  virtual ~ValueSet() = default;
  // One encoding a value.
  virtual std::vector<std::string> Encode() const = 0;
  // An unknown index is passed over.
  virtual void Decode(int index, Reader& in) = 0;
};

template <class Values>
struct ValueSetOf final : ValueSet {
  std::vector<std::string> Encode() const override {
    std::vector<std::string> encodings;
    if constexpr (!std::is_empty_v<Values>) {
      boost::pfr::for_each_field(values, [&](const auto& field) {
        Writer out;
        out.Put(field);
        encodings.push_back(out.Take());
      });
    }
    return encodings;
  }
  void Decode([[maybe_unused]] int index, [[maybe_unused]] Reader& in) override {
    if constexpr (!std::is_empty_v<Values>) {
      // Read whole before it is kept: a spoilt value would otherwise arrive as zeros.
      boost::pfr::for_each_field(values, [&](auto& field) {
        if (index-- != 0) return;
        auto decoded = in.Next<std::remove_cvref_t<decltype(field)>>();
        if (in.Ok()) field = std::move(decoded);
      });
    }
  }

  Values values{};
};

struct PortInfo {
  // What the two sides recognise the port by.
  int Signature() const;

  const std::type_info& type;
  std::span<const CallKind> kinds;
  std::unique_ptr<ValueSet> (*makeValues)();
};

template <class P>
inline constexpr PortInfo portInfoOf{typeid(P), P::kinds, []() -> std::unique_ptr<ValueSet> {
                                       return std::make_unique<ValueSetOf<typename P::Values>>();
                                     }};

struct CallHandler {
  int id = 0;
  Ref<const Tracked> owner;
  // Decodes the message, and runs only when that succeeded. There is no sender on a client.
  std::function<void(Reader& in, Connection* sender)> run;
};

struct PortState {
  const PortInfo& info;
  std::unique_ptr<ValueSet> values;
  int index = -1;  // on the wire: its position among the ports of the server's object
  std::vector<std::string> sentValues;
  std::vector<std::shared_ptr<CallHandler>> handlers;
};

}  // namespace detail
}  // namespace craterwind::net
