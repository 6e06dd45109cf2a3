#pragma once

namespace engine::ui {

// What an element of the screen is: a Button is pressed, an Image catches the taps that land on
// it, a Label lets them through.
enum class Kind { Button, Image, Label };
const char* kindName(Kind kind);  // "Button", "Image", "Label"

}  // namespace engine::ui
