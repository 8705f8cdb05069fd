// The options of a program, with the --help, --version and errors that all of ours share.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace craterwind::common {

// A mistake in the options that only the program can see once they are parsed.
class WrongOption : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class... Args>
[[noreturn]] void RefuseOption(fmt::format_string<Args...> format, Args&&... args) {
  throw WrongOption(fmt::format(format, std::forward<Args>(args)...));
}

//   CommandLine line("craterwind-server", "The battle server.");
//   line.Option("--port", port, "Port to listen on", 0, 65535);
//   if (const auto exitCode = line.Parse(argc, argv)) return *exitCode;
//
// A variable keeps its value when its option is not given, and --help shows it unless it lies
// outside the option's range, as a value that stands for none does. A name without dashes is a
// positional argument.
//
// A mistake that only the program can see once the line is parsed, as two options that go one at a
// time, is a WrongOption, which Refuse says as Parse says its own:
//   catch (const WrongOption& wrong) { return line.Refuse(wrong); }
class CommandLine {
 public:
  CommandLine(const std::string& program, const std::string& purpose);
  ~CommandLine();

  void Flag(const std::string& name, bool& value, const std::string& help);
  void Option(const std::string& name, std::string& value, const std::string& help);
  // An empty name is refused: files below it would go to the root of the file system.
  void Folder(const std::string& name, std::string& value, const std::string& help);
  void Option(const std::string& name, std::vector<std::string>& values, const std::string& help);
  void Option(const std::string& name, int& value, const std::string& help, int min, int max);
  void Option(const std::string& name, float& value, const std::string& help, float min, float max);

  // Nothing when the program should go on. Otherwise it has printed the help, the version or a
  // one-line error, and this is the exit code.
  std::optional<int> Parse(int argc, const char* const* argv);
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  // Says a mistake in one line, as Parse does, and returns the same exit code.
  int Refuse(const WrongOption& wrong) const;
  int Refuse(const WrongOption& wrong, std::ostream& err) const;

 private:
  struct Parser;
  int Say(const char* mistake, std::ostream& err) const;

  std::unique_ptr<Parser> parser;
};

}  // namespace craterwind::common
