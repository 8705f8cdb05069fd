// Behaviours for trying out animations and effects in a scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

namespace craterwind::battle_client {

// Plays one state on the animator of each of its children.
class AnimationManager final : public Behaviour {
 public:
  void Idle() { PlayAll({"idle"}); }
  void Attack() { PlayAll({"attack1"}); }
  void Run() { PlayAll({"run"}); }
  void Dead() { PlayAll({"dead"}); }
  void Hurt() { PlayAll({"hurt1", "hurt2"}); }

 private:
  void OnCreate() override { Idle(); }
  // Each child draws its own.
  void PlayAll(const std::vector<std::string_view>& choices);
};

// Browses effect templates: Z and X, or the arrows, choose one, and Space plays it. So do clicks on
// colliders named "UI-arrow-left", "UI-arrow-right" and "BG".
// <GameManagerz fx_prefabs="shots/a shots/b"/>
class GameManagerz final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override { Step(0); }
  void OnFrame() override;
  void Click(Vec2 at);
  // As a press of that arrow, which plays its state "Go" if it has an animator.
  void Browse(std::string_view arrow);
  void Step(int by);
  void Spawn(Vec2 at);

  std::vector<std::string> fx_prefabs;
  int index_fx = 0;
  Bound<ui::Text> text_fx_name{this, "text_fx_name"};
};

// Remembers who set its object off.
class WhoActivatedMe final : public Behaviour {
 public:
  void SetActivator(std::string id) { whoActivatedMe = std::move(id); }
  const std::string& GetActivator() const { return whoActivatedMe; }

 private:
  std::string whoActivatedMe;
};

// Stops the physics of the whole runtime from stepping by itself. Never place it in a battle.
class DestrucionTest final : public Behaviour {
 private:
  void OnCreate() override;
};

}  // namespace craterwind::battle_client
