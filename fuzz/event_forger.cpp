#include "fuzz/event_forger.h"

#include <utility>

#include <gtest/gtest.h>

#include "fuzz/odd_json.h"

namespace craterwind::fuzz {
namespace {

using net::Json;

constexpr int mostMends = 120;
// More in a second than a timer or two would cause.
constexpr int faultsOfAWedge = 10;

}  // namespace

EventForger::EventForger(Runtime& runtime, net::SocketClient& link, const Samples& samples,
                         Choices& choices)
    : runtime(runtime), link(link), samples(samples), choices(choices) {
  runtime.onFault = [this](const std::string& fault) {
    lastFault = fault;
    ++faults;
  };
}

EventForger::~EventForger() { runtime.onFault = nullptr; }

void EventForger::Forge() {
  std::vector<std::string> events = link.HandledEvents();
  for (const std::string& event : spared) std::erase(events, event);
  if (events.empty()) return;
  const std::string event = choices.Pick(events);

  Json payload = Json::Object();
  if (const auto sample = samples.find(event);
      sample != samples.end() && sample->second.IsObject()) {
    payload = Spoil(sample->second);
  }
  if (sign && payload.IsObject()) sign(event, payload);

  for (int mends = 0; mends < mostMends; ++mends) {
    std::string packet = net::EncodeEvent(event, payload);
    if (mends == 0 && choices.OneIn(16)) choices.Damage(packet);
    const std::optional<net::SocketEvent> decoded = net::DecodeEvent(packet);
    if (!decoded) return;
    runtime.Log().Info("Forged {:.400}", packet);
    lastFault.clear();
    link.Raise(decoded->name, decoded->data);
    if (!Mend(payload, lastFault)) return;
  }
}

Json EventForger::Spoil(Json payload) {
  for (int left = choices.Below(4); left > 0; --left) payload = Spoilt(payload);
  if (choices.OneIn(4)) payload = WithNumbersAlike(payload);
  // As the receiver's parser reads it. What is JSON no longer would only be dropped by the link.
  if (choices.OneIn(4)) {
    if (std::optional<Json> odd = Json::Parse(OddJson(payload, choices)); odd && odd->IsObject()) {
      payload = std::move(*odd);
    }
  }
  return payload;
}

void EventForger::SpoilForm(net::HttpRequest& request) {
  if (choices.OneIn(8)) return choices.Damage(request.body);
  net::Form form = net::DecodeForm(request.body);
  for (int left = choices.Between(1, 3); left > 0; --left) {
    std::string value =
        choices.OneIn(4) ? OddJson(Json(choices.Int()), choices) : AnyValue().AsText();
    if (form.empty()) {
      form.emplace_back(choices.Text(), std::move(value));
      continue;
    }
    const auto at = form.begin() + choices.Below(static_cast<int>(form.size()));
    switch (choices.Below(4)) {
      case 0:
        form.erase(at);
        break;
      case 1:
        form.insert(form.begin(), {at->first, std::move(value)});
        break;
      default:
        at->second = std::move(value);
    }
  }
  request.body = net::EncodeForm(form);
}

// The reader's complaints are: the key "K" is missing, or is not an integer, a number, true or
// false.
bool EventForger::Mend(Json& payload, std::string_view complaint) {
  constexpr std::string_view opening = "the key \"";
  const std::size_t start = complaint.find(opening);
  if (start == std::string_view::npos || !payload.IsObject() || !choices.Left()) return false;
  complaint.remove_prefix(start + opening.size());
  const std::string_view key = complaint.substr(0, complaint.find('"'));
  if (complaint.ends_with("missing")) {
    if (payload.Has(key)) return false;  // it is missing further down
    payload.Set(key, AnyValue());
  } else if (!payload.Has(key)) {
    return false;
  } else {
    payload.Set(key, complaint.ends_with("false") ? Json(choices.OneIn(2)) : Json(choices.Int()));
  }
  return true;
}

Json EventForger::AnyValue() {
  const int kind = choices.Below(16);
  if (kind < 9) return choices.Int();
  if (kind < 11) return choices.Float();
  if (kind < 14) return choices.Text();
  if (kind < 15 && !samples.empty()) {
    // A value from another real event: this is how the ids of real players get in.
    const Json& other =
        std::next(samples.begin(), choices.Below(static_cast<int>(samples.size())))->second;
    if (!other.Items().empty()) return choices.Pick(other.Items());
  }
  return choices.OneIn(2) ? Json::Array({choices.Int(), Json::Object()}) : Json();
}

// With one value somewhere in it replaced or left out.
Json EventForger::Spoilt(const Json& value) {
  const std::vector<Json>& items = value.Items();
  if (items.empty()) return AnyValue();
  const int chosen = choices.Below(static_cast<int>(items.size()));
  const bool leaveOut = choices.OneIn(8);
  Json copy = value.IsObject() ? Json::Object() : Json::Array();
  for (int index = 0; index < std::ssize(items); ++index) {
    if (index == chosen && leaveOut) continue;
    Json item = index == chosen ? Spoilt(At(items, index)) : At(items, index);
    value.IsObject() ? copy.Set(At(value.Keys(), index), std::move(item))
                     : copy.Push(std::move(item));
  }
  return copy;
}

// A balance has hundreds of numbers, so spoiling one at a time would seldom hit one in use.
Json EventForger::WithNumbersAlike(const Json& payload) {
  const Json number = choices.OneIn(2) ? Json(choices.Int()) : Json(choices.Float());
  const int stride = choices.Between(1, 8);
  Json copy = payload;
  for (int index = choices.Below(stride); index < std::ssize(payload.Keys()); index += stride) {
    if (At(payload.Items(), index).AsFloat()) copy.Set(At(payload.Keys(), index), number);
  }
  return copy;
}

void EventForger::ExpectRecovery(const std::function<void(float seconds)>& wait) {
  wait(1);
  faults = 0;
  wait(1);
  if (faults >= faultsOfAWedge) ADD_FAILURE() << "Again and again: " << lastFault;
}

}  // namespace craterwind::fuzz
