#include "desktop/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <string_view>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/device/synthesiser.h"

namespace craterwind::desktop {
namespace {

constexpr int bufferSamples = 1024;
constexpr int channels = 32;
constexpr int musicChannel = 0;
constexpr float fadePerFrame = 0.03f;
// A sound cut off in the middle of a swing would click, so it falls to naught over this many
// samples first. The mixer's own fade steps once a buffer, which clicks as well.
constexpr int cutFadeSamples = sampleRate / 100;
// Channels are mixed this much quieter, so that as many loud sounds at once add up before the
// device's limit cuts them; the limiter below gives the loudness back.
constexpr int headroom = 4;

int MixerVolume(float volume) { return RoundToInt(volume * MIX_MAX_VOLUME); }

// A whole mix: it regains its loudness, and what would pass the limit bends toward it, where
// cutting would crackle. A sound alone, bent already as it was made, stays below the knee.
void Limit(int /*channel*/, void* stream, int bytes, void* /*unused*/) {
  constexpr float knee = 0.9f;
  // In float the bend itself comes to the limit for a mix past about 1.8 times it; it stops a
  // step short, so that no peak stands on full scale as a cut one would.
  constexpr float most = 32766.0f / 32767;
  const std::span samples(static_cast<std::int16_t*>(stream), bytes / sizeof(std::int16_t));
  for (std::int16_t& sample : samples) {
    float level = static_cast<float>(sample) * headroom / 32768;
    const float over = std::abs(level) - knee;
    if (over > 0) {
      level =
          std::copysign(std::min(knee + (1 - knee) * std::tanh(over / (1 - knee)), most), level);
    }
    sample = static_cast<std::int16_t>(level * 32767);
  }
}

// Trying a device that is not there would fill the terminal with the driver's complaints.
bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (SDL_GetNumAudioDevices(0) != 0 &&
      Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, 1, bufferSamples, nullptr, 0) == 0) {
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// SDL's driver that plays to nowhere opens as a device would, and is silence all the same.
bool Silent(bool open) {
  const char* driver = SDL_GetCurrentAudioDriver();
  return !open || (driver != nullptr && std::string_view(driver) == "dummy");
}

// One channel's fade, in its own samples; what comes after it is silence.
void FadeOut(int /*channel*/, void* stream, int bytes, void* samplesLeft) {
  auto& left = *static_cast<std::atomic<int>*>(samplesLeft);
  int remaining = left.load();
  for (std::int16_t& sample :
       std::span(static_cast<std::int16_t*>(stream), bytes / sizeof(std::int16_t))) {
    remaining = std::max(remaining - 1, 0);
    sample = static_cast<std::int16_t>(sample * remaining / cutFadeSamples);
  }
  left = remaining;
}

}  // namespace

Mixer::Mixer(Audio& audio, const Logger& log) : audio(audio), open(OpenDevice()) {
  if (Silent(open)) {
    log.Info("There is no sound device; the game is silent.");
  } else {
    log.Info("Playing sound through SDL's {} driver", SDL_GetCurrentAudioDriver());
  }
  if (!open) return;
  Mix_AllocateChannels(channels);
  Mix_ReserveChannels(musicChannel + 1);
  Mix_MasterVolume(MIX_MAX_VOLUME / headroom);
  Mix_RegisterEffect(MIX_CHANNEL_POST, Limit, nullptr, nullptr);
  audio.SetSpeaker(this);
}

Mixer::~Mixer() {
  if (!open) return;
  audio.SetSpeaker(nullptr);
  Mix_HaltChannel(-1);
  Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
  clips.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::Play(const Recipe& sound, float volume, const Tracked* source) {
  Cue& cue = due[&sound];
  if (volume > cue.volume) cue = {volume, source};
}

void Mixer::Stop(const Tracked& source) {
  std::erase_if(due, [&](const auto& sound) { return sound.second.source.Get() == &source; });
  for (const auto& [channel, playedBy] : sources) {
    if (playedBy.Get() != &source || Mix_Playing(channel) == 0) continue;
    const auto [entry, isNew] = fading.try_emplace(channel, cutFadeSamples);
    if (isNew) Mix_RegisterEffect(channel, FadeOut, nullptr, &entry->second);
  }
}

void Mixer::SetMusic(const Recipe* music, float volume) {
  // A stop and a start of the same piece within a frame, as a screen that plays its music from its
  // start, begin it again.
  again |= music == nullptr;
  wantedMusic = music;
  musicVolume = volume;
}

void Mixer::Update() {
  if (!open) return;
  HaltFaded();
  std::erase_if(due, [this](const auto& sound) {
    Mix_Chunk* chunk = Ready(*sound.first);
    if (chunk == nullptr) return false;
    // On the channel, before it begins: the chunk's own volume is read as it is mixed, by every
    // channel that plays it, so a softer copy would turn down the louder one that plays already.
    const int channel = FreeChannel();
    if (channel < 0) return true;
    // A sound that ends on the device's thread as it is stopped here can end between the look at
    // its channel and its fade's registration, which then stays on the idle channel, to silence
    // the next sound played there with a count that is gone. The fade goes before its count does.
    Mix_UnregisterAllEffects(channel);
    fading.erase(channel);
    Mix_Volume(channel, MixerVolume(sound.second.volume));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) return true;
    sources[channel] = sound.second.source;
    return true;
  });
  UpdateMusic();
}

// Only the device's thread ends a sound, and none begins without this one, so a channel found
// free stays free until it is played.
int Mixer::FreeChannel() {
  for (int channel = musicChannel + 1; channel < channels; ++channel) {
    if (Mix_Playing(channel) == 0) return channel;
  }
  return -1;
}

void Mixer::HaltFaded() {
  std::erase_if(fading, [](const auto& channel) {
    // One that ended by itself has lost its effect already, and may play the next sound.
    if (Mix_Playing(channel.first) == 0) {
      Mix_UnregisterAllEffects(channel.first);
      return true;
    }
    if (channel.second.load() > 0) return false;
    Mix_HaltChannel(channel.first);
    return true;
  });
}

Mix_Chunk* Mixer::Ready(const Recipe& recipe) {
  const auto [entry, isNew] = clips.try_emplace(&recipe);
  Clip& clip = entry->second;
  if (isNew) clip.making = std::async(std::launch::async, Synthesise, std::cref(recipe));
  if (clip.making.valid() &&
      clip.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    clip.samples = clip.making.get();
    const auto bytes = static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t));
    clip.chunk = {Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()), bytes),
                  Mix_FreeChunk};
  }
  return clip.chunk.get();
}

void Mixer::UpdateMusic() {
  const bool changing = playingMusic != wantedMusic || (again && playingMusic != nullptr);
  // Silence keeps its level at naught, so that the next piece fades in from its start and waits
  // for no fade of nothing.
  const float goal = changing || playingMusic == nullptr ? 0 : musicVolume;
  musicLevel = std::clamp(goal, musicLevel - fadePerFrame, musicLevel + fadePerFrame);
  Mix_Volume(musicChannel, MixerVolume(musicLevel));
  if (!changing) return;
  Mix_Chunk* next = wantedMusic != nullptr ? Ready(*wantedMusic) : nullptr;
  if (musicLevel > 0 || (wantedMusic != nullptr && next == nullptr)) return;

  Mix_HaltChannel(musicChannel);
  again = false;
  // A piece is megabytes long, and quickly made again.
  if (playingMusic != wantedMusic) clips.erase(std::exchange(playingMusic, wantedMusic));
  if (next != nullptr) Mix_PlayChannel(musicChannel, next, -1);
}

}  // namespace craterwind::desktop
