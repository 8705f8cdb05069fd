// Sounds and music by name, from the recipes under assets/sounds/; see docs/assets.md.
#pragma once

#include <string>
#include <string_view>

namespace craterwind::inline engine {

class Runtime;

// A service. Sounds overlap. Without a sound device it still checks the names, and plays nothing.
class Audio {
 public:
  explicit Audio(Runtime& runtime);

  // An empty name plays nothing; a missing recipe throws.
  void Play(std::string_view sound, float volume = 1);
  // Loops until another replaces it; the one that already plays goes on.
  void PlayMusic(std::string_view music, float volume = 1);
  void StopMusic();
  const std::string& Music() const;

  // The player's settings, from 0 to 1.
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
};

}  // namespace craterwind::inline engine
