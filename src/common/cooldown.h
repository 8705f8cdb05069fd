// A pause between two uses of something, counted in frames by its owner.
#pragma once

namespace craterwind::common {

class Cooldown {
 public:
  // `length` is in seconds.
  explicit Cooldown(float length, bool startWithCooldown = false)
      : length(length), onCooldown(startWithCooldown) {}

  // Once a frame.
  void CooldownUpdate(float frameSeconds) {
    if (!onCooldown) return;
    currentTime += frameSeconds;
    if (currentTime < length) return;
    currentTime = 0;
    onCooldown = false;
  }

  void StartCooldown() {
    onCooldown = true;
    currentTime = 0;
  }

  bool IsOnCooldown() const { return onCooldown; }

 private:
  float length;
  float currentTime = 0;
  bool onCooldown;
};

}  // namespace craterwind::common
