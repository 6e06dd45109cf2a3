#pragma once

#include <string_view>

namespace player {

// Opens url with the system's handler for it (a browser for a web link); false when it cannot.
bool openWithSystem(std::string_view url);

}  // namespace player
