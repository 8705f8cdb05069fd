// What each character last did, so that a request sent twice at once (a double tap, a client that
// sends again) is done once. What could not be saved was not done, so its copy is
// a request of its own:
//
//   if (repeats.Again(player, "BuyCoin", data)) return player.Emit("ShopSuccess");
//   ...pay and deliver...
//   repeats.Done(player, "BuyCoin", data);
//
// Over a socket the copy may come in a later read than its first, even after the first's answer
// has gone out, and nothing on the wire tells it from a second request that the player meant. So
// a copy in a later read is known only by what it would find: a request that would now be refused
// because the character's last one here, to the letter, was done (a join to where it already is,
// a claim of what it has claimed) asks Copy, and is answered as that one was. A refusal with many
// causes (a smithy's "DataNotCorrect") says nothing of why: such a request keeps what it `Left` of
// the pieces it names, and its copy is the one that finds them so (`CopyFinding`). A purchase,
// which a player may mean twice, is merged only within a frame.
//
// The last request is kept with the character, in the transaction of what it changed: a copy that
// comes after a restart finds it, and one whose first was put back finds the request before.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/secrets.h"
#include "net/json.h"
#include "net/record.h"
#include "practice/backend.h"
#include "practice/player.h"

namespace craterwind::practice {

// The last request done of each Repeats, by its name, with what it left.
struct DoneRequests {
  static constexpr std::string_view section = "doneRequests";
  struct Last {
    std::string of;  // the name of the Repeats
    std::string key;
    net::Json left;       // see Repeats::Left
    bool copied = false;  // whether Repeats::CopyFinding has answered a copy of it
    CRATERWIND_KEYS(of, key, left, copied);
  };
  std::vector<Last> last;
  CRATERWIND_KEYS(last);
};

class Repeats {
 public:
  // `name` keeps its requests apart from those of the others in the stored world.
  Repeats(const Backend& backend, std::string name) : backend(backend), name(std::move(name)) {}

  // Whether the character's last request done in this frame was this one, to the letter, and kept.
  bool Again(const Player& player, std::string_view event, const net::Json& data) const {
    const auto last = done.find(player.character.id);
    return last != done.end() && last->second.frame == backend.runtime.Frame() &&
           last->second.key == Key(event, data) && !backend.PutBack(last->second.settle);
  }
  // Whether a request that its first copy's success would have refused is that copy, in this frame
  // or a later one, or after a restart: the character's last request here, to the letter, and kept
  // or on its way to the disk. Asked only where the request would otherwise be refused, so that a
  // second one meant after a change (a table left, a day gone by) is never taken for a copy.
  bool Copy(const Player& player, std::string_view event, const net::Json& data) const {
    const DoneRequests::Last* last = Find(player.character.data.Look<DoneRequests>());
    return last != nullptr && last->key == Key(event, data);
  }
  // Copy, of a request that left `pieces` as they now are, and what else it left with them. Null
  // when it is not, and for a request after it that a copy of it had answered: so that one meant
  // after a change that looks undone (a piece put on and a second of it taken off) is done.
  const net::Json* CopyFinding(const Player& player, std::string_view event, const net::Json& data,
                               const net::Json& pieces) const {
    if (!Copy(player, event, data)) return nullptr;
    DoneRequests::Last& last = *Find(player.character.data.Get<DoneRequests>());
    if (last.left.Find("pieces") == nullptr || last.left.At("pieces") != pieces ||
        last.left.At("self") != Self(player)) {
      return nullptr;
    }
    if (std::exchange(last.copied, true)) return nullptr;
    return &last.left;
  }
  // Called while the request is handled, before its settle.
  void Done(const Player& player, std::string_view event, const net::Json& data) {
    done[player.character.id] = {Key(event, data), backend.Settles() + 1, backend.runtime.Frame()};
    DoneRequests& stored = player.character.data.Get<DoneRequests>();
    DoneRequests::Last* last = Find(stored);
    if (last == nullptr) last = &stored.last.emplace_back();
    *last = {.of = name, .key = Key(event, data)};
  }
  // Called after Done, once the request is done: the pieces that it names as it left them, under
  // "pieces", and whatever its copy needs to be answered as it was. The character's wallet and
  // experience are kept with them: what came between a request and one like it (a battle, a
  // reward) changes those, where a copy, which comes before anything else, finds them as they were.
  void Left(const Player& player, net::Json left) {
    if (DoneRequests::Last* last = Find(player.character.data.Get<DoneRequests>())) {
      last->left = std::move(left.Set("self", Self(player)));
    }
  }

 private:
  static net::Json Self(const Player& player) {
    return net::Json::Object(
        {{"wallet", player.character.wallet}, {"experience", player.character.experience}});
  }
  // The event and a digest of its payload, which tells a request to the letter: what a peer pads
  // one with, up to the largest message, is kept in no record at that size.
  static std::string Key(std::string_view event, const net::Json& data) {
    std::string key(event);
    key += ' ';
    key += common::TokenDigest(data.Dump());
    return key;
  }

  const DoneRequests::Last* Find(const DoneRequests& stored) const {
    const auto found = std::ranges::find(stored.last, name, &DoneRequests::Last::of);
    return found == stored.last.end() ? nullptr : &*found;
  }
  DoneRequests::Last* Find(DoneRequests& stored) const {
    const auto found = std::ranges::find(stored.last, name, &DoneRequests::Last::of);
    return found == stored.last.end() ? nullptr : &*found;
  }

  // In this run, for Again.
  struct Request {
    std::string key;
    std::int64_t settle;  // the one that keeps it or puts it back
    std::int64_t frame;   // in which it was done
  };

  const Backend& backend;
  const std::string name;
  std::map<int, Request> done;  // the last of each character, by id
};

}  // namespace craterwind::practice
