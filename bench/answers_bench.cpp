// The largest answers that the practice backend builds: the tables that every client gets at its
// start, and a bag of the most slots. A JSON object keeps its keys in order for a search, so each
// key that it is given out of order moves the ones after it: this says what that costs against
// the same keys given in order, where nothing moves.
#include <algorithm>
#include <functional>
#include <string>

#include "bench/figures.h"
#include "bench/gauges.h"
#include "net/memory_network.h"
#include "net/module.h"
#include "practice/features/characters.h"
#include "practice/features/configuration.h"
#include "practice/items/item_payloads.h"
#include "practice/items/items.h"
#include "tests/support/test_runtime.h"

namespace craterwind::bench {
namespace {

constexpr int rounds = 50;

// The same keys and values set again, in the order in which they were built or in their own.
net::Json Again(const net::Json& built, bool sorted) {
  std::vector<std::size_t> order(built.Keys().size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (sorted) {
    std::ranges::sort(order, {}, [&](std::size_t i) { return std::string_view(built.Keys()[i]); });
  }
  net::Json json = net::Json::Object();
  for (const std::size_t i : order) json.Set(built.Keys()[i], built.Items()[i]);
  return json;
}

struct Cost {
  double built = 0;    // by the backend, median milliseconds
  double again = 0;    // its keys set again in the same order
  double ordered = 0;  // and in their own order, where no key moves another
};

Cost CostOf(const std::function<net::Json()>& build) {
  std::vector<double> built;
  std::vector<double> again;
  std::vector<double> ordered;
  const net::Json sample = build();
  for (int n = 0; n < rounds; ++n) {
    built.push_back(1000 * ThreadSecondsOf([&] { (void)build(); }));
    again.push_back(1000 * ThreadSecondsOf([&] { (void)Again(sample, false); }));
    ordered.push_back(1000 * ThreadSecondsOf([&] { (void)Again(sample, true); }));
  }
  return {Median(built), Median(again), Median(ordered)};
}

void Report(Figures& figures, const std::string& name, const net::Json& sample, const Cost& cost) {
  figures[name + "Keys"] = static_cast<double>(sample.Keys().size());
  figures[name] = cost.built;
  figures[name + "Again"] = cost.again;
  figures[name + "InOrder"] = cost.ordered;
}

Figures Answers() {
  const auto network = std::make_shared<net::MemoryNetwork>();
  test::TestRuntime runtime(Role::Server);
  net::Install(runtime, network, network);
  practice::Backend& backend = practice::Install(runtime, {.hashCost = common::HashCost::Cheap});
  runtime.Step();

  Figures figures;
  const auto& configuration = backend.Get<practice::Configuration>();
  Report(figures, "answerUpdateData", configuration.UpdateData(0),
         CostOf([&] { return configuration.UpdateData(0); }));

  // Every slot that a bag may grow to, each holding a piece.
  const practice::Account& account = backend.world.AddAccount("full@example.com");
  practice::Character& owner =
      backend.Get<practice::Characters>().CreateNewcomer(account, "Fullbag", practice::male);
  auto& items = backend.Get<practice::Items>();
  practice::Bag& bag = items.BagOf(owner);
  bag.slots.resize(static_cast<std::size_t>(backend.Table("items").Int("MostBagSlots")));
  for (items::Item& slot : bag.slots) slot = items.Make(items::Kind::Weapon, 5);
  Report(figures, "answerBag", practice::FullInventory(owner, bag, 0),
         CostOf([&] { return practice::FullInventory(owner, bag, 0); }));
  return figures;
}
CRATERWIND_BENCHMARK(Answers);

}  // namespace
}  // namespace craterwind::bench
