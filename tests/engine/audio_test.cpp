#include "engine/device/audio.h"

#include <gmock/gmock.h>

#include "engine/core/ref.h"
#include "engine/device/synthesiser.h"
#include "engine/draw/camera.h"
#include "engine/scene/assets.h"
#include "tests/support/test_runtime.h"

namespace craterwind {
namespace {

using testing::_;
using testing::HasSubstr;
using Samples = std::vector<std::int16_t>;

Recipe RecipeOf(std::string_view inside, std::string_view attributes = "") {
  return Recipe(Element::Parse(fmt::format("<Sound {}>\n{}</Sound>", attributes, inside), "a.xml"));
}

int RisingCrossings(const Samples& samples) {
  int count = 0;
  for (std::size_t at = 1; at < samples.size(); ++at)
    count += samples[at - 1] < 0 && samples[at] >= 0;
  return count;
}

TEST(Recipe, LaysATuneOutInTime) {
  const Recipe recipe =
      RecipeOf(R"(<Tune at="1" tempo="120" repeat="2" notes="A4 -:0.5 | Bb3+C#5:0.5 -"/>)");
  ASSERT_EQ(recipe.tones.size(), 6);
  EXPECT_FLOAT_EQ(recipe.tones[0].from, 440);
  EXPECT_NEAR(recipe.tones[1].from, 233.08, 0.01);
  EXPECT_NEAR(recipe.tones[2].from, 554.37, 0.01);
  EXPECT_FLOAT_EQ(recipe.tones[2].at, 1.75f);
  EXPECT_FLOAT_EQ(recipe.tones[3].at, 2.5f);
  EXPECT_FLOAT_EQ(recipe.length, 4);
}

TEST(Recipe, NamesTheLineOfAMistake) {
  for (const char* mistake :
       {R"(<Tune notes="H4"/>)", R"(<Tune notes="C"/>)", R"(<Tune notes="C4:0"/>)",
        R"(<Tune notes="C4" tempo="0"/>)", R"(<Tone wave="kazoo"/>)", R"(<Tone lenght="1"/>)",
        R"(<Tone from="0"/>)", R"(<Tone at="-1"/>)", "<Beep/>"}) {
    EXPECT_THAT([&] { RecipeOf(mistake); }, testing::ThrowsMessage<Error>(HasSubstr("a.xml:2")))
        << mistake;
  }
}

TEST(Synthesiser, EveryWaveIsInTuneAndStartsAndEndsInSilence) {
  for (const char* wave : {"sine", "triangle", "square", "saw", "pluck", "bell"}) {
    const Samples samples = Synthesise(RecipeOf(
        fmt::format(R"(<Tone wave="{}" from="200" length="1" attack="0" lowpass="400"/>)", wave)));
    EXPECT_NEAR(RisingCrossings(samples), 200, 6) << wave;
    EXPECT_NEAR(samples.front(), 0, 30) << wave;
    EXPECT_NEAR(samples.back(), 0, 30) << wave;
  }
}

TEST(Synthesiser, ALoopKeepsItsLengthAndRingsOnIntoItsStart) {
  const Samples samples = Synthesise(
      RecipeOf(R"(<Tune wave="bell" tempo="120" notes="- C3"/>)", R"(loop="true" echo="0.1 0.3")"));
  EXPECT_EQ(samples.size(), sampleRate);
  EXPECT_GT(*std::max_element(samples.begin(), samples.begin() + 500), 1000);
  EXPECT_NEAR(samples.front(), samples.back(), 400);
}

// Heard, and clean: no sound presses into the top of the limiter, where it turns harsh, and none
// jumps from or into silence, which pops. A loop must meet its own start.
TEST(Synthesiser, EveryRecipeOfTheGameIsHeardWithoutHarshnessOrPops) {
  constexpr int squashed = 31000;  // the limiter's last few percent below its ceiling
  constexpr int pop = 400;
  Assets& assets = *test::GameAssets();
  for (const std::string& name : assets.List("sounds", ".xml")) {
    const auto& recipe = assets.Table<Recipe>("sounds/" + name);
    const Samples samples = Synthesise(recipe);
    ASSERT_FALSE(samples.empty()) << name;
    const auto loudest = std::ranges::max(samples, {}, [](std::int16_t s) { return std::abs(s); });
    EXPECT_GT(std::abs(loudest), 500) << name;
    EXPECT_LT(std::abs(loudest), squashed) << name;
    if (recipe.loop) {
      EXPECT_LT(std::abs(samples.front() - samples.back()), pop) << name;
    } else {
      EXPECT_LT(std::abs(samples.front()), pop) << name;
      EXPECT_LT(std::abs(samples.back()), pop) << name;
    }
  }
}

struct MockSpeaker : Speaker {
  MOCK_METHOD(void, Play, (const Recipe&, float, const Tracked*), (override));
  MOCK_METHOD(void, Stop, (const Tracked&), (override));
  MOCK_METHOD(void, SetMusic, (const Recipe*, float), (override));
};

TEST(Audio, ChecksNamesWithoutASpeakerAndAppliesThePlayersVolumes) {
  testing::StrictMock<MockSpeaker> speaker;
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  EXPECT_THROW(audio.Play("ui/kazoo"), Error);
  audio.PlayMusic("music/title", 0.5f);
  EXPECT_THROW(audio.PlayMusic("music/kazoo"), Error);
  EXPECT_EQ(audio.Music(), "music/title");

  const testing::InSequence inOrder;
  EXPECT_CALL(speaker, SetMusic(testing::NotNull(), 0.5f));
  EXPECT_CALL(speaker, SetMusic(testing::NotNull(), 0.25f));
  EXPECT_CALL(speaker, Play(_, 0.125f, nullptr));
  EXPECT_CALL(speaker, SetMusic(nullptr, _));
  audio.SetSpeaker(&speaker);
  audio.SetMusicVolume(0.5f);
  audio.SetSoundVolume(0.25f);
  audio.Play("ui/click", 0.5f);
  audio.Play("");
  audio.StopMusic();
}

// Several messages of one moment may each ask a fighter for the same shout; heard together they
// are one shout, only louder.
TEST(Audio, ASourceSaysTheSameThingOnceAFrame) {
  testing::StrictMock<MockSpeaker> speaker;
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  EXPECT_CALL(speaker, SetMusic(nullptr, _));
  audio.SetSpeaker(&speaker);
  const Tracked fighter;
  const Tracked rival;
  EXPECT_CALL(speaker, Play(_, _, &fighter)).Times(3);
  EXPECT_CALL(speaker, Play(_, _, &rival)).Times(1);
  EXPECT_CALL(speaker, Play(_, _, nullptr)).Times(1);
  for (int time = 0; time < 3; ++time) audio.Play("fighter/voice/hiyah_female_0", 1, &fighter);
  audio.Play("fighter/voice/hiyah_female_0", 1, &rival);
  audio.Play("fighter/voice/jump_female_0", 1, &fighter);
  audio.Play("ui/click");
  audio.Play("ui/click");
  runtime.Step();
  audio.Play("fighter/voice/hiyah_female_0", 1, &fighter);
}

// A thing far out of the window is no clue to anything on screen, so it is not heard; one just
// past the edge is heard softer, so that a walker who comes into view is heard as it comes.
TEST(Audio, AThingIsHeardByHowNearItIsToTheView) {
  testing::StrictMock<MockSpeaker> speaker;
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  EXPECT_EQ(audio.Nearness({500, 0}), 1) << "with no camera there is no view to be out of";

  runtime.Build(R"(<Object pos="100 0"><Camera size="8"/></Object>)");
  const Rect view = Camera::Main(runtime)->View();
  ASSERT_NEAR(view.size.y, 16, 0.001);
  const float fade = 4;  // a quarter of the view's height
  const Vec2 centre = view.Centre();
  const struct {
    Vec2 at;
    float heard;
  } cases[] = {
      {centre, 1},
      {view.min, 1},
      {{view.Max().x + fade / 2, centre.y}, 0.5f},
      {{centre.x, view.min.y - fade / 4}, 0.75f},
      {view.Max() + Vec2{fade, fade} * 0.75f, 0},  // past both edges, each by less than the fade
      {{view.min.x - fade, centre.y}, 0},
      {{0, 0}, 0},
  };
  for (const auto& one : cases) {
    EXPECT_NEAR(audio.Nearness(one.at), one.heard, 0.001) << one.at.x << " " << one.at.y;
  }

  EXPECT_CALL(speaker, SetMusic(nullptr, _));
  audio.SetSpeaker(&speaker);
  EXPECT_CALL(speaker, Play(_, testing::FloatNear(0.25f, 0.001f), nullptr));
  audio.PlayAt({view.Max().x + fade / 2, centre.y}, "ui/click", 0.5f);
  audio.PlayAt({0, 0}, "ui/click");
  EXPECT_THROW(audio.PlayAt({0, 0}, "ui/kazoo"), Error) << "a name is checked though not heard";

  // Two things step at once, one past the edge and one in view: the step is heard as the nearer
  // one's, whichever asked first, and a softer copy after it adds nothing.
  runtime.Step();
  const Vec2 pastTheEdge{view.Max().x + fade / 2, centre.y};
  EXPECT_CALL(speaker, Play(_, testing::FloatNear(0.5f, 0.001f), nullptr));
  EXPECT_CALL(speaker, Play(_, testing::FloatNear(1, 0.001f), nullptr));
  audio.PlayAt(pastTheEdge, "ui/click");
  audio.PlayAt(centre, "ui/click");
  audio.PlayAt(pastTheEdge, "ui/click");
}

}  // namespace
}  // namespace craterwind
