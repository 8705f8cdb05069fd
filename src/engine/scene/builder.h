// Turns elements into objects: first all are constructed, then bound, then their creation hooks
// run.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/element.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {

// One builder serves one scene or one instantiate. What it throws out of leaves nothing behind.
class Builder {
 public:
  Builder(World& world, Scene& scene) : world(world), scene(scene) {}
  ~Builder();

  // Constructs the object tree of `element`; null when it is meant for the other side only.
  Object* Construct(const Element& element, Object* parent);
  void Complete();
  // Constructs and completes one behaviour that has no element.
  Behaviour& Attach(Object& object, std::unique_ptr<Behaviour> behaviour);

  static bool IsForRuntime(Attributes& xml, const Runtime& runtime);

 private:
  struct Built {
    Behaviour* behaviour = nullptr;
    const Element* element = nullptr;
  };

  Object* ConstructObject(const Element& element, Object* parent, bool isRoot);
  void ConstructBehaviour(const Element& element, Object& object, std::vector<Built>& onObject);
  const World::Definition& DefinitionOf(const Element& element) const;
  bool MakesObject(const Element& element) const;
  static Behaviour& Put(Object& object, std::unique_ptr<Behaviour> behaviour);
  static void ReadObject(Attributes& xml, Object& object);
  void Bind(const Built& one) const;
  Ref<Object> FindNear(Object& start, std::string_view id) const;

  World& world;
  Scene& scene;
  std::vector<Object*> roots;
  std::vector<Built> built;  // children before their parents
  bool complete = false;
};

}  // namespace craterwind::inline engine
