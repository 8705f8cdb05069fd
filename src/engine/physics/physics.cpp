/*
 * Steps the simulation, tells behaviours which colliders have met, stayed together or parted, and
 * answers ray and point queries. Simulate runs Step, passes the remembered touches to FindTouches,
 * and hands the result to Deliver, which calls exits, enters, stays and then exits for whatever
 * can no longer touch. The remembered list must stay sorted by key, because the comparisons walk
 * it side by side with the new list.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/simulation.h"
#include "engine/physics/touches.h"
#include "engine/scene/element.h"

namespace craterwind::inline engine {
namespace {

bool Doomed(const Object* object) {
  return object != nullptr && (object->Doomed() || Doomed(object->Parent()));
}

bool CanTouch(const Ref<Collider>& collider) {
  return collider && collider->Awake() && !Doomed(&collider->GetObject());
}

bool CanTouch(const Touch& touch) { return CanTouch(touch.a) && CanTouch(touch.b); }

// Takes the touches that have `ended` out of the list.
template <class Ended>
std::vector<Touch> Extract(std::vector<Touch>& touches, Ended ended) {
  std::vector<Touch> taken;
  // The predicate sees each touch once, from front to back, which ExtractAbsent's moving iterator
  // depends on.
  std::erase_if(touches, [&](const Touch& touch) {
    if (!ended(touch)) return false;
    taken.push_back(touch);
    return true;
  });
  return taken;
}

// Takes out of the list the touches whose keys `others` lacks. Both are sorted by key, so this is
// one walk along each: a crowd has hundreds of touches, and looking each up costs more.
std::vector<Touch> ExtractAbsent(std::vector<Touch>& touches, const std::vector<Touch>& others) {
  // The iterator is kept between calls and never goes back. With keys 1, 3, 5 against 3, 4: 1 is
  // taken, 3 stays, and for 5 the iterator passes 3 and 4 to the end, so 5 is taken.
  auto other = others.begin();
  return Extract(touches, [&](const Touch& touch) {
    while (other != others.end() && other->key < touch.key) ++other;
    return other == others.end() || other->key != touch.key;
  });
}

// Box2D's world holds the solid parts, and the tree of colliders the triggers.
class NearestHit : public b2RayCastCallback {
 public:
  NearestHit(b2Vec2 from, b2Vec2 to, LayerMask layers) : ray{from, to, 1}, layers(layers) {}

  void Find(Simulation& simulation) {
    // Colliders that already contain the start are noted first, and Counts then leaves them out,
    // so a ray cast from inside a shape does not hit it.
    simulation.QueryParts({ray.p1, ray.p1}, [&](const Fixtures& collider, const b2Shape& shape) {
      if (shape.TestPoint(collider.Transform(), ray.p1)) around.push_back(&collider);
    });
    // Solid hits shorten ray.maxFraction, so a trigger counts afterwards only if it is nearer.
    simulation.Box2d().RayCast(this, ray.p1, ray.p2);
    simulation.RayCastTriggers(ray, [&](const Fixtures& collider) {
      if (!Counts(collider)) return;
      for (const Fixtures::Part& part : collider.Parts()) {
        b2RayCastOutput output;
        if (part.shape->RayCast(&output, ray, collider.Transform(), 0) &&
            output.fraction < ray.maxFraction) {
          ray.maxFraction = output.fraction;
          Note(collider, ray.p1 + output.fraction * (ray.p2 - ray.p1), output.normal);
        }
      }
    });
  }

  std::optional<RayHit> hit;

 private:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    // On -1 Box2D goes on as if the fixture were not there, and on a returned fraction it clips
    // the ray. Later reports are therefore no farther away, and the last one noted is the nearest.
    constexpr float skip = -1;
    const Fixtures& collider = Fixtures::Of(*fixture);
    if (!Counts(collider)) return skip;
    ray.maxFraction = fraction;
    Note(collider, point, normal);
    return fraction;
  }

  bool Counts(const Fixtures& collider) const {
    return (layers & LayerBit(collider.Layer())) != 0 &&
           std::ranges::find(around, &collider) == around.end();
  }

  void Note(const Fixtures& collider, b2Vec2 point, b2Vec2 normal) {
    hit = RayHit{collider.GetCollider(), FromBox2d(point), FromBox2d(normal)};
  }

  b2RayCastInput ray;
  LayerMask layers;
  std::vector<const Fixtures*> around;  // the ray's start
};

}  // namespace

struct Physics::State {
  using Hook = void (Behaviour::*)(Collider&);

  explicit State(Runtime& runtime) : runtime(runtime) {}

  void Deliver(std::vector<Touch> now);
  void Enter(const Touch& touch);
  void Exit(const Touch& touch);
  void TellBoth(const Touch& touch, Hook hook);
  void Tell(Collider& collider, Hook hook, Collider& other);
  void Tell(const Object& object, Hook hook, Collider& other);

  Runtime& runtime;
  Simulation simulation;
  std::vector<Touch> touches;  // entered and not yet left, sorted by key
  bool automatic = true;
  bool stepping = false;
};

// Handlers may hide and destroy colliders, so each touch is looked at again when its turn comes.
void Physics::State::Deliver(std::vector<Touch> now) {
  const auto exitAll = [this](const std::vector<Touch>& ended) {
    for (const Touch& touch : ended) Exit(touch);
  };
  exitAll(ExtractAbsent(touches, now));

  // This also takes the new touches out of `now`, so the stay loop below covers only those that
  // were there before, and a stay is first heard a step after the enter.
  std::vector<Touch> begun = ExtractAbsent(now, touches);
  // Stable, so touches with the same `when` keep their order by key.
  std::ranges::stable_sort(begun, {}, &Touch::when);
  for (const Touch& touch : begun) {
    if (!CanTouch(touch)) continue;
    // Listed before Enter runs, so that SeeOff can find the touch and send its exit if a handler
    // destroys a collider.
    touches.insert(std::ranges::upper_bound(touches, touch.key, {}, &Touch::key), touch);
    Enter(touch);
  }
  for (const Touch& touch : now) {
    if (touch.trigger && CanTouch(touch)) TellBoth(touch, &Behaviour::OnTriggerStay);
  }
  // What is destroyed at the end of this frame can still hear of its exits now.
  exitAll(Extract(touches, [](const Touch& touch) { return !CanTouch(touch); }));
}

void Physics::State::Enter(const Touch& touch) {
  const Hook hook = touch.trigger ? &Behaviour::OnTriggerEnter : &Behaviour::OnCollisionEnter;
  const Ref<Body> body = touch.overshoot != Vec2{} ? touch.a->GetBody() : nullptr;
  if (!body) return TellBoth(touch, hook);

  Object& mover = body->GetObject();
  const Vec2 arrived = mover.position;
  // Puts the mover back to where it met the other: having arrived at x = 10 with an overshoot of
  // 3, it stands at 7 during the handlers.
  mover.SetWorldPosition(mover.WorldPosition() - touch.overshoot);
  const Vec2 met = mover.position;
  TellBoth(touch, hook);
  const bool fliesOn = CanTouch(touch.a) && body->Awake() && body->Velocity() != Vec2{};
  // Goes on to where the step took it only if it still moves and no handler has placed it
  // elsewhere.
  if (fliesOn && mover.position == met) mover.position = arrived;
}

void Physics::State::Exit(const Touch& touch) {
  TellBoth(touch, touch.trigger ? &Behaviour::OnTriggerExit : &Behaviour::OnCollisionExit);
}

void Physics::State::TellBoth(const Touch& touch, Hook hook) {
  if (!touch.a || !touch.b) return;
  Tell(*touch.a, hook, *touch.b);
  Tell(*touch.b, hook, *touch.a);
}

void Physics::State::Tell(Collider& collider, Hook hook, Collider& other) {
  const Object& own = collider.GetObject();
  const Body* body = Fixtures::BodyOf(collider);
  Tell(own, hook, other);
  // The body's object hears it too, unless it is the collider's own, which would then hear it
  // twice.
  if (body != nullptr && &body->GetObject() != &own) Tell(body->GetObject(), hook, other);
}

// Being hidden is one way to leave, so a hidden object's behaviours hear it too.
void Physics::State::Tell(const Object& object, Hook hook, Collider& other) {
  // By index: a handler may add behaviours.
  for (std::size_t i = 0; i < object.Behaviours().size(); ++i) {
    Behaviour& behaviour = *object.Behaviours()[i];
    if (!behaviour.Enabled() || (hook == &Behaviour::OnTriggerStay && !behaviour.wantsTriggerStay))
      continue;
    runtime.Guard(object.name, [&] { (behaviour.*hook)(other); });
  }
}

Physics::Physics(Runtime& runtime) : state(std::make_unique<State>(runtime)) {
  runtime.Every(Phase::Physics, this, [this] {
    if (state->automatic) Simulate(state->runtime.FrameSeconds());
  });
}

Physics::~Physics() = default;

Simulation& Physics::GetSimulation() const { return state->simulation; }

Vec2 Physics::Gravity() const { return FromBox2d(state->simulation.Box2d().GetGravity()); }

void Physics::SetLayersTouch(int a, int b, bool touch) {
  state->simulation.SetLayersTouch(a, b, touch);
}

void Physics::SetAutomatic(bool automatic) { state->automatic = automatic; }

void Physics::Simulate(float seconds) {
  // The flag is set during the step and the handlers that follow, so a handler's own call to
  // Simulate does nothing.
  if (state->stepping || !std::isfinite(seconds) || seconds <= 0) return;
  state->stepping = true;
  state->simulation.Step(seconds);
  state->Deliver(FindTouches(state->simulation, state->touches));
  state->stepping = false;
}

void Physics::SeeOff(Collider& collider) {
  const auto involved = [&](const Touch& touch) {
    return touch.a.Get() == &collider || touch.b.Get() == &collider;
  };
  // The touches leave the list before anyone is told, so Deliver cannot send the same exit again.
  // Only the other side is told, not the collider that is going.
  for (const Touch& touch : Extract(state->touches, involved)) {
    const Ref<Collider>& other = touch.a.Get() == &collider ? touch.b : touch.a;
    // When a whole scene goes, nobody is left to care.
    if (CanTouch(other)) {
      state->Tell(*other, touch.trigger ? &Behaviour::OnTriggerExit : &Behaviour::OnCollisionExit,
                  collider);
    }
  }
}

std::optional<RayHit> Physics::Raycast(Vec2 from, Vec2 direction, float length,
                                       LayerMask layers) const {
  constexpr float longest = 1e4f;
  // The direction needs no unit length: (0, 2) with length 5 ends at `from` + (0, 5). A zero
  // direction divides 0 by 0, and IsFinite below refuses the NaN.
  const Vec2 to = from + direction / direction.Length() * std::min(length, longest);
  if (!IsFinite(to) || length <= 0 || to == from) return std::nullopt;

  state->simulation.SyncForQuery();
  NearestHit nearest(ToBox2d(from), ToBox2d(to), layers);
  nearest.Find(state->simulation);
  if (nearest.hit) nearest.hit->distance = Distance(from, nearest.hit->point);
  return nearest.hit;
}

Ref<Collider> Physics::ColliderAt(Vec2 point) const {
  state->simulation.SyncForQuery();
  Ref<Collider> found;
  const b2Vec2 at = ToBox2d(point);
  state->simulation.QueryParts({at, at}, [&](const Fixtures& collider, const b2Shape& shape) {
    // A hit does not end the search here, so of several shapes at the point the last one visited
    // wins.
    if (shape.TestPoint(collider.Transform(), at)) found = collider.GetCollider();
  });
  return found;
}

std::optional<LayerMask> ReadLayers(Attributes& xml, std::string_view name) {
  std::vector<int> numbers;
  // No value is kept apart from an empty list, which gives a mask of no layers.
  if (!xml.Read(name, numbers)) return std::nullopt;
  LayerMask mask = 0;
  for (const int layer : numbers) {
    if (layer < 0 || layer >= layerCount) xml.RejectValue(name);
    mask |= LayerBit(layer);
  }
  return mask;
}

}  // namespace craterwind::inline engine
