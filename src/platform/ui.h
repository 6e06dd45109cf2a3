#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"

namespace platform {

// A text label of the user interface. Writing the text it already has does nothing.
class Label : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string_view t) {
    if (t == text_) return;
    text_ = t;
    ++revision_;
  }
  unsigned revision() const { return revision_; }  // bumps on every real change (for redraws)

  std::string text_;  // scene field "text"

 private:
  unsigned revision_ = 0;
};

// A coloured image of the user interface. Writing the colour it already has does nothing.
class Image : public Component {
 public:
  Colour colour() const { return colour_; }
  void setColour(Colour c) {
    if (c == colour_) return;
    colour_ = c;
    ++revision_;
  }
  unsigned revision() const { return revision_; }

  Colour colour_;  // scene field "colour"

 private:
  unsigned revision_ = 0;
};

}  // namespace platform
