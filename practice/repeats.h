// What each character last did in this frame, so that a request sent twice at once (a double tap,
// a client that sends again) is done once:
//
//   if (repeats.Again(player, "BuyCoin", data)) return player.Emit("ShopSuccess");
//   ...pay and deliver...
//   repeats.Done(player, "BuyCoin", data);
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/runtime.h"
#include "net/json.h"
#include "practice/player.h"

namespace craterwind::practice {

class Repeats {
 public:
  explicit Repeats(const Runtime& runtime) : runtime(runtime) {}

  // Whether the character's last request done in this frame was this one, to the letter.
  bool Again(const Player& player, std::string_view event, const net::Json& data) const {
    if (frame != runtime.Frame()) return false;
    const auto last = done.find(player.character.id);
    return last != done.end() && last->second == Key(event, data);
  }
  void Done(const Player& player, std::string_view event, const net::Json& data) {
    // Only this frame's requests can come again, so the map holds no more than one frame's.
    if (runtime.Frame() != frame) done.clear();
    frame = runtime.Frame();
    done[player.character.id] = Key(event, data);
  }

 private:
  static std::string Key(std::string_view event, const net::Json& data) {
    std::string key(event);
    key += ' ';
    key += data.Dump();
    return key;
  }

  const Runtime& runtime;
  std::int64_t frame = -1;
  std::map<int, std::string> done;  // by character id
};

}  // namespace craterwind::practice
