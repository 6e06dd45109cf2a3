#pragma once

#include <cstdint>

#include "platform/component.h"

namespace marbles {

// A notice that destroys its own object once "news" says it was dismissed.
class news : public platform::Component {
 public:
  std::int32_t a = 0;  // "news" as last read, or 1 after newss

  void sceneStart() override;
  void frame() override;
  void newss();  // records the dismissal; the next step that reads the store removes the notice

 private:
  void follow();
};

}  // namespace marbles
