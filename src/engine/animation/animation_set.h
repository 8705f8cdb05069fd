// One file under assets/animators/, read once and shared by every Animator that plays it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace craterwind::inline engine {

struct Element;

enum class AnimatedProperty { X, Y, Angle, Scale, ScaleX, ScaleY, Alpha, Shown, Picture };
enum class Ease { Smooth, Linear, Step };

struct AnimationTrack {
  struct Key {
    float time = 0;
    float value = 0;
    std::string picture;
  };

  std::size_t target = 0;  // among AnimationSet::targets
  AnimatedProperty property = AnimatedProperty::X;
  Ease ease = Ease::Smooth;
  std::vector<Key> keys;  // at least one, in the order of time

  // The last key that has been reached, or else the first.
  const Key& KeyAt(float time) const;
  float ValueAt(float time) const;
};

struct AnimationState {
  struct Event {
    float time = 0;
    std::string name;
  };

  std::string name;
  float length = 1;
  bool loop = false;
  std::string next;
  // Seconds between the poses that are shown, for a slow loop whose parts move by a fraction of a
  // pixel a frame; 0 poses every frame.
  float poseEvery = 0;
  std::vector<AnimationTrack> tracks;
  std::vector<Event> events;  // in the order of time
};

struct AnimationTransition {
  std::string parameter;
  std::vector<int> equals;
  std::vector<std::string> from;  // any state when empty
  std::string to;
};

class AnimationSet {
 public:
  explicit AnimationSet(const Element& root);

  const AnimationState* Find(std::string_view state) const;

  float blend = 0;
  std::vector<std::string> targets;
  std::vector<AnimationState> states;  // at least one
  std::vector<AnimationTransition> transitions;

 private:
  AnimationState ReadState(const Element& element);
  AnimationTrack ReadTrack(const Element& element);
  void CheckStateNames(const Element& root) const;
};

}  // namespace craterwind::inline engine
