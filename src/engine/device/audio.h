// Sounds and music by name, from the recipes under assets/sounds/; see docs/assets.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"

namespace craterwind::inline engine {

class Runtime;
class Tracked;
struct Recipe;

// Where sound comes out. The recipes live as long as the runtime's assets.
class Speaker {
 public:
  virtual ~Speaker() = default;

  virtual void Play(const Recipe& sound, float volume, const Tracked* source) = 0;
  virtual void Stop(const Tracked& source) = 0;
  // Null is silence. For the music that already plays, only the volume changes.
  virtual void SetMusic(const Recipe* music, float volume) = 0;
};

// A service. Sounds overlap. Without a sound device it still checks the names, and plays nothing.
class Audio {
 public:
  explicit Audio(Runtime& runtime);

  // An empty name plays nothing; a missing recipe throws. A source that asks for one sound
  // again in the same frame is heard once: the copies would only add up to a louder one. A copy
  // louder than the first is passed on all the same, and the speaker keeps the loudest: the
  // sounds of things are softer the further they are from the view.
  void Play(std::string_view sound, float volume = 1, const Tracked* source = nullptr);
  // The sound of a thing at that point of the world, softened by its Nearness.
  void PlayAt(Vec2 where, std::string_view sound, float volume = 1,
              const Tracked* source = nullptr);
  // How much of its sound a thing at that point makes heard, from 0 to 1: all of it while the
  // window shows it, less the further it is past the view's edge, and none from a quarter of the
  // view's height beyond. A sound from across the map would be no clue to anything on screen.
  // With no camera to see by, there is no edge: all of it.
  float Nearness(Vec2 where) const;
  // Cuts off all that was played with that source.
  void Stop(const Tracked& source);
  // Loops until another replaces it; the one that already plays goes on.
  void PlayMusic(std::string_view music, float volume = 1);
  void StopMusic();
  const std::string& Music() const;

  // The player's settings, from 0 to 1.
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);

  // Null takes it away again.
  void SetSpeaker(Speaker* newSpeaker);

 private:
  const Recipe& Find(std::string_view name) const;
  void UpdateMusic();

  Runtime& runtime;
  Speaker* speaker = nullptr;
  std::int64_t playedFrame = -1;
  struct Played {
    const Recipe* recipe;
    const Tracked* source;
    float loudness;
  };
  std::vector<Played> playedThisFrame;
  std::string musicName;
  const Recipe* musicRecipe = nullptr;
  float trackVolume = 1;
  float soundVolume = 1;
  float musicVolume = 1;
};

}  // namespace craterwind::inline engine
