#include "browser_frame.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's script (web/pre.js) saves the frame's store writes, then the game waits for the
// next animation frame; the browser runs its events, the store's writes and the sound meanwhile.
// JavaScript, so the C++ formatter keeps off it (it splits an arrow's "=>").
// clang-format off
EM_ASYNC_JS(void, marbles_wait_for_frame, (), {
  if (Module.marblesAfterFrame) Module.marblesAfterFrame();
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on

namespace player {

bool inBrowserPage() { return EM_ASM_INT(return typeof document != 'undefined' ? 1 : 0;) != 0; }
void waitForBrowserFrame() { marbles_wait_for_frame(); }

}  // namespace player

#else

namespace player {

bool inBrowserPage() { return false; }
void waitForBrowserFrame() {}

}  // namespace player

#endif
