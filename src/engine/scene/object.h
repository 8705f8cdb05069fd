// A scene object: a placement in a tree, and the behaviours that live on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace craterwind::inline engine {

class Behaviour;
class Runtime;
class Scene;

// Values for the parameters of a template.
using Parameters = std::vector<std::pair<std::string, std::string>>;

enum class Keep { Local, World };

// Layers are numbered from 0, and each is one bit of a physics LayerMask.
inline constexpr int layerCount = 32;

class Object final : public Tracked {
 public:
  ~Object() override;

  std::string name;
  std::string tag;
  int layer = 0;  // below layerCount: what it collides with, and which cameras see it

  // Relative to the parent. World units are metres with y up; facing left is a negative x scale.
  Vec2 position;
  float angle = 0;
  Vec2 scale{1, 1};
  // Multiplies the opacity of all that is drawn at and below this object.
  float alpha = 1;

  // What behaviours bind it by. Unlike the name, which starts as a copy, it never changes.
  const std::string& Id() const { return id; }
  Runtime& GetRuntime() const { return runtime; }
  Scene& GetScene() const { return *scene; }
  // "root/child/this", for logs.
  std::string Path() const;

  Affine LocalTransform() const { return Affine::Place(position, angle, scale); }
  Affine WorldTransform() const;
  Vec2 WorldPosition() const;
  // In [0, 360). Under a mirrored parent it is the parent's tilt MINUS the local angle.
  float WorldAngle() const;
  Vec2 WorldScale() const;
  void SetWorldPosition(Vec2 world);
  void SetWorldAngle(float degrees);

  // A hidden object and all below it are not drawn, get no frames and touch nothing.
  void Show(bool show = true);
  void Hide() { Show(false); }
  bool Shown() const { return shown; }
  // Shown, and so are all its ancestors.
  bool Active() const { return active; }

  Object* Parent() const { return parent; }
  const std::vector<Object*>& Children() const { return children; }
  // Null makes it a root of its scene.
  void SetParent(Object* newParent, Keep keep = Keep::Local);
  // Later siblings are laid out after, and drawn over, earlier ones.
  void SetSiblingIndex(int index);
  // By a path of names, "body/head"; hidden ones count.
  Ref<Object> FindChild(std::string_view path) const;
  // This object or the first below it with that id; hidden ones count.
  Ref<Object> FindId(std::string_view wanted);
  Object& AddChild(std::string childName);
  // Builds assets/templates/<templateName>.xml as the last child.
  Object& Instantiate(std::string_view templateName, const Parameters& parameters = {});

  // Takes effect at the end of the frame; until then its handles stay valid.
  void Destroy();
  bool Doomed() const { return doomed; }
  // Gone from its parent's children at once, as a row that leaves a list, and destroyed at the end
  // of the frame.
  void Discard();
  // The children are gone from this object at once.
  void DestroyChildren();
  // Makes it a root that scene loads spare.
  void Persist();

  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours; }

  // Attaches a new behaviour and runs its creation hook.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(Adopt(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // The first behaviour that is a T (or has the interface T), or null.
  template <class T>
  T* Find() const {
    for (const auto& behaviour : behaviours) {
      if (auto* found = dynamic_cast<T*>(behaviour.get())) return found;
    }
    return nullptr;
  }
  template <class T>
  T& Get() const {
    T* found = Find<T>();
    if (found == nullptr) FailMissing(typeid(T));
    return *found;
  }
  // On this object or the nearest ancestor.
  template <class T>
  T* FindAbove() const {
    T* found = Find<T>();
    return found != nullptr || parent == nullptr ? found : parent->FindAbove<T>();
  }
  // On this object and all below it, hidden ones too, parents first.
  template <class T>
  std::vector<T*> FindAllBelow() const {
    std::vector<T*> found;
    Collect(found);
    return found;
  }
  // The T on the object below with that id; throws without one.
  template <class T>
  T& Part(std::string_view partId) {
    return Part(partId).Get<T>();
  }
  Object& Part(std::string_view partId);

 private:
  friend class Builder;
  friend class World;
  Object(Runtime& runtime, Scene& scene);

  Behaviour& Adopt(std::unique_ptr<Behaviour> behaviour);
  std::vector<Object*>& Siblings() const;
  void Unlink();
  void MoveToScene(Scene& newScene);
  void Link(Object* newParent, Scene& newScene);
  void RefreshActive();
  void SpreadActive(std::vector<Behaviour*>& affected);
  [[noreturn]] void FailMissing(const std::type_info& type) const;

  template <class T>
  void Collect(std::vector<T*>& found) const {
    for (const auto& behaviour : behaviours) {
      if (auto* match = dynamic_cast<T*>(behaviour.get())) found.push_back(match);
    }
    for (const Object* child : children) child->Collect(found);
  }

  // Next to the pose, since the physics looks at both of every collider's object on each step.
  Object* parent = nullptr;
  Runtime& runtime;
  Scene* scene;
  std::string id;
  std::vector<Object*> children;
  std::vector<std::unique_ptr<Behaviour>> behaviours;
  std::size_t slot = 0;
  bool shown = true;
  bool active = true;
  bool doomed = false;
};

}  // namespace craterwind::inline engine
