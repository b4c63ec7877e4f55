// What the 2D batch and the 3D path of the GL device share: linking their
// shader programs and the list class of each primitive kind.
#pragma once

#include "graphics/gl_library.h"
#include "graphics/render_device.h"

namespace ludora::gl_detail {

// Compiles and links a vertex and a fragment shader; 0 when either fails.
GLuint LinkProgram(const char* vertex_source, const char* fragment_source);

// The primitive class that strips and fans share once written out as
// lists, so consecutive draws of different kinds can share a draw call.
GLenum ListMode(PrimitiveKind kind);

}  // namespace ludora::gl_detail
