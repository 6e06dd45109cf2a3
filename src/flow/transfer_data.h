#pragma once

#include <cstdint>

#include "platform/component.h"

namespace marbles {

// Holds the process-wide flag that suppresses the resume prompt; its object survives loads.
class transfer_data : public platform::Component {
 public:
  static std::int32_t a;  // 0 in a new process, 1 after datatransfer; never cleared

  void sceneStart() override;
  void datatransfer();

  static void resetStatics();  // a new process, for tests
};

}  // namespace marbles
