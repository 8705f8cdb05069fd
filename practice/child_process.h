// Another of the game's programs, started by this one and never left behind.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace craterwind::practice {

struct Command {
  std::string program;  // a file beside the running program, or an absolute path
  std::vector<std::string> arguments;
  // Added to this process's own. Secrets go here: any user can read a command line.
  std::vector<std::pair<std::string, std::string>> environment;
};

// The child is told to end when this object goes, or when this process dies.
class ChildProcess {
 public:
  // Throws when the program cannot be started.
  explicit ChildProcess(const Command& command);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  int Id() const { return id; }
  // Nothing while it runs; 128 + the signal when one ended it.
  std::optional<int> ExitCode();

 private:
  int id = 0;
  std::optional<int> exitCode;
};

}  // namespace craterwind::practice
