// Replicates where an object is: <NetworkTransform/>, on both sides, at or below a NetworkObject.
#pragma once

#include <cmath>
#include <deque>

#include "engine/scene/behaviour.h"
#include "net/multiplayer/wire.h"

namespace craterwind::net {

struct Pose {
  // Metres from the origin, in x or y, beyond which no battle has anything: the widest ground, the
  // caravan road's, ends 161 out, and a shot that misses everything is gone at 30 below. A place
  // further out would take a follower's camera and the pictures with it.
  static constexpr float farthest = 100'000;

  Vec2 position;
  float angle = 0;
  Vec2 scale{1, 1};

  void Write(Writer& out) const { out.Put(position, angle, scale); }
  void Read(Reader& in) {
    in.Get(position, angle, scale);
    if (std::abs(position.x) > farthest || std::abs(position.y) > farthest) in.Spoil();
  }

  friend bool operator==(const Pose&, const Pose&) = default;
};

Pose PoseOf(const Object& object, Keep space);
void SetPose(Object& object, const Pose& pose, Keep space);

// The server sends the pose on each send in which it changed, and clients glide along a moment
// behind. A NetworkObject's own object travels in world terms, and all else in local ones.
class NetworkTransform final : public Behaviour {
 public:
  // Metres in one tick beyond which a move is a jump, and is not smoothed.
  static constexpr float teleportDistance = 4;

  // On a client: the newest pose that has come, which the object may not have reached yet.
  Pose Latest() const { return samples.empty() ? Current() : samples.back().pose; }

 private:
  friend class ClientManager;
  friend class NetworkObject;
  friend class Replicator;
  struct Sample {
    double tick = 0;
    Pose pose;
  };

  Pose Current() const { return PoseOf(GetObject(), space); }
  void Apply(const Pose& pose) { SetPose(GetObject(), pose, space); }
  void Record(int tick, const Pose& pose);
  void Play(double tick);

  Keep space = Keep::Local;
  Pose sent;
  std::deque<Sample> samples;
};

}  // namespace craterwind::net
