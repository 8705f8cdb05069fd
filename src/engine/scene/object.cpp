/*
 * Keeps the scene tree consistent while objects are moved, shown, searched and destroyed. Poses
 * are stored relative to the parent, and world values are worked out through the ancestors on each
 * call. A change of parent or scene goes through Unlink, which needs the old ones to find the
 * right list, and then Link, which sets the new ones, appends the object and refreshes the active
 * flags. Destruction is only queued here.
 */
#include "engine/scene/object.h"

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/scene/assets.h"
#include "engine/scene/builder.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {
namespace {

// Minus one for a mirror, which is exactly one negative axis: {-1, 1} gives -1, {-1, -1} gives 1.
float Handedness(Vec2 scale) { return (scale.x < 0) != (scale.y < 0) ? -1.0f : 1.0f; }
// Avoids dividing by a parent scale of zero; otherwise a world scale of 2 below a parent of 4
// gives 0.5.
float Ratio(float a, float b) { return b != 0 ? a / b : a; }

}  // namespace

Object::Object(Runtime& runtime, Scene& scene) : runtime(runtime), scene(&scene) {}
// Defined here because the header only declares Behaviour, and destroying the unique_ptrs needs
// the whole type.
Object::~Object() = default;

std::string Object::Path() const { return parent != nullptr ? parent->Path() + "/" + name : name; }

Affine Object::WorldTransform() const {
  return parent != nullptr ? parent->WorldTransform() * LocalTransform() : LocalTransform();
}

Vec2 Object::WorldPosition() const {
  return parent != nullptr ? parent->WorldTransform() * position : position;
}

float Object::WorldAngle() const {
  float world = angle;
  for (const Object* above = parent; above != nullptr; above = above->parent) {
    // A local 30 below a parent at 10 with scale {-1, 1} gives 10 - 30 = -20, returned as 340.
    world = above->angle + world * Handedness(above->scale);
  }
  return NormalAngle(world);
}

Vec2 Object::WorldScale() const { return parent != nullptr ? parent->WorldScale() * scale : scale; }

void Object::SetWorldPosition(Vec2 world) {
  position = parent != nullptr ? parent->WorldTransform().Inverse() * world : world;
}

void Object::SetWorldAngle(float degrees) {
  // Undoes WorldAngle: 340 below that same parent gives (340 - 10) * -1 = -330, the same direction
  // as 30. The stored angle is not brought into [0, 360).
  angle = parent != nullptr ? (degrees - parent->WorldAngle()) * Handedness(parent->WorldScale())
                            : degrees;
}

void Object::Show(bool show) {
  if (std::exchange(shown, show) != show) RefreshActive();
}

// The hooks run only when the whole tree is up to date, since they may change it.
void Object::RefreshActive() {
  std::vector<Behaviour*> affected;
  SpreadActive(affected);
  for (Behaviour* behaviour : affected) behaviour->RefreshAwake();
}

void Object::SpreadActive(std::vector<Behaviour*>& affected) {
  const bool nowActive = shown && (parent == nullptr || parent->active);
  // An object's state depends only on its own flag and its parent's state, so where nothing
  // changes the subtree can be skipped. The new state must be stored before the recursion, since
  // the children read it.
  if (std::exchange(active, nowActive) == nowActive) return;
  for (const auto& behaviour : behaviours) affected.push_back(behaviour.get());
  for (Object* child : children) child->SpreadActive(affected);
}

std::vector<Object*>& Object::Siblings() const {
  return parent != nullptr ? parent->children : scene->roots;
}

void Object::Unlink() { std::erase(Siblings(), this); }

void Object::Link(Object* newParent, Scene& newScene) {
  parent = newParent;
  // Each object holds its own scene pointer, so the whole subtree has to follow. This comes before
  // Siblings, which picks a root list by scene.
  if (scene != &newScene) MoveToScene(newScene);
  Siblings().push_back(this);
  RefreshActive();
}

void Object::MoveToScene(Scene& newScene) {
  scene = &newScene;
  for (Object* child : children) child->MoveToScene(newScene);
}

void Object::SetParent(Object* newParent, Keep keep) {
  for (const Object* above = newParent; above != nullptr; above = above->parent) {
    if (above == this) Fail("{} cannot be put below itself", Path());
  }
  if (keep == Keep::World) {
    const Vec2 worldPosition = WorldPosition();
    const float worldAngle = WorldAngle();
    const Vec2 worldScale = WorldScale();
    const Vec2 parentScale = newParent != nullptr ? newParent->WorldScale() : Vec2{1, 1};
    // The setters work against the current parent, so the new one is put in place for the
    // calculation. The old one must be back before Unlink, which would otherwise search the wrong
    // list.
    Object* const oldParent = std::exchange(parent, newParent);
    SetWorldPosition(worldPosition);
    SetWorldAngle(worldAngle);
    scale = {Ratio(worldScale.x, parentScale.x), Ratio(worldScale.y, parentScale.y)};
    parent = oldParent;
  }
  Unlink();
  Link(newParent, newParent != nullptr ? *newParent->scene : *scene);
}

void Object::SetSiblingIndex(int index) {
  Unlink();
  std::vector<Object*>& siblings = Siblings();
  // The index counts without this object: moving a to 1 in a, b, c gives b, a, c. Negative values
  // mean first, too large ones last.
  siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
}

Ref<Object> Object::FindChild(std::string_view path) const {
  const std::size_t slash = path.find('/');
  for (Object* child : children) {
    if (child->name != path.substr(0, slash)) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name, so a failed search below one goes on with the next.
    if (Ref<Object> found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return {};
}

// Depth first: a match deep below an early child wins over a later child itself.
Ref<Object> Object::FindId(std::string_view wanted) {
  if (id == wanted) return this;
  for (Object* child : children) {
    if (Ref<Object> found = child->FindId(wanted)) return found;
  }
  return {};
}

Object& Object::Part(std::string_view partId) {
  const Ref<Object> found = FindId(partId);
  if (!found) Fail("{} has no part \"{}\"", Path(), partId);
  return *found;
}

Object& Object::AddChild(std::string childName) {
  Object& child = runtime.GetWorld().NewObject(this, *scene);
  child.name = child.id = std::move(childName);
  child.layer = layer;
  return child;
}

Object& Object::Instantiate(std::string_view templateName, const Parameters& parameters) {
  return runtime.GetWorld().Instantiate(runtime.GetAssets().TemplateTree(templateName, parameters),
                                        this);
}

void Object::Destroy() {
  if (!std::exchange(doomed, true)) runtime.GetWorld().doomedObjects.emplace_back(this);
}

void Object::Discard() {
  // Hidden before it leaves its parent, since as a root it would otherwise become active if only
  // an ancestor had been hiding it.
  Hide();
  SetParent(nullptr);
  Destroy();
}

void Object::DestroyChildren() {
  // Walks a copy, because Discard removes each child from the original list.
  for (const std::vector<Object*> leaving = children; Object * child : leaving) child->Discard();
}

void Object::Persist() {
  // SetParent(nullptr) would keep the current scene, so the move is made directly. The local pose
  // stays as it is.
  Unlink();
  Link(nullptr, runtime.GetWorld().PersistentScene());
}

Behaviour& Object::Adopt(std::unique_ptr<Behaviour> behaviour) {
  return Builder(runtime.GetWorld(), *scene).Attach(*this, std::move(behaviour));
}

void Object::FailMissing(const std::type_info& type) const {
  Fail("{} has no {}", Path(), TypeName(type));
}

}  // namespace craterwind::inline engine
