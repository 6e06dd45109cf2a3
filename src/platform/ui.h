#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"

namespace platform {

enum class TextAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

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
  // How it is drawn in its rectangle; the defaults suit a caption centred on a button.
  float size = 40;                                              // scene field "size": line height in reference pixels
  Colour colour{1, 1, 1, 1};                                    // scene field "colour"
  TextAlign align = TextAlign::Centre;                          // scene field "align"
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;  // scene field "verticalAlign"
  bool wrap = true;  // scene field "wrap": break lines at spaces to fit the width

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
  // Scene field "texture": an image of the game's images folder by name, drawn in the
  // element's rectangle tinted by the colour; empty: the colour alone.
  std::string texture;

 private:
  unsigned revision_ = 0;
};

}  // namespace platform
