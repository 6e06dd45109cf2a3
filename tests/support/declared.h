#pragma once

// Checks of what a class declares to the registry: its fields and operations by name, in the
// order a scene author sees them.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace testsupport {

struct Declared {
  const char* name;
  std::vector<std::string> fields;
  std::vector<std::string> ops;
};

inline std::vector<std::string> fieldNames(const platform::ComponentType& type) {
  std::vector<std::string> out;
  for (const platform::FieldDesc& f : type.fields) out.push_back(f.name);
  return out;
}

inline std::vector<std::string> opNames(const platform::ComponentType& type) {
  std::vector<std::string> out;
  for (const platform::OpDesc& o : type.ops) out.push_back(o.name);
  return out;
}

// The lists one after another, for field lists made of runs.
inline std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Every class is registered with exactly its fields and operations; a class missing is fatal.
inline void expectDeclared(const platform::Registry& registry, std::span<const Declared> classes) {
  for (const Declared& c : classes) {
    SCOPED_TRACE(c.name);
    const platform::ComponentType* type = registry.find(c.name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(fieldNames(*type), c.fields);
    EXPECT_EQ(opNames(*type), c.ops);
  }
}

}  // namespace testsupport
