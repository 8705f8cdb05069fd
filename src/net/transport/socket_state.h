// The part of a socket that the real and the in-memory transport share.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "net/network.h"

namespace craterwind::net {

namespace problem {
inline constexpr const char* badAddress = "the address is not valid";
inline constexpr const char* tooLarge = "a message was too large";
inline constexpr const char* notReading = "the peer does not read what it is sent";
}  // namespace problem

// Messages in order, and what they weigh: even an empty one takes memory.
class MessageQueue {
 public:
  static constexpr std::size_t overhead = 32;

  bool Empty() const { return messages.empty(); }
  std::size_t Bytes() const { return bytes; }
  void Push(std::string message) {
    bytes += message.size() + overhead;
    messages.push_back(std::move(message));
  }
  std::optional<std::string> Pop() {
    if (messages.empty()) return std::nullopt;
    std::string message = std::move(messages.front());
    messages.pop_front();
    bytes -= message.size() + overhead;
    return message;
  }

 private:
  std::deque<std::string> messages;
  std::size_t bytes = 0;
};

struct SocketState {
  // The first reason stands.
  void End(std::string reason) {
    if (std::exchange(state, Socket::State::Closed) != Socket::State::Closed) {
      problem = std::move(reason);
    }
  }

  SocketLimits limits;
  Socket::State state = Socket::State::Connecting;
  std::string problem;
  MessageQueue inbox;
};

}  // namespace craterwind::net
