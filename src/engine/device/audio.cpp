/*
 * Turns sound and music names into recipes and passes them to the speaker with volumes scaled by
 * the settings. Sounds are fire-and-forget: Play drops those that are silent or no louder than a
 * copy already asked for in the frame. Music is kept as state, so a change of track, setting or
 * speaker sends it again through UpdateMusic.
 */
#include "engine/device/audio.h"

#include <algorithm>

#include "engine/device/recipe.h"
#include "engine/draw/camera.h"
#include "engine/scene/assets.h"
#include "engine/scene/runtime.h"

namespace craterwind::inline engine {

Audio::Audio(Runtime& runtime) : runtime(runtime) {}

void Audio::Play(std::string_view sound, float volume, const Tracked* source) {
  if (sound.empty()) return;
  const Recipe& recipe = Find(sound);
  const float loudness = Clamp01(volume) * soundVolume;
  if (speaker == nullptr || loudness <= 0) return;
  // The list is emptied by the first audible request of a new frame; silent ones return before
  // this and leave no entry.
  if (std::exchange(playedFrame, runtime.Frame()) != runtime.Frame()) playedThisFrame.clear();
  const auto played = std::ranges::find_if(playedThisFrame, [&](const Played& one) {
    return one.recipe == &recipe && one.source == source;
  });
  if (played == playedThisFrame.end()) {
    playedThisFrame.push_back({&recipe, source, loudness});
  } else if (loudness > played->loudness) {
    // Raises the bar for later copies: of requests at 0.3, 0.5 and 0.4, the third is dropped.
    played->loudness = loudness;
  } else {
    return;
  }
  speaker->Play(recipe, loudness, source);
}

void Audio::PlayAt(Vec2 where, std::string_view sound, float volume, const Tracked* source) {
  Play(sound, volume * Nearness(where), source);
}

float Audio::Nearness(Vec2 where) const {
  constexpr float fadeOfViewHeight = 0.25f;
  const Ref<Camera> camera = Camera::Main(runtime);
  if (!camera) return 1;
  const Rect view = camera->View();
  // On each axis at most one difference is positive, so this is zero inside the view.
  const Vec2 past{std::max({view.min.x - where.x, where.x - view.Max().x, 0.0f}),
                  std::max({view.min.y - where.y, where.y - view.Max().y, 0.0f})};
  const float fade = view.size.y * fadeOfViewHeight;
  if (fade <= 0) return past == Vec2{} ? 1 : 0;
  // With a view 720 high the fade is 180, so a point 90 past the edge gives 0.5.
  return Clamp01(1 - past.Length() / fade);
}

void Audio::Stop(const Tracked& source) {
  if (speaker != nullptr) speaker->Stop(source);
}

void Audio::PlayMusic(std::string_view music, float volume) {
  // Looked up first, so that a missing recipe throws before any of the music's state has changed.
  musicRecipe = music.empty() ? nullptr : &Find(music);
  musicName = music;
  trackVolume = Clamp01(volume);
  UpdateMusic();
}

void Audio::StopMusic() { PlayMusic({}); }

const std::string& Audio::Music() const { return musicName; }

void Audio::SetSoundVolume(float volume) { soundVolume = Clamp01(volume); }

void Audio::SetMusicVolume(float volume) {
  musicVolume = Clamp01(volume);
  UpdateMusic();
}

void Audio::SetSpeaker(Speaker* newSpeaker) {
  speaker = newSpeaker;
  // Music asked for before there was a speaker starts here.
  UpdateMusic();
}

const Recipe& Audio::Find(std::string_view name) const {
  return runtime.GetAssets().Table<Recipe>("sounds/" + std::string(name));
}

void Audio::UpdateMusic() {
  if (speaker != nullptr) speaker->SetMusic(musicRecipe, trackVolume * musicVolume);
}

}  // namespace craterwind::inline engine
