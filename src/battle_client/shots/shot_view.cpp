/*
 * Shows a shot from launch to impact by putting catalogue entries into the world. As a shot starts
 * on the client, ShotView makes the launch effect and a holder, whose BulletLocal hangs the flight
 * picture in it; the explosion message then hides the holder and makes the impact, with a stuck
 * arrow where one is due. BulletBomb and SpikeSound work from animation events instead: the first
 * hangs an impact, the second plays a sound.
 */
#include "battle_client/shots/shot_view.h"

#include "common/server_objects.h"
#include "engine/animation/animator.h"
#include "engine/device/audio.h"
#include "engine/scene/assets.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {
namespace {

// Raises the impact half a unit above the point of the hit; a stuck arrow stays at the point
// itself.
constexpr Vec2 impactOffset{0, 0.5f};

// The names are made of numbers that the battle server chose.
const common::ServerObjectData* LookUp(Runtime& runtime, std::string_view catalogue,
                                       const std::string& name) {
  // A name that the table lacks gives a warning and null, so a caller must test the result before
  // using it.
  const auto* entry =
      runtime.GetAssets().Table<common::ServerObjects>(catalogue).GetObjectByName(name);
  if (entry == nullptr) runtime.Log().Warn("{} has no \"{}\"", catalogue, name);
  return entry;
}

}  // namespace

void BulletLocal::LoadStart(const Shot& shot) {
  const ShotPicture look = PictureOf(shot);
  const auto* entry = LookUp(GetRuntime(), shotPictures, look.name);
  if (entry == nullptr) return;
  Object& picture = entry->InstantiateUnder(*bullTransform);
  auto* animator = picture.Find<Animator>();
  if (animator != nullptr && !look.spin.empty()) animator->Play(look.spin);
  auto* effects = picture.Find<EffectsControll>();
  if (effects != nullptr && look.effect) effects->EffectsObj->Show();
}

void BulletBomb::Read(Attributes& xml) {
  xml.Read("serverSpawnables", serverSpawnables);
  xml.Read("WeaponId", WeaponId);
  xml.Read("Weaponlevel", Weaponlevel);
}

void BulletBomb::OnAnimationEvent(std::string_view event) {
  if (event == "LoadStart") LoadStart();
}

void BulletBomb::LoadStart() {
  const std::string name = fmt::format("Impact_{}_{}", WeaponId, Weaponlevel);
  if (const auto* entry = LookUp(GetRuntime(), serverSpawnables, name)) {
    entry->InstantiateUnder(*bullTransform);
  }
}

void ShotView::OnStartClient() {
  const Shot& shot = port.Values();
  port.On(this, &ShotView::OnExplosion);
  GetRuntime().GetWorld().Instantiate("battle_client/launch", {GetObject().WorldPosition()});
  BulletData = GetObject().Instantiate("battle_client/shot_holder");
  BulletData->Get<BulletLocal>().LoadStart(shot);
  if (!shot.isPow) return;
  // Moves the holder, not the picture inside it: a power shot of weapon 4 plays "Weapon4" to the
  // right and "Weapon4_b" to the left.
  BulletData->Get<Animator>().Play(
      fmt::format("Weapon{}{}", shot.WeaponId, shot.facingRight ? "" : "_b"));
}

void ShotView::OnExplosion(const battle_protocol::ExplosionFx& explosion) {
  const Shot& shot = port.Values();
  const Vec2 at{explosion.position.x, explosion.position.y};
  // The projectile itself lingers a moment longer.
  BulletData->Hide();
  // Without an entry for the impact the arrow is left out too.
  if (Make(ImpactOf(shot), {at + impactOffset}) == nullptr) return;

  const std::string dummy = DummyOf(shot, explosion.tagName);
  if (dummy.empty()) return;
  // Make searches the impacts' catalogue, so the "Dummy" entries belong there and not among the
  // pictures.
  Object* arrow = Make(dummy, {at, explosion.rotationM});
  // Flips the sign and keeps the size, so a scale set by the template survives.
  if (arrow != nullptr && !shot.facingRight) arrow->scale.x = -arrow->scale.x;
}

Object* ShotView::Make(const std::string& impact, Placement placement) const {
  const auto* entry = LookUp(GetRuntime(), shotImpacts, impact);
  if (entry == nullptr) return nullptr;
  return &GetRuntime().GetWorld().Instantiate(entry->Prefab, placement, entry->parameters);
}

void SpikeSound::Read(Attributes& xml) { xml.Read("sound", SpikeClip); }

void SpikeSound::OnCreate() {
  // Starts the animation alone; the sound follows from its event "Spike", which keeps it in step
  // with the movement.
  port.On<battle_protocol::OSpikeEmit>(
      [this] { GetObject().Get<Animator>().PlayFromStart("Spike"); });
}

void SpikeSound::OnAnimationEvent(std::string_view event) {
  if (event == "Spike") Spike();
}

// A long map has many traps; only those in sight, or nearly, are heard.
void SpikeSound::Spike() const { Service<Audio>().PlayAt(GetObject().WorldPosition(), SpikeClip); }

}  // namespace craterwind::battle_client
