// What features keep in the world's file: each a record of its own, under its own name.
//
//   struct Bag {
//     static constexpr std::string_view section = "bag";
//     std::vector<Item> items;
//     CRATERWIND_KEYS(items);
//   };
//   character.data.Get<Bag>().items.push_back(sword);  // saved without more ado
#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "net/record.h"

namespace craterwind::practice {

class FeatureData {
 public:
  FeatureData() = default;
  explicit FeatureData(net::Json saved) : saved(std::move(saved)) {}

  // As it was saved, or a default one. The reference lasts as long as this does.
  template <net::Record T>
  T& Get() {
    std::unique_ptr<Section>& section = sections[T::section];
    if (!section) {
      auto made = std::make_unique<Holder<T>>();
      net::Fill(made->record, saved.Find(T::section));
      section = std::move(made);
    }
    return dynamic_cast<Holder<T>&>(*section).record;
  }

  // Keeps the sections that nobody has asked for.
  net::Json ToJson() const {
    net::Json json = saved;
    for (const auto& [name, section] : sections) json.Set(name, section->ToJson());
    return json;
  }

 private:
  struct Section {
    virtual ~Section() = default;
    virtual net::Json ToJson() const = 0;
  };
  template <class T>
  struct Holder final : Section {
    net::Json ToJson() const override { return record; }
    T record{};
  };

  net::Json saved = net::Json::Object();
  std::map<std::string_view, std::unique_ptr<Section>> sections;
};

}  // namespace craterwind::practice
