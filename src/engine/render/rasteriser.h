#pragma once

// Whether the GL context draws on the CPU. A software rasteriser pays for every sample of every
// pixel, so what costs a GPU nothing (4x multisampling) can double its frame time.

#include <string_view>

namespace engine::render {

// From the context's GL_RENDERER string: Mesa's llvmpipe and softpipe, SwiftShader, and the
// generic software renderers of the desktop systems.
bool softwareRasteriser(std::string_view glRenderer);

// The same for the current context.
bool currentContextIsSoftware();

}  // namespace engine::render
