// Everything that a client has been told on some ports, in order.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "net/multiplayer/network_behaviour.h"

namespace craterwind::test {

class Inbox {
 public:
  // From now on. It must outlive the endpoint.
  template <class P>
  void Record(const net::Endpoint<P>& port) {
    RecordCalls(port, P{});
  }

  template <class Message>
  std::vector<Message> All() const {
    std::vector<Message> found;
    for (const std::any& message : messages) {
      if (const auto* match = std::any_cast<Message>(&message)) found.push_back(*match);
    }
    return found;
  }
  template <class Message>
  int Count() const {
    return static_cast<int>(All<Message>().size());
  }
  // Throws when there has been none.
  template <class Message>
  Message Last() const {
    const auto all = All<Message>();
    if (all.empty()) Fail("no {} has come", TypeName(typeid(Message)));
    return all.back();
  }

  // The ids and bytes of all messages, for comparing two runs.
  const std::string& Stream() const { return stream.Bytes(); }
  void Clear() { *this = {}; }

 private:
  template <class P, class... Calls>
  void RecordCalls(const net::Endpoint<P>& port, const net::Port<Calls...>& /*table*/) {
    (RecordCall<typename Calls::Message, Calls::kind>(port), ...);
  }

  template <class Message, net::CallKind Kind, class P>
  void RecordCall(const net::Endpoint<P>& port) {
    if constexpr (Kind == net::CallKind::Target || Kind == net::CallKind::Observers) {
      port.template On<Message>([this](const Message& message) {
        messages.emplace_back(message);
        stream.Put(P::template IdOf<Message>(), message);
      });
    }
  }

  std::vector<std::any> messages;
  net::Writer stream;
};

}  // namespace craterwind::test
