/*
 * Tries out animations and effects by hand. In GameManagerz keys and clicks come together in
 * Browse and Spawn, and index_fx ties the two: Step moves it and Spawn plays the template that it
 * points to. AnimationManager and DestrucionTest stand apart from that and from each other.
 */
#include "battle_client/props/showcases.h"

#include "engine/animation/animator.h"
#include "engine/draw/camera.h"
#include "engine/physics/body.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"

namespace craterwind::battle_client {
namespace {

constexpr std::string_view leftArrow = "UI-arrow-left";
constexpr std::string_view rightArrow = "UI-arrow-right";

}  // namespace

void AnimationManager::PlayAll(const std::vector<std::string_view>& choices) {
  for (const Object* child : GetObject().Children()) {
    child->Get<Animator>().PlayFromStart(GetRuntime().Rng().Pick(choices));
  }
}

void GameManagerz::Read(Attributes& xml) {
  xml.Read("fx_prefabs", fx_prefabs);
  // An empty list is refused at reading, because Step takes a remainder by its count and OnCreate
  // calls Step at once.
  if (fx_prefabs.empty()) xml.Source().Reject("it needs at least one effect");
}

void GameManagerz::OnFrame() {
  const auto& input = Service<Input>();
  if (input.PointerPressed()) Click(Camera::Main(GetRuntime())->WindowToWorld(input.Pointer()));
  if (input.Pressed("Z") || input.Pressed("Left")) Browse(leftArrow);
  if (input.Pressed("X") || input.Pressed("Right")) Browse(rightArrow);
  if (input.Pressed("Space")) Spawn({});
}

void GameManagerz::Click(Vec2 at) {
  const Ref<Collider> hit = Service<Physics>().ColliderAt(at);
  if (!hit) return;
  Object& object = hit->GetObject();
  if (object.name == "BG") Spawn(at);
  if (object.name == leftArrow || object.name == rightArrow) Browse(object.name);
  if (object.name == "Instructions") object.Destroy();
}

void GameManagerz::Browse(std::string_view arrow) {
  const Ref<Object> object = GetRuntime().GetWorld().FindByName(arrow);
  // The arrow may be missing or have no animator, and the choice moves on all the same.
  if (auto* animator = object ? object->Find<Animator>() : nullptr) animator->PlayFromStart("Go");
  Step(arrow == leftArrow ? -1 : 1);
}

void GameManagerz::Step(int by) {
  const auto count = static_cast<int>(fx_prefabs.size());
  // Adding the count keeps the sum from falling below zero: with 4 effects, a step of -1 from 0
  // gives 3. The label counts from 1, so it then shows 4.
  index_fx = (index_fx + by + count) % count;
  text_fx_name->SetText(fmt::format("[{}] {}", index_fx + 1, At(fx_prefabs, index_fx)));
}

void GameManagerz::Spawn(Vec2 at) {
  GetRuntime().GetWorld().Instantiate(At(fx_prefabs, index_fx), {at});
}

void DestrucionTest::OnCreate() {
  // The setting outlasts the three seconds, as the timer only writes a line to the log.
  Service<Physics>().SetAutomatic(false);
  Log().Info("Waiting DESTRUCT");
  After(3, [this] { Log().Info("FINISH DESTRUCT"); });
}

}  // namespace craterwind::battle_client
