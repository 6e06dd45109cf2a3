#pragma once

// Bytes this test process has asked of operator new so far: a test reads it before and after
// a call to see that the call built nothing large.

#include <cstddef>

namespace physicstest {

std::size_t allocatedBytes();

}  // namespace physicstest
