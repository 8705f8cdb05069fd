/*
 * Reads an animator's XML element into states, tracks, events and transitions, and evaluates a
 * track at a given time. The constructor takes the children in document order, so a state can copy
 * only from a state above it, while `next`, `to` and `from` may name later ones: they are checked
 * once everything is read. Tracks hold an index into `targets`, one list for all the states, and
 * Puppet keeps its limbs by the same index. The code after a Reject relies on it not returning.
 */
#include "engine/animation/animation_set.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/text.h"
#include "engine/scene/element.h"

namespace craterwind::inline engine {
namespace {

// Each word is a time, a colon and a value: "0:0 0.5:12" gives 0 at 0 and 12 at 0.5. For a
// picture, all that follows the first colon is its name, and the number stays 0.
std::vector<AnimationTrack::Key> ReadKeys(Attributes& xml, AnimatedProperty property) {
  std::vector<AnimationTrack::Key> keys;
  for (const std::string& word : xml.Get<std::vector<std::string>>("keys")) {
    const std::size_t colon = word.find(':');
    if (colon == std::string::npos) xml.RejectValue("keys");
    const std::string text = word.substr(colon + 1);
    const bool isPicture = property == AnimatedProperty::Picture;
    const std::optional<float> time = ParseFloat(word.substr(0, colon));
    const std::optional<float> value = isPicture ? 0 : ParseFloat(text);
    // Equal times pass, which makes a jump: with "0:1 0.5:1 0.5:3" the value is 1 until 0.5 and 3
    // from there on.
    if (!time || !value || (!keys.empty() && *time < keys.back().time)) xml.RejectValue("keys");
    keys.push_back({*time, *value, isPicture ? text : ""});
  }
  // KeyAt takes the front key without looking whether there is one.
  if (keys.empty()) xml.RejectValue("keys");
  return keys;
}

AnimationState::Event ReadEvent(const Element& element) {
  Attributes xml(element);
  AnimationState::Event event{xml.Get<float>("at"), xml.Get("name")};
  xml.RejectUnread();
  return event;
}

AnimationTransition ReadTransition(const Element& element) {
  Attributes xml(element);
  AnimationTransition transition{.parameter = xml.Get("parameter"),
                                 .equals = xml.Get<std::vector<int>>("equals"),
                                 .to = xml.Get("to")};
  xml.Read("from", transition.from);
  xml.RejectUnread();
  return transition;
}

}  // namespace

// The search finds the first key later than `time`, and the one before it has been reached: with
// keys at 0, 1 and 2, time 1 finds the key at 2 and returns that at 1.
const AnimationTrack::Key& AnimationTrack::KeyAt(float time) const {
  const auto after = std::ranges::upper_bound(keys, time, {}, &Key::time);
  return after == keys.begin() ? keys.front() : *std::prev(after);
}

// Before the first key and after the last, their values hold. Between keys at 0 and 2 with values
// 10 and 20, time 0.5 gives t = 0.25: 12.5 when linear, 11.5625 when smooth.
float AnimationTrack::ValueAt(float time) const {
  const Key& from = KeyAt(time);
  if (ease == Ease::Step || &from == &keys.back() || time <= from.time) return from.value;
  // KeyAt returns a reference into the vector, so the next key lies right behind it. It is later
  // than `time`, so the division below is never by zero.
  const Key& to = *(&from + 1);
  const float t = (time - from.time) / (to.time - from.time);
  return Lerp(from.value, to.value, ease == Ease::Linear ? t : t * t * (3 - 2 * t));
}

AnimationSet::AnimationSet(const Element& root) {
  Attributes xml(root);
  xml.Read("blend", blend);
  for (const Element& child : xml.Children()) {
    if (child.name == "State") {
      states.push_back(ReadState(child));
    } else if (child.name == "Transition") {
      transitions.push_back(ReadTransition(child));
    } else {
      child.Reject(fmt::format("an animator has no <{}>", child.name));
    }
  }
  xml.RejectUnread();
  if (states.empty()) root.Reject("an animator needs a state");
  CheckStateNames(root);
}

const AnimationState* AnimationSet::Find(std::string_view state) const {
  const auto found = std::ranges::find(states, state, &AnimationState::name);
  return found == states.end() ? nullptr : &*found;
}

AnimationState AnimationSet::ReadState(const Element& element) {
  Attributes xml(element);
  AnimationState state;
  if (std::string like; xml.Read("like", like)) {
    if (Find(like) == nullptr) xml.RejectValue("like");
    // A copy of everything, tracks and events included; the attributes and children below then
    // change it.
    state = *Find(like);
  }
  state.name = xml.Get("name");
  if (Find(state.name) != nullptr) xml.RejectValue("name");
  xml.Read("length", state.length);
  xml.Read("loop", state.loop);
  xml.Read("next", state.next);
  xml.Read("poseEvery", state.poseEvery);
  if (state.length < 0) xml.RejectValue("length");
  // Put as a negation so that NaN, which fails the comparison, is rejected too.
  if (!(state.poseEvery >= 0)) xml.RejectValue("poseEvery");

  for (const Element& child : xml.Children()) {
    if (child.name == "Event") {
      state.events.push_back(ReadEvent(child));
    } else if (child.name == "Track") {
      AnimationTrack track = ReadTrack(child);
      // A state's own track replaces the inherited one for the same target and property. Events
      // are only added to those inherited.
      std::erase_if(state.tracks, [&](const AnimationTrack& inherited) {
        return inherited.target == track.target && inherited.property == track.property;
      });
      state.tracks.push_back(std::move(track));
    } else {
      child.Reject(fmt::format("a state has no <{}>", child.name));
    }
  }
  xml.RejectUnread();
  // Stable, so events at the same time are announced in the order read, inherited ones first.
  std::ranges::stable_sort(state.events, {}, &AnimationState::Event::time);
  return state;
}

AnimationTrack AnimationSet::ReadTrack(const Element& element) {
  using enum AnimatedProperty;
  Attributes xml(element);
  AnimationTrack track;
  const std::string target = xml.Get("target");
  // When the target is new, the search ends at the size of the list, which is just the index that
  // the push below gives it.
  track.target = static_cast<std::size_t>(std::ranges::find(targets, target) - targets.begin());
  if (track.target == targets.size()) targets.push_back(target);

  const bool named = xml.ReadChoice("property", track.property,
                                    {{"x", X},
                                     {"y", Y},
                                     {"angle", Angle},
                                     {"scale", Scale},
                                     {"scaleX", ScaleX},
                                     {"scaleY", ScaleY},
                                     {"alpha", Alpha},
                                     {"shown", Shown},
                                     {"picture", Picture}});
  if (!named) element.Reject("a track needs a property");
  xml.ReadChoice("ease", track.ease,
                 {{"smooth", Ease::Smooth}, {"linear", Ease::Linear}, {"step", Ease::Step}});
  // Needs the property read first, as it decides whether the keys hold numbers or pictures.
  track.keys = ReadKeys(xml, track.property);
  xml.RejectUnread();
  return track;
}

void AnimationSet::CheckStateNames(const Element& root) const {
  const auto check = [&](const std::string& name) {
    if (Find(name) == nullptr) root.Reject(fmt::format("there is no state \"{}\"", name));
  };
  for (const AnimationState& state : states) {
    if (!state.next.empty()) check(state.next);
  }
  for (const AnimationTransition& transition : transitions) {
    check(transition.to);
    std::ranges::for_each(transition.from, check);
  }
}

}  // namespace craterwind::inline engine
