/*
 * Checks the number and text helpers, the settings store, the lookup of the user's folders, the
 * link filter and the logger's escaping. The text tests compare a call's result with a literal.
 * The settings tests write through one object and read through another made afterwards on the same
 * path, so that what they compare has been through the disk, in a temporary folder of each test's
 * own. The folder test changes the environment of the whole process and puts it back before it
 * ends.
 */
#include <filesystem>
#include <limits>

#include <gmock/gmock.h>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/files.h"
#include "engine/core/geometry.h"
#include "engine/core/text.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "tests/support/temp_folder.h"

namespace craterwind {
namespace {

TEST(NumberText, GroupsAndRoundsHalvesToEven) {
  EXPECT_EQ(Grouped(999), "999");
  EXPECT_EQ(Grouped(-123456), "-123,456");
  EXPECT_EQ(Grouped(1234567.5, 0), "1,234,568");
  // 3.125 is exact in binary, so this is a true half, and it goes down to the even 2.
  EXPECT_EQ(Fixed(3.125, 2), "3.12");
  EXPECT_EQ(Fixed(-0.001, 2), "0.00");
  EXPECT_EQ(Shortest(30), "30");
  EXPECT_EQ(Shortest(0.1f), "0.1");
  EXPECT_EQ(RoundToInt(2.5f), 2);
  // Out of range is clamped: a plain cast of such a float to int is undefined behaviour.
  EXPECT_EQ(RoundToInt(1e20f), std::numeric_limits<int>::max());
}

TEST(NumberText, ParsesOnlyWholeFiniteNumbers) {
  EXPECT_EQ(ParseInt(" +12 "), 12);
  for (const char* text : {"", "12.5", "1x", "+-1", "2147483648"})
    EXPECT_FALSE(ParseInt(text)) << text;
  for (const char* text : {"nan", "inf", "1e99", "1,5"}) EXPECT_FALSE(ParseFloat(text)) << text;
}

TEST(Utf16, CountsPairsAndNeverCutsACharacter) {
  EXPECT_EQ(Utf16Length("aé😀"), 4);
  // A limit of 3 falls between the two units of the emoji, so the prefix ends before it, at 2
  // units.
  EXPECT_EQ(Utf16Prefix("aé😀", 3), "aé");
  EXPECT_EQ(Utf16Length("\xF0\x9F"), 1);
}

TEST(Utf8, LowersTheLettersOfEveryScriptAndKeepsTheRest) {
  EXPECT_EQ(LowerCase("Ada ÉMILE"), "ada émile");
  EXPECT_EQ(LowerCase("ЁЛКА Жукова"), "ёлка жукова");
  EXPECT_EQ(LowerCase("ΣΟΦΙΑ"), "σοφια");
  // Comparing two results leaves open which small sigma comes out, so long as both spellings give
  // the same.
  EXPECT_EQ(LowerCase("ΝΙΚΟΣ"), LowerCase("Νικος")) << "a final sigma is a sigma";
  EXPECT_EQ(LowerCase("龍 😀 9!"), "龍 😀 9!");
}

TEST(Utf8, IsWholeAndWellFormedOrNot) {
  for (const std::string_view text : {"", "plain", "aé😀", "\xEF\xBF\xBD"}) {
    EXPECT_TRUE(IsUtf8(text)) << text;
  }
  // A stray continuation, a cut-off end, an overlong slash, a surrogate, beyond U+10FFFF.
  for (const std::string_view text :
       {"a\x80", "\xC3", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    EXPECT_FALSE(IsUtf8(text)) << text;
  }
}

TEST(Settings, SurviveARestart) {
  const test::TempFolder folder;
  const std::string file = folder.Path("deep/settings");
  {
    // Nothing calls Save here: the values are written when the object goes at the end of the
    // block.
    Settings settings(file, Logger());
    settings.SetInt("count", -3);
    settings.SetFloat("gap", 0.1f);
    settings.SetString("odd\tkey", "two\nlines, 100%");
    settings.SetString("ends", "\n");
  }
  const Settings settings(file, Logger());
  EXPECT_EQ(settings.GetInt("count"), -3);
  EXPECT_EQ(settings.GetFloat("gap"), 0.1f);
  EXPECT_EQ(settings.GetString("odd\tkey"), "two\nlines, 100%");
  EXPECT_EQ(settings.GetString("ends"), "\n");
  EXPECT_EQ(settings.GetInt("gap", 7), 7) << "another type";
}

TEST(Settings, TwoWindowsOfOneProfileKeepEachOthersChanges) {
  const test::TempFolder folder;
  const std::string file = folder.Path("settings");
  Settings(file, Logger()).SetInt("shared", 1);
  Settings first(file, Logger());
  Settings second(file, Logger());
  first.SetInt("music", 3);
  first.SetInt("shared", 2);
  first.Save();
  // The second window still holds the old value 1 of shared. Its Save must write only what it
  // changed itself, or it would undo the first window's 2.
  second.SetInt("sound", 4);
  second.Save();
  EXPECT_EQ(Settings(file, Logger()).GetInt("music"), 3);
  EXPECT_EQ(Settings(file, Logger()).GetInt("shared"), 2) << "untouched by the second";
  EXPECT_EQ(Settings(file, Logger()).GetInt("sound"), 4);

  // A reset drops what the other window saved too.
  first.Clear();
  first.SetInt("after", 5);
  first.Save();
  const Settings reset(file, Logger());
  EXPECT_EQ(reset.GetInt("after"), 5);
  EXPECT_FALSE(reset.Has("sound"));
  EXPECT_FALSE(reset.Has("shared"));

  // So does a reset in a window that had nothing of its own yet.
  std::filesystem::remove(file);
  // Made while there is no file, so it knows nothing of the sound saved next, and its Clear must
  // still reach that.
  Settings empty(file, Logger());
  Settings(file, Logger()).SetInt("sound", 4);
  empty.Clear();
  empty.Save();
  EXPECT_FALSE(Settings(file, Logger()).Has("sound"));
}

TEST(Settings, ACutFileIsSetAsideWithAWarning) {
  const test::TempFolder folder;
  const std::string file = folder.Path("settings");
  Settings(file, Logger()).SetInt("count", 12345);
  const std::string cut = ReadFile(file)->substr(0, ReadFile(file)->size() - 7);
  ReplaceFile(file, cut);

  int warnings = 0;
  const Settings settings(file, Logger([&](Severity, std::string_view) { ++warnings; }));
  EXPECT_FALSE(settings.Has("count"));
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(ReadFile(file + ".damaged"), cut);
}

TEST(Folders, FollowXdgButNotARelativePath) {
  const auto keep = [](const char* name) {
    // The value is copied, since the pointer from getenv may go stale at the next setenv. An unset
    // name stays apart from an empty one.
    const char* value = std::getenv(name);
    return std::pair<const char*, std::optional<std::string>>(
        name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  };
  const auto saved = {keep("HOME"), keep("XDG_CONFIG_HOME"), keep("XDG_STATE_HOME")};
  setenv("HOME", "/home/ann", 1);
  setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
  // A relative path is ignored, as if the name were unset.
  setenv("XDG_STATE_HOME", "state", 1);
  EXPECT_EQ(ConfigFolder(), "/tmp/conf/craterwind");
  EXPECT_EQ(StateFolder(), "/home/ann/.local/state/craterwind");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigFolder(), "/home/ann/.config/craterwind");
  // Without a HOME, the account's own home.
  const std::string own = std::string(getpwuid(getuid())->pw_dir) + "/.config/craterwind";
  setenv("HOME", "", 1);
  EXPECT_EQ(ConfigFolder(), own);
  unsetenv("HOME");
  EXPECT_EQ(ConfigFolder(), own);
  for (const auto& [name, value] : saved) {
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
}

TEST(Device, OpensOnlyWebAddresses) {
  Device device;
  EXPECT_TRUE(device.OpenLink("HTTPS://example.org/get?a=1"));
  for (const char* address : {"file:///etc/passwd", "--help", "http://a b", "javascript:1", ""}) {
    EXPECT_FALSE(device.OpenLink(address)) << address;
  }
}

TEST(Logger, KeepsAPeersTextOnOneLine) {
  std::string logged;
  // The line break and the escape byte come out as visible text, so a peer's name cannot begin a
  // log line of its own.
  Logger([&](Severity, std::string_view line) { logged = line; }).Info("name {}", "a\nb\x1B");
  EXPECT_EQ(logged, "name a\\x0Ab\\x1B");
}

}  // namespace
}  // namespace craterwind
