/*
 * Copies the view because SDL needs a null-terminated string.
 */
#include "link_opener.h"

#include <SDL.h>

#include <string>

namespace player {

bool openWithSystem(std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; }

}  // namespace player
