// The objects that an Animator moves, and their rest poses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_set.h"
#include "engine/scene/object.h"

namespace craterwind::inline engine {

// Other code may move, mirror, fade or hide the same objects: whatever is not as the puppet left
// it has become the new rest pose.
class Puppet {
 public:
  Puppet(Object& root, const AnimationSet& set);

  // Finds the targets that are missing, or that have been replaced.
  void Bind();
  // The present pose is what the next ones fade in from.
  void BeginBlend();
  // `weight` runs from 0, the pose at BeginBlend, to 1.
  void Pose(const AnimationState& state, float time, float weight);
  void Rest();

 private:
  // Relative to rest.
  struct Offset {
    Vec2 shift;
    float turn = 0;
    Vec2 scale{1, 1};
    float alpha = 1;
    std::optional<bool> shown;
    const std::string* picture = nullptr;
  };

  struct Values {
    Vec2 position;
    float angle = 0;
    Vec2 scale;
    float alpha = 1;
  };

  struct Limb {
    Ref<Object> object;
    Values rest, written;
    Offset from, now;
    // Set while a state holds them away from rest.
    std::optional<bool> restShown;
    std::optional<std::string> restPicture;
  };

  static void Sample(const AnimationTrack& track, float time, Offset& offset);
  static void Place(Limb& limb);
  static void Switch(Limb& limb);

  Object& root;
  const AnimationSet& set;
  std::vector<Limb> limbs;  // one a target
};

}  // namespace craterwind::inline engine
