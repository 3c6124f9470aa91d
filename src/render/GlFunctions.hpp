/*
 * Keeps the entry points as lists that take a macro and apply it to each pair of pointer type and
 * name, so that declaring, defining and looking up work from the same text and cannot drift apart.
 * Including the header declares one pointer variable per pair in render::gl, and a call such as
 * gl::Clear() goes through that pointer. load() has to succeed, with the context current, before
 * anything that calls GL is constructed or drawn. The pointers are shared by the whole program, so
 * a second load() replaces them for every renderer.
 */
#pragma once
// The OpenGL entry points the renderers use, looked up through the front end's context once it
// exists. The same list serves OpenGL 3.3 core on the desktop, OpenGL ES 3.0 on phones and WebGL 2
// in the browser: every function here is in all three.

#include "render/Gl.hpp"

namespace render::gl {

// X receives the pointer type and the name without its prefix. X(PFNGLCLEARPROC, Clear) becomes an
// extern declaration below, a null definition in the source file and, in load(), a lookup of
// "glClear" made by turning the name into text. A misspelt name therefore still compiles, but
// load() fails and reports it. The type is not checked against the name either, because the
// lookup's result is cast, so the two must be matched by hand. An entry placed in this list is
// required: a driver without it makes load() return false. No separators stand between the
// entries, so the macro passed in brings its own semicolons.
#define RAILYARD_GL_FUNCTIONS(X)                                                                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                               \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                       \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                                 \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                           \
    X(PFNGLCLEARPROC, Clear)                                                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLCULLFACEPROC, CullFace)                                                                                     \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                                 \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                                   \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                                   \
    X(PFNGLDISABLEPROC, Disable)                                                                                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                                 \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                                                               \
    X(PFNGLENABLEPROC, Enable)                                                                                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                       \
    X(PFNGLFINISHPROC, Finish)                                                                                         \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                       \
    X(PFNGLGETERRORPROC, GetError)                                                                                     \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                               \
    X(PFNGLGETSTRINGPROC, GetString)                                                                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                 \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                                 \
    X(PFNGLSCISSORPROC, Scissor)                                                                                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                                 \
    X(PFNGLTEXIMAGE3DPROC, TexImage3D)                                                                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                                   \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                                   \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                                   \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                 \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                                               \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer)                                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                               \
    X(PFNGLVIEWPORTPROC, Viewport)

// What the front end does without where the driver lacks it: a program's linked form, which keeps
// programs between starts (OpenGL 4.1 and ES 3.0 have it; a 3.3 driver may not).
#define RAILYARD_GL_OPTIONAL_FUNCTIONS(X)                                                                              \
    X(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary)                                                                     \
    X(PFNGLPROGRAMBINARYPROC, ProgramBinary)                                                                           \
    X(PFNGLPROGRAMPARAMETERIPROC, ProgramParameteri)

// With extern this only declares, so every file that includes the header refers to the same
// pointers, defined once in the source file; without it each of those files would define its own
// and the link would fail on duplicates. The PFNGL types are pointer types already, which is why
// no asterisk is needed and why `name` is a variable that load() can assign. Until load() has
// filled it the variable is null, and calling through it is undefined behaviour. A new entry in
// either list needs no change here, since this macro is applied to both lists in full.
#define RAILYARD_GL_DECLARE(type, name) extern type name;
// Both lists go through the same macro, so a declaration does not show whether its pointer may be
// null after a successful load(); only the list it stands in tells. Moving an entry to the
// optional list thus obliges its callers to test the pointer first, as with ProgramBinary. The
// names lie in the nested namespace because some would otherwise meet the renderers' own: inside
// render, gl::Viewport is the GL function while plain Viewport is the type the drawing code takes.
// Keep the gl:: prefix in calls for that reason. The helper macro is undefined afterwards so that
// it does not reach the including files.
RAILYARD_GL_FUNCTIONS(RAILYARD_GL_DECLARE)
RAILYARD_GL_OPTIONAL_FUNCTIONS(RAILYARD_GL_DECLARE)
#undef RAILYARD_GL_DECLARE

// How a front end's context finds an entry point by its name ("glClear"); null when it has none.
using LookUp = void* (*)(const char* name);

// Looks every entry point up in the current context; false (naming the first missing one in
// `missing`) when the driver lacks one that is not optional. The optional ones it lacks are null.
bool load(LookUp lookUp, const char*& missing);

} // namespace render::gl
