/*
 * Reads a Sound element into a flat list of tones, checking values on the way. A Tone child adds
 * one tone; a Tune child is spelled out into one tone a note, each with its own start time. Both
 * readers share ReadVoice and return their end time, from which the constructor takes the recipe's
 * length.
 */
#include "engine/device/recipe.h"

#include <optional>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "engine/scene/element.h"

namespace craterwind::inline engine {
namespace {

constexpr float longestRecipe = 180;  // seconds

// "A4", "F#3", "Bb5".
std::optional<float> PitchOf(std::string_view note) {
  // A letter's index is its semitones above C, and the dots stand for the black keys.
  constexpr std::string_view scale = "C.D.EF.G.A.B";
  constexpr int concertA = 4 * 12 + 9;
  if (note.size() < 2 || note[0] == '.' || scale.find(note[0]) == scale.npos) return std::nullopt;
  const int accidental = note[1] == '#' ? 1 : note[1] == 'b' ? -1 : 0;
  const auto octave = ParseInt(note.substr(accidental == 0 ? 1 : 2));
  if (!octave || *octave < 0 || *octave > 9) return std::nullopt;
  const int semitone = *octave * 12 + static_cast<int>(scale.find(note[0])) + accidental;
  // Twelve semitones double the pitch: "F#3" is semitone 42, 15 below A4 at 57, which gives about
  // 185 hertz.
  return 440 * std::exp2(static_cast<float>(semitone - concertA) / 12);
}

// What tones and tunes have in common.
Tone ReadVoice(Attributes& xml) {
  using enum Wave;
  Tone tone;
  xml.ReadChoice("wave", tone.wave,
                 {{"sine", Sine},
                  {"triangle", Triangle},
                  {"square", Square},
                  {"saw", Saw},
                  {"noise", Noise},
                  {"pluck", Pluck},
                  {"bell", Bell}});
  xml.Read("at", tone.at);
  xml.Read("attack", tone.attack);
  xml.Read("volume", tone.volume);
  xml.Read("vibrato", tone.vibrato);
  // Checked only when given, since the default of zero means no filter.
  if (xml.Read("lowpass", tone.lowpass) && std::min(tone.lowpass.x, tone.lowpass.y) <= 0) {
    xml.RejectValue("lowpass");
  }
  if (tone.at < 0) xml.RejectValue("at");
  return tone;
}

// These two add their tones and return the time at which they end.
float ReadTone(Attributes& xml, std::vector<Tone>& tones) {
  Tone tone = ReadVoice(xml);
  xml.Read("length", tone.length);
  xml.Read("from", tone.from);
  tone.to = xml.Get("to", tone.from);
  if (tone.length <= 0) xml.RejectValue("length");
  // The synthesiser raises to / from to a power, so both pitches must be above zero.
  if (tone.from <= 0) xml.RejectValue("from");
  if (tone.to <= 0) xml.RejectValue("to");
  tones.push_back(tone);
  return tone.at + tone.length;
}

float ReadTune(Attributes& xml, std::vector<Tone>& tones) {
  Tone tone = ReadVoice(xml);
  const float tempo = xml.Get("tempo", 120.0f);
  const int repeat = xml.Get("repeat", 1);
  const float drop = xml.Get("drop", 1.0f);
  const std::string notes = xml.Get("notes");
  if (tempo <= 0) xml.RejectValue("tempo");
  if (drop <= 0) xml.RejectValue("drop");
  // Noise and dropping notes die away within their length instead.
  tone.held = tone.wave != Wave::Noise && drop == 1;

  double time = tone.at;
  // Stops a large repeat from piling up tones once the tune is past the limit that the constructor
  // enforces.
  for (int round = 0; round < repeat && time <= longestRecipe; ++round) {
    for (const std::string_view word : Split(notes, " \t\r\n|")) {
      const auto colon = word.find(':');
      const auto beats = colon == word.npos ? 1.0f : ParseFloat(word.substr(colon + 1));
      if (!beats || *beats <= 0) xml.Source().Reject(fmt::format("\"{}\" has no length", word));
      tone.at = static_cast<float>(time);
      // At tempo 120, "C4+E4:2" is a chord of two beats, thus one second; without a colon it would
      // last one beat.
      tone.length = *beats * 60 / tempo;
      time += tone.length;
      for (const std::string_view note : Split(word.substr(0, colon), "+")) {
        // A rest adds no tone, but the time has already moved on.
        if (note == "-") continue;
        const auto pitch = PitchOf(note);
        if (!pitch) xml.Source().Reject(fmt::format("\"{}\" is not a note", note));
        tone.from = *pitch;
        // A drop of 2 ends the note an octave lower.
        tone.to = *pitch / drop;
        tones.push_back(tone);
      }
    }
  }
  return static_cast<float>(time);
}

}  // namespace

Recipe::Recipe(const Element& sound) {
  if (sound.name != "Sound") sound.Reject("a recipe is a <Sound>");
  Attributes xml(sound);
  xml.Read("volume", volume);
  xml.Read("loop", loop);
  const Vec2 echo = xml.Get("echo", Vec2{});
  echoDelay = echo.x;
  echoFeedback = echo.y;
  // The feedback must stay below 1 for the echo to die out; at 0.9 the synthesiser already makes
  // room for 59 repeats.
  if (echoDelay < 0 || echoDelay > 2 || echoFeedback < 0 || echoFeedback > 0.9f) {
    xml.RejectValue("echo");
  }
  for (const Element& child : xml.Children()) {
    if (child.name != "Tone" && child.name != "Tune") child.Reject("expected <Tone> or <Tune>");
    Attributes part(child);
    // The parts sound together, so the length is the latest end and not the sum.
    length = std::max(length, child.name == "Tone" ? ReadTone(part, tones) : ReadTune(part, tones));
    part.RejectUnread();
  }
  xml.RejectUnread();
  // A tune of nothing but rests ends up here too.
  if (tones.empty()) sound.Reject("the sound has no tone");
  if (length > longestRecipe) sound.Reject("the sound is too long");
}

}  // namespace craterwind::inline engine
