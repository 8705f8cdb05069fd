#include "practice/child_process.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include <pthread.h>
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

// Runs in the child, which still shares this process's memory: system calls only.
[[noreturn]] void BecomeChild(const char* path, char* const* argv, char* const* envp, pid_t parent,
                              const sigset_t& signalMask) {
  // A handler of ours would run on the parent's memory. The child's table of handlers is its own.
  struct sigaction plain{};
  plain.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current{};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
        current.sa_handler != SIG_DFL) {
      sigaction(signal, &plain, nullptr);
    }
  }
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // It would keep this program's ports and connections open.
  close_range(STDERR_FILENO + 1, ~0U, 0);
  pthread_sigmask(SIG_SETMASK, &signalMask, nullptr);
  if (getppid() == parent) execve(path, argv, envp);
  _exit(cannotRun);
}

}  // namespace

ChildProcess::ChildProcess(const Command& command) {
  const std::string path = std::filesystem::path(ProgramFolder()) / command.program;
  if (access(path.c_str(), X_OK) != 0) Fail("cannot run {}: {}", path, std::strerror(errno));

  // Prepared here: until it runs its program, the child must not allocate.
  std::vector<std::string> words = command.arguments;
  words.insert(words.begin(), path);
  std::vector<std::string> variables = Environment(command);
  const std::vector<char*> argv = Pointers(words);
  const std::vector<char*> envp = Pointers(variables);
  const pid_t parent = getpid();

  // A copy of this process's memory would cost more than the child's whole start once the
  // backend has grown, so the child borrows it until it runs its program. Until then no signal may
  // reach it.
  sigset_t all{};
  sigset_t before{};
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  id = vfork();
  if (id == 0) BecomeChild(path.c_str(), argv.data(), envp.data(), parent, before);
  const int failure = errno;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (id < 0) Fail("cannot start {}: {}", path, std::strerror(failure));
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
