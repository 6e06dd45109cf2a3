/*
 * Builds the text of ad events and writes it to the platform's information log. The Event
 * overloads format through EventLine, which starts from ClassName, so a line built early by a
 * callback and one written at once look the same. Values arrive already turned into text by
 * LogValue.
 */
#include "ads/Logger.h"

#include <cxxabi.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/host.h"

namespace marbles {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// The web build's libc++ 13 has no std::to_chars for floating point: the shortest %g that
// reads back as the same value, which is what it prints for the values logged here.
LogValue::LogValue(double v) {
  std::array<char, 64> buf{};
  // 2.5 fails at one digit ("2") and stops at two. Seventeen digits restore any finite double; NaN
  // never compares equal, so it runs through all of them and keeps the last text.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf.data(), buf.size(), "%.*g", digits, v);
    if (std::strtod(buf.data(), nullptr) == v) break;
  }
  text_ = buf.data();
}
#else
LogValue::LogValue(double v) {
  std::array<char, 64> buf{};
  // to_chars writes no terminator, so the text is taken up to end.
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  if (ec == std::errc()) text_.assign(buf.data(), end);
}
#endif

namespace {

std::string shortTypeName(const std::type_info& t) {
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && full) ? full.get() : t.name();
  // "marbles::AdManager" becomes "AdManager".
  std::size_t cut = name.rfind("::");
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace

std::string Logger::ClassName() const {
  if (!className().empty()) return className();
  // typeid on the dereferenced object yields the most derived type, not Logger.
  return shortTypeName(typeid(*this));
}

std::string Logger::EventLine(std::string_view eventName) const { return ClassName() + "." + std::string(eventName); }

std::string Logger::EventLine(std::string_view eventName, std::string_view paramName,
                              const LogValue& paramValue) const {
  return EventLine(eventName) + ": " + std::string(paramName) + "=" + paramValue.text();
}

void Logger::Event(std::string_view eventName) const { platform::logInfo(EventLine(eventName)); }

void Logger::Event(std::string_view eventName, std::string_view paramName, const LogValue& paramValue) const {
  platform::logInfo(EventLine(eventName, paramName, paramValue));
}

void Logger::Event(std::string_view eventName, std::string_view paramName1, const LogValue& paramValue1,
                   std::string_view paramName2, const LogValue& paramValue2) const {
  // Gives "Class.Event: a=1, b=2".
  platform::logInfo(EventLine(eventName, paramName1, paramValue1) + ", " + std::string(paramName2) + "=" +
                    paramValue2.text());
}

}  // namespace marbles
