#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown when a step uses a reference that is unset or whose object is gone. The engine
// catches it at the step boundary, logs one error naming component, object path and field,
// and goes on with the next step; writes made before the fault stand.
class SceneFault : public std::runtime_error {
 public:
  explicit SceneFault(std::string field, std::string what = "reference is unset or its object is gone")
      : std::runtime_error(std::move(what)), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

}  // namespace platform
