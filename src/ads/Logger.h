#pragma once

// The event log of the ad components: one information-level line per event, prefixed with
// the concrete class's short name ("AdManager.Initialize"). Lines are written on the main
// thread only: SDK callbacks build theirs and hand them to ThreadSaveExecutor.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace marbles {

// A logged value in its default text form; absent values write nothing.
class LogValue {
 public:
  LogValue() = default;  // absent
  LogValue(std::nullopt_t) {}
  LogValue(const char* s) : text_(s ? s : "") {}
  LogValue(std::string_view s) : text_(s) {}
  LogValue(const std::string& s) : text_(s) {}
  LogValue(const std::optional<std::string>& s) : text_(s.value_or("")) {}
  LogValue(bool b) : text_(b ? "true" : "false") {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) LogValue(T v) : text_(std::to_string(v)) {}
  LogValue(double v);  // shortest text that reads back the same: 10 -> "10", 2.5 -> "2.5"
  LogValue(float v) : LogValue(static_cast<double>(v)) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class Logger : public platform::Component {
 public:
  void Event(std::string_view eventName) const;
  void Event(std::string_view eventName, std::string_view paramName, const LogValue& paramValue) const;
  void Event(std::string_view eventName, std::string_view paramName1, const LogValue& paramValue1,
             std::string_view paramName2, const LogValue& paramValue2) const;

  // The registered class name, or the C++ class name without namespaces for a type that
  // was never registered.
  std::string ClassName() const;

 protected:
  Logger() = default;

  // The text an Event writes, without writing it: callbacks build it on their own thread
  // while the component is alive, and the line is written later on the main thread.
  std::string EventLine(std::string_view eventName) const;
  std::string EventLine(std::string_view eventName, std::string_view paramName, const LogValue& paramValue) const;
};

}  // namespace marbles
