#include "practice/child_process.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/error.h"
#include "engine/core/files.h"

namespace craterwind::practice {
namespace {

using namespace std::chrono_literals;

constexpr int cannotRun = 127;
constexpr int endedBySignal = 128;

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> Environment(const Command& command) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    variables.emplace_back(*variable);
  }
  for (const auto& [name, value] : command.environment) {
    const std::string start = name + '=';
    std::erase_if(variables, [&](const std::string& old) { return old.starts_with(start); });
    variables.push_back(start + value);
  }
  return variables;
}

}  // namespace

ChildProcess::ChildProcess(const Command& command) {
  const std::string path = std::filesystem::path(ProgramFolder()) / command.program;
  if (access(path.c_str(), X_OK) != 0) Fail("cannot run {}: {}", path, std::strerror(errno));

  // Prepared here: between fork and exec, a process with threads must not allocate.
  std::vector<std::string> words = command.arguments;
  words.insert(words.begin(), path);
  std::vector<std::string> variables = Environment(command);
  const std::vector<char*> argv = Pointers(words);
  const std::vector<char*> envp = Pointers(variables);
  const pid_t parent = getpid();

  id = fork();
  if (id < 0) Fail("cannot start {}: {}", path, std::strerror(errno));
  if (id > 0) return;

  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // It would keep this program's ports and connections open.
  close_range(STDERR_FILENO + 1, ~0U, 0);
  if (getppid() == parent) execve(path.c_str(), argv.data(), envp.data());
  _exit(cannotRun);
}

ChildProcess::~ChildProcess() {
  if (ExitCode()) return;
  kill(id, SIGTERM);
  for (auto waited = 0ms; waited < 2s; waited += 5ms) {
    if (ExitCode()) return;
    std::this_thread::sleep_for(5ms);
  }
  kill(id, SIGKILL);
  waitpid(id, nullptr, 0);
}

std::optional<int> ChildProcess::ExitCode() {
  int status = 0;
  if (!exitCode && waitpid(id, &status, WNOHANG) == id) {
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : endedBySignal + WTERMSIG(status);
  }
  return exitCode;
}

}  // namespace craterwind::practice
