/*
 * Puts the pose of an animation state on scene objects, as offsets from a rest pose that it keeps
 * for each. Bind has to find the objects first; Pose then samples the tracks into each limb's
 * `now`, blends that with `from`, and hands it to Place for the numbers and to Switch for picture
 * and visibility. What was last written is remembered, so that a change by other code can be told
 * from the puppet's own.
 */
#include "engine/animation/puppet.h"

#include "engine/draw/sprite.h"
#include "engine/ui/image.h"

namespace craterwind::inline engine {
namespace {

// With rest 10 and addend 3, 13 is written. If other code then sets 20, that becomes the rest, and
// 23 is written. A scale at rest 1, written as 1.2 and mirrored to -1.2, gets the rest -1, not
// -1.2.
void Drive(float& value, float& rest, float& written, float factor, float addend) {
  // Mirroring negates the animated value, and must not take that for the size at rest.
  if (value != written) rest = value == -written && addend == 0 ? -rest : value;
  // Both get the very same float, so the exact comparison above holds until someone else writes.
  value = written = rest * factor + addend;
}

std::string PictureOf(const Object& object) {
  if (const auto* sprite = object.Find<Sprite>()) return sprite->PictureName();
  return object.Get<ui::Image>().PictureName();
}

void SetPicture(const Object& object, const std::string& name) {
  if (auto* sprite = object.Find<Sprite>()) {
    if (sprite->PictureName() != name) sprite->SetPicture(name);
  } else {
    object.Get<ui::Image>().SetPicture(name);
  }
}

bool IsBelow(const Object* object, const Object& root) {
  return object != nullptr && (object == &root || IsBelow(object->Parent(), root));
}

}  // namespace

Puppet::Puppet(Object& root, const AnimationSet& set)
    : root(root), set(set), limbs(set.targets.size()) {}

void Puppet::Bind() {
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    // A limb still in place keeps its rest: read again in mid-pose, a rest of 10 shown at 13 would
    // become 13, and drift further with each change of state.
    if (IsBelow(limbs[i].object.Get(), root)) continue;
    const Ref<Object> object =
        set.targets[i] == "." ? Ref<Object>(root) : root.FindId(set.targets[i]);
    limbs[i] = {object};
    if (!object) continue;
    limbs[i].rest = {object->position, object->angle, object->scale, object->alpha};
    // Equal at first, so that Drive sees no outside change.
    limbs[i].written = limbs[i].rest;
  }
}

void Puppet::BeginBlend() {
  for (Limb& limb : limbs) {
    // Pose leaves the blended numbers in `now`, so a blend that is interrupted goes on from what
    // is shown. A turn of 350 becomes -10.
    limb.from = limb.now;
    // After a spin the way back is the short one.
    limb.from.turn = std::remainder(limb.from.turn, 360.0f);
  }
}

void Puppet::Pose(const AnimationState& state, float time, float weight) {
  // A property without a track in this state thereby goes back to rest.
  for (Limb& limb : limbs) limb.now = {};
  for (const AnimationTrack& track : state.tracks) Sample(track, time, limbs[track.target].now);
  for (Limb& limb : limbs) {
    if (!limb.object) continue;
    if (weight < 1) {
      limb.now.shift = Lerp(limb.from.shift, limb.now.shift, weight);
      limb.now.turn = Lerp(limb.from.turn, limb.now.turn, weight);
      limb.now.scale = Lerp(limb.from.scale, limb.now.scale, weight);
      limb.now.alpha = Lerp(limb.from.alpha, limb.now.alpha, weight);
    }
    Place(limb);
    Switch(limb);
  }
}

// A state without tracks leaves neutral offsets. Animator::Load calls this before it replaces the
// puppet, since the new one takes the objects as it finds them for their rest.
void Puppet::Rest() { Pose({}, 0, 1); }

void Puppet::Sample(const AnimationTrack& track, float time, Offset& offset) {
  switch (track.property) {
    using enum AnimatedProperty;
    case X:
      offset.shift.x = track.ValueAt(time);
      break;
    case Y:
      offset.shift.y = track.ValueAt(time);
      break;
    case Angle:
      offset.turn = track.ValueAt(time);
      break;
    case Scale:
      // The scales multiply, so their tracks may come in either order: Scale 2 with ScaleX 0.5
      // gives 1 across and 2 down.
      offset.scale = offset.scale * track.ValueAt(time);
      break;
    case ScaleX:
      offset.scale.x *= track.ValueAt(time);
      break;
    case ScaleY:
      offset.scale.y *= track.ValueAt(time);
      break;
    case Alpha:
      offset.alpha = track.ValueAt(time);
      break;
    case Shown:
      offset.shown = track.KeyAt(time).value != 0;
      break;
    case Picture:
      offset.picture = &track.KeyAt(time).picture;
      break;
  }
}

void Puppet::Place(Limb& limb) {
  Object& object = *limb.object;
  Values& rest = limb.rest;
  Values& written = limb.written;
  const Offset& now = limb.now;
  Drive(object.position.x, rest.position.x, written.position.x, 1, now.shift.x);
  Drive(object.position.y, rest.position.y, written.position.y, 1, now.shift.y);
  Drive(object.angle, rest.angle, written.angle, 1, now.turn);
  Drive(object.scale.x, rest.scale.x, written.scale.x, now.scale.x, 0);
  Drive(object.scale.y, rest.scale.y, written.scale.y, now.scale.y, 0);
  Drive(object.alpha, rest.alpha, written.alpha, now.alpha, 0);
}

void Puppet::Switch(Limb& limb) {
  Object& object = *limb.object;
  if (limb.now.picture != nullptr) {
    if (!limb.restPicture) limb.restPicture = PictureOf(object);
    SetPicture(object, *limb.now.picture);
  } else if (limb.restPicture) {
    // The exchange clears the saved picture, so the next state with a picture track saves afresh
    // what the object shows by then.
    SetPicture(object, *std::exchange(limb.restPicture, std::nullopt));
  }
  if (limb.now.shown) {
    if (!limb.restShown) limb.restShown = object.Shown();
    object.Show(*limb.now.shown);
  } else if (limb.restShown) {
    object.Show(*std::exchange(limb.restShown, std::nullopt));
  }
}

}  // namespace craterwind::inline engine
