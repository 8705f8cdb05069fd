/*
 * Turns a message into one bounded, printable line and hands it to the sink. Write formats first
 * and escapes afterwards, so control characters in the arguments are caught too; ConsoleSink
 * supplies a sink backed by spdlog.
 */
#include "engine/core/log.h"

#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace craterwind::inline engine {
namespace {

// Counted in bytes before escaping; a control byte then grows to four characters, as a newline
// does to \x0A.
constexpr std::size_t longestLine = 1000;

std::string Printable(std::string_view text) {
  std::string line;
  for (const char c : text.substr(0, longestLine)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7F) {
      line += fmt::format("\\x{:02X}", byte);
    } else {
      line += c;
    }
  }
  if (text.size() > longestLine) line += "...";
  return line;
}

spdlog::level::level_enum LevelOf(Severity severity) {
  if (severity == Severity::Info) return spdlog::level::info;
  return severity == Severity::Warning ? spdlog::level::warn : spdlog::level::err;
}

}  // namespace

LogSink ConsoleSink(const std::string& program) {
  auto console = std::make_shared<spdlog::logger>(
      program, std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  console->set_pattern("%T.%e %n %^%l%$: %v");
  // The closure shares ownership, so the console logger lives as long as any copy of the sink.
  return [console](Severity severity, std::string_view line) {
    console->log(LevelOf(severity), line);
  };
}

void Logger::Write(Severity severity, fmt::string_view format, fmt::format_args args) const {
  // Without a sink, even the formatting is skipped.
  if (sink) sink(severity, Printable(fmt::vformat(format, args)));
}

}  // namespace craterwind::inline engine
