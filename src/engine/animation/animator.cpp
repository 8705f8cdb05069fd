#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/puppet.h"
#include "engine/scene/assets.h"

namespace craterwind::inline engine {

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Read(Attributes& xml) {
  xml.Read("speed", speed);
  if (std::string states; xml.Read("states", states) && !states.empty()) Load(states);
}

void Animator::OnCreate() { Rebind(); }

void Animator::OnFrame() { Advance(FrameSeconds() * speed); }

void Animator::Load(std::string_view states) {
  const auto& loaded =
      GetRuntime().GetAssets().Table<AnimationSet>(fmt::format("animators/{}", states));
  if (puppet) puppet->Rest();
  file = states;
  set = &loaded;
  puppet = std::make_unique<Puppet>(GetObject(), loaded);
  Begin(loaded.states.front(), false);
}

void Animator::Rebind() {
  if (puppet) puppet->Bind();
}

void Animator::Play(std::string_view state) {
  if (current == nullptr || current->name != state) PlayFromStart(state);
}

void Animator::PlayFromStart(std::string_view state) {
  if (!HasState(state)) return Log().Warn("The animator {} has no state \"{}\"", file, state);
  Begin(*set->Find(state), true);
}

bool Animator::HasState(std::string_view state) const {
  return set != nullptr && set->Find(state) != nullptr;
}

const std::string& Animator::State() const {
  static const std::string none;
  return current != nullptr ? current->name : none;
}

float Animator::StateLength() const { return current != nullptr ? current->length : 0; }

void Animator::SetInteger(std::string_view parameter, int value) {
  parameters.insert_or_assign(std::string(parameter), value);
}

int Animator::GetInteger(std::string_view parameter) const {
  const auto found = parameters.find(parameter);
  return found == parameters.end() ? 0 : found->second;
}

void Animator::Advance(float seconds) {
  if (current == nullptr) return;
  seconds = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0;
  TakeTransition();
  // An animator that stands still has to show its state, and not the one before.
  blendLeft = seconds > 0 ? std::max(blendLeft - seconds, 0.0f) : 0;
  Progress(seconds);
  posed = true;
  // A state that poses now and then shows the pose of the last step of its time that has passed.
  const float every = current->poseEvery;
  const float shown = every > 0 && blendLeft <= 0 ? std::floor(time / every) * every : time;
  puppet->Pose(*current, shown, blendLeft > 0 ? 1 - blendLeft / set->blend : 1);
}

void Animator::Begin(const AnimationState& state, bool blend) {
  current = &state;
  time = 0;
  ++beginnings;
  if (!blend) posed = false;
  blendLeft = posed ? set->blend : 0;
  puppet->Bind();
  puppet->BeginBlend();
}

// The first one whose condition holds decides, also when it leads to the present state.
void Animator::TakeTransition() {
  for (const AnimationTransition& transition : set->transitions) {
    const auto& [parameter, equals, from, to] = transition;
    if (std::ranges::find(equals, GetInteger(parameter)) == equals.end()) continue;
    if (!from.empty() && std::ranges::find(from, current->name) == from.end()) continue;
    return Play(to);
  }
}

void Animator::Progress(float seconds) {
  // Bounds the work for states that are much shorter than the step.
  constexpr int mostRounds = 16;
  for (int round = 0; round < mostRounds && seconds > 0; ++round) {
    const float from = time;
    const float length = current->length;
    if (from + seconds < length) {
      time += seconds;
      Announce(from, time);
      return;
    }
    seconds -= std::max(length - from, 0.0f);
    // Just past the end: an event at the very end is due, and is so only once.
    time = std::nextafter(length, length + 1);
    if (!Announce(from, time)) return;
    if (current->loop) {
      time = 0;
      if (length <= 0) return;
    } else if (!current->next.empty()) {
      PlayFromStart(current->next);
    } else {
      return;
    }
  }
}

// The events from `from` up to, but without, `to`. False when a handler has changed the state.
bool Animator::Announce(float from, float to) {
  const int began = beginnings;
  const Object& owner = GetObject();
  for (const AnimationState::Event& event : current->events) {
    if (event.time < from || event.time >= to) continue;
    // By index: a handler may add behaviours.
    for (std::size_t i = 0; i < owner.Behaviours().size(); ++i) {
      Behaviour& listener = *owner.Behaviours()[i];
      if (!listener.Enabled()) continue;
      GetRuntime().Guard(event.name, [&] { listener.OnAnimationEvent(event.name); });
    }
    if (beginnings != began) return false;
  }
  return true;
}

}  // namespace craterwind::inline engine
