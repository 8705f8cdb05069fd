// The log of one runtime.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace craterwind::inline engine {

enum class Severity { Info, Warning, Error };

using LogSink = std::function<void(Severity, std::string_view line)>;

// Writes time-stamped lines to standard error.
LogSink ConsoleSink(const std::string& program);

// Control characters in a line are escaped and its length is bounded, so a peer's text can be
// logged as it comes. A log without a sink drops everything.
class Logger {
 public:
  explicit Logger(LogSink sink = {}) : sink(std::move(sink)) {}

  template <class... Args>
  void Info(fmt::format_string<Args...> format, const Args&... args) const {
    Write(Severity::Info, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Warn(fmt::format_string<Args...> format, const Args&... args) const {
    Write(Severity::Warning, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Error(fmt::format_string<Args...> format, const Args&... args) const {
    Write(Severity::Error, format, fmt::make_format_args(args...));
  }

 private:
  void Write(Severity severity, fmt::string_view format, fmt::format_args args) const;

  LogSink sink;
};

}  // namespace craterwind::inline engine
