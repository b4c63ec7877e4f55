// libepoxy through dlopen: only a window's render device loads it. Linked
// in, its thousands of symbols were most of the start-up of `ludora --exec`.
// epoxy keeps each GL entry point in a pointer variable (`epoxy_glX`, which
// `glX` names) that finds the driver's function on its first call; the table
// holds the addresses of those variables, and the names below call through it.
#pragma once

#include <epoxy/gl.h>

#include <type_traits>

namespace ludora {

// The one list that gives GlLibrary its members and that gl_library.cpp loads from. A name added
// here also needs its own define at the end of this header, or calls to it still reach for epoxy's
// unlinked variable. An X passed in should use its argument only beside # or ##: used bare,
// glClear would first expand to epoxy_glClear through epoxy's header.
#define LUDORA_GL_FUNCTIONS(X) \
  X(glActiveTexture) X(glAttachShader) X(glBindBuffer) X(glBindFramebuffer) X(glBindRenderbuffer) \
  X(glBindTexture) X(glBindVertexArray) X(glBlendFunc) X(glBlitFramebuffer) X(glBufferData) \
  X(glCheckFramebufferStatus) X(glClear) X(glClearColor) X(glCompileShader) X(glCreateProgram) \
  X(glCreateShader) X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram) \
  X(glDeleteRenderbuffers) X(glDeleteShader) X(glDeleteTextures) X(glDeleteVertexArrays) X(glDisable) \
  X(glDrawArrays) X(glEnable) X(glEnableVertexAttribArray) X(glFramebufferRenderbuffer) \
  X(glFramebufferTexture2D) X(glGenBuffers) X(glGenFramebuffers) X(glGenRenderbuffers) \
  X(glGenTextures) X(glGenVertexArrays) X(glGetError) X(glGetIntegerv) X(glGetProgramiv) \
  X(glGetShaderiv) X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei) X(glReadPixels) \
  X(glRenderbufferStorage) X(glScissor) X(glShaderSource) X(glTexImage2D) X(glTexParameteri) \
  X(glUniform1i) X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttribPointer) X(glViewport) \
  X(glBlendEquation) X(glBlendFuncSeparate) X(glDrawElements) X(glIsEnabled) X(glTexSubImage2D) X(glFinish) \
  X(glClearDepth) X(glCullFace) X(glDepthFunc) X(glDepthMask) X(glFrontFace) X(glProvokingVertex) X(glUniform1f) \
  X(glUniform1fv) X(glUniform3f) X(glUniform3fv) X(glUniform4f) X(glUniform4fv) X(glUniformMatrix3fv)

// Each list member points at epoxy's pointer variable, not at the driver's function. Epoxy
// replaces the variable's value once it has found the function, so reading through the address on
// every call picks up the replacement, while a copy of the first value would not. gl_version is
// outside the list because epoxy exports it as a plain function: its member needs one level of
// pointer less.
struct GlLibrary {
// The decltype names epoxy's own variable, so the struct has to stay above the defines below;
// after them the pasted epoxy_glX would expand into a call through the very table being declared.
#define LUDORA_GL_ENTRY(name) std::remove_reference_t<decltype(epoxy_##name)>* fn_##name = nullptr;
  // Turns each name into one member, for example glClear into fn_glClear, null until loaded.
  LUDORA_GL_FUNCTIONS(LUDORA_GL_ENTRY)
#undef LUDORA_GL_ENTRY
  decltype(&::epoxy_gl_version) fn_gl_version = nullptr;
};

// The entry points, loaded on first use; null when libepoxy cannot be loaded.
const GlLibrary* Gl();

}  // namespace ludora

// The code calls `glX` as usual: epoxy's header makes that `epoxy_glX`, and
// these make it a call through the table. A GL function missing from the
// list is a link error, since libepoxy is not linked.
#define epoxy_glActiveTexture (*::ludora::Gl()->fn_glActiveTexture)
// The leading :: lets these work inside any namespace, and the outer parentheses make the call
// apply to the dereferenced pointer: glClear(mask) becomes (*::ludora::Gl()->fn_glClear)(mask).
// There is no null check in them, so Gl() must be known to be non-null before the first GL call.
#define epoxy_glAttachShader (*::ludora::Gl()->fn_glAttachShader)
#define epoxy_glBindBuffer (*::ludora::Gl()->fn_glBindBuffer)
#define epoxy_glBindFramebuffer (*::ludora::Gl()->fn_glBindFramebuffer)
#define epoxy_glBindRenderbuffer (*::ludora::Gl()->fn_glBindRenderbuffer)
#define epoxy_glBindTexture (*::ludora::Gl()->fn_glBindTexture)
#define epoxy_glBindVertexArray (*::ludora::Gl()->fn_glBindVertexArray)
#define epoxy_glBlendFunc (*::ludora::Gl()->fn_glBlendFunc)
#define epoxy_glBlitFramebuffer (*::ludora::Gl()->fn_glBlitFramebuffer)
#define epoxy_glBufferData (*::ludora::Gl()->fn_glBufferData)
#define epoxy_glCheckFramebufferStatus (*::ludora::Gl()->fn_glCheckFramebufferStatus)
#define epoxy_glClear (*::ludora::Gl()->fn_glClear)
#define epoxy_glClearColor (*::ludora::Gl()->fn_glClearColor)
#define epoxy_glCompileShader (*::ludora::Gl()->fn_glCompileShader)
// LinkProgram in gl_program.cpp goes through this entry and the other shader and program ones, so
// it too needs a loaded table and a current context.
#define epoxy_glCreateProgram (*::ludora::Gl()->fn_glCreateProgram)
#define epoxy_glCreateShader (*::ludora::Gl()->fn_glCreateShader)
#define epoxy_glDeleteBuffers (*::ludora::Gl()->fn_glDeleteBuffers)
#define epoxy_glDeleteFramebuffers (*::ludora::Gl()->fn_glDeleteFramebuffers)
#define epoxy_glDeleteProgram (*::ludora::Gl()->fn_glDeleteProgram)
#define epoxy_glDeleteRenderbuffers (*::ludora::Gl()->fn_glDeleteRenderbuffers)
#define epoxy_glDeleteShader (*::ludora::Gl()->fn_glDeleteShader)
#define epoxy_glDeleteTextures (*::ludora::Gl()->fn_glDeleteTextures)
#define epoxy_glDeleteVertexArrays (*::ludora::Gl()->fn_glDeleteVertexArrays)
#define epoxy_glDisable (*::ludora::Gl()->fn_glDisable)
#define epoxy_glDrawArrays (*::ludora::Gl()->fn_glDrawArrays)
#define epoxy_glEnable (*::ludora::Gl()->fn_glEnable)
#define epoxy_glEnableVertexAttribArray (*::ludora::Gl()->fn_glEnableVertexAttribArray)
#define epoxy_glFramebufferRenderbuffer (*::ludora::Gl()->fn_glFramebufferRenderbuffer)
#define epoxy_glFramebufferTexture2D (*::ludora::Gl()->fn_glFramebufferTexture2D)
#define epoxy_glGenBuffers (*::ludora::Gl()->fn_glGenBuffers)
#define epoxy_glGenFramebuffers (*::ludora::Gl()->fn_glGenFramebuffers)
#define epoxy_glGenRenderbuffers (*::ludora::Gl()->fn_glGenRenderbuffers)
#define epoxy_glGenTextures (*::ludora::Gl()->fn_glGenTextures)
#define epoxy_glGenVertexArrays (*::ludora::Gl()->fn_glGenVertexArrays)
// Reading the error also clears it, so a check reports whatever has gone wrong since the previous
// read, not just the last call.
#define epoxy_glGetError (*::ludora::Gl()->fn_glGetError)
#define epoxy_glGetIntegerv (*::ludora::Gl()->fn_glGetIntegerv)
#define epoxy_glGetProgramiv (*::ludora::Gl()->fn_glGetProgramiv)
#define epoxy_glGetShaderiv (*::ludora::Gl()->fn_glGetShaderiv)
#define epoxy_glGetUniformLocation (*::ludora::Gl()->fn_glGetUniformLocation)
#define epoxy_glLinkProgram (*::ludora::Gl()->fn_glLinkProgram)
// Pixel store settings stay in the context and shape later uploads and read-backs alike, so a
// changed alignment or row length carries over to the next transfer.
#define epoxy_glPixelStorei (*::ludora::Gl()->fn_glPixelStorei)
#define epoxy_glReadPixels (*::ludora::Gl()->fn_glReadPixels)
// The order here need not follow the list: entries meet by name alone. A define whose name is not
// in the list fails to compile where it is used, as the struct has no such member.
#define epoxy_glTexSubImage2D (*::ludora::Gl()->fn_glTexSubImage2D)
#define epoxy_glFinish (*::ludora::Gl()->fn_glFinish)
#define epoxy_glRenderbufferStorage (*::ludora::Gl()->fn_glRenderbufferStorage)
// The scissor box also cuts glClear and glBlitFramebuffer while the test is enabled, not only
// draws.
#define epoxy_glScissor (*::ludora::Gl()->fn_glScissor)
#define epoxy_glShaderSource (*::ludora::Gl()->fn_glShaderSource)
#define epoxy_glTexImage2D (*::ludora::Gl()->fn_glTexImage2D)
#define epoxy_glTexParameteri (*::ludora::Gl()->fn_glTexParameteri)
// The glUniform calls act on the program in use, so glUseProgram comes first.
#define epoxy_glUniform1i (*::ludora::Gl()->fn_glUniform1i)
#define epoxy_glUniformMatrix4fv (*::ludora::Gl()->fn_glUniformMatrix4fv)
#define epoxy_glUseProgram (*::ludora::Gl()->fn_glUseProgram)
// Records the buffer bound to GL_ARRAY_BUFFER at the moment of the call, so the bind has to come
// before it.
#define epoxy_glVertexAttribPointer (*::ludora::Gl()->fn_glVertexAttribPointer)
#define epoxy_glViewport (*::ludora::Gl()->fn_glViewport)
#define epoxy_glBlendEquation (*::ludora::Gl()->fn_glBlendEquation)
#define epoxy_glBlendFuncSeparate (*::ludora::Gl()->fn_glBlendFuncSeparate)
#define epoxy_glDrawElements (*::ludora::Gl()->fn_glDrawElements)
#define epoxy_glIsEnabled (*::ludora::Gl()->fn_glIsEnabled)
#define epoxy_glClearDepth (*::ludora::Gl()->fn_glClearDepth)
#define epoxy_glCullFace (*::ludora::Gl()->fn_glCullFace)
#define epoxy_glDepthFunc (*::ludora::Gl()->fn_glDepthFunc)
// With depth writes masked off, glClear leaves the depth buffer as it was.
#define epoxy_glDepthMask (*::ludora::Gl()->fn_glDepthMask)
#define epoxy_glFrontFace (*::ludora::Gl()->fn_glFrontFace)
#define epoxy_glProvokingVertex (*::ludora::Gl()->fn_glProvokingVertex)
#define epoxy_glUniform1f (*::ludora::Gl()->fn_glUniform1f)
#define epoxy_glUniform1fv (*::ludora::Gl()->fn_glUniform1fv)
#define epoxy_glUniform3f (*::ludora::Gl()->fn_glUniform3f)
#define epoxy_glUniform3fv (*::ludora::Gl()->fn_glUniform3fv)
#define epoxy_glUniform4f (*::ludora::Gl()->fn_glUniform4f)
#define epoxy_glUniform4fv (*::ludora::Gl()->fn_glUniform4fv)
#define epoxy_glUniformMatrix3fv (*::ludora::Gl()->fn_glUniformMatrix3fv)
