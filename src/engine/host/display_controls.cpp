/*
 * Holds one process-wide pointer to the installed controls, which it does not own.
 */
#include "engine/host/display_controls.h"

namespace engine {

namespace {
DisplayControls* live = nullptr;
}  // namespace

DisplayControls* DisplayControls::current() { return live; }
void DisplayControls::install(DisplayControls* controls) { live = controls; }

}  // namespace engine
