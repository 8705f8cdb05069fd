// What each character last did in this frame, so that a request sent twice at once (a double tap,
// a client that sends again) is done once. What could not be saved was not done, so its copy is
// a request of its own:
//
//   if (repeats.Again(player, "BuyCoin", data)) return player.Emit("ShopSuccess");
//   ...pay and deliver...
//   repeats.Done(player, "BuyCoin", data);
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "net/json.h"
#include "practice/backend.h"
#include "practice/player.h"

namespace craterwind::practice {

class Repeats {
 public:
  explicit Repeats(const Backend& backend) : backend(backend) {}

  // Whether the character's last request done in this frame was this one, to the letter, and kept.
  bool Again(const Player& player, std::string_view event, const net::Json& data) const {
    if (frame != backend.runtime.Frame()) return false;
    const auto last = done.find(player.character.id);
    return last != done.end() && last->second.key == Key(event, data) &&
           !backend.PutBack(last->second.settle);
  }
  // Called while the request is handled, before its settle.
  void Done(const Player& player, std::string_view event, const net::Json& data) {
    // Only this frame's requests can come again, so the map holds no more than one frame's.
    if (backend.runtime.Frame() != frame) done.clear();
    frame = backend.runtime.Frame();
    done[player.character.id] = {Key(event, data), backend.Settles() + 1};
  }

 private:
  static std::string Key(std::string_view event, const net::Json& data) {
    std::string key(event);
    key += ' ';
    key += data.Dump();
    return key;
  }

  struct Request {
    std::string key;
    std::int64_t settle;  // the one that keeps it or puts it back
  };

  const Backend& backend;
  std::int64_t frame = -1;
  std::map<int, Request> done;  // by character id
};

}  // namespace craterwind::practice
