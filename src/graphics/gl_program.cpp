/*
 * Builds shader programs from source text and maps primitive kinds to GL list modes. Failure at
 * any stage gives 0 and leaves no shader or program object behind.
 */
#include "graphics/gl_program.h"

namespace ludora::gl_detail {
namespace {

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex_source, const char* fragment_source) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex_source);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment_source);
  // Both stages are compiled before the check, so either one may have to be released when the
  // other failed.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

GLenum ListMode(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::kPoints: return GL_POINTS;
    case PrimitiveKind::kLines:
    case PrimitiveKind::kLineStrip: return GL_LINES;
    default: return GL_TRIANGLES;
  }
}

}  // namespace ludora::gl_detail
