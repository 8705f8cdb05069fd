// Handlers by event name, each of which lasts as long as its owner and fails alone.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/runtime.h"

namespace craterwind::net {

template <class... Args>
class EventHandlers {
 public:
  void Add(std::string name, const Tracked* owner, std::function<void(Args...)> handler) {
    auto& list = lists[std::move(name)];
    std::erase_if(list, [](const auto& entry) { return !entry->owner; });
    list.push_back(std::make_shared<Entry>(Entry{owner, std::move(handler)}));
  }

  // In the order in which they were added; false when there was none. A handler may destroy this.
  bool Run(Runtime& runtime, std::string_view name, Args... args) const {
    return RunWith([&runtime](std::string_view where,
                              std::string_view what) { runtime.ReportFault(where, what); },
                   name, args...);
  }
  // The same, with a handler's failure told to `fault(where, what)`.
  template <class Fault>
  bool RunWith(const Fault& fault, std::string_view name, Args... args) const {
    const auto found = lists.find(name);
    if (found == lists.end()) return false;
    const std::string where = "socket event \"" + found->first + '"';
    bool heard = false;
    for (const auto list = found->second; const auto& entry : list) {
      if (!entry->owner) continue;
      heard = true;
      try {
        entry->handler(args...);
      } catch (const std::exception& failure) {
        fault(where, failure.what());
      }
    }
    return heard;
  }

  // The events that have a living handler, in alphabetical order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, list] : lists) {
      const auto lives = [](const auto& entry) { return static_cast<bool>(entry->owner); };
      if (std::ranges::any_of(list, lives)) names.push_back(name);
    }
    return names;
  }

 private:
  struct Entry {
    Ref<const Tracked> owner;
    std::function<void(Args...)> handler;
  };
  std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> lists;
};

}  // namespace craterwind::net
