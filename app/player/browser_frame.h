#pragma once

// In a browser the page drives the frame loop: after each frame drawn in the page, the game
// waits for the browser's next animation frame, and the page saves what the frame stored. On a
// desktop these do nothing.

namespace player {

// True in a page (a canvas to draw on), false on a desktop and in node.
bool inBrowserPage();
// Hands control to the browser until its next animation frame.
void waitForBrowserFrame();

}  // namespace player
