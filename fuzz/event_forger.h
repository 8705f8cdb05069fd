// Plays a broken backend to a live socket link. It needs no dictionary: the link tells it the names
// of the events, real traffic gives it payloads to spoil, and a handler that misses a key says
// which.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fuzz/choices.h"
#include "net/socket_client.h"

namespace craterwind::fuzz {

// The last real payload of each event.
using Samples = std::map<std::string, net::Json, std::less<>>;

// While it lives, a callback of the runtime may fail, as one may on a bad payload.
class EventForger {
 public:
  EventForger(Runtime& runtime, net::SocketClient& link, const Samples& samples, Choices& choices);
  EventForger(const EventForger&) = delete;
  EventForger& operator=(const EventForger&) = delete;
  ~EventForger();

  // Makes a payload pass the link's gates.
  std::function<void(const std::string& event, net::Json& payload)> sign;
  // Never forged. An event that ends the scene would otherwise cut nearly every run short.
  std::vector<std::string> spared;

  void Forge();
  // A web reply's body, spoilt as a forged event's payload is.
  net::Json Spoil(net::Json reply);
  // A web request's form: a field left out, given another value, or given twice with another value
  // first, which is the one that a page reads.
  void SpoilForm(net::HttpRequest& request);
  // Bad payloads may not leave anything behind that goes on failing. `wait` lets game time pass.
  void ExpectRecovery(const std::function<void(float seconds)>& wait);

 private:
  net::Json AnyValue();
  net::Json Spoilt(const net::Json& value);
  net::Json WithNumbersAlike(const net::Json& payload);
  bool Mend(net::Json& payload, std::string_view complaint);

  Runtime& runtime;
  net::SocketClient& link;
  const Samples& samples;
  Choices& choices;
  std::string lastFault;
  int faults = 0;
};

}  // namespace craterwind::fuzz
