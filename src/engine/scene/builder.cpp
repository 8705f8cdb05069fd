/*
 * Builds an object tree from elements in phases. Construct makes the objects and behaviours and
 * reads their attributes, listing the behaviours in built; Complete then binds all of them, marks
 * them as created, and only after that runs their hooks one by one. If construction or binding
 * fails, the destructor takes the constructed roots away again. The elements must outlive
 * Complete, as built keeps pointers to them for its error messages.
 */
#include "engine/scene/builder.h"

#include <algorithm>

#include "engine/core/error.h"

namespace craterwind::inline engine {
namespace {

// Gives a failure that does not yet name a line that of the element which caused it.
template <class Action>
void Blaming(const Element& element, Action action) {
  try {
    action();
  } catch (const Error& failure) {
    // A message that begins with the element's file already has its place and is passed on
    // unchanged.
    if (element.file && std::string_view(failure.what()).starts_with(*element.file)) throw;
    element.Reject(failure.what());
  }
}

}  // namespace

Builder::~Builder() {
  if (complete) return;
  for (Object* root : roots) {
    root->Hide();
    root->Destroy();
  }
}

bool Builder::IsForRuntime(Attributes& xml, const Runtime& runtime) {
  // The default is the runtime's own side, so an element without "only" belongs to both.
  // buildsSided, if set, decides just for those that have it.
  bool forServer = runtime.IsServer();
  const bool sided = xml.ReadChoice("only", forServer, {{"client", false}, {"server", true}});
  if (const auto& builds = runtime.GetWorld().buildsSided; sided && builds) {
    return builds(xml.Source());
  }
  return forServer == runtime.IsServer();
}

Object* Builder::Construct(const Element& element, Object* parent) {
  return ConstructObject(element, parent, true);
}

Object* Builder::ConstructObject(const Element& element, Object* parent, bool isRoot) {
  Attributes xml(element);
  if (!IsForRuntime(xml, world.runtime)) return nullptr;
  if (!MakesObject(element)) element.Reject("a behaviour needs an object around it");
  Object& object = world.NewObject(parent, scene);
  // Noted before anything is read, so that a failure in ReadObject or further down still finds the
  // root to destroy.
  if (isRoot) roots.push_back(&object);
  ReadObject(xml, object);

  std::vector<Built> onObject;
  if (element.name != "Object") {
    Behaviour& widget = Put(object, DefinitionOf(element).make());
    Blaming(element, [&] { widget.Read(xml); });
    onObject.push_back({&widget, &element});
  }
  const std::vector<Element>& children = xml.Children();
  xml.RejectUnread();

  for (const Element& child : children) {
    // Asked before MakesObject, which rejects unknown names: an element of the other side need not
    // be defined here.
    if (Attributes side(child); !IsForRuntime(side, world.runtime)) continue;
    if (MakesObject(child)) {
      ConstructObject(child, &object, false);
    } else {
      ConstructBehaviour(child, object, onObject);
    }
  }
  // The children's behaviours were added during the loop, so these come after them, and OnCreate
  // runs from the children up.
  built.insert(built.end(), onObject.begin(), onObject.end());
  return &object;
}

void Builder::ConstructBehaviour(const Element& element, Object& object,
                                 std::vector<Built>& onObject) {
  Attributes xml(element);
  // ConstructObject has judged this attribute already; taking it keeps RejectUnread from refusing
  // it.
  xml.Take("only");
  Behaviour& behaviour = Put(object, DefinitionOf(element).make());
  xml.Read("enabled", behaviour.enabled);
  Blaming(element, [&] { behaviour.Read(xml); });
  xml.RejectUnread();
  onObject.push_back({&behaviour, &element});
}

const World::Definition& Builder::DefinitionOf(const Element& element) const {
  const auto found = world.definitions.find(element.name);
  if (found == world.definitions.end()) element.Reject("unknown element");
  return found->second;
}

bool Builder::MakesObject(const Element& element) const {
  return element.name == "Object" || DefinitionOf(element).ownsObject;
}

Behaviour& Builder::Put(Object& object, std::unique_ptr<Behaviour> behaviour) {
  behaviour->object = &object;
  return *object.behaviours.emplace_back(std::move(behaviour));
}

void Builder::ReadObject(Attributes& xml, Object& object) {
  xml.Read("id", object.id);
  // An object with the id door and no name is called door; without an id it takes its element's
  // name.
  object.name = xml.Get("name", object.id.empty() ? xml.Source().name : object.id);
  xml.Read("tag", object.tag);
  xml.Read("layer", object.layer);
  if (object.layer < 0 || object.layer >= layerCount) xml.RejectValue("layer");
  xml.Read("pos", object.position);
  xml.Read("angle", object.angle);
  xml.Read("scale", object.scale);
  xml.Read("alpha", object.alpha);
  object.Show(!xml.Get("hidden", false));
}

Behaviour& Builder::Attach(Object& object, std::unique_ptr<Behaviour> behaviour) {
  Behaviour& attached = Put(object, std::move(behaviour));
  built.push_back({&attached, nullptr});
  Complete();
  return attached;
}

void Builder::Complete() {
  for (const Built& one : built) Bind(one);
  // From here on the destructor keeps what was built, even if something throws later.
  complete = true;
  // All may start routines from here on, even when a child's hook calls into its parent.
  for (const Built& one : built) one.behaviour->created = true;
  for (const Built& one : built) {
    world.Call(*one.behaviour, &Behaviour::OnCreate);
    one.behaviour->mayWake = true;
    one.behaviour->RefreshAwake();
  }
}

void Builder::Bind(const Built& one) const {
  for (detail::Binding* binding : std::exchange(one.behaviour->bindings, {})) {
    const Ref<Object> found = FindNear(one.behaviour->GetObject(), binding->id);
    if (found && binding->Take(*found)) continue;
    const std::string problem = fmt::format(
        "the id \"{}\" {}", binding->id, found ? "is on the wrong kind of element" : "is missing");
    if (one.element != nullptr) one.element->Reject(problem);
    Fail("{}: {}", TypeName(typeid(*one.behaviour)), problem);
  }
}

Ref<Object> Builder::FindNear(Object& start, std::string_view id) const {
  for (Object* scope = &start; scope != nullptr; scope = scope->Parent()) {
    if (Ref<Object> found = scope->FindId(id)) return found;
    // The climb ends at a root built here, so ids of the objects around an instantiated template
    // are out of reach. After Attach alone there are no roots, and it climbs to the top.
    if (std::ranges::find(roots, scope) != roots.end()) break;
  }
  for (Object* root : roots) {
    if (Ref<Object> found = root->FindId(id)) return found;
  }
  return {};
}

}  // namespace craterwind::inline engine
