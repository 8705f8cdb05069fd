#include "net/multiplayer/network_transform.h"

#include <algorithm>
#include <cmath>

#include "net/multiplayer/network_manager.h"

namespace craterwind::net {
namespace {

// Four seconds' worth at a pose a send; only a client whose clock has gone astray gathers more.
constexpr std::size_t maxSamples = 64;

// Mirroring does not blend: a figure would turn paper-thin on the way.
Pose Between(const Pose& from, const Pose& to, float t, double ticks) {
  const float leap = Distance(from.position, to.position);
  if (leap > NetworkTransform::teleportDistance * ticks) return from;
  const float turn = std::remainder(to.angle - from.angle, 360.0f);
  return {Lerp(from.position, to.position, t), from.angle + turn * Clamp01(t), from.scale};
}

}  // namespace

Pose PoseOf(const Object& object, Keep space) {
  if (space == Keep::Local || object.Parent() == nullptr) {
    return {object.position, object.angle, object.scale};
  }
  return {object.WorldPosition(), object.WorldAngle(), object.WorldScale()};
}

void SetPose(Object& object, const Pose& pose, Keep space) {
  if (space == Keep::Local || object.Parent() == nullptr) {
    object.position = pose.position;
    object.angle = pose.angle;
    object.scale = pose.scale;
    return;
  }
  if (const Vec2 outer = object.Parent()->WorldScale(); outer.x != 0 && outer.y != 0) {
    object.scale = {pose.scale.x / outer.x, pose.scale.y / outer.y};
  }
  object.SetWorldPosition(pose.position);
  object.SetWorldAngle(pose.angle);
}

void NetworkTransform::Record(int tick, const Pose& pose) {
  // Nothing is sent of an object at rest, so its move began at most one send ago. One that began
  // on the very tick of this send glides too slowly until the next: the client cannot tell.
  constexpr double sendTicks = NetworkManager::ticksPerSend;
  if (samples.empty() || samples.back().tick + sendTicks < tick) {
    samples.push_back({tick - sendTicks, Latest()});
  }
  samples.push_back({static_cast<double>(tick), pose});
  while (samples.size() > maxSamples) samples.pop_front();
}

void NetworkTransform::Play(double tick) {
  if (samples.empty()) return;
  while (samples.size() > 1 && samples[1].tick <= tick) samples.pop_front();
  if (samples.size() == 1) {
    Apply(samples.front().pose);
    samples.clear();
  } else {
    // By the samples' own spacing, which is the server's to choose. Ticks are whole, so two
    // samples of one tick are the only way below 1.
    const double ticks = std::max(samples[1].tick - samples[0].tick, 1.0);
    const auto t = static_cast<float>((tick - samples[0].tick) / ticks);
    Apply(Between(samples[0].pose, samples[1].pose, t, ticks));
  }
}

}  // namespace craterwind::net
