// The particles of effects.h: how they are emitted, move, age and are drawn.
#include <bit>

#include "engine/draw/effects.h"
#include "engine/draw/placing.h"
#include "engine/scene/assets.h"

namespace craterwind::inline engine {
namespace {

constexpr std::size_t mostParticles = 500;
constexpr float prewarmStep = 0.1f;  // seconds

}  // namespace

// The burst waits for the next frame: whoever made the emitter may still be moving it into place.
void Particles::Play() {
  emitting = true;
  fresh = true;
  playedFor = 0;
  owed = 0;
}

// Particles in flight live out their time, but a burst that Play left waiting is cancelled.
void Particles::Stop() {
  emitting = false;
  fresh = false;
}

void Particles::Burst(int count) { Emit(count); }

void Particles::Draw(DrawList& list, const Affine& toWindow, float alpha) {
  if (particles.empty()) return;
  // Particles that are not local keep world positions, while `toWindow` starts from the object's
  // own space, so the object's transform is undone first.
  const Affine space = style.local ? toWindow : toWindow * GetObject().WorldTransform().Inverse();
  const float naturalWidth = style.picture->size.x / pictureUnitsPerWorldUnit;
  for (const Particle& particle : particles) {
    const float progress = particle.age / particle.life;
    // A size is a width in world units: 0.5 for a picture 200 units wide, which is 2 world units,
    // gives a scale of 0.25.
    const float scale = Lerp(style.size.x, style.size.y, progress) * particle.scale / naturalWidth;
    const float angle = style.aligned ? (particle.velocity + drift).Angle() : particle.angle;
    draw::Image image = PlacePicture(
        *style.picture, {}, {}, space * Affine::Place(particle.position, angle, {scale, scale}));
    image.tint = (Lerp(style.color, style.endColor, progress) * tint).Faded(alpha);
    image.glides = true;
    image.passing = Passes(sorting);
    list.emplace_back(image);
  }
}

void Particles::Read(Attributes& xml) {
  sorting = SortingLayer::Effects;
  Drawable::Read(xml);
  style.picture = ReadPicture(GetRuntime(), xml);
  xml.Read("burst", style.burst);
  xml.Read("rate", rate);
  xml.Read("duration", style.duration);
  xml.Read("life", style.life);
  xml.Read("speed", style.speed);
  xml.Read("direction", style.direction);
  xml.Read("area", style.area);
  xml.Read("gravity", style.gravity);
  xml.Read("drag", style.drag);
  xml.Read("size", style.size);
  xml.Read("spin", style.spin);
  xml.Read("color", style.color);
  // Falls back to the start colour faded to nothing, so `color` has to be read before it.
  style.endColor = xml.Get("endColor", style.color.Faded(0));
  xml.Read("aligned", style.aligned);
  xml.Read("local", style.local);
  xml.Read("prewarm", style.prewarm);
  // Draw divides age by life, so both ends of the range have to be above zero.
  if (std::min(style.life.x, style.life.y) <= 0) xml.RejectValue("life");
  random = Random(static_cast<std::uint64_t>(xml.Source().line));
}

// Emitters differ by their line, place and time, and a replay looks the same.
void Particles::OnCreate() {
  const auto place = std::bit_cast<std::uint64_t>(GetObject().WorldPosition());
  random = Random(random.Bits() ^ place ^ static_cast<std::uint64_t>(GetRuntime().Frame()));
}

void Particles::OnSleep() {
  Stop();
  particles.clear();
}

void Particles::OnFrame() {
  if (style.picture == nullptr) return;
  // The exchange makes this run once for each Play. Prewarming comes before the burst, so that the
  // burst is not aged by it; with a longest life of 2 seconds it takes 20 steps, which count
  // towards the duration too.
  if (std::exchange(fresh, false)) {
    const int steps = style.prewarm ? RoundToInt(style.life.y / prewarmStep) : 0;
    for (int step = 0; step < steps; ++step) Advance(prewarmStep);
    Emit(style.burst);
  }
  Advance(FrameSeconds() * simulationSpeed);
}

void Particles::Advance(float seconds) {
  // Exponential decay makes the drag over a span the same however the span is cut into steps.
  // `drift` is added to the movement below and is not slowed.
  const float kept = std::exp(-style.drag * seconds);
  for (Particle& particle : particles) {
    particle.velocity = (particle.velocity - Vec2{0, style.gravity * seconds}) * kept;
    particle.position += (particle.velocity + drift) * seconds;
    particle.angle += particle.spin * seconds;
    particle.age += seconds;
  }
  std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.life; });

  if (!emitting) return;
  // The fraction carries over: at a rate of 45 and steps of 1/60 second each step adds 0.75, so
  // the first emits none and the second, at 1.5, emits one and leaves 0.5.
  owed += rate * seconds;
  const int due = TruncateToInt(owed);
  owed -= static_cast<float>(due);
  Emit(due);
  playedFor += seconds;
  if (style.duration > 0 && playedFor >= style.duration) emitting = false;
}

void Particles::Emit(int count) {
  if (style.picture == nullptr || count <= 0) return;
  const Affine space = style.local ? Affine{} : GetObject().WorldTransform();
  const bool spins = style.spin != Vec2{};
  // Past the limit the rest are dropped, not owed to a later frame.
  for (; count > 0 && particles.size() < mostParticles; --count) {
    const Vec2 start = style.area * Vec2{Between({-0.5f, 0.5f}), Between({-0.5f, 0.5f})};
    const Vec2 heading = Vec2{1, 0}.Rotated(Between(style.direction));
    // Unless the style is local, the emitter's place, turn and scale are baked in here, so moving
    // it later leaves these particles alone.
    particles.push_back({.position = space * start,
                         .velocity = space.Direction(heading * Between(style.speed)),
                         .angle = spins ? Between({0, 360}) : 0,
                         .spin = Between(style.spin),
                         .scale = space.yAxis.Length() * Between({0.8f, 1.2f}),
                         .life = Between(style.life)});
  }
}

}  // namespace craterwind::inline engine
