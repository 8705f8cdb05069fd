// The options of a program, with the --help, --version and errors that all of ours share.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace craterwind::common {

//   CommandLine line("craterwind-server", "The battle server.");
//   line.Option("--port", port, "Port to listen on", 0, 65535);
//   if (const auto exitCode = line.Parse(argc, argv)) return *exitCode;
//
// A variable keeps its value, which --help shows, when its option is not given. A name without
// dashes is a positional argument.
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

 private:
  struct Parser;
  std::unique_ptr<Parser> parser;
};

}  // namespace craterwind::common
