/*
 * Creates objects, finds them and runs their behaviours' hooks from start to destruction. One flat
 * list owns the objects, while scenes and parents point to them as the trees that the finds walk.
 * RunStarts takes behaviours from `unstarted` into the lists for the frame, late frame and physics
 * hooks, and RunHook works through one of those after starting whatever is due. Doomed things wait
 * in lists of their own until RunDestruction retires, unlinks and frees them.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cctype>

#include "engine/core/error.h"
#include "engine/scene/assets.h"
#include "engine/scene/builder.h"
#include "engine/scene/runtime.h"

namespace craterwind::inline engine {
namespace {

// Goes depth first, a parent before its children, and stops at the first match. Nothing below an
// inactive object is looked at.
Object* FindActive(const std::vector<Object*>& objects,
                   const std::function<bool(Object&)>& matches) {
  for (Object* object : objects) {
    if (!object->Active()) continue;
    if (matches(*object)) return object;
    if (Object* found = FindActive(object->Children(), matches)) return found;
  }
  return nullptr;
}

}  // namespace

// The persistent scene has to be added first, since PersistentScene() is whatever stands at the
// front of `scenes`.
World::World(Runtime& runtime) : runtime(runtime) {
  AddScene("(persistent)");
  activeScene = &AddScene("");
}

World::~World() = default;

// Only a plain class has a name that an element can take.
std::string World::ElementNameOf(const std::type_info& type) {
  const std::string full = TypeName(type);
  const std::size_t scope = full.rfind("::");
  std::string name = scope == std::string::npos ? full : full.substr(scope + 2);
  const auto plain = [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; };
  if (name.empty() || !std::ranges::all_of(name, plain)) {
    Fail("{} has no plain name to be an element by", full);
  }
  return name;
}

void World::Define(std::string elementName, Factory make, bool ownsObject) {
  // emplace would quietly keep the first definition, so a second is refused here.
  if (definitions.contains(elementName)) Fail("the element <{}> is defined twice", elementName);
  definitions.emplace(std::move(elementName), Definition{std::move(make), ownsObject});
}

Object& World::NewObject(Object* parent, Scene& scene) {
  Object& object = *objects.emplace_back(new Object(runtime, scene));
  // The slot is the object's index in `objects`, which lets Free take it out without a search.
  object.slot = objects.size() - 1;
  object.Link(parent, scene);
  return object;
}

Object& World::Create(std::string name, Placement placement) {
  Object& object = NewObject(nullptr, placement.scene != nullptr ? *placement.scene : *activeScene);
  object.name = object.id = std::move(name);
  object.position = placement.position;
  object.angle = placement.angle;
  return object;
}

Object& World::Instantiate(std::string_view templateName, Placement placement,
                           const Parameters& parameters) {
  Builder builder(*this, placement.scene != nullptr ? *placement.scene : *activeScene);
  Object* root =
      builder.Construct(runtime.GetAssets().TemplateTree(templateName, parameters), nullptr);
  if (root == nullptr) Fail("the template {} is not for this side", templateName);
  // The placement adds to what the template gives its root: one at x 10, placed at x 5, stands at
  // 15. Complete runs the creation hooks, so this must come before it.
  root->position += placement.position;
  root->angle += placement.angle;
  builder.Complete();
  return *root;
}

Object& World::Instantiate(const Element& element, Object* parent) {
  Builder builder(*this, parent != nullptr ? parent->GetScene() : *activeScene);
  Object* root = builder.Construct(element, parent);
  if (root == nullptr) element.Reject("is not for this side");
  builder.Complete();
  return *root;
}

Ref<Object> World::FindIf(const std::function<bool(Object&)>& matches) const {
  ++walks;
  for (const auto& scene : scenes) {
    if (Object* found = FindActive(scene->roots, matches)) return found;
  }
  return {};
}

Ref<Object> World::FindByTag(std::string_view tag) const {
  return FindIf([tag](const Object& object) { return object.tag == tag; });
}

std::vector<Ref<Object>> World::FindAllByTag(std::string_view tag) const {
  std::vector<Ref<Object>> found;
  // Answering false each time keeps the walk going to its end; the finds gather on the side.
  FindIf([&](Object& object) {
    if (object.tag == tag) found.emplace_back(object);
    return false;
  });
  return found;
}

Ref<Object> World::FindByName(std::string_view name) const {
  return FindIf([name](const Object& object) { return object.name == name; });
}

Ref<Object> World::FindRoot(std::string_view name) const {
  for (const auto& scene : scenes) {
    for (Object* root : scene->roots) {
      if (root->Active() && root->name == name) return root;
    }
  }
  return {};
}

// A hook that throws a std::exception is reported and the caller goes on, so the behaviours after
// it still get their hooks.
void World::Call(Behaviour& behaviour, Hook hook) {
  try {
    (behaviour.*hook)();
  } catch (const std::exception& failure) {
    runtime.ReportFault(
        fmt::format("{} on {}", TypeName(typeid(behaviour)), behaviour.GetObject().Path()),
        failure.what());
  }
}

void World::RunStarts() {
  // A scene's behaviours start once it is whole, and the others wait with them.
  if (building) return;
  // Start hooks may bring in more behaviours. With the whole list taken out first, those gather in
  // a new one, which the next round starts.
  while (!unstarted.empty()) {
    for (const Ref<Behaviour>& behaviour : std::exchange(unstarted, {})) {
      // One that fell asleep first is listed again when it wakes.
      if (!behaviour || !behaviour->toldAwake || std::exchange(behaviour->started, true)) continue;
      if (behaviour->wantsFrame) framed.push_back(behaviour);
      behaviour->inFrameList = behaviour->wantsFrame;
      // These two lists take the behaviour whether it wants their hooks or not; RunHook calls
      // those that do and drops the rest.
      lateFramed.push_back(behaviour);
      physicsStepped.push_back(behaviour);
      Call(*behaviour, &Behaviour::OnStart);
    }
  }
}

void World::RunHook(std::vector<Ref<Behaviour>>& list, Hook hook, bool Behaviour::* wanted,
                    bool Behaviour::* listed) {
  RunStarts();
  // By index, since a hook that runs RunStarts can make the list grow and move in memory. What is
  // added that way is still reached in this pass.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Behaviour* behaviour = list[i].Get();
    if (behaviour != nullptr && behaviour->toldAwake && behaviour->*wanted) Call(*behaviour, hook);
  }
  // One that is merely asleep stays listed and is called again once awake. Dropping waits for the
  // end of the loop because it shifts the indices.
  std::erase_if(list, [wanted, listed](const Ref<Behaviour>& one) {
    if (one && one.Get()->*wanted) return false;
    if (one && listed != nullptr) one.Get()->*listed = false;
    return true;
  });
}

void World::RunFrame() {
  RunHook(framed, &Behaviour::OnFrame, &Behaviour::wantsFrame, &Behaviour::inFrameList);
}

void World::RunLateFrame() {
  RunHook(lateFramed, &Behaviour::OnLateFrame, &Behaviour::wantsLateFrame);
}

void World::RunPhysicsHooks() {
  RunHook(physicsStepped, &Behaviour::OnPhysicsStep, &Behaviour::wantsPhysicsStep);
}

// Every hook runs before anything is freed, so that objects which go together still see each other.
void World::RunDestruction() {
  while (!doomedObjects.empty() || !doomedBehaviours.empty()) {
    const std::vector<Ref<Object>> going = std::exchange(doomedObjects, {});
    for (bool again = true; again;) {  // a hook may hang new things on a doomed object
      again = false;
      // Goes round until a pass runs no hook: if the first pass hangs on one new behaviour, the
      // second retires it and the third ends the loop.
      for (const Ref<Object>& object : going) again |= object && Retire(*object);
    }
    for (const Ref<Object>& object : going) {
      // Freeing a parent frees its children, so a child doomed along with it may be gone by its
      // turn.
      if (!object) continue;
      object->Unlink();
      Free(*object);
    }
    for (const Ref<Behaviour>& behaviour : std::exchange(doomedBehaviours, {})) {
      if (!behaviour) continue;
      Retire(*behaviour);
      std::erase_if(behaviour->GetObject().behaviours,
                    [gone = behaviour.Get()](const auto& one) { return one.get() == gone; });
    }
  }
}

bool World::Retire(Behaviour& behaviour) {
  // `created` is cleared as it is read, so OnDestroy runs at most once, and not at all for a
  // behaviour that was never created.
  if (!std::exchange(behaviour.created, false)) return false;
  behaviour.mayWake = false;
  behaviour.RefreshAwake();
  Call(behaviour, &Behaviour::OnDestroy);
  // Comes after the hook, so that routines which OnDestroy starts are stopped too.
  behaviour.StopRoutines();
  return true;
}

bool World::Retire(Object& object) {
  bool any = false;
  for (Behaviour* behaviour : object.FindAllBelow<Behaviour>()) any |= Retire(*behaviour);
  return any;
}

void World::Free(Object& object) {
  for (Object* child : std::exchange(object.children, {})) Free(*child);
  while (!object.behaviours.empty()) object.behaviours.pop_back();
  // Read only now, as freeing a child may have moved this object: if it stood last, at 4, and its
  // child at 1 went, it is now at 1.
  const std::size_t slot = object.slot;
  std::swap(objects[slot], objects.back());
  // The last object fills the gap and must learn its new slot before the old place is dropped.
  objects[slot]->slot = slot;
  objects.pop_back();
}

}  // namespace craterwind::inline engine
