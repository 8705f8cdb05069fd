// Plays the game's sounds on the machine's sound device.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/device/audio.h"

struct Mix_Chunk;

namespace craterwind::desktop {

// The speaker of `audio` for as long as it lives; without a device it does nothing. A recipe is
// synthesised on a thread of its own when it is first asked for, so no frame waits for it.
class Mixer : public Speaker {
 public:
  Mixer(Audio& audio, const Logger& log);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  ~Mixer() override;

  void Play(const Recipe& sound, float volume, const Tracked* source) override;
  void Stop(const Tracked& source) override;
  void SetMusic(const Recipe* music, float volume) override;
  // Once a frame: starts what has become ready, and moves the fades of the music on.
  void Update();

 private:
  struct Clip {
    std::future<std::vector<std::int16_t>> making;
    std::vector<std::int16_t> samples;
    std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk{nullptr, nullptr};
  };

  struct Cue {
    float volume = 0;
    Ref<const Tracked> source;
  };

  // Null while it is being made.
  Mix_Chunk* Ready(const Recipe& recipe);
  void UpdateMusic();
  void HaltFaded();
  static int FreeChannel();

  Audio& audio;
  bool open = false;
  std::map<const Recipe*, Clip> clips;
  // The same sound twice in one frame would only be louder, so it plays once.
  std::map<const Recipe*, Cue> due;
  std::map<int, Ref<const Tracked>> sources;  // of what each channel played last
  // The channels that a source cut off, by the samples that their fade has left; the device's
  // thread counts them down, and each is halted once its fade is over.
  std::map<int, std::atomic<int>> fading;
  const Recipe* wantedMusic = nullptr;
  const Recipe* playingMusic = nullptr;
  float musicVolume = 0;
  float musicLevel = 0;  // follows the volume, and falls to 0 between two pieces
  bool again = false;    // a stop was asked since the music last changed
};

}  // namespace craterwind::desktop
