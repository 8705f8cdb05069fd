// What features keep in the world's file: each a record of its own, under its own name.
//
//   struct Bag {
//     static constexpr std::string_view section = "bag";
//     std::vector<Item> items;
//     CRATERWIND_KEYS(items);
//   };
//   character.data.Get<Bag>().items.push_back(sword);  // saved without more ado
//
// A section of `world.data` is looked at for changes after each request that got it, so get it in
// the handler: a reference kept from an earlier request changes it unseen.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "net/record.h"

namespace craterwind::practice {

class FeatureData {
 public:
  FeatureData() = default;
  explicit FeatureData(net::Json saved) : saved(std::move(saved)) {}

  // As it was saved, or a default one. The reference lasts as long as this does.
  template <net::Record T>
  T& Get() {
    (void)Known<T>::named;
    std::unique_ptr<Section>& section = sections[T::section];
    if (!section) {
      auto made = std::make_unique<Holder<T>>();
      made->Load(saved.Find(T::section));
      section = std::move(made);
    }
    section->got = true;
    return dynamic_cast<Holder<T>&>(*section).record;
  }

  // As it is now, without getting it, so that the next save does not compare it: for a look that
  // changes nothing, such as a timer's check whether it has work. Get it to change it.
  template <net::Record T>
  const T& Look() {
    (void)Known<T>::named;
    std::unique_ptr<Section>& section = sections[T::section];
    if (!section) {
      auto made = std::make_unique<Holder<T>>();
      made->Load(saved.Find(T::section));
      made->got = false;
      section = std::move(made);
    }
    return dynamic_cast<const Holder<T>&>(*section).record;
  }

  // A copy as it is now, without getting it, so that nothing is changed or saved by reading: for
  // looking over many characters at once, such as the boards.
  template <net::Record T>
  T Peek() const {
    (void)Known<T>::named;
    const auto found = sections.find(T::section);
    if (found != sections.end()) return dynamic_cast<const Holder<T>&>(*found->second).record;
    T record{};
    net::Fill(record, saved.Find(T::section));
    return record;
  }

  // Keeps the sections that nobody has asked for. One that was only read, and so is as it was
  // made, is left out, so that reading changes nothing.
  net::Json ToJson() const {
    net::Json json = saved;
    for (const auto& [name, section] : sections) {
      if (Kept(name, *section)) json.Set(name, section->ToJson());
    }
    return json;
  }

  // The sections got since the last call, as they are now.
  std::vector<std::pair<std::string_view, net::Json>> TakeGot() {
    std::vector<std::pair<std::string_view, net::Json>> got;
    for (const auto& [name, section] : sections) {
      if (std::exchange(section->got, false) && Kept(name, *section)) {
        got.emplace_back(name, section->ToJson());
      }
    }
    return got;
  }

  // Counts as got again, so that the next save looks at it: for one that a failed save held.
  void GetAgain(std::string_view name) {
    if (const auto found = sections.find(name); found != sections.end()) found->second->got = true;
  }

  // Back as it was saved, in place, so that references to records stay good. A section that was
  // not saved becomes a default one.
  void Restore(const net::Json& all) {
    saved = all.IsObject() ? all : net::Json::Object();
    for (const auto& [name, section] : sections) section->Load(saved.Find(name));
  }
  void Restore(std::string_view name, const net::Json* record) {
    if (record != nullptr) {
      saved.Set(name, *record);
    } else if (saved.Has(name)) {
      net::Json without = net::Json::Object();
      for (std::size_t i = 0; i < saved.Keys().size(); ++i) {
        if (saved.Keys()[i] != name) without.Set(saved.Keys()[i], saved.Items()[i]);
      }
      saved = std::move(without);
    }
    const auto found = sections.find(name);
    if (found != sections.end()) found->second->Load(record);
  }

  // Each kind of section that this build reads, by its name: a stored value as it would be read
  // and written back, so that the opening world can tell a value that would be lost.
  using ReadBack = net::Json (*)(const net::Json& stored);
  static const std::map<std::string_view, ReadBack, std::less<>>& Kinds() { return KindsMade(); }

 private:
  static std::map<std::string_view, ReadBack, std::less<>>& KindsMade() {
    static std::map<std::string_view, ReadBack, std::less<>> kinds;
    return kinds;
  }
  template <net::Record T>
  struct Known {
    static net::Json Read(const net::Json& stored) {
      T record{};
      net::Fill(record, &stored);
      return record;
    }
    // Made as the program starts, for each kind that any feature gets.
    static inline const bool named = (KindsMade().emplace(T::section, &Read), true);
  };

  struct Section {
    virtual ~Section() = default;
    virtual net::Json ToJson() const = 0;
    virtual bool Untouched() const = 0;
    virtual void Load(const net::Json* json) = 0;
    bool got = true;
  };
  template <class T>
  struct Holder final : Section {
    net::Json ToJson() const override { return record; }
    bool Untouched() const override { return net::Json(record) == net::Json(T{}); }
    void Load(const net::Json* json) override {
      record = T{};
      net::Fill(record, json);
    }
    T record{};
  };

  bool Kept(std::string_view name, const Section& section) const {
    return saved.Has(name) || !section.Untouched();
  }

  net::Json saved = net::Json::Object();
  std::map<std::string_view, std::unique_ptr<Section>, std::less<>> sections;
};

}  // namespace craterwind::practice
