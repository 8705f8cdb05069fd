/*
 * Wraps CLI11 so that a program declares its options, parses once and gets either nothing, meaning
 * go on, or the exit code to end with. Each option writes straight into the caller's variable,
 * which must outlive Parse and hold its default before it is declared, because the help text takes
 * the default at that moment. All usage mistakes, whether found by the parser or later by the
 * program through Refuse, end in Say, with the same one-line form and exit code.
 */
#include "common/command_line.h"

#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>

namespace craterwind::common {
namespace {

constexpr int usageExitCode = 2;

// A value outside the range stands for "not given", as -1 for a battle that none was asked for:
// --help would tell it as a default that the option itself refuses.
CLI::Option* Ranged(CLI::Option* option, bool inRange) {
  return inRange ? option->capture_default_str() : option;
}

}  // namespace

struct CommandLine::Parser : CLI::App {
  using CLI::App::App;
};

CommandLine::CommandLine(const std::string& program, const std::string& purpose)
    : parser(std::make_unique<Parser>(purpose, program)) {
  parser->set_version_flag("--version", program + " " + CRATERWIND_VERSION);
}

// Defined here, where Parser is complete, as a unique_ptr cannot delete an incomplete type.
CommandLine::~CommandLine() = default;

void CommandLine::Flag(const std::string& name, bool& value, const std::string& help) {
  parser->add_flag(name, value, help);
}

void CommandLine::Option(const std::string& name, std::string& value, const std::string& help) {
  parser->add_option(name, value, help)->capture_default_str();
}

void CommandLine::Folder(const std::string& name, std::string& value, const std::string& help) {
  // For CLI11 an empty result means accepted and any other text is the error. Only an empty name
  // is refused; whether the folder exists is not looked at.
  const CLI::Validator named(
      [](const std::string& folder) { return folder.empty() ? "a folder needs a name" : ""; },
      "FOLDER");
  parser->add_option(name, value, help)->capture_default_str()->check(named);
}

void CommandLine::Option(const std::string& name, std::vector<std::string>& values,
                         const std::string& help) {
  parser->add_option(name, values, help);
}

void CommandLine::Option(const std::string& name, int& value, const std::string& help, int min,
                         int max) {
  // The range binds only a value that is given. With a default of -1 and a range of 1 to 9,
  // leaving the option out keeps -1, while passing -1 is an error.
  Ranged(parser->add_option(name, value, help), value >= min && value <= max)
      ->check(CLI::Range(min, max));
}

void CommandLine::Option(const std::string& name, float& value, const std::string& help, float min,
                         float max) {
  Ranged(parser->add_option(name, value, help), value >= min && value <= max)
      ->check(CLI::Range(min, max));
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  return Parse(argc, argv, std::cout, std::cerr);
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  try {
    parser->parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::Success& request) {
    // --help and --version arrive here as exceptions. CLI::Success derives from CLI::ParseError,
    // so it has to be caught first, or a request for help would be reported as a mistake.
    return parser->exit(request, out, err);
  } catch (const CLI::ParseError& error) {
    return Say(error.what(), err);
  }
}

int CommandLine::Refuse(const WrongOption& wrong) const { return Say(wrong.what(), std::cerr); }

int CommandLine::Refuse(const WrongOption& wrong, std::ostream& err) const {
  return Say(wrong.what(), err);
}

int CommandLine::Say(const char* mistake, std::ostream& err) const {
  std::string problem = mistake;
  // A message may span several lines; joined, it stays a single line in a log.
  std::ranges::replace(problem, '\n', ' ');
  err << parser->get_name() << ": " << problem << " (see --help)\n";
  return usageExitCode;
}

}  // namespace craterwind::common
